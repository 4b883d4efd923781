/*
 * Checks the three slots of an area, each of which names a comparable case, and the operations
 * that change a case wherever it is adopted. The slots live as T_RUIJI rows in Osmira.MDB, the
 * comparables in Hikaku.MDB, and the two are tied by kind, numbers and date instead of by a record
 * code. Renumbering and deleting therefore have to change both files or neither. The first tests
 * work on slots in memory; the fixture tests store a small case, run one operation and read both
 * databases back.
 */
#include "core/areas/RuijiCase.h"
#include "core/areas/RuijiSlots.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMRuijiChiiki.h"
#include "core/records/case/ClsTOMRuijiHyojun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "support/CaseFolder.h"
#include "support/DbFixtures.h"
#include "support/TestApp.h"

#include <QDir>
#include <memory>

using namespace pel;
using pel::test::CaseFolder;

namespace {

// The order matters: the first five columns belong to a published point, the next five to a
// reference point and the last three to a transaction case. ColumnsPerKind cuts its groups out by
// position.
const QStringList kThirteen{
    QStringLiteral("F_KOUJI_NO1"), QStringLiteral("F_KOUJI_NO2"), QStringLiteral("F_KOUJI_NO3"),
    QStringLiteral("F_KOUJI_JITEN"), QStringLiteral("F_KOUJI_FUGOU"), QStringLiteral("F_KIJUN_NO1"),
    QStringLiteral("F_KIJUN_NO2"), QStringLiteral("F_KIJUN_NO3"), QStringLiteral("F_KIJUN_JITEN"),
    QStringLiteral("F_KIJUN_FUGOU"), QStringLiteral("F_TJIREI_01_NO1"), QStringLiteral("F_TJIREI_01_NO2"),
    QStringLiteral("F_TJIREI_01_FUGOU")};

// The code defaults to 0, which stands for a slot that has no stored row yet.
RuijiSlot slot(const char* kind, const QString& number1, qint32 number2, qint32 number3, const QString& jiten,
               const QString& fugou, qint32 code = 0) {
    return RuijiSlot{QString::fromUtf8(kind), number1, number2, number3, jiten, fugou, code};
}

// A case of two areas: area 1 adopts a published point in row (ア)ａ and a transaction case in
// (イ)ｂ; area 2 adopts the same published point in (ア)ａ. Each slot row has one factor row of
// each kind and its own similar-area data (F_FUGOU, F_CHIIKI_SHUSEI_KAKUSA).
class RuijiCaseTest : public test::AppTest {
protected:
    void SetUp() override {
        QDir().mkpath(app.path(QStringLiteral("Case")));
        folder = std::make_unique<CaseFolder>(app.path(QStringLiteral("Case")));
        area1 = folder->addArea(1);
        area2 = folder->addArea(2);
        // The comparables are stored with the same numbers and date as the slots that adopt them
        // below, since those values are the only link between the two files.
        kouji = folder->addComparable(CaseFolder::kKouji, koujiNo, 5, 3, jiten);
        tori = folder->addComparable(CaseFolder::kToriJirei, QStringLiteral("取－１－イ"), 0, 7, QString());
        ruijiA1 = folder->addSimilarArea(area1, 1, CaseFolder::kKouji, koujiNo, 5, 3, jiten);
        ruijiB1 = folder->addSimilarArea(area1, 2, CaseFolder::kToriJirei, QStringLiteral("取－１－イ"), 0, 7, QString());
        ruijiA2 = folder->addSimilarArea(area2, 1, CaseFolder::kKouji, koujiNo, 5, 3, jiten);
        for (qint32 row : {ruijiA1, ruijiB1, ruijiA2}) {
            // The symbol and the difference are derived from the row's own code, for example 3.0
            // for code 2, so data that wandered to another slot would be recognised.
            folder->osmira().execute(
                QStringLiteral("UPDATE T_RUIJI SET F_FUGOU = ?, F_CHIIKI_SHUSEI_KAKUSA = ? WHERE F_CODE = ?"),
                {QStringLiteral("類%1").arg(row), row * 1.5, row});
            folder->addFactorRow<ClsTOMRuijiHyojun>(row, QStringLiteral("街路条件"), QStringLiteral("幅員"), QStringLiteral("6"));
            folder->addFactorRow<ClsTOMRuijiChiiki>(row, QStringLiteral("環境条件"), QStringLiteral("景観"), QStringLiteral("良"));
        }
    }

    QVariant value(qint32 ruiji, const char* column) {
        return folder->osmira().scalar(QStringLiteral("SELECT %1 FROM T_RUIJI WHERE F_CODE = ?").arg(QLatin1String(column)),
                                       {ruiji});
    }
    // Counts both factor tables together, so a stored slot of this fixture has 2 and a properly
    // deleted one 0.
    qint64 factorRows(qint32 ruiji) {
        return folder->count(QStringLiteral("T_RUIJI_HYOJUN"), QStringLiteral("F_PARENT_CODE = ?"), {ruiji}) +
               folder->count(QStringLiteral("T_RUIJI_CHIIKI"), QStringLiteral("F_PARENT_CODE = ?"), {ruiji});
    }
    // The published point's number and date on a cleared record.
    void setKoujiNumber(ClsTKouji& rec) const {
        // Clearing first makes sure that a code or number left from an earlier use of the record
        // is not taken along.
        rec.Clear();
        rec.setCOLDATA(QStringLiteral("F_NUMBER1"), koujiNo);
        rec.setCOLDATA(QStringLiteral("F_NUMBER2"), 5);
        rec.setCOLDATA(QStringLiteral("F_NUMBER3"), 3);
        rec.setCOLDATA(QStringLiteral("F_JITEN"), jiten);
    }
    // The case as the slots hold it before a test changes anything. Its symbol is left empty: a
    // case is found by its kind, numbers and date.
    RuijiCase koujiCase() const {
        return RuijiCase{RuijiJireiKbn::Kouji, koujiNo, 5, 3, jiten, QString()};
    }

    const QString koujiNo = QStringLiteral("千代田");
    const QString jiten = QStringLiteral("20240101");
    std::unique_ptr<CaseFolder> folder;
    qint32 area1 = 0, area2 = 0, kouji = 0, tori = 0, ruijiA1 = 0, ruijiB1 = 0, ruijiA2 = 0;
};

}  // namespace

TEST(RuijiSlots, KindTextsAndProposedSymbols) {
    struct Case {
        QString text;
        RuijiJireiKbn kind;
    };
    // The text must match exactly: a leading blank already makes it name no kind, and so does an
    // empty text.
    const Case kinds[] = {{QStringLiteral("公示地"), RuijiJireiKbn::Kouji},
                          {QStringLiteral("基準地"), RuijiJireiKbn::Kijun},
                          {QStringLiteral("取引事例"), RuijiJireiKbn::ToriJirei},
                          {QStringLiteral(" 公示地"), RuijiJireiKbn::None},
                          {QStringLiteral("x"), RuijiJireiKbn::None},
                          {QString(), RuijiJireiKbn::None}};
    for (const Case& c : kinds)
        EXPECT_EQ(RuijiJireiKbnFromText(c.text), c.kind) << c.text.toStdString();

    // The number is written in full-width digits. Only a transaction case gets a last letter, イ, ロ
    // or ハ for the third argument 0, 1 or 2, so the 2 given with the reference point has no
    // effect. A number of 0 is left out but its dash stays, giving 取－－ハ, and no kind gives no
    // symbol.
    EXPECT_EQ(ProposeRuijiFugou(RuijiJireiKbn::Kouji, 12, 0), QStringLiteral("公－１２"));
    EXPECT_EQ(ProposeRuijiFugou(RuijiJireiKbn::Kijun, 3, 2), QStringLiteral("基－３"));
    EXPECT_EQ(ProposeRuijiFugou(RuijiJireiKbn::ToriJirei, 3, 1), QStringLiteral("取－３－ロ"));
    EXPECT_EQ(ProposeRuijiFugou(RuijiJireiKbn::ToriJirei, 0, 2), QStringLiteral("取－－ハ"));
    EXPECT_EQ(ProposeRuijiFugou(RuijiJireiKbn::None, 3, 0), QString());
}

TEST(RuijiSlots, OnePointOfEachKindOnly) {
    // The second text has a trailing blank and still counts as the same kind, so the blank does
    // not get round the refusal.
    RuijiSlots slotRows{slot("公示地", {}, 0, 0, {}, {}), slot("公示地 ", {}, 0, 0, {}, {}), slot("取引事例", {}, 0, 0, {}, {})};
    EXPECT_EQ(RuijiKindRefusal(slotRows, 1), QStringLiteral("公示地は一個のみを作ってください！"));
    slotRows[1].kindText = QStringLiteral("基準地");
    EXPECT_EQ(RuijiKindRefusal(slotRows, 1), QString());
    // Transaction cases are not limited: two slots may both hold one, and with the third there are
    // three here.
    slotRows[0].kindText = QStringLiteral("取引事例");
    slotRows[1].kindText = QStringLiteral("取引事例");
    EXPECT_EQ(RuijiKindRefusal(slotRows, 1), QString());
}

TEST(RuijiSlots, ADeletedCaseLeavesEverySlotShowingIt) {
    const QString date = QStringLiteral("20240101");
    struct Case {
        const char* what;
        RuijiSlot other;  // shown in (ウ)ｃ
        bool cleared;
    };
    // The two slots carry different codes, 7 and 8, and the slot under test has 9, so the codes
    // afterwards tell which slots were emptied.
    const RuijiSlot point = slot("公示地", QStringLiteral("千代田"), 5, 3, date, QStringLiteral("公－１"), 7);
    const RuijiSlot tori = slot("取引事例", QStringLiteral("A"), 0, 4, QString(), QStringLiteral("取－１－イ"), 8);
    // Kind, both numbers, the date and number 1 must all agree, and number 1 is compared with its
    // trailing blank. The symbol does not count: the same point under another symbol is cleared
    // too.
    const Case cases[] = {
        {"the same point under another symbol", slot("公示地", QStringLiteral("千代田"), 5, 3, date, QStringLiteral("x"), 9),
         true},
        {"another number 2", slot("公示地", QStringLiteral("千代田"), 6, 3, date, {}, 9), false},
        {"another date", slot("公示地", QStringLiteral("千代田"), 5, 3, QStringLiteral("20230101"), {}, 9), false},
        {"the same numbers of another kind", slot("基準地", QStringLiteral("千代田"), 5, 3, date, {}, 9), false},
        {"a trimmed number 1", slot("公示地", QStringLiteral("千代田 "), 5, 3, date, {}, 9), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RuijiSlots rows{point, tori, c.other};
        // The first slot holds the deleted case itself and must be emptied in each round; the
        // transaction slot in the middle must stay in each.
        ClearSlotsHoldingCase(rows, point);
        EXPECT_EQ(rows[0].code, 0);
        EXPECT_EQ(rows[0].kindText, QString());
        EXPECT_EQ(rows[1].code, 8);
        EXPECT_EQ(rows[2].code, c.cleared ? 0 : 9);
        EXPECT_EQ(rows[2].number1.isEmpty(), c.cleared);
    }
    // A transaction slot keeps no 番号２: a slot loaded again (0) still shows the case typed with one.
    RuijiSlots rows{tori, slot("取引事例", QStringLiteral("A"), 0, 4, QString(), {}, 9), point};
    // The typed case has number 2 set to 2 while the slots hold 0. For a transaction case that
    // difference is ignored, so both transaction slots are emptied and the published point stays.
    RuijiSlot typed = tori;
    typed.number2 = 2;
    ClearSlotsHoldingCase(rows, typed);
    EXPECT_EQ(rows[0].code, 0);
    EXPECT_EQ(rows[1].code, 0);
    EXPECT_EQ(rows[2].code, 7);
    // A kind text naming no kind empties nothing.
    rows = {point, tori, point};
    ClearSlotsHoldingCase(rows, slot("", QStringLiteral("千代田"), 5, 3, date, {}));
    EXPECT_EQ(rows[0].code, 7);
    EXPECT_EQ(rows[2].code, 7);
}

TEST(RuijiSlots, ColumnsPerKind) {
    // Every row starts with all thirteen case columns and the transaction date filled.
    const auto filled = [] {
        auto rec = std::make_unique<ClsTOMRuiji>();
        rec->Clear();
        // The number columns get 9 and the text columns "old", so a value that was left over can
        // be told from one that was written or emptied.
        for (const QString& column : kThirteen)
            rec->setCOLDATA(column, column.endsWith(QStringLiteral("NO2")) || column.endsWith(QStringLiteral("NO3"))
                                        ? QVariant(9)
                                        : QVariant(QStringLiteral("old")));
        // The transaction date is not among the thirteen columns and is checked by itself: no kind
        // of slot may overwrite it.
        rec->setCOLDATA(QStringLiteral("F_TJIREI_01_JITEN"), QStringLiteral("19990101"));
        rec->setCOLDATA(QStringLiteral("F_FUGOU"), QStringLiteral("類１"));
        return rec;
    };
    struct Case {
        RuijiSlot slot;
        qint32 tsaiyo;
        QStringList kept;  // the case columns written from the slot; all others emptied
    };
    // A slot fills the columns of its own kind and empties those of the other two. A text that
    // names no kind fills none, although the slot still carries numbers and a date.
    const Case cases[] = {
        {slot("公示地", QStringLiteral("千代田"), 5, 3, QStringLiteral("20240101"), QStringLiteral("公－１")), 1,
         kThirteen.mid(0, 5)},
        {slot("基準地", QStringLiteral("港(都)"), 2, 1, QStringLiteral("20230701"), QStringLiteral("基－１")), 2,
         kThirteen.mid(5, 5)},
        {slot("取引事例", QStringLiteral("取－１－イ"), 4, 7, QStringLiteral("x"), QStringLiteral("取－１－イ")), 3,
         kThirteen.mid(10, 3)},
        {slot("x", QStringLiteral("千代田"), 5, 3, QStringLiteral("20240101"), QStringLiteral("公－１")), 0, {}},
    };
    for (const Case& c : cases) {
        auto rec = filled();
        // The index 2 counts from zero and is stored as row 3; the 12 is the standard site's
        // number and is stored in each kind of case.
        SetRuijiSlotColumns(*rec, c.slot, 2, 12);
        SCOPED_TRACE(c.slot.kindText.toStdString());
        EXPECT_EQ(CLng(rec->COLDATA(QStringLiteral("F_TSAIYO01"))), c.tsaiyo);
        EXPECT_EQ(CLng(rec->COLDATA(QStringLiteral("F_GYO"))), 3);
        EXPECT_EQ(rec->COLDATA(QStringLiteral("F_HYOJUN_FUGOU")).toString(), QStringLiteral("12"));
        for (const QString& column : kThirteen) {
            const QVariant v = rec->COLDATA(column);
            // A column outside the slot's group must be empty or 0, depending on whether it holds
            // a text or a number.
            if (c.kept.contains(column))
                EXPECT_NE(v.toString(), QStringLiteral("old")) << column.toStdString();
            else
                EXPECT_TRUE(v.toString().isEmpty() || v.toString() == QStringLiteral("0")) << column.toStdString();
        }
        // The transaction slot keeps number 3 in its NO2 column; no slot writes the case's date.
        if (c.tsaiyo == 3) {
            // The slot has 4 as number 2 and 7 as number 3, so the 7 found here shows which of
            // them is kept.
            EXPECT_EQ(CLng(rec->COLDATA(QStringLiteral("F_TJIREI_01_NO2"))), 7);
        }
        EXPECT_EQ(rec->COLDATA(QStringLiteral("F_TJIREI_01_JITEN")).toString(), QStringLiteral("19990101"));
        // The row's own symbol belongs to the similar area and not to the case, so it survives
        // while the slot's symbol goes into the column of its kind.
        EXPECT_EQ(rec->COLDATA(QStringLiteral("F_FUGOU")).toString(), QStringLiteral("類１"));
    }
}

// Loads the slots of one area, changes two of them and saves, with two extra rows around them that
// the screen has no slot for.
TEST_F(RuijiCaseTest, LoadAndSaveKeepOtherRowsAndColumns) {
    // Rows 0 and 4 lie just outside the range of the slots, one on each side, and carry a case
    // that a careless save would overwrite.
    const qint32 gyo0 = folder->addCaseRow<ClsTOMRuiji>({{"F_JYOKYO_CODE", area1}, {"F_GYO", 0}, {"F_TSAIYO01", 1},
                                                         {"F_KOUJI_NO1", "外"}});
    const qint32 gyo4 = folder->addCaseRow<ClsTOMRuiji>({{"F_JYOKYO_CODE", area1}, {"F_GYO", 4}, {"F_TSAIYO01", 1},
                                                         {"F_KOUJI_NO1", "外"}});
    RuijiSlots slotRows = LoadSlots(folder->osmira(), area1);
    EXPECT_EQ(slotRows[0].code, ruijiA1);
    EXPECT_EQ(slotRows[0].kindText, QStringLiteral("公示地"));
    EXPECT_EQ(slotRows[0].number1, koujiNo);
    EXPECT_EQ(slotRows[0].number2, 5);
    EXPECT_EQ(slotRows[0].jiten, jiten);
    // A transaction case shows number 2 as 0 and its number 3 from the NO2 column.
    EXPECT_EQ(slotRows[1].kindText, QStringLiteral("取引事例"));
    EXPECT_EQ(slotRows[1].number2, 0);
    EXPECT_EQ(slotRows[1].number3, 7);
    // The area has no row 3, so the third slot comes back empty and without a code.
    EXPECT_EQ(slotRows[2].code, 0);

    // Row (ア)ａ gets a kind text that names nothing; row (ウ)ｃ a new case typed by hand.
    slotRows[0].kindText = QStringLiteral("x");
    // The new slot starts with the code 0, so saving it has to insert a row and not update one.
    slotRows[2] = slot("取引事例", QStringLiteral("手入力"), 0, 2, QString(), QStringLiteral("取－１－ハ"));
    SaveSlots(folder->osmira(), area1, 1, slotRows);

    // The row is kept although its kind names nothing: its case columns are emptied, but its
    // symbol and both factor rows are still there.
    EXPECT_EQ(CLng(value(ruijiA1, "F_TSAIYO01")), 0);
    EXPECT_EQ(value(ruijiA1, "F_KOUJI_NO1").toString(), QString());
    EXPECT_EQ(CLng(value(ruijiA1, "F_KOUJI_NO2")), 0);
    EXPECT_EQ(value(ruijiA1, "F_FUGOU").toString(), QStringLiteral("類%1").arg(ruijiA1));
    EXPECT_EQ(factorRows(ruijiA1), 2);
    // The save puts the code of the inserted row into the slot, and the following checks read the
    // row by it.
    ASSERT_NE(slotRows[2].code, 0);
    EXPECT_EQ(CLng(value(slotRows[2].code, "F_GYO")), 3);
    EXPECT_EQ(CLng(value(slotRows[2].code, "F_JYOKYO_CODE")), area1);
    EXPECT_EQ(CLng(value(slotRows[2].code, "F_TJIREI_01_NO2")), 2);
    // Rows outside 1 to 3 are no slots: untouched.
    for (qint32 other : {gyo0, gyo4}) {
        EXPECT_EQ(value(other, "F_KOUJI_NO1").toString(), QStringLiteral("外"));
        EXPECT_EQ(CLng(value(other, "F_TSAIYO01")), 1);
    }
    // An empty slot, or one with a kind but no 番号１, writes nothing.
    EXPECT_EQ(folder->count(QStringLiteral("T_RUIJI"), QStringLiteral("F_JYOKYO_CODE = ?"), {area1}), 5);
}

// Swapping exchanges the cases that two slots name, not the slots themselves, so what was entered
// for a position stays at that position.
TEST_F(RuijiCaseTest, SwapKeepsRecordCodesAndSimilarAreaData) {
    RuijiSlots slotRows = LoadSlots(folder->osmira(), area1);
    // After the swap the codes are still in their old places; only because of this does the save
    // update each row where it stands.
    SwapSlotCases(slotRows, 0, 1);
    EXPECT_EQ(slotRows[0].code, ruijiA1);
    EXPECT_EQ(slotRows[1].code, ruijiB1);
    SaveSlots(folder->osmira(), area1, 1, slotRows);

    // Row (ア)ａ now names the transaction case and keeps its own similar-area data and factor rows.
    EXPECT_EQ(CLng(value(ruijiA1, "F_TSAIYO01")), 3);
    // The case columns follow the new kind: those of the transaction case are filled and those of
    // the published point emptied, so the row does not name two cases.
    EXPECT_EQ(value(ruijiA1, "F_TJIREI_01_NO1").toString(), QStringLiteral("取－１－イ"));
    EXPECT_EQ(CLng(value(ruijiA1, "F_TJIREI_01_NO2")), 7);
    EXPECT_EQ(value(ruijiA1, "F_KOUJI_NO1").toString(), QString());
    EXPECT_EQ(value(ruijiA1, "F_FUGOU").toString(), QStringLiteral("類%1").arg(ruijiA1));
    // The difference derived from this row's own code shows that the data did not travel with the
    // case.
    EXPECT_DOUBLE_EQ(value(ruijiA1, "F_CHIIKI_SHUSEI_KAKUSA").toDouble(), ruijiA1 * 1.5);
    EXPECT_EQ(factorRows(ruijiA1), 2);
    EXPECT_EQ(CLng(value(ruijiA1, "F_GYO")), 1);
    // Row (イ)ｂ names the published point.
    EXPECT_EQ(CLng(value(ruijiB1, "F_TSAIYO01")), 1);
    EXPECT_EQ(value(ruijiB1, "F_KOUJI_NO1").toString(), koujiNo);
    EXPECT_EQ(value(ruijiB1, "F_KOUJI_JITEN").toString(), jiten);
    EXPECT_EQ(value(ruijiB1, "F_TJIREI_01_NO1").toString(), QString());
    EXPECT_EQ(value(ruijiB1, "F_FUGOU").toString(), QStringLiteral("類%1").arg(ruijiB1));
}

// One renumbering must reach the comparable and the slots of both areas, since a slot left with
// the old number would no longer find its comparable.
TEST_F(RuijiCaseTest, RenumberReachesEveryAreaAndTheComparable) {
    ClsTKouji rec;
    setKoujiNumber(rec);
    // Reads the comparable by the number and date set just before, which brings in its code and
    // remaining columns.
    ASSERT_TRUE(rec.ReadNo(folder->hikaku()));
    // A number with an apostrophe is a number like any other.
    rec.setCOLDATA(QStringLiteral("F_NUMBER1"), QStringLiteral("O'Hara"));
    rec.setCOLDATA(QStringLiteral("F_NUMBER3"), 4);
    // The record carries the new number and koujiCase the old one. The old one is needed to find
    // the slots, which still hold it at this point.
    ASSERT_TRUE(RenumberRuijiCase(folder->hikaku(), folder->osmira(), rec, koujiCase(), QStringLiteral("公－９")));

    EXPECT_EQ(folder->hikaku().scalar(QStringLiteral("SELECT F_NUMBER1 FROM T_KOUJI WHERE F_CODE = ?"), {kouji}).toString(),
              QStringLiteral("O'Hara"));
    for (qint32 row : {ruijiA1, ruijiA2}) {
        EXPECT_EQ(value(row, "F_KOUJI_NO1").toString(), QStringLiteral("O'Hara"));
        // Number 2 was not changed in the record, so the slots keep 5 beside the new values around
        // it.
        EXPECT_EQ(CLng(value(row, "F_KOUJI_NO2")), 5);
        EXPECT_EQ(CLng(value(row, "F_KOUJI_NO3")), 4);
        EXPECT_EQ(value(row, "F_KOUJI_JITEN").toString(), jiten);
        EXPECT_EQ(value(row, "F_KOUJI_FUGOU").toString(), QStringLiteral("公－９"));
    }
    EXPECT_EQ(value(ruijiB1, "F_TJIREI_01_NO1").toString(), QStringLiteral("取－１－イ"));
}

// The numbers of a transaction case sit in different places: number 3 of the comparable
// corresponds to the NO2 column of the slot.
TEST_F(RuijiCaseTest, RenumberTransactionCaseByItsNumberThree) {
    ClsTToriJirei rec;
    rec.setCOLDATA(QStringLiteral("F_CODE"), tori);
    ASSERT_TRUE(rec.ReadPrimary(folder->hikaku()));
    rec.setCOLDATA(QStringLiteral("F_NUMBER3"), 8);
    // The slots are looked up with the old number 3, which is 7, and must hold 8 afterwards.
    const RuijiCase held{RuijiJireiKbn::ToriJirei, QStringLiteral("取－１－イ"), 0, 7, QString(), QString()};
    ASSERT_TRUE(RenumberRuijiCase(folder->hikaku(), folder->osmira(), rec, held, QStringLiteral("取－２")));
    EXPECT_EQ(CLng(value(ruijiB1, "F_TJIREI_01_NO2")), 8);
    EXPECT_EQ(value(ruijiB1, "F_TJIREI_01_FUGOU").toString(), QStringLiteral("取－２"));
}

// The comparable is written first and the slots second, so a failure in the second step has to
// undo the first in the other file.
TEST_F(RuijiCaseTest, FailedRenumberChangesNeitherDatabase) {
    ClsTKouji rec;
    rec.setCOLDATA(QStringLiteral("F_CODE"), kouji);
    ASSERT_TRUE(rec.ReadPrimary(folder->hikaku()));
    rec.setCOLDATA(QStringLiteral("F_NUMBER1"), QStringLiteral("新"));
    // A symbol longer than its slot column: the slots refuse it after the comparable was written.
    EXPECT_FALSE(RenumberRuijiCase(folder->hikaku(), folder->osmira(), rec, koujiCase(), QString(300, QLatin1Char('x'))));
    EXPECT_EQ(folder->hikaku().scalar(QStringLiteral("SELECT F_NUMBER1 FROM T_KOUJI WHERE F_CODE = ?"), {kouji}).toString(),
              koujiNo);
    // Neither area's slot may have taken the new number, as both have to agree with the restored
    // comparable.
    EXPECT_EQ(value(ruijiA1, "F_KOUJI_NO1").toString(), koujiNo);
    EXPECT_EQ(value(ruijiA2, "F_KOUJI_NO1").toString(), koujiNo);
    EXPECT_EQ(rec.COLDATA(QStringLiteral("F_NUMBER1")).toString(), koujiNo) << "the record keeps the row's number";
}

TEST_F(RuijiCaseTest, DeleteOfASharedCaseTakesEverySlotWithItsFactorRows) {
    // The last argument is the slot that asks, and it does not count. The published point is also
    // held by area 2, whereas the transaction case is held by the asking slot alone.
    EXPECT_TRUE(RuijiCaseHeldElsewhere(folder->osmira(), koujiCase(), ruijiA1));
    EXPECT_FALSE(RuijiCaseHeldElsewhere(folder->osmira(),
                                        RuijiCase{RuijiJireiKbn::ToriJirei, QStringLiteral("取－１－イ"), 0, 7, {}, {}},
                                        ruijiB1));

    // The delete is given a case and not a row, so it takes the slots of both areas along with the
    // comparable.
    ASSERT_TRUE(DeleteRuijiCase(&folder->hikaku(), folder->osmira(), koujiCase()));
    EXPECT_EQ(folder->count(QStringLiteral("T_KOUJI")), 0);
    EXPECT_EQ(folder->count(QStringLiteral("T_KOUJI_HYOJUN")), 0);
    for (qint32 row : {ruijiA1, ruijiA2}) {
        EXPECT_EQ(folder->count(QStringLiteral("T_RUIJI"), QStringLiteral("F_CODE = ?"), {row}), 0);
        // The factor rows hang on the slot by its code and would be left without a parent if only
        // the slot went.
        EXPECT_EQ(factorRows(row), 0);
    }
    // The transaction slot and its comparable stay.
    EXPECT_EQ(folder->count(QStringLiteral("T_RUIJI"), QStringLiteral("F_CODE = ?"), {ruijiB1}), 1);
    EXPECT_EQ(factorRows(ruijiB1), 2);
    EXPECT_EQ(folder->count(QStringLiteral("T_TORIJIREI")), 1);
}

// A comparable that is already gone counts as deleted and not as a failure; otherwise slots that
// name a missing case could not be removed.
TEST_F(RuijiCaseTest, DeleteWithoutItsComparableStillTakesTheSlots) {
    RuijiCase missing = koujiCase();
    folder->hikaku().execute(QStringLiteral("DELETE FROM T_KOUJI"));
    EXPECT_TRUE(DeleteRuijiCase(&folder->hikaku(), folder->osmira(), missing));
    // Of the three slots the two with the published point went; the transaction slot is the one
    // that stays.
    EXPECT_EQ(folder->count(QStringLiteral("T_RUIJI")), 1);
    // A kind that names nothing deletes nothing.
    EXPECT_EQ(UpdateRuijiCase(folder->osmira(), RuijiCase{}, std::nullopt), 0);
    EXPECT_EQ(folder->count(QStringLiteral("T_RUIJI")), 1);
}

// A comparable is known by its number and date, so a second registration under the same ones adds
// nothing and answers false.
TEST_F(RuijiCaseTest, NewCaseRegistersItsComparableOnce) {
    ClsTKouji rec;
    setKoujiNumber(rec);
    EXPECT_FALSE(RegisterRuijiComparable(folder->hikaku(), rec, 3));
    EXPECT_EQ(folder->count(QStringLiteral("T_KOUJI")), 1);

    // A different number 3 is enough to make it another comparable.
    rec.setCOLDATA(QStringLiteral("F_NUMBER3"), 4);
    EXPECT_TRUE(RegisterRuijiComparable(folder->hikaku(), rec, 3));
    EXPECT_EQ(folder->count(QStringLiteral("T_KOUJI")), 2);
    // The area kind passed as the last argument is stored with the new comparable.
    EXPECT_EQ(folder->count(QStringLiteral("T_KOUJI"), QStringLiteral("F_NUMBER3 = 4 AND F_CHIIKI_KBN = 3")), 1);
    // The record must hold the code of the new row and not that of the point already stored.
    EXPECT_NE(CLng(rec.COLDATA(QStringLiteral("F_CODE"))), kouji);
}

// Clearing a slot concerns one area's row only, unlike the delete of a case, which goes through
// the areas and the comparables.
TEST_F(RuijiCaseTest, ClearTakesTheRowWithItsFactorRowsOrKeepsTheSlot) {
    RuijiSlots rows = LoadSlots(folder->osmira(), area1);
    ASSERT_TRUE(ClearRuijiSlot(folder->osmira(), rows[0]));
    // The slot in memory is emptied together with its row, so a later save does not refer to a
    // code that no longer exists.
    EXPECT_EQ(rows[0].code, 0);
    EXPECT_EQ(rows[0].kindText, QString());
    EXPECT_EQ(folder->count(QStringLiteral("T_RUIJI"), QStringLiteral("F_CODE = ?"), {ruijiA1}), 0);
    EXPECT_EQ(factorRows(ruijiA1), 0);
    // The comparable stays; so does the other area's slot.
    EXPECT_EQ(folder->count(QStringLiteral("T_KOUJI")), 1);
    EXPECT_EQ(folder->count(QStringLiteral("T_RUIJI"), QStringLiteral("F_CODE = ?"), {ruijiA2}), 1);

    // A delete that fails leaves the slot as it was.
    folder->osmira().execute(QStringLiteral("DROP TABLE T_RUIJI_CHIIKI"));
    // A copy is taken because the call gets the slot itself and could change it.
    const RuijiSlot before = rows[1];
    EXPECT_FALSE(ClearRuijiSlot(folder->osmira(), rows[1]));
    EXPECT_EQ(rows[1].code, before.code);
    EXPECT_EQ(rows[1].number1, before.number1);
    // The row has to be there still, since the slot goes on pointing to it by its code.
    EXPECT_EQ(folder->count(QStringLiteral("T_RUIJI"), QStringLiteral("F_CODE = ?"), {ruijiB1}), 1);
}

// Without a comparables database the function works on the slots alone, so this failure comes only
// from Osmira.
TEST_F(RuijiCaseTest, FailedDeleteKeepsEverySlotRow) {
    folder->osmira().execute(QStringLiteral("DROP TABLE T_RUIJI_CHIIKI"));
    EXPECT_FALSE(DeleteRuijiCase(nullptr, folder->osmira(), koujiCase()));
    EXPECT_EQ(folder->count(QStringLiteral("T_RUIJI")), 3);
    // The table of the individual factors still exists and could have been emptied; its three rows
    // show that nothing of the failed delete remained.
    EXPECT_EQ(folder->count(QStringLiteral("T_RUIJI_HYOJUN")), 3);
}

// The comparable goes from Hikaku.MDB before the slot rows that name it go from Osmira.MDB: when
// the slot rows cannot go, the comparable stays too.
TEST_F(RuijiCaseTest, FailedDeleteKeepsTheComparableWithTheSlots) {
    // The contents of each database are taken as one text, so a change in a table that nobody
    // thought of would also be seen.
    const QString hk = test::databaseRows(folder->hikaku());
    folder->osmira().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON T_RUIJI "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString os = test::databaseRows(folder->osmira());
    EXPECT_FALSE(DeleteRuijiCase(&folder->hikaku(), folder->osmira(), koujiCase()));
    // The delete of the comparable had already been made in Hikaku when the slots were refused, so
    // equal texts mean that it was taken back.
    EXPECT_EQ(test::databaseRows(folder->hikaku()), hk);
    EXPECT_EQ(test::databaseRows(folder->osmira()), os);
    folder->osmira().execute(QStringLiteral("DROP TRIGGER refuse"));
    // The same call succeeds once the trigger is gone, which shows that the trigger alone caused
    // the failure and that the undone delete left both files usable.
    EXPECT_TRUE(DeleteRuijiCase(&folder->hikaku(), folder->osmira(), koujiCase()));
    EXPECT_EQ(folder->count(QStringLiteral("T_KOUJI")), 0);
}
