/*
 * Exercises the comparison card against a throwaway case folder: opening it, reading the
 * comparable and then the similar area, saving, renumbering, closing, and looking up the
 * comparison table. The fixture builds the case and hands each card its arguments, and open() runs
 * the three reading steps in the order the screen does, leaving the field values in the fixture
 * for the test to change and save. Results are checked in the databases rather than on the card
 * alone, with the message boxes answered in advance through the prompter. Several tests make a
 * save fail partway and demand that both database files come out unchanged.
 */
#include "core/areas/HikakuCard.h"

#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "core/platform/db/DbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ComparableRecord.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "support/DbFixtures.h"
#include "support/FullDisk.h"
#include "support/HikakuCardCase.h"
#include "support/KnownCauseBox.h"
#include "support/MstFixtures.h"
#include "support/NotedJitenShusei.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

// The two halves are joined by CR LF, and the test compares the whole box text with this string,
// so the line break has to match as well.
const QString kGone = QStringLiteral("読み込もうとした番号は\r\n移動または削除されているため存在しません。");

// Each test gets its own case folder, since the members are built anew with the fixture. They are
// initialised before the constructor body runs, so the case already exists when the master caches
// are loaded.
class HikakuCardTest : public AppTest {
protected:
    HikakuCardTest() { loadMstCaches(app.path(QStringLiteral("Card"))); }

    // Kinds 1 to 3 pass 0 as the code and identify the comparable by its three numbers, with a
    // date for kinds 1 and 2 only. Kind 4 does the reverse: it passes a code and leaves the
    // numbers and date blank. The symbols expected in the guide line test depend on the slot index
    // given here, for instance 2 for kind 4, which shows as 収－１－2.
    HikakuCard::Args args(qint32 kind) const {
        switch (kind) {
        case 1: return {kase.folder.path(), 1, 0, QStringLiteral("千代田"), 5, 3, HikakuCardCase::kJiten, kase.ruijiKouji, 0, kase.youto};
        case 2: return {kase.folder.path(), 2, 0, QStringLiteral("港(都)"), 1, 2, HikakuCardCase::kJiten, kase.ruijiKijun, 1, kase.youto};
        case 3: return {kase.folder.path(), 3, 0, QStringLiteral("取－１"), 0, 1, QString(), kase.ruijiTori, 2, kase.youto};
        default: return {kase.folder.path(), 4, kase.shueki, QString(), 0, 0, QString(), kase.ruijiTori, 2, kase.youto};
        }
    }
    // A card opened and read as the screen reads it.
    std::unique_ptr<HikakuCard> open(qint32 kind) {
        // EXPECT rather than ASSERT is used here because a function that returns a value cannot
        // hold a gtest ASSERT. A failed step is therefore reported, but the card is still handed
        // back and the test runs on.
        auto card = std::make_unique<HikakuCard>(args(kind));
        EXPECT_TRUE(card->Open());
        // The fixture holds one set of values, so opening a second card replaces those of the
        // first. An unreadable comparable leaves an empty set instead of throwing.
        values = card->ReadComparable().value_or(HikakuCardValues{});
        EXPECT_TRUE(card->ReadRuiji());
        return card;
    }
    // Table and column names are pasted into the statement because SQL placeholders stand for
    // values only; the value and the code are bound.
    void setComparable(const QString& table, qint32 code, const QString& column, const QVariant& value) {
        kase.folder.hikaku().execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE F_CODE = ?").arg(table, column),
                                     {value, code});
    }

    HikakuCardCase kase{app.path(QStringLiteral("Case"))};
    NotedJitenShusei jitenShusei;
    HikakuCardValues values;
};

// The date appears only for kinds 1 and 2, so the expected texts of kinds 3 and 4 go straight from
// the symbol to the area.
TEST_F(HikakuCardTest, EachKindsGuideLineShowsTheSlotsSymbolAndTheAreasKindAndUse) {
    const QString area = QStringLiteral("『住宅地域：標準住宅地域』");
    const struct {
        qint32 kind;
        QString guide;
    } cases[] = {
        {1, QStringLiteral(" [公示地]：公－１  (価格時点：令和06年01月01日)") + area},
        {2, QStringLiteral(" [基準地]：基－１  (価格時点：令和06年01月01日)") + area},
        {3, QStringLiteral(" [取引事例]：取－１") + area},
        {4, QStringLiteral(" [収益還元]：収－１－2") + area},
    };
    // A new card is built for each kind, so the first guide text is taken from a card that has not
    // yet read any similar area.
    for (const auto& c : cases) {
        HikakuCard card(args(c.kind));
        ASSERT_TRUE(card.Open());
        ASSERT_TRUE(card.ReadComparable());
        // The symbol is there before the similar area is read: the first display shows it.
        EXPECT_EQ(card.GuideText(), QString(c.guide).remove(area)) << c.kind;
        ASSERT_TRUE(card.ReadRuiji());
        EXPECT_EQ(card.GuideText(), c.guide) << c.kind;
    }
}

// With the check at 0 the area loses its decimals by cutting toward zero: 123.45 shows as 123, and
// -7.9 as -7, not -8. With the check at 1 the 123.45 stays whole.
TEST_F(HikakuCardTest, FieldsLoadFromTheRecordAsTheCardShowsThem) {
    const struct {
        double chiseki;
        int check;
        double shown;
    } cases[] = {{123.45, 0, 123}, {123.45, 1, 123.45}, {-7.9, 0, -7}, {0, 0, 0}};
    for (const auto& c : cases) {
        ClsTToriJirei rec;
        rec.Clear();
        rec.setCOLDATA(QStringLiteral("F_CHISEKI"), c.chiseki);
        rec.setCOLDATA(QStringLiteral("F_CHISEKI_CHECK"), c.check);
        const HikakuCardValues v = HikakuCardFromRecord(rec);
        EXPECT_DOUBLE_EQ(v.value(QStringLiteral("F_CHISEKI")).toDouble(), c.shown) << c.chiseki << " " << c.check;
        // The record was cleared and given no reason, so 正常 is the default supplied while loading,
        // not a stored value.
        EXPECT_EQ(v.value(QStringLiteral("F_JIREI_JIJYO_NAIYO")).toString(), QStringLiteral("正常"));
    }
}

// The free text beside a list is kept only when the list itself says その他. Here 売急ぎ is chosen, so
// 相続 is dropped, while その他 lets 聞取り through.
TEST_F(HikakuCardTest, OtherTextsAreSavedOnlyBesideTheirListsOther) {
    ClsTToriJirei rec;
    rec.Clear();
    HikakuCardValues v;
    v.insert(QStringLiteral("F_JIREI_JIJYO_NAIYO"), QStringLiteral("売急ぎ"));
    v.insert(QStringLiteral("F_JIREI_JIJYO_NAIYO_ETC"), QStringLiteral("相続"));
    v.insert(QStringLiteral("F_JIREI_HOUHOU"), QStringLiteral("その他"));
    v.insert(QStringLiteral("F_JIREI_HOUHOU_ETC"), QStringLiteral("聞取り"));
    HikakuCardToRecord(v, 7, rec);
    EXPECT_EQ(rec.COLDATA(QStringLiteral("F_JIREI_JIJYO_NAIYO_ETC")).toString(), QString());
    EXPECT_EQ(rec.COLDATA(QStringLiteral("F_JIREI_HOUHOU_ETC")).toString(), QStringLiteral("聞取り"));
    // The region kind comes from the second argument of the call, since the values hold no entry
    // for it.
    EXPECT_EQ(rec.COLDATA(QStringLiteral("F_CHIIKI_KBN")).toInt(), 7);
}

TEST_F(HikakuCardTest, ASaveWritesTheCardOverTheComparableKeepingHiddenFieldsAndWholeArea) {
    // These are written before the card is opened, so that they are part of the row the card reads
    // and a save that rebuilt the row from the visible fields alone would lose them.
    for (const auto& [column, value] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"F_KEN", QStringLiteral("東京都")}, {"F_KOUKI_KOTEI", 81000.0}, {"F_JIREI_SHOYU_MAE", QStringLiteral("甲")},
             {"F_CHISEKI", 123.45}, {"F_CHISEKI_CHECK", 0}})
        setComparable(QStringLiteral("T_KOUJI"), kase.kouji, QLatin1String(column), value);
    auto card = open(1);
    values.insert(QStringLiteral("F_SHOZAI"), QStringLiteral("千代田区一番町"));
    ASSERT_TRUE(card->Save(values));
    EXPECT_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_SHOZAI")).toString(),
              QStringLiteral("千代田区一番町"));
    EXPECT_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_KEN")).toString(),
              QStringLiteral("東京都"));
    EXPECT_DOUBLE_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_KOUKI_KOTEI")).toDouble(), 81000);
    EXPECT_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_JIREI_SHOYU_MAE")).toString(),
              QStringLiteral("甲"));
    // The stored 123.45 had its check at 0, so the card showed 123, and the save writes back what
    // was shown. The decimals are gone from the row for good.
    EXPECT_DOUBLE_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_CHISEKI")).toDouble(), 123);
    // The numbers stay; the region kind is the area's.
    EXPECT_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_NUMBER1")).toString(),
              QStringLiteral("千代田"));
    EXPECT_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_CHIIKI_KBN")).toInt(), 1);
    // One save leads to exactly one run of the time adjustment, started on this case's folder.
    EXPECT_EQ(jitenShusei.calls(), NotedJitenShusei::oneRun(kase.folder.path()));
}

// A time adjustment that writes the case database through its own connection, then fails.
struct FailingJitenShusei : JitenShuseiCalculator {
    void setDBPath(const QString& szPath) override { path = szPath; }
    void LoadData() override {}
    // The update is made before the throw on purpose. If this second connection worked outside the
    // save's transaction, the 123 would survive the failure and the comparison of Osmira.MDB would
    // show it.
    void SaveData(bool) override {
        DatabasePtr osmira = Database::open(AddBackslash(path) + QStringLiteral("Osmira.MDB"));
        osmira->execute(QStringLiteral("UPDATE T_JYOKYO SET F_KOUJI_JITENRITSU = 123"));
        throw VbError(dberr::Generic, QStringLiteral("time adjustment"));
    }
    QString path;
};

// The save writes the similar area's sheet (Osmira.MDB), then the comparable's sheet and row
// (Hikaku.MDB), then recomputes the time adjustment: a failure at any of them leaves both files as
// they were; the same save then goes through.
TEST_F(HikakuCardTest, ASaveThatFailsAnywhereLeavesBothFilesAsTheyWere) {
    // Both files are dumped before the first attempt, giving the state that each failed save has
    // to return to.
    Database& osmira = kase.folder.osmira();
    Database& hikaku = kase.folder.hikaku();
    const QString os = databaseRows(osmira);
    const QString hk = databaseRows(hikaku);
    // Each entry stops the save at a later point: inserting the comparable's sheet, updating its
    // row, and, for the null entry, the time adjustment after both files have been written.
    const char* const refusals[] = {
        "CREATE TRIGGER refuse BEFORE INSERT ON T_KOUJI_HYOJUN BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "CREATE TRIGGER refuse BEFORE UPDATE ON T_KOUJI BEGIN SELECT RAISE(ABORT, 'refused'); END",
        nullptr,  // the time adjustment fails
    };
    auto card = open(1);
    values.insert(QStringLiteral("F_SHOZAI"), QStringLiteral("千代田区一番町"));
    for (const char* refusal : refusals) {
        SCOPED_TRACE(refusal ? refusal : "time adjustment");
        if (refusal)
            hikaku.execute(QLatin1String(refusal));
        else
            setJitenShuseiCalculatorFactory([] { return std::make_unique<FailingJitenShusei>(); });
        // Taken once the trigger is in place, so that creating it is no part of what the failed
        // save is measured against.
        const QString hkInjected = databaseRows(hikaku);
        // One answer is queued for each failing save, which matches the three boxes counted after
        // the loop.
        app.prompter().answer(vbOK);
        EXPECT_FALSE(card->Save(values));
        EXPECT_EQ(databaseRows(osmira), os);
        EXPECT_EQ(databaseRows(hikaku), hkInjected);
        // Both triggers bear the same name, so the first must be dropped before the next round can
        // create the second. In the last round it is the failing factory that has to be taken out
        // again.
        if (refusal)
            hikaku.execute(QStringLiteral("DROP TRIGGER refuse"));
        else
            setJitenShuseiCalculatorFactory(nullptr);
    }
    EXPECT_EQ(app.prompter().boxes().size(), 3u);
    // The same card and the same values are used again, which shows that three failed attempts
    // left nothing in the card that blocks a later save.
    ASSERT_TRUE(card->Save(values));
    EXPECT_NE(databaseRows(osmira), os);
    EXPECT_NE(databaseRows(hikaku), hk);
    EXPECT_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_SHOZAI")).toString(),
              QStringLiteral("千代田区一番町"));
}

// The disk is there before the case's files are opened, so that they all go through it.
struct WithFullDisk {
    FullDisk disk;
};
// C++ builds base classes in the order they are listed, so WithFullDisk has to come first;
// swapped, the case would open its files before the disk exists. Destruction runs the other way
// round, and the files go before the disk does.
class HikakuCardFullDiskTest : public WithFullDisk, public HikakuCardTest {};

// The disk fills up once the save has written Osmira.MDB and turns to Hikaku.MDB: SQLite ends the
// save's transaction, which leaves both files as they were, and the box names the full disk and
// the file; with room again the same save goes through.
TEST_F(HikakuCardFullDiskTest, ASaveOnAFullDiskLeavesBothFilesAsTheyWereAndNamesTheDisk) {
    Database& osmira = kase.folder.osmira();
    Database& hikaku = kase.folder.hikaku();
    const QString os = databaseRows(osmira);
    const QString hk = databaseRows(hikaku);
    // The card reads everything while there is still room, so the only step that meets the full
    // disk is the save.
    auto card = open(1);
    values.insert(QStringLiteral("F_SHOZAI"), QStringLiteral("千代田区一番町"));
    disk.full(QStringLiteral("Hikaku"));
    app.prompter().answer(vbOK);
    EXPECT_FALSE(card->Save(values));
    // Room is given back before the files are dumped and the save repeated; the failed save itself
    // ran entirely on the full disk.
    disk.room();
    EXPECT_EQ(databaseRows(osmira), os);
    EXPECT_EQ(databaseRows(hikaku), hk);
    ASSERT_EQ(app.prompter().boxes().size(), 1u);
    EXPECT_TRUE(isPlainBoxNaming(app.prompter().boxes()[0], kase.folder.file(QStringLiteral("Hikaku.MDB")),
                                 QStringLiteral("ディスクの空き容量を増やしてから、もう一度操作してください。")));
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(QStringLiteral("ディスクの空き容量が不足")));
    ASSERT_TRUE(card->Save(values));
    EXPECT_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_SHOZAI")).toString(),
              QStringLiteral("千代田区一番町"));
}

// The real time adjustment opens both files itself while the save is open: it reads what the
// save wrote and its writes are part of the same commit.
TEST_F(HikakuCardTest, TheTimeAdjustmentOfASaveWorksInsideItsCommit) {
    setJitenShuseiCalculatorFactory([] { return std::make_unique<ClsJitenShuseiT>(); });
    auto card = open(1);
    values.insert(QStringLiteral("F_SHOZAI"), QStringLiteral("千代田区二番町"));
    // An EXPECT lets the test go on after a failure and reach the next line, which takes the
    // factory out again. An ASSERT would return here and leave the real calculator installed for
    // later tests.
    EXPECT_TRUE(card->Save(values));
    setJitenShuseiCalculatorFactory(nullptr);
    EXPECT_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_SHOZAI")).toString(),
              QStringLiteral("千代田区二番町"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(HikakuCardTest, AnIncompleteCaseDateAsksAndNoWritesNothingButLetsTheCardGoOn) {
    auto card = open(3);
    values.insert(QStringLiteral("F_SHOZAI"), QStringLiteral("変更"));
    // A day of 0 makes the case date incomplete, which is what brings up the question.
    values.insert(QStringLiteral("F_JIREI_JITEN_DD"), 0);
    app.prompter().answer(vbNo);
    // True here means that the card may go on, not that something was written: after No the row
    // keeps its old location and the time adjustment has not run. Callers cannot take the result
    // as proof of a save.
    EXPECT_TRUE(card->Save(values));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text, QStringLiteral("取引時点の入力が完全ではありませんが保存しますか？"));
    // The second button, No, is the default, so a hasty Enter does not store an incomplete date.
    EXPECT_EQ(app.prompter().boxes()[0].defaultButton, 2);
    EXPECT_NE(kase.comparable(QStringLiteral("T_TORIJIREI"), kase.tori, QStringLiteral("F_SHOZAI")).toString(),
              QStringLiteral("変更"));
    EXPECT_TRUE(jitenShusei.calls().isEmpty());

    app.prompter().answer(vbYes);
    EXPECT_TRUE(card->Save(values));
    EXPECT_EQ(kase.comparable(QStringLiteral("T_TORIJIREI"), kase.tori, QStringLiteral("F_SHOZAI")).toString(),
              QStringLiteral("変更"));
}

TEST_F(HikakuCardTest, AMissingComparableWarnsAndASaveWritesNoRowForIt) {
    kase.folder.hikaku().execute(QStringLiteral("DELETE FROM T_KOUJI WHERE F_CODE = ?"), {kase.kouji});
    HikakuCard card(args(1));
    ASSERT_TRUE(card.Open());
    app.prompter().answer(vbOK);
    EXPECT_FALSE(card.ReadComparable());
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{kGone});
    // A failed read leaves the code at 0. The save that follows still reports success, but it
    // neither updates nor inserts a row, as the count of 0 shows.
    EXPECT_EQ(card.code(), 0);
    EXPECT_TRUE(card.ReadRuiji());  // the grid is laid out all the same
    EXPECT_TRUE(card.Save(HikakuCardValues{}));
    EXPECT_EQ(kase.folder.count(QStringLiteral("T_KOUJI")), 0);
}

TEST_F(HikakuCardTest, AForeignCaseDatabaseRefusesTheCardBeforeAnythingIsRead) {
    // The application name in the version table is what identifies a case file; with another name
    // there, Open() itself fails, before either reading step is called.
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    HikakuCard card(args(1));
    app.prompter().answer(vbOK);
    EXPECT_FALSE(card.Open());
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(QStringLiteral("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
}

TEST_F(HikakuCardTest, TheClosingCheckListsComparablesWhoseDifferentialsDiffer) {
    auto card = open(3);
    EXPECT_TRUE(card->QueryClose());  // all equal: no question
    ClsYouinAll& y = card->youin();
    // Only the decided differential is set. The one from the table stays as it was, so the two now
    // differ for index 2, the first comparable.
    y.setShuseiKakusa(2, QStringLiteral("街路条件"), QStringLiteral("幅員"), 5.0);
    const QString question = QStringLiteral("取引:") + y.FugouStringFromIndex(2) +
                             QStringLiteral("の決定格差と比準格差とが異なってます。\r\nこのまま終了してもよろしいですか？");
    app.prompter().answer(vbCancel);
    // Cancel keeps the card open and OK lets it close. The difference is still there the second
    // time, so the same question is put again.
    EXPECT_FALSE(card->QueryClose());
    app.prompter().answer(vbOK);
    EXPECT_TRUE(card->QueryClose());
    EXPECT_EQ(app.prompter().boxTexts(), (QStringList{question, question}));
    EXPECT_EQ(app.prompter().boxes()[0].defaultButton, 2);
}

// The numbering dialog as a test answers it: new numbers, date and symbol, or cancel.
HikakuCard::NumberDialog renumberTo(qint32 number3, const QString& fugou, int result = 1) {
    // The values are captured by copy because the returned function outlives this call and its
    // parameters. A result of 1 accepts the numbers, and 2 stands for cancel in the tests below.
    return [=](ComparableRecord& rec, qint32, const QString&, QString& out) {
        rec.setCOLDATA(QStringLiteral("F_NUMBER3"), number3);
        out = fugou;
        return result;
    };
}

TEST_F(HikakuCardTest, RenumberingAPointChangesOnlyTheSlotsThatHeldItAndASecondSaveKeepsTheNewNumber) {
    // Another area's slot holds the same number on another date: not the same point.
    const qint32 other = kase.folder.addSimilarArea(kase.area, 4, CaseFolder::kKouji, QStringLiteral("千代田"), 5, 3,
                                                    QStringLiteral("20230101"));
    auto card = open(1);
    QString offered;
    // The wrapper notes what the card passes in and then leaves the answer to renumberTo, so both
    // sides of the exchange with the dialog are checked.
    ASSERT_TRUE(card->Renumber(values, [&](ComparableRecord& rec, qint32 kind, const QString& szFugou, QString& out) {
        offered = szFugou;
        EXPECT_EQ(kind, 1);
        return renumberTo(4, QStringLiteral("公－９"))(rec, kind, szFugou, out);
    }));
    EXPECT_EQ(offered, QStringLiteral("公－１"));  // the slot's symbol is what the dialog proposes
    // The slot and the comparable's own row both change from 3 to 4 during Renumber(), with no
    // Save() in between. The other area's slot stays at 3 because its date differs.
    EXPECT_EQ(kase.ruiji(kase.ruijiKouji, QStringLiteral("F_KOUJI_NO3")).toInt(), 4);
    EXPECT_EQ(kase.ruiji(kase.ruijiKouji, QStringLiteral("F_KOUJI_FUGOU")).toString(), QStringLiteral("公－９"));
    EXPECT_EQ(kase.ruiji(other, QStringLiteral("F_KOUJI_NO3")).toInt(), 3);
    EXPECT_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_NUMBER3")).toInt(), 4);

    // The screen reads comparable and similar area again; the next save writes the new number.
    ASSERT_TRUE(card->ReadComparable());
    ASSERT_TRUE(card->ReadRuiji());
    // Ten characters reach exactly to the end of the symbol: a space, the five of [公示地], the colon
    // and the three of 公－９.
    EXPECT_EQ(card->GuideText().left(10), QStringLiteral(" [公示地]：公－９"));
    // The values still date from before the renumbering, yet the save must leave 4 in both places.
    ASSERT_TRUE(card->Save(values));
    EXPECT_EQ(kase.ruiji(kase.ruijiKouji, QStringLiteral("F_KOUJI_NO3")).toInt(), 4);
    EXPECT_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_NUMBER3")).toInt(), 4);
}

TEST_F(HikakuCardTest, RenumberingReachesBenchmarkAndCaseSlotsAndStopsOnCancelOrAGoneComparable) {
    auto kijun = open(2);
    ASSERT_TRUE(kijun->Renumber(values, renumberTo(7, QStringLiteral("基－７"))));
    EXPECT_EQ(kase.ruiji(kase.ruijiKijun, QStringLiteral("F_KIJUN_NO3")).toInt(), 7);
    EXPECT_EQ(kase.ruiji(kase.ruijiKijun, QStringLiteral("F_KIJUN_FUGOU")).toString(), QStringLiteral("基－７"));

    auto tori = open(3);
    ASSERT_TRUE(tori->Renumber(values, renumberTo(5, QStringLiteral("取－５"))));
    EXPECT_EQ(kase.ruiji(kase.ruijiTori, QStringLiteral("F_TJIREI_01_NO2")).toInt(), 5);  // number 3 of the case
    // As the screen does after a renumbering, so that its saves keep the new number.
    values = tori->ReadComparable().value();
    ASSERT_TRUE(tori->ReadRuiji());

    // The dialog function has already put 6 into the record when it returns 2, so a cancel has to
    // discard that change; the slot still holds 5.
    EXPECT_FALSE(tori->Renumber(values, renumberTo(6, QStringLiteral("取－６"), 2)));
    EXPECT_EQ(kase.ruiji(kase.ruijiTori, QStringLiteral("F_TJIREI_01_NO2")).toInt(), 5);

    kase.folder.hikaku().execute(QStringLiteral("DELETE FROM T_TORIJIREI WHERE F_CODE = ?"), {kase.tori});
    bool asked = false;
    // The flag shows that the card looks for the row before it opens the dialog: with the row
    // deleted, nobody is asked for a number.
    EXPECT_FALSE(tori->Renumber(values, [&](ComparableRecord&, qint32, const QString&, QString&) {
        asked = true;
        return 1;
    }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(kase.ruiji(kase.ruijiTori, QStringLiteral("F_TJIREI_01_NO2")).toInt(), 5);
}

TEST_F(HikakuCardTest, TheTableLookUpWarnsOutsideTheItemsAndNamesAMissingKey) {
    auto card = open(1);
    const qint32 rows = card->pane().grid().MaxRows();
    app.prompter().answer(vbOK);
    // Row 2 belongs to the header rows, so there is no item to look up, and the result is empty
    // after a warning.
    EXPECT_FALSE(card->ShowHijun(2, 14, 2, rows, QString()));
    const qint32 haba = card->pane().FindItemRow(QStringLiteral("街路条件"), QStringLiteral("幅員"));
    ASSERT_GT(haba, 3);
    std::optional<HikakuCard::HijunView> view = card->ShowHijun(2, 14, haba, rows, QString());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->row->COLDATA(QStringLiteral("F_KOMOKU_NAME")).toString(), QStringLiteral("幅員"));

    // Removing the row from the table turns the look-up that just succeeded into one whose key is
    // missing. The second box spells out that key, while the successful call in between adds no
    // box.
    kase.folder.hijun().execute(QStringLiteral("DELETE FROM T_MAIN WHERE F_KOMOKU_NAME = '幅員'"));
    app.prompter().answer(vbOK);
    EXPECT_FALSE(card->ShowHijun(2, 14, haba, rows, QString()));
    const QStringList texts = app.prompter().boxTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("このカーソルの位置では比準表を表示することはできません。"));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("区分：個別的要因\r\n近隣・類似区分：\r\n符号\r\n地域名：住宅地域\r\n")));
    EXPECT_TRUE(texts[1].endsWith(QStringLiteral("項目名：幅員\r\n\r\nこの比準表は登録されていません。\r\n")));
}

TEST_F(HikakuCardTest, TheLookUpNeedsTheSimilarAreaRead) {
    kase.folder.osmira().execute(QStringLiteral("DELETE FROM T_RUIJI WHERE F_CODE = ?"), {kase.ruijiKouji});
    HikakuCard card(args(1));
    ASSERT_TRUE(card.Open());
    ASSERT_TRUE(card.ReadComparable());
    app.prompter().answer(vbOK);
    // The comparable was read without trouble; only the similar area is gone. The look-up then
    // complains that no data is open instead of judging the position it was given.
    EXPECT_FALSE(card.ReadRuiji());
    app.prompter().answer(vbOK);
    EXPECT_FALSE(card.ShowHijun(2, 14, 5, 40, QString()));
    EXPECT_EQ(app.prompter().boxTexts().last(),
              QStringLiteral("ﾃﾞｰﾀが開かれていません。ﾃﾞｰﾀを展開しないと比準表を表示することはできません。"));
}

}  // namespace
