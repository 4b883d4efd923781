/*
 * Checks how a case's areas (T_JYOKYO) and their parcels (T_TAISHO) are created, checked, saved,
 * renumbered and deleted. Each fixture test builds a fresh case folder, calls one core function on
 * its Osmira database and then reads the tables back, so the stored rows are judged and not just
 * the return values. Saving an area also pushes some of its fields into two factor tables, which
 * hang on the area through F_PARENT_CODE. Deletes also reach Hikaku.MDB, the second file of the
 * folder, so several tests break one file or table and look for an area that is left whole.
 */
#include "core/areas/CreateJyokyo.h"
#include "core/areas/DeleteJyokyoAreas.h"
#include "core/areas/JyokyoSave.h"
#include "core/areas/TaishoGrid.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoChiiki.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "support/CaseFolder.h"
#include "support/FullDisk.h"
#include "support/TestApp.h"

#include <QDir>
#include <memory>

using namespace pel;
using pel::test::CaseFolder;

namespace {

// The folder needs its directory to exist, so it is made in SetUp, after the application's own
// directory is there, and held by pointer until then.
class JyokyoTest : public test::AppTest {
protected:
    void SetUp() override {
        QDir().mkpath(app.path(QStringLiteral("Case")));
        folder = std::make_unique<CaseFolder>(app.path(QStringLiteral("Case")));
    }

    // The F_DATA of each of the seven rows the save pushes, in their order; "-" for a missing row.
    QStringList pushedData(qint32 area) {
        // The order of these rows is the order of the expected lists in the tests. 幅員 occurs three
        // times, under different tables or conditions, so a row is identified by table, condition
        // and item together.
        const char* rows[][3] = {{"T_JYOKYO_HYOJUN", "画地条件", "地積"},
                                 {"T_JYOKYO_HYOJUN", "街路条件", "幅員"},
                                 {"T_JYOKYO_HYOJUN", "街路条件", "系統及び連続性"},
                                 {"T_JYOKYO_CHIIKI", "環境条件", "画地の標準的面積"},
                                 {"T_JYOKYO_CHIIKI", "街路条件", "幅員"},
                                 {"T_JYOKYO_CHIIKI", "交通・接近条件", "幅員"},
                                 {"T_JYOKYO_CHIIKI", "街路条件", "系統及び連続性"}};
        QStringList data;
        for (const auto& row : rows) {
            // A table name cannot be a bound parameter, so it is put into the text; the area and
            // the two names are bound.
            const QVariant v = folder->osmira().scalar(
                QStringLiteral("SELECT F_DATA FROM %1 WHERE F_PARENT_CODE = ? AND F_JYOKEN_NAME = ? AND F_KOMOKU_NAME = ?")
                    .arg(QLatin1String(row[0])),
                {area, QString::fromUtf8(row[1]), QString::fromUtf8(row[2])});
            // The dash keeps the list at seven entries when a row is missing, so the remaining
            // entries stay at their positions and the failed comparison shows which row is gone.
            data << (IsEmpty(v) ? QStringLiteral("-") : v.toString());
        }
        return data;
    }

    // Reads the stored area first and hands that record to WriteJyokyo, so columns that the entry
    // does not carry start from their stored values. The read is checked with EXPECT because the
    // ASSERT macros of GoogleTest need a function that returns void.
    bool save(qint32 area, const JyokyoEntry& entry) {
        ClsTOMJyokyo rec;
        rec.setCOLDATA(QStringLiteral("F_CODE"), area);
        EXPECT_TRUE(rec.ReadPrimary(folder->osmira()));
        return WriteJyokyo(folder->osmira(), rec, entry);
    }

    // Only the kind and the land area vary between tests. The width 6 and the road 市道 are fixed
    // because they supply five of the seven pushed rows: the width three times and the road twice.
    static JyokyoEntry entry(qint32 kind, double chiseki) {
        JyokyoEntry e;
        e.chiikiKbn = kind;
        e.youtoName = QStringLiteral("標準住宅地域");
        e.hyojunFugou = 1;
        e.chiseki = chiseki;
        e.setumenFukuin = 6;
        e.setumenSyurui = QStringLiteral("市道");
        return e;
    }

    std::unique_ptr<CaseFolder> folder;
};

// On a full disk the delete of an area fails whole, and the caller learns why: the full disk and
// the file it concerns.
class JyokyoFullDiskTest : public JyokyoTest {
protected:
    // As a member it is constructed before SetUp runs, so it is already in place when the case
    // folder and its databases are made.
    test::FullDisk disk;
};

// The same delete is tried twice, first without and then with room on the disk, to show that the
// failure left the area in a state that can still be deleted.
TEST_F(JyokyoFullDiskTest, ADeleteOnAFullDiskKeepsTheAreaAndNamesTheDisk) {
    const qint32 area = folder->addArea(1);
    folder->addParcel(area, QStringLiteral("No.1"));
    // The area and its parcel must be stored before this point, since they too are writes to
    // Osmira.
    disk.full(QStringLiteral("Osmira"));
    // A text is put in beforehand so that the caller's string is known not to start empty; the
    // successful delete further down has to leave it empty.
    QString why = QStringLiteral("stale");
    EXPECT_TRUE(DeleteJyokyoAreas(folder->osmira(), folder->path(), {area}, &why).isEmpty());
    // Room is given back before the checks, since the second delete needs it to succeed.
    disk.room();
    EXPECT_TRUE(why.contains(QStringLiteral("ディスクの空き容量が不足")) && why.contains(QStringLiteral("Osmira.MDB")))
        << why.toStdString();
    // Both the area and its parcel must remain: a parcel lost while the area stays would be a
    // half-done delete.
    EXPECT_EQ(folder->count(QStringLiteral("T_JYOKYO")), 1);
    EXPECT_EQ(folder->count(QStringLiteral("T_TAISHO")), 1);
    // With room again the very same call answers the area's code, and the cause of the earlier
    // failure must not linger in the string.
    EXPECT_EQ(DeleteJyokyoAreas(folder->osmira(), folder->path(), {area}, &why), QList<qint32>{area});
    EXPECT_TRUE(why.isEmpty());
}

// Only texts are built here, so the test needs neither the application fixture nor a case folder.
TEST(DeletedAreasMessage, AFailureIsToldAsAFailureWithItsCause) {
    const QString cause = QStringLiteral("ディスクの空き容量が不足しているため、'Osmira.MDB' に書き込めません。");
    struct Case {
        qint32 deleted, failed;
        const char16_t* text;
    };
    // Failures are told before successes. With 2 deleted and 3 failed, the text has the line for
    // the 3, then the line for the 2, and the cause comes last.
    const Case cases[] = {
        {2, 0, u"2件のﾃﾞｰﾀを削除しました。"},
        {0, 1, u"1件のﾃﾞｰﾀを削除できませんでした。\r\n"},
        {2, 3, u"3件のﾃﾞｰﾀを削除できませんでした。\r\n2件のﾃﾞｰﾀは削除しました。\r\n"},
    };
    for (const Case& c : cases) {
        // The cause is passed in all three cases but expected only where something failed: for 2
        // deleted and 0 failed it must not appear.
        const QString expected = QString::fromUtf16(c.text) + (c.failed > 0 ? cause : QString());
        EXPECT_EQ(DeletedAreasMessage(c.deleted, c.failed, cause), expected);
    }
}

}  // namespace

// Each case creates its own area, so the three sets of pushed rows do not mix: pushedData selects
// them by the area's code.
TEST_F(JyokyoTest, SavePushesTheSevenFactorRows) {
    struct Case {
        qint32 kind;
        double chiseki;
        QString individual;  // 画地条件/地積
        QString regional;    // 環境条件/画地の標準的面積
    };
    // For kinds 8 and 7 the individual factor is the land area divided by 100 and cut, not
    // rounded, to two decimals: 1234.56 gives 12.3456 and so 12.34, and 99.999 gives 0.99999 and
    // so 0.99, where rounding would give 12.35 and 1.00. For kind 1 the figure is passed on as it
    // is. The regional factor keeps the full figure for all three.
    const Case cases[] = {
        {8, 1234.56, QStringLiteral("12.34"), QStringLiteral("1234.56")},
        {7, 99.999, QStringLiteral("0.99"), QStringLiteral("99.999")},
        {1, 250, QStringLiteral("250"), QStringLiteral("250")},
    };
    for (const Case& c : cases) {
        // The kind also serves as the area's number here. The entry carries the standard-site
        // number 1, so for kinds 8 and 7 a save that wrote it into F_FUGOU would be noticed.
        const qint32 area = folder->addArea(c.kind);
        ASSERT_TRUE(save(area, entry(c.kind, c.chiseki)));
        const QString six = QStringLiteral("6");
        const QString road = QStringLiteral("市道");
        EXPECT_EQ(pushedData(area), (QStringList{c.individual, six, road, c.regional, six, six, road})) << c.kind;
        ClsTOMJyokyo stored;
        stored.setCOLDATA(QStringLiteral("F_CODE"), area);
        ASSERT_TRUE(stored.ReadPrimary(folder->osmira()));
        // The area's own row keeps the land area undivided and uncut; the division by 100 concerns
        // the pushed factor only.
        EXPECT_DOUBLE_EQ(CDbl(stored.COLDATA(QStringLiteral("F_CHISEKI"))), c.chiseki);
        EXPECT_EQ(CLng(stored.COLDATA(QStringLiteral("F_CHIIKI_KBN"))), c.kind);
        // The number is the creation's and the renumbering's: the save leaves it.
        EXPECT_EQ(CLng(stored.COLDATA(QStringLiteral("F_FUGOU"))), c.kind);
    }
}

// A save must update a factor row that exists and not delete and insert it again, because the row
// also holds ratings that the entry knows nothing about.
TEST_F(JyokyoTest, SecondSaveUpdatesTheRowsInPlace) {
    const qint32 area = folder->addArea(1);
    // This row exists before the first save and carries a rank and the two differences -5 and -4.
    // The save has to find it by parent, condition and item.
    const qint32 rated =
        folder->addFactorRow<ClsTOMJyokyoHyojun>(area, QStringLiteral("画地条件"), QStringLiteral("地積"), QStringLiteral("100"),
                                                 QStringLiteral("劣る"), -5, -4);
    ASSERT_TRUE(save(area, entry(1, 250)));
    const qint64 hyojun = folder->count(QStringLiteral("T_JYOKYO_HYOJUN"));
    const qint64 chiiki = folder->count(QStringLiteral("T_JYOKYO_CHIIKI"));
    // Three, not four: the rated row made above is one of the three individual rows, so the first
    // save added only the two that were missing.
    EXPECT_EQ(hyojun, 3);
    EXPECT_EQ(chiiki, 4);
    // Without a WHERE clause this marks the four regional rows, the only ones in the table. Rows
    // inserted anew by the second save would lack the marks.
    folder->osmira().execute(QStringLiteral("UPDATE T_JYOKYO_CHIIKI SET F_RANK = ?, F_SHUSEI_KAKUSA = 3"), {QStringLiteral("優る")});

    ASSERT_TRUE(save(area, entry(1, 300)));
    EXPECT_EQ(folder->count(QStringLiteral("T_JYOKYO_HYOJUN")), hyojun);
    EXPECT_EQ(folder->count(QStringLiteral("T_JYOKYO_CHIIKI")), chiiki);
    ClsTOMJyokyoHyojun row;
    row.setCOLDATA(QStringLiteral("F_CODE"), rated);
    ASSERT_TRUE(row.ReadPrimary(folder->osmira()));
    // The data went from 100 to 250 and now to 300 in the row with the original code, while its
    // rank and both differences are those given at the start.
    EXPECT_EQ(row.COLDATA(QStringLiteral("F_DATA")).toString(), QStringLiteral("300"));
    EXPECT_EQ(row.COLDATA(QStringLiteral("F_RANK")).toString(), QStringLiteral("劣る"));
    EXPECT_DOUBLE_EQ(CDbl(row.COLDATA(QStringLiteral("F_SHUSEI_KAKUSA"))), -5);
    EXPECT_DOUBLE_EQ(CDbl(row.COLDATA(QStringLiteral("F_CALC_KAKUSA"))), -4);
    EXPECT_EQ(folder->count(QStringLiteral("T_JYOKYO_CHIIKI"), QStringLiteral("F_RANK = ? AND F_SHUSEI_KAKUSA = 3"),
                            {QStringLiteral("優る")}),
              4);
}

// Checks which refusal comes first when several would apply, and which field it sends the user to.
TEST_F(JyokyoTest, RefusalsInOrder) {
    // The two areas take the numbers 1 and 2. The first is the area being edited, so 1 is its own
    // number and 2 is a number taken by another.
    const qint32 open = folder->addArea(1);
    folder->addArea(2);
    using Field = JyokyoRefusal::Field;
    struct Case {
        qint32 kind;
        QString youto;
        qint32 fugou;
        QString message;  // "" passes
        Field focus;
    };
    const QString youto = QStringLiteral("標準住宅地域");
    // Each refused case fills in what the one before lacked, so it reaches the next check: kind,
    // use, number missing, number taken. The first case lacks all three and still gets only the
    // message about the kind.
    const Case cases[] = {
        {0, QString(), 0, QStringLiteral("地域が選択されていません。"), Field::ChiikiKbn},
        {1, QString(), 0, QStringLiteral("用途が選択されていません。"), Field::YoutoName},
        {1, youto, 0, QStringLiteral("標準地の符号が未入力です。入力を行ってください。"), Field::HyojunFugou},
        {1, youto, 2, QStringLiteral("既に同じ符号が登録されています。"), Field::None},
        // Its own number, and a free one, pass.
        {1, youto, 1, QString(), Field::None},
        {1, youto, 3, QString(), Field::None},
    };
    for (const Case& c : cases) {
        JyokyoEntry e;
        e.chiikiKbn = c.kind;
        e.youtoName = c.youto;
        e.hyojunFugou = c.fugou;
        // The code of the open area is passed along so that its own stored number does not count
        // as a duplicate.
        const std::optional<JyokyoRefusal> refusal = CheckJyokyo(folder->osmira(), open, e);
        EXPECT_EQ(refusal ? refusal->message : QString(), c.message);
        if (refusal) {
            // The focus is compared only where there is a refusal; a passing case has no focus to
            // compare.
            EXPECT_EQ(refusal->focus, c.focus) << c.message.toStdString();
        }
    }
    // No stored area open: nothing to check.
    EXPECT_FALSE(CheckJyokyo(folder->osmira(), 0, JyokyoEntry{}));

    // A text its column cannot hold is named, so that the write is not tried.
    JyokyoEntry e;
    e.chiikiKbn = 1;
    e.youtoName = youto;
    e.hyojunFugou = 1;
    // 980 characters exceed the column's 255, and the message must give both figures along with
    // the field's label.
    e.hyojunShozai = QString(980, QChar(0x3042));
    const std::optional<JyokyoRefusal> tooLong = CheckJyokyo(folder->osmira(), open, e);
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->message, QStringLiteral("「標準地所在」は255文字以内で入力してください。（980文字あります）"));
    // Exactly 255 passes, so the limit is inclusive. It counts characters and not UTF-8 bytes, of
    // which this text would have 765.
    e.hyojunShozai = QString(255, QChar(0x3042));
    EXPECT_FALSE(CheckJyokyo(folder->osmira(), open, e));
}

// The proposal is the highest number plus one, and 1 when there are no areas. After 1, 7 and 2 it
// is 8: the gap at 3 is not filled, and neither the row count nor the last number added decides.
TEST_F(JyokyoTest, ProposedNumber) {
    EXPECT_EQ(ProposeJyokyoFugou(folder->osmira()), 1);
    for (qint32 fugou : {1, 7, 2})
        folder->addArea(fugou);
    EXPECT_EQ(ProposeJyokyoFugou(folder->osmira()), 8);
}

TEST_F(JyokyoTest, DefaultRowsByUse) {
    struct Case {
        QString youto;
        QStringList rows;  // item=data, in order
    };
    // These five rows open the list of each use that gets the long form; the uses then differ in
    // how many road-frontage rows follow.
    const QStringList five{QStringLiteral("不整形地=整形"), QStringLiteral("三角地=整形"), QStringLiteral("高低=等高"),
                           QStringLiteral("角地=中間画地"), QStringLiteral("準角地=中間画地")};
    const QString nihou = QStringLiteral("二方路=中間画地");
    // The uses fall into four groups: eight rows, six, five, or the single 形状 row, and some get
    // none at all. The whole text decides: 小規模開発地域 alone has no rows, while the same words with
    // 郊外路線商業地域 in brackets get eight.
    const Case cases[] = {
        {QStringLiteral("近隣商業地域"),
         five + QStringList{nihou, QStringLiteral("三方路=中間画地"), QStringLiteral("四方路=中間画地")}},
        {QStringLiteral("小規模開発地域（郊外路線商業地域）"),
         five + QStringList{nihou, QStringLiteral("三方路=中間画地"), QStringLiteral("四方路=中間画地")}},
        {QStringLiteral("混在住宅地域"), five + QStringList{nihou}},
        {QStringLiteral("農家集落地域"), five},
        {QStringLiteral("田地地域"), {QStringLiteral("形状=整形")}},
        {QStringLiteral("中小工場地域"), {QStringLiteral("形状=整形")}},
        {QStringLiteral("畑地地域"), {}},
        {QStringLiteral("大中規模開発地域"), {}},
        {QStringLiteral("小規模開発地域"), {}},
    };
    for (const Case& c : cases) {
        QStringList rows;
        for (const DefaultHyojunRow& row : DefaultHyojunRows(c.youto))
            rows << row.komoku + QLatin1Char('=') + row.data;
        // The lists are compared with their order, so a row in the wrong place fails as well as a
        // missing one.
        EXPECT_EQ(rows, c.rows) << c.youto.toStdString();
    }
}

// The record is filled as a caller would do it, without a code; CreateJyokyo stores it and its
// default rows together.
TEST_F(JyokyoTest, CreationStoresTheAreaWithItsDefaultRows) {
    folder->addArea(1);
    ClsTOMJyokyo rec;
    rec.Clear();
    rec.setCOLDATA(QStringLiteral("F_FUGOU"), 2);
    rec.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 3);
    rec.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), QStringLiteral("近隣商業地域"));
    ASSERT_TRUE(CreateJyokyo(folder->osmira(), rec));
    // The code comes into existence with the insert and is read back from the same record, so it
    // must be taken after the call.
    const qint32 code = CLng(rec.COLDATA(QStringLiteral("F_CODE")));
    ClsTOMJyokyo stored;
    stored.setCOLDATA(QStringLiteral("F_CODE"), code);
    ASSERT_TRUE(stored.ReadPrimary(folder->osmira()));
    // The test set only F_FUGOU; the creation copied its 2 into the standard site's number.
    EXPECT_EQ(CLng(stored.COLDATA(QStringLiteral("F_HYOJUN_FUGOU"))), 2);
    EXPECT_EQ(stored.COLDATA(QStringLiteral("F_YOUTO_NAME")).toString(), QStringLiteral("近隣商業地域"));
    // Eight is the number of default rows for 近隣商業地域, the five common ones and three for
    // frontages, all stored under 画地条件.
    EXPECT_EQ(folder->count(QStringLiteral("T_JYOKYO_HYOJUN"), QStringLiteral("F_PARENT_CODE = ? AND F_JYOKEN_NAME = ?"),
                            {code, QStringLiteral("画地条件")}),
              8);
    // Creation adds individual factor rows only; regional rows first appear when the area is
    // saved.
    EXPECT_EQ(folder->count(QStringLiteral("T_JYOKYO_CHIIKI")), 0);
}

// Follows parcels from loading through an edit in the grid to the save, with gaps in the row
// numbers, a blank grid row and a parcel of another area.
TEST_F(JyokyoTest, ParcelSaveRenumbersAndCopiesTheNumberIntoTheLocation) {
    const qint32 area = folder->addArea(1);
    const qint32 other = folder->addArea(2);
    // The parcels are inserted in the row order 3, 9, 7, so their codes do not follow their rows
    // and the load must sort by F_GYO.
    const qint32 p3 = folder->addCaseRow<ClsTOMTaisho>({{"F_JYOKYO_CODE", area}, {"F_GYO", 3}, {"F_FUGOU", "A"},
                                                        {"F_SHOZAI", "どこか"}, {"F_BIKOU", "残す"}});
    const qint32 p9 = folder->addCaseRow<ClsTOMTaisho>({{"F_JYOKYO_CODE", area}, {"F_GYO", 9}, {"F_FUGOU", "C"}});
    const qint32 p7 = folder->addCaseRow<ClsTOMTaisho>({{"F_JYOKYO_CODE", area}, {"F_GYO", 7}, {"F_FUGOU", "B"},
                                                        {"F_ZAN_KBN", 2}});
    folder->addCaseRow<ClsTOMTaisho>({{"F_JYOKYO_CODE", other}, {"F_GYO", 1}, {"F_FUGOU", "Z"}});

    QList<TaishoRow> rows = LoadTaisho(folder->osmira(), area);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].code, p3);
    EXPECT_EQ(rows[1].code, p7);
    EXPECT_EQ(rows[2].code, p9);
    // Trailing blanks typed into the grid are to be trimmed by the save, which is checked on p9
    // below.
    rows[2].fugou = QStringLiteral("C  ");
    TaishoRow added;
    added.fugou = QStringLiteral("D");
    TaishoRow blank;
    rows << blank << added;
    // The save also fills in the codes of newly stored rows, so the caller's list can be saved
    // again without storing them twice.
    SaveTaisho(folder->osmira(), area, rows);

    const auto column = [&](qint32 code, const char* name) {
        return folder->osmira().scalar(QStringLiteral("SELECT %1 FROM T_TAISHO WHERE F_CODE = ?").arg(QLatin1String(name)),
                                       {code});
    };
    // The numbers 3, 7 and 9 become 1, 2 and 3, each row's place in the list.
    EXPECT_EQ(CLng(column(p3, "F_GYO")), 1);
    EXPECT_EQ(CLng(column(p7, "F_GYO")), 2);
    EXPECT_EQ(CLng(column(p9, "F_GYO")), 3);
    // The parcel's symbol replaces the location that was stored, while the remark in the next
    // check is left as it was.
    EXPECT_EQ(column(p3, "F_SHOZAI").toString(), QStringLiteral("A"));
    EXPECT_EQ(column(p3, "F_BIKOU").toString(), QStringLiteral("残す"));
    EXPECT_EQ(CLng(column(p7, "F_ZAN_KBN")), 2);
    EXPECT_EQ(column(p9, "F_FUGOU").toString(), QStringLiteral("C"));
    // The blank grid row is skipped but keeps its place: the new parcel is row 5.
    ASSERT_NE(rows[4].code, 0);
    EXPECT_EQ(CLng(column(rows[4].code, "F_GYO")), 5);
    EXPECT_EQ(CLng(column(rows[4].code, "F_JYOKYO_CODE")), area);
    // A blank row gets no code, which marks it as still not stored.
    EXPECT_EQ(rows[3].code, 0);
    // Three old parcels and the new one make four; the blank row added none.
    EXPECT_EQ(folder->count(QStringLiteral("T_TAISHO"), QStringLiteral("F_JYOKYO_CODE = ?"), {area}), 4);
    // An area without parcels writes nothing.
    QList<TaishoRow> none = LoadTaisho(folder->osmira(), folder->addArea(3));
    EXPECT_TRUE(none.isEmpty());
}

// The answer lists the areas that were really deleted, so a caller can tell a partial result from
// a full one. Each area stands or falls by itself.
TEST_F(JyokyoTest, DeleteAnswersOnlyTheAreasThatWent) {
    const qint32 first = folder->addArea(1);
    const qint32 second = folder->addArea(2);
    const qint32 kept = folder->addArea(3);
    folder->addParcel(first, QStringLiteral("No.1"));
    EXPECT_EQ(DeleteJyokyoAreas(folder->osmira(), folder->path(), {first, second}), (QList<qint32>{first, second}));
    EXPECT_EQ(folder->count(QStringLiteral("T_JYOKYO")), 1);
    EXPECT_EQ(folder->count(QStringLiteral("T_TAISHO")), 0);

    // A comparable only the second area adopts cannot go from Hikaku.MDB: that area stays whole in
    // both files, the others go.
    const qint32 adopting = folder->addArea(4);
    const qint32 plain = folder->addArea(5);
    folder->addComparable(CaseFolder::kToriJirei, QStringLiteral("A"), 0, 7, QString());
    folder->addSimilarArea(adopting, 1, CaseFolder::kToriJirei, QStringLiteral("A"), 0, 7, QString());
    // The trigger makes the database refuse the delete of a comparable, which stands in for a
    // failure in the second file while the first is still writable.
    folder->hikaku().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON T_TORIJIREI BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(DeleteJyokyoAreas(folder->osmira(), folder->path(), {adopting, plain}), QList<qint32>{plain});
    EXPECT_EQ(folder->count(QStringLiteral("T_JYOKYO"), QStringLiteral("F_CODE = ?"), {adopting}), 1);
    // The link to the comparable must stay as well as the area; otherwise the comparable would be
    // left with no area that adopts it.
    EXPECT_EQ(folder->count(QStringLiteral("T_RUIJI"), QStringLiteral("F_JYOKYO_CODE = ?"), {adopting}), 1);
    EXPECT_EQ(folder->count(QStringLiteral("T_TORIJIREI")), 1);
    folder->hikaku().execute(QStringLiteral("DROP TRIGGER refuse"));
    // Once the refusal is lifted the area goes and takes the comparable with it, since no other
    // area adopts that one.
    EXPECT_EQ(DeleteJyokyoAreas(folder->osmira(), folder->path(), {adopting}), QList<qint32>{adopting});
    EXPECT_EQ(folder->count(QStringLiteral("T_TORIJIREI")), 0);

    // A table of the cascade gone: the delete fails and the area stays, not counted.
    folder->osmira().execute(QStringLiteral("DROP TABLE T_TAISHO"));
    // The parcels were deleted with the first area, so it is the missing table and not a remaining
    // row that makes this delete fail.
    EXPECT_TRUE(DeleteJyokyoAreas(folder->osmira(), folder->path(), {kept}).isEmpty());
    EXPECT_EQ(folder->count(QStringLiteral("T_JYOKYO")), 1);
}
