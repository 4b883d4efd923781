/*
 * Tests how comparison-table items, rows of T_MAIN in Hijun.MDB with their headings, differentials
 * and criteria cells, are listed, imported between folders and copied within one. The fixture
 * builds database files in the test's own folders; a test queues the answers to the message boxes,
 * runs the import or copy, then reads the rows back from the files with SQL. Answers are queued
 * before the run, in the order the boxes come up. The remembered answer to the duplicate question
 * lives in the fixture and goes into each run, so a test that wants to be asked anew sets it back
 * to 0. The copy tests extend the import fixture and the listing tests use it as it is.
 */
#include "core/imports/HijunImport.h"
#include "core/imports/HijunSelection.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "support/CaseFolder.h"
#include "support/HijunFixture.h"
#include "support/KihonFolder.h"
#include "support/RawSql.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <deque>

using namespace pel;

namespace {

// The case tables below keep Japanese text as const char* and decode it here when it is passed on
// or compared.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A card-type source (no Osmira.MDB) whose "七次改訂" holds the items of region kind 1 with the
// first use and of region kind 3 with its first use, one differential and one criteria cell on
// the item "街路条件/幅員"; a card-type target with an empty Hijun.MDB; a case folder with the
// neighbourhood areas 1 and 2 (region kind 1, the first use), 3 (region kind 3) and the similar
// area "R-1" of area 1.
class HijunImportTest : public test::AppTest {
protected:
    HijunImportTest() {
        QDir().mkpath(sourceFolder);
        QDir().mkpath(cardTarget);
        {
            // Both fixtures live only to the end of this block, so they are gone before a test
            // opens, copies or deletes the two files.
            test::HijunFixture source(sourceFolder + QStringLiteral("/Hijun.MDB"), u("七次改訂"));
            source.addTables(1, use1);
            source.addTables(3, use3);
            // Later tests look for exactly these two values: 2.5 as the differential of 幅員 and
            // "6.0" as its criteria cell. Changing them here means changing the expectations too.
            source.setKakusa(haba, u("普通"), u("優る"), 2.5);
            source.setJyoken(haba, 1, 1, QStringLiteral("6.0"));
            test::HijunFixture target(cardTarget + QStringLiteral("/Hijun.MDB"), u("七次改訂"));
        }
        // addArea returns the key that goes into Target::areaCode. Its first argument is the
        // number that the area lists show as the symbol, so area2 is listed as "2".
        area1 = caseFolder.addArea(1, 1, use1);
        area2 = caseFolder.addArea(2, 1, use1);
        area3 = caseFolder.addArea(3, 3, use3);
        // F_JYOKYO_CODE ties the similar area to area 1, which is where the region kind and the
        // use expected for R-1 come from.
        similar = caseFolder.addCaseRow<ClsTOMRuiji>(
            {{"F_FUGOU", QStringLiteral("R-1")}, {"F_JYOKYO_CODE", area1}, {"F_GYO", 1}});
        caseFolder.close();
    }

    // The source items of factor kind 1 of the region kinds given.
    QList<qint32> sourceItems(const QString& where = QStringLiteral("F_KBN = 1")) {
        DatabasePtr db = Database::open(sourceFolder + QStringLiteral("/Hijun.MDB"));
        // The condition goes into the SQL as it stands and replaces the default, so a caller that
        // narrows the region kind has to repeat F_KBN = 1, and "1 = 1" takes the items of every
        // factor kind. The order by key keeps value(0) the same item each time.
        RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT F_CODE FROM T_MAIN WHERE %1 ORDER BY F_CODE").arg(where));
        QList<qint32> codes;
        for (; !rs->eof(); rs->moveNext())
            codes << rs->value(0).toInt();
        return codes;
    }
    // Opens the file anew for each call, so it sees what the run left in the file and not the
    // state of a connection still in use. Without a row it returns an invalid QVariant, which
    // toInt() turns into 0. The folder comes without a trailing slash.
    QVariant scalar(const QString& folder, const QString& sql, const QVariantList& params = {}) {
        DatabasePtr db = Database::open(folder + QStringLiteral("/Hijun.MDB"));
        RecordsetPtr rs = db->openSnapshot(sql, params);
        return rs->eof() ? QVariant() : rs->value(0);
    }
    // Each call builds a new HijunImport on the same remembered answer, as several runs within one
    // opening of the wizard do. The answers are consumed from the front, one for each question; an
    // empty list states that no question is expected.
    HijunImport::End run(const HijunImport::Options& options, const QList<qint32>& codes,
                         const QList<HijunImport::Target>& targets, std::deque<int> answers = {}) {
        HijunImport import(
            remembered,
            [&](Database&, qint32 code) {
                asked << code;
                EXPECT_FALSE(answers.empty()) << "an unexpected question";
                // EXPECT_FALSE does not leave the callback, and an ASSERT cannot be used in a
                // function that returns a value. Stopping the copy here keeps front() from being
                // called on an empty deque, which is undefined.
                if (answers.empty())
                    return int(kStopCopy);
                const int a = answers.front();
                answers.pop_front();
                return a;
            },
            {[&](int n) { begun << n; }, [&] { ++steps; }, [] {}});
        return import.ImportTables(options, codes, targets);
    }
    // Sets the two folders and leaves the data kind and the renaming at their defaults, so that a
    // test changes just the option it is about.
    HijunImport::Options into(const QString& target) {
        HijunImport::Options options;
        options.source = sourceFolder;
        options.target = target;
        return options;
    }
    // The code is the key given back by addArea or addCaseRow, not the number or symbol shown in
    // the lists; the kind says whether it is the key of a neighbourhood area (近隣地域) or of a
    // similar area (類似地域).
    static HijunImport::Target area(const char* kind, qint32 code) {
        HijunImport::Target t;
        t.areaKind = u(kind);
        t.areaCode = code;
        return t;
    }

    const QString sourceFolder = app.path(QStringLiteral("Source"));
    const QString cardTarget = app.path(QStringLiteral("CardTarget"));
    const QString use1 = GetYoutoName(1, 1);
    const QString use3 = GetYoutoName(3, 1);
    // Members are initialised in the order of their declaration, and this one reads use1, so it
    // has to stay below it.
    const test::HijunItem haba{1, 1, use1, u("街路条件"), u("幅員")};
    test::CaseFolder caseFolder{app.path(QStringLiteral("Case"))};
    qint32 area1 = 0, area2 = 0, area3 = 0, similar = 0;
    // 0 stands for no answer yet. GoogleTest builds a new fixture for each test, so the value
    // carries over between the runs of one test but not from test to test.
    qint32 remembered = 0;
    // asked, begun and steps add up over all runs of a test; a test that checks them after a
    // second run clears them first.
    QList<qint32> asked;
    QList<int> begun;
    int steps = 0;
};

// Into a card-type target with no region and no use: every item keeps its own, with its children.
TEST_F(HijunImportTest, IntoACardTypeFolderItemsKeepTheirRegionAndUseWithTheirChildren) {
    // Without a condition this takes factor kind 1 of both region kinds, 1 and 3, so the run has
    // two pairs of region kind and use to keep apart.
    const QList<qint32> codes = sourceItems();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(run(into(cardTarget), codes, {HijunImport::Target()}), HijunImport::End::Done);
    EXPECT_EQ(app.prompter().boxTexts(),
              (QStringList{u("選択された%1件のﾃﾞｰﾀを取り込みます。\r\nよろしいですか？\r\n\r\n"
                             "（※地域・用途が違うところに関しては取り込みをしません。）")
                               .arg(codes.size()),
                           u("取り込み終了しました！\r\n%1件のﾃﾞｰﾀを取り込みました。").arg(codes.size())}));
    EXPECT_EQ(scalar(cardTarget, QStringLiteral("SELECT COUNT(*) FROM T_MAIN")).toInt(), codes.size());
    // Region kind and use are joined into one text and the distinct texts counted: 1 with use1 and
    // 3 with use3 give 2. If the import had put one use or one region on every row, the count
    // would be 1.
    EXPECT_EQ(scalar(cardTarget, QStringLiteral("SELECT COUNT(DISTINCT F_CHIIKI_KBN || F_YOUTO_NAME) FROM T_MAIN")).toInt(), 2);
    // Rows of a card-type folder belong to no area, so the area kind and the neighbourhood symbol
    // have to be 0 and the similar area's symbol empty.
    EXPECT_EQ(scalar(cardTarget, QStringLiteral("SELECT COUNT(*) FROM T_MAIN WHERE F_JR_KBN <> 0 OR F_JYOKYO_FUGOU <> 0 "
                                                "OR F_RUIJI_FUGOU <> ''"))
                  .toInt(),
              0);
    // The children came along, under the new keys.
    EXPECT_EQ(scalar(cardTarget, QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI")),
              scalar(sourceFolder, QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI m JOIN T_MAIN h ON m.F_PARENT_CODE = "
                                                  "h.F_CODE WHERE h.F_KBN = 1")));
    // Looks the cell up by item name, region kind and factor kind, since the item has a key of its
    // own in the target and the source's key says nothing there.
    const QString habaCell = QStringLiteral(
        "SELECT k.F_KAKUSA FROM T_KAKUSA k JOIN T_MAIN h ON k.F_PARENT_CODE = h.F_CODE WHERE h.F_KOMOKU_NAME = ? "
        "AND h.F_CHIIKI_KBN = 1 AND h.F_KBN = 1");
    EXPECT_EQ(scalar(cardTarget, habaCell, {u("幅員")}).toDouble(), 2.5);
    EXPECT_EQ(scalar(cardTarget,
                     QStringLiteral("SELECT j.F_VALUE FROM T_JYOKEN j JOIN T_MAIN h ON j.F_PARENT_CODE = h.F_CODE "
                                    "WHERE h.F_KOMOKU_NAME = ? AND h.F_CHIIKI_KBN = 1 AND h.F_KBN = 1"),
                     {u("幅員")})
                  .toString(),
              QStringLiteral("6.0"));
    // One target gives one entry, and that entry is the number of ticked items.
    EXPECT_EQ(begun, QList<int>{int(codes.size())});
    EXPECT_EQ(steps, codes.size());
}

// The target's region kind filters; its use does not, every item takes it; the rename drops
// trailing blanks only; a vanished item is passed over and still counted.
TEST_F(HijunImportTest, TargetValuesAsTheRowsOfACardTypeFolder) {
    // An empty use and region kind 0 leave the items their own values. checkSql has to give a
    // single text, which is compared with expected; rows is the number of items that should
    // arrive.
    struct Case {
        const char* what;
        qint32 chiikiKbn;
        const char* youto;
        bool rename;
        qint64 rows;
        const char* checkSql;
        const char* expected;
    };
    // The two expected sizes: kind1 is what remains when the target's region kind filters, all is
    // what goes in when it does not.
    const qint64 kind1 = sourceItems(QStringLiteral("F_KBN = 1 AND F_CHIIKI_KBN = 1")).size();
    const qint64 all = sourceItems().size();
    const Case cases[] = {
        {"region 1", 1, "", false, kind1, "SELECT COUNT(DISTINCT F_CHIIKI_KBN) FROM T_MAIN", "1"},
        {"a use, every region", 0, "特別な用途", false, all, "SELECT GROUP_CONCAT(DISTINCT F_YOUTO_NAME) FROM T_MAIN",
         "特別な用途"},
        {"renamed", 0, "", true, all, "SELECT GROUP_CONCAT(DISTINCT F_HIJUN_NAME) FROM T_MAIN", " 新表"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The cases share one target file, so it is emptied before each. Rows left from the
            // case before would be counted with the new ones and could be met as duplicates, for
            // which no answer is prepared.
            DatabasePtr db = Database::open(cardTarget + QStringLiteral("/Hijun.MDB"));
            for (const char* table : {"T_MAIN", "T_MIDASHI", "T_KAKUSA", "T_JYOKEN"})
                db->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        }
        HijunImport::Options options = into(cardTarget);
        options.rename = c.rename;
        // One blank in front and two behind. The case "renamed" expects " 新表", so the leading
        // blank stays and the two trailing ones go. The name has an effect only where rename is
        // set.
        options.newName = u(" 新表  ");
        HijunImport::Target target;
        target.chiikiKbn = c.chiikiKbn;
        target.youtoName = u(c.youto);
        steps = 0;
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        // 999999 is a key the source does not have. It is ticked along with the real items to show
        // that a vanished item neither stops the run nor adds a row.
        EXPECT_EQ(run(options, sourceItems() << 999999, {target}), HijunImport::End::Done);
        EXPECT_EQ(scalar(cardTarget, QStringLiteral("SELECT COUNT(*) FROM T_MAIN")).toLongLong(), c.rows);
        // GROUP_CONCAT over distinct values equals the expected text only when every row holds the
        // same one; a second value would show up behind a comma.
        EXPECT_EQ(scalar(cardTarget, QLatin1String(c.checkSql)).toString(), u(c.expected));
        // Progress counts ticked items, not written ones. In the case "region 1" the items of
        // region kind 3 are left out but still step, and the missing key adds the 1.
        EXPECT_EQ(steps, all + 1);
        app.prompter().clear();
    }
}

// Into areas: one question for all; each area's rows carry its kind and symbols; an area of
// another region kind gets nothing; the second area of the same region and use finds the first
// one's rows as duplicates (the area takes no part in the test) and moves them on overwrite.
TEST_F(HijunImportTest, IntoAreasOfACaseFolder) {
    const QList<qint32> codes = sourceItems(QStringLiteral("F_KBN = 1 AND F_CHIIKI_KBN = 1"));
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    // The first target fills area 1, the second takes nothing, and the third meets the rows of the
    // first. The single prepared answer is therefore used up at the first duplicate of the similar
    // area and has to hold for all its other items.
    EXPECT_EQ(run(into(caseFolder.path()), codes,
                  {area("近隣地域", area1), area("近隣地域", area3), area("類似地域", similar)}, {kOverwriteAll}),
              HijunImport::End::Done);
    EXPECT_EQ(asked.size(), 1) << "answer 2 holds for the rest";
    EXPECT_EQ(app.prompter().boxes().size(), 2) << "one question, one end message";
    // Area 3 has its entry as well, although none of the items go into it.
    EXPECT_EQ(begun, (QList<int>{int(codes.size()), int(codes.size()), int(codes.size())}));
    // Every row went to area 1, then moved to the similar area R-1 (region and use of area 1).
    const QString target = caseFolder.path();
    EXPECT_EQ(scalar(target, QStringLiteral("SELECT COUNT(*) FROM T_MAIN")).toLongLong(), codes.size());
    // Read as area kind, neighbourhood symbol, similar symbol and use. A similar area has kind 2,
    // 0 in F_JYOKYO_FUGOU and its symbol in F_RUIJI_FUGOU; a neighbourhood area has kind 1 and its
    // number in F_JYOKYO_FUGOU. A single value in the result means that no row stayed behind with
    // area 1.
    EXPECT_EQ(scalar(target, QStringLiteral("SELECT GROUP_CONCAT(DISTINCT F_JR_KBN || '/' || F_JYOKYO_FUGOU || '/' || "
                                            "F_RUIJI_FUGOU || '/' || F_YOUTO_NAME) FROM T_MAIN"))
                  .toString(),
              QStringLiteral("2/0/R-1/") + use1);

    // A new opening asks again; answered 4, the rows stay with R-1.
    remembered = 0;
    // Cleared so that the count below is that of this run alone.
    asked.clear();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(run(into(target), codes, {area("近隣地域", area2)}, {kSkipAll}), HijunImport::End::Done);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(scalar(target, QStringLiteral("SELECT COUNT(*) FROM T_MAIN WHERE F_JR_KBN = 2")).toLongLong(), codes.size());
}

// Overwriting under "比準表(格差データ)のみ" replaces the headings and differentials and keeps the
// item's own criteria cells.
TEST_F(HijunImportTest, TheDataKindDecidesWhichChildRowsAreReplaced) {
    const QList<qint32> codes = sourceItems(QStringLiteral("F_KBN = 1 AND F_CHIIKI_KBN = 1"));
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    ASSERT_EQ(run(into(cardTarget), codes, {HijunImport::Target()}), HijunImport::End::Done);
    // %1 is the column and %2 the child table. The region kind need not be tested here, because
    // only items of region kind 1 were copied into this target.
    const QString cell = QStringLiteral(
        "SELECT %1 FROM %2 c JOIN T_MAIN h ON c.F_PARENT_CODE = h.F_CODE WHERE h.F_KOMOKU_NAME = ? AND h.F_KBN = 1");
    {
        // Marks the target's child rows with values the source does not have. After the second run
        // 99 has to be 2.5 again, which shows that the differentials were replaced, while "own"
        // has to be there still and not "6.0".
        DatabasePtr db = Database::open(cardTarget + QStringLiteral("/Hijun.MDB"));
        db->execute(QStringLiteral("UPDATE T_JYOKEN SET F_VALUE = 'own'"));
        db->execute(QStringLiteral("UPDATE T_KAKUSA SET F_KAKUSA = 99"));
    }
    HijunImport::Options options = into(cardTarget);
    options.data = HijunDataKbn::KakusaOnly;
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    // The first run met no duplicate and so left no remembered answer; this one meets every item
    // again, and the one prepared answer covers them all.
    ASSERT_EQ(run(options, codes, {HijunImport::Target()}, {kOverwriteAll}), HijunImport::End::Done);
    EXPECT_EQ(scalar(cardTarget, cell.arg(QStringLiteral("c.F_KAKUSA"), QStringLiteral("T_KAKUSA")), {u("幅員")}).toDouble(),
              2.5);
    EXPECT_EQ(scalar(cardTarget, cell.arg(QStringLiteral("c.F_VALUE"), QStringLiteral("T_JYOKEN")), {u("幅員")}).toString(),
              QStringLiteral("own"));
}

// The card folder imported into itself: every item is its own duplicate, and overwriting keeps
// its children.
TEST_F(HijunImportTest, AnItemThatIsItsOwnDuplicateKeepsItsChildren) {
    // Puts the row counts of the three child tables into one text such as "a/b/c", so one
    // comparison covers them all. With source and target the same file, deleting the children of
    // the overwritten item before its source rows have been read would lose them, and the counts
    // would fall.
    const QString children = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM T_MIDASHI) || '/' || (SELECT COUNT(*) FROM T_KAKUSA) || '/' || "
        "(SELECT COUNT(*) FROM T_JYOKEN)");
    const QString before = scalar(sourceFolder, children).toString();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(run(into(sourceFolder), sourceItems(), {HijunImport::Target()}, {kOverwriteAll}), HijunImport::End::Done);
    EXPECT_EQ(scalar(sourceFolder, children).toString(), before);
    EXPECT_EQ(scalar(sourceFolder, QStringLiteral("SELECT COUNT(*) FROM T_MAIN")).toLongLong(),
              sourceItems(QStringLiteral("1 = 1")).size());
}

// An item whose children cannot all be written stays as it was and is counted; the run goes on
// with the items after it.
TEST_F(HijunImportTest, AFailingItemIsRolledBackAndCounted) {
    {
        // The trigger lets the item row and its headings through and refuses the first criteria
        // cell, so the failure comes in the middle of an item. RAISE(ABORT) takes back just the
        // failing statement; that the rows written before it disappear as well is up to the
        // import's own rollback.
        DatabasePtr db = Database::open(cardTarget + QStringLiteral("/Hijun.MDB"));
        db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_JYOKEN BEGIN SELECT RAISE(ABORT, 'no'); END"));
    }
    const QList<qint32> codes = sourceItems(QStringLiteral("F_KBN = 1 AND F_CHIIKI_KBN = 1"));
    // DISTINCT because an item can have several criteria cells but fails, and is counted, once.
    const int withCriteria = scalar(sourceFolder, QStringLiteral("SELECT COUNT(DISTINCT h.F_CODE) FROM T_MAIN h JOIN T_JYOKEN j "
                                                                 "ON j.F_PARENT_CODE = h.F_CODE WHERE h.F_KBN = 1 AND "
                                                                 "h.F_CHIIKI_KBN = 1"))
                                 .toInt();
    // Without such an item the trigger would have nothing to refuse, and the test would show
    // nothing.
    ASSERT_GT(withCriteria, 0);
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(run(into(cardTarget), codes, {HijunImport::Target()}), HijunImport::End::Done);
    // Every ticked item is in one of the two numbers: written and failed add up to codes.size().
    EXPECT_EQ(app.prompter().boxes().last().text,
              u("取り込み終了しました！\r\n%1件のﾃﾞｰﾀを取り込みました。\r\n書き込めなかったﾃﾞｰﾀが%2件あります。")
                  .arg(codes.size() - withCriteria)
                  .arg(withCriteria));
    // 幅員 did not go in, nor any of its children; the items without criteria cells did.
    EXPECT_EQ(scalar(cardTarget, QStringLiteral("SELECT COUNT(*) FROM T_MAIN WHERE F_KOMOKU_NAME = ?"), {u("幅員")}).toInt(), 0);
    EXPECT_EQ(scalar(cardTarget, QStringLiteral("SELECT COUNT(*) FROM T_MAIN")).toInt(), codes.size() - withCriteria);
    // Counts headings whose item is not there, which is what an incomplete rollback would leave.
    EXPECT_EQ(scalar(cardTarget, QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI WHERE F_PARENT_CODE NOT IN "
                                                "(SELECT F_CODE FROM T_MAIN)"))
                  .toInt(),
              0);
}

// An item with a value the target cannot hold as it stands, in its own row or in one of its
// child rows, is not written (never with 0, an empty or a cut value in its place) and is
// counted; the item ticked beside it still goes in, and a stored item it would overwrite keeps
// its columns and children.
TEST_F(HijunImportTest, RefusesAndCountsValuesTheTargetCannotHold) {
    const QString hijun = QStringLiteral("/Hijun.MDB");
    // Each case spoils the source in its own way, so an untouched copy is kept to start every case
    // from.
    const QString pristine = app.path(QStringLiteral("pristine.mdb"));
    ASSERT_TRUE(QFile::copy(sourceFolder + hijun, pristine));
    const QString habaWhere = QStringLiteral("F_KBN = 1 AND F_CHIIKI_KBN = 1 AND F_KOMOKU_NAME = '幅員'");
    // value(0) gives 0 for an empty list, which the two ASSERT_NE below catch before any case
    // runs.
    const qint32 habaCode = sourceItems(habaWhere).value(0);
    const qint32 other = sourceItems(QStringLiteral("F_KBN = 1 AND F_CHIIKI_KBN = 1 AND F_KOMOKU_NAME <> '幅員'")).value(0);
    ASSERT_NE(habaCode, 0);
    ASSERT_NE(other, 0);
    // 10 * 1024 * 1024 characters, for the cases that try a text far too long for its column.
    const QString huge(10 * 1024 * 1024, QLatin1Char('x'));
    struct Case {
        const char* what;
        const char* sql;  // on the source, ? the bad value, ?2 the item
        QVariant value;
        bool overStored;  // the target holds the source's items already
    };
    // Each case spoils one column of 幅員 or of its child rows, covering wrong type, Null, out of
    // range, fraction and excess length. 2147483648 is one more than the largest signed 32-bit
    // number, 2147483647. The last two repeat a child-row and an own-row failure over an item the
    // target already has.
    const Case cases[] = {
        {"a text as the factor kind", "UPDATE T_MAIN SET F_KBN = ? WHERE F_CODE = ?2", u("個別"), false},
        {"Null as the use", "UPDATE T_MAIN SET F_YOUTO_NAME = ? WHERE F_CODE = ?2", Null(), false},
        {"Null as the table's name", "UPDATE T_MAIN SET F_HIJUN_NAME = ? WHERE F_CODE = ?2", Null(), false},
        {"1e308 as the order", "UPDATE T_MAIN SET F_SEQ = ? WHERE F_CODE = ?2", 1e308, false},
        {"2^31 as the digits", "UPDATE T_MAIN SET F_KETA = ? WHERE F_CODE = ?2", qint64(2147483648LL), false},
        {"a fraction as the rounding", "UPDATE T_MAIN SET F_HASU = ? WHERE F_CODE = ?2", 1.5, false},
        {"an item name of 10 MB", "UPDATE T_MAIN SET F_KOMOKU_NAME = ? WHERE F_CODE = ?2", huge, false},
        {"a text as a differential", "UPDATE T_KAKUSA SET F_KAKUSA = ? WHERE F_PARENT_CODE = ?2", u("大"), false},
        {"a criteria cell of 10 MB", "UPDATE T_JYOKEN SET F_VALUE = ? WHERE F_PARENT_CODE = ?2", huge, false},
        {"Null as a heading's row", "UPDATE T_MIDASHI SET F_ROW = ? WHERE F_PARENT_CODE = ?2", Null(), false},
        {"a text as a differential over a stored item", "UPDATE T_KAKUSA SET F_KAKUSA = ? WHERE F_PARENT_CODE = ?2",
         u("大"), true},
        {"1e308 as the order over a stored item", "UPDATE T_MAIN SET F_SEQ = ? WHERE F_CODE = ?2", 1e308, true},
    };
    const QString habaCell = QStringLiteral(
        "SELECT k.F_KAKUSA FROM T_KAKUSA k JOIN T_MAIN h ON k.F_PARENT_CODE = h.F_CODE WHERE h.F_KOMOKU_NAME = ? "
        "AND h.F_CHIIKI_KBN = 1 AND h.F_KBN = 1");
    const QString habaSeq = QStringLiteral("SELECT F_SEQ FROM T_MAIN WHERE %1").arg(habaWhere);
    // Read before the loop, while the source is still untouched; in the last case the same column
    // of the source holds 1e308 by the time it is compared.
    const QVariant seq = scalar(sourceFolder, habaSeq);
    const QVariant otherName = scalar(sourceFolder, QStringLiteral("SELECT F_KOMOKU_NAME FROM T_MAIN WHERE F_CODE = ?"), {other});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // QFile::copy does not replace an existing file, so both files have to be removed first.
        QFile::remove(sourceFolder + hijun);
        QFile::remove(cardTarget + hijun);
        ASSERT_TRUE(QFile::copy(pristine, sourceFolder + hijun));
        // A copy of the untouched source serves as the target that holds the items already, so
        // both ticked items meet a duplicate. Otherwise the fixture makes a new file, and its
        // temporary is gone at the end of the statement.
        if (c.overStored)
            ASSERT_TRUE(QFile::copy(pristine, cardTarget + hijun));
        else
            test::HijunFixture(cardTarget + hijun, u("七次改訂"));
        // The number of items before the run, against which the stored cases check that
        // overwriting neither added nor lost one.
        const qint64 stored = scalar(cardTarget, QStringLiteral("SELECT COUNT(*) FROM T_MAIN")).toLongLong();
        // In SQLite a plain ? is the first parameter here and ?2 names the second, so the list has
        // to give the bad value first and the item's key after it.
        test::ExecuteRaw(sourceFolder + hijun, QString::fromUtf8(c.sql), {c.value, habaCode});
        app.prompter().clear();
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        // Stands for an earlier "overwrite all", so the stored cases overwrite without a question.
        // run() gets no answers, and a question would fail the test.
        remembered = kOverwriteAll;
        EXPECT_EQ(run(into(cardTarget), {habaCode, other}, {HijunImport::Target()}), HijunImport::End::Done);
        EXPECT_EQ(app.prompter().boxes().last().text,
                  u("取り込み終了しました！\r\n1件のﾃﾞｰﾀを取り込みました。\r\n書き込めなかったﾃﾞｰﾀが1件あります。"));
        EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
        // The other item is overwritten and 幅員 refused, so the count stays the same. The
        // differential 2.5 and the old order show that the refused item was not touched, neither
        // in its children nor in its own row.
        if (c.overStored) {
            EXPECT_EQ(scalar(cardTarget, QStringLiteral("SELECT COUNT(*) FROM T_MAIN")).toLongLong(), stored);
            EXPECT_EQ(scalar(cardTarget, habaCell, {u("幅員")}).toDouble(), 2.5);
            EXPECT_EQ(scalar(cardTarget, habaSeq), seq);
        } else {
            // Only the item ticked beside 幅員 may be there; its name is checked as well, since a
            // count of 1 would also fit the wrong one.
            EXPECT_EQ(scalar(cardTarget, QStringLiteral("SELECT COUNT(*) FROM T_MAIN")).toLongLong(), 1);
            EXPECT_EQ(scalar(cardTarget, QStringLiteral("SELECT F_KOMOKU_NAME FROM T_MAIN")), otherName);
            // The refused item may not leave differentials without a parent.
            EXPECT_EQ(scalar(cardTarget, QStringLiteral("SELECT COUNT(*) FROM T_KAKUSA WHERE F_PARENT_CODE NOT IN "
                                                        "(SELECT F_CODE FROM T_MAIN)"))
                          .toLongLong(),
                      0);
        }
    }
}

// Ticked items the source no longer has are counted with the items of another region kind left
// out; a run over a source that has lost the table since the listing is refused whole, naming the
// file and the table, and does not say it is done.
TEST_F(HijunImportTest, ItemsNotReadAreCountedAndARunThatWroteNothingIsNotDone) {
    const qint32 region1 = sourceItems(QStringLiteral("F_KBN = 1 AND F_CHIIKI_KBN = 1")).value(0);
    const qint32 region3 = sourceItems(QStringLiteral("F_KBN = 1 AND F_CHIIKI_KBN = 3")).value(0);
    HijunImport::Target onlyRegion1;
    onlyRegion1.chiikiKbn = 1;
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    // Three ticked keys with three outcomes: region1 goes in, region3 is left out by the target's
    // region kind, and 99999 is not in the source. Each line of the end message therefore says 1.
    EXPECT_EQ(run(into(cardTarget), {region1, region3, 99999}, {onlyRegion1}), HijunImport::End::Done);
    EXPECT_EQ(app.prompter().boxes().last().text,
              u("取り込み終了しました！\r\n1件のﾃﾞｰﾀを取り込みました。\r\n取り込まなかったﾃﾞｰﾀが1件あります。"
                "\r\n取込元から読み込めなかったﾃﾞｰﾀが1件あります。"));
    {
        // Drops the table between the two runs, as if the source had changed after it was listed.
        // The block gives up the connection before the import opens the file.
        DatabasePtr db = Database::open(sourceFolder + QStringLiteral("/Hijun.MDB"));
        db->execute(QStringLiteral("DROP TABLE T_MAIN"));
    }
    app.prompter().clear();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(run(into(cardTarget), {region1, region3}, {HijunImport::Target()}), HijunImport::End::SourceRefused);
    ASSERT_EQ(app.prompter().boxes().size(), 2);  // the question whether to import, then the refusal
    EXPECT_EQ(app.prompter().boxes().last().text,
              sourceFolder + QStringLiteral("/Hijun.MDB") + u("\r\n\r\nこのﾌｧｲﾙにはﾃｰﾌﾞﾙT_MAINがありません。\r\n取り込むことはできません。指定し直してください。"));
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
    // The one row is that of the first run; the refused run added nothing and took nothing away.
    EXPECT_EQ(scalar(cardTarget, QStringLiteral("SELECT COUNT(*) FROM T_MAIN")).toInt(), 1);
}

TEST_F(HijunImportTest, WarningsAndRefusals) {
    const QList<qint32> codes = sourceItems();
    // confirm is the first answer given. A null lastBox means that the text of the last box is not
    // compared.
    struct Case {
        const char* what;
        QString target;
        QList<qint32> codes;
        HijunImport::Target where;
        MsgResult confirm;
        HijunImport::End end;
        const char* lastBox;
    };
    const QString nowhere = app.path(QStringLiteral("Nowhere"));
    // The last case uses a folder that has Hijun.MDB and is good enough for a card-type import.
    // Asking for an area makes it fail, because areas are looked up in Osmira.MDB, which it lacks.
    const Case cases[] = {
        {"nothing ticked", cardTarget, {}, {}, vbOK, HijunImport::End::NothingTicked,
         "取り込むﾃﾞｰﾀが選択されていません。選択を行ってください。"},
        {"no", cardTarget, codes, {}, vbNo, HijunImport::End::NotConfirmed, nullptr},
        {"no target", nowhere, codes, {}, vbYes, HijunImport::End::TargetMissing,
         "指定した取込先にﾌｧｲﾙが存在しません。閉じて下さい。"},
        {"an area target without Osmira.MDB", cardTarget, codes, area("近隣地域", area1), vbYes,
         HijunImport::End::TargetMissing, "指定した取込先にﾌｧｲﾙが存在しません。閉じて下さい。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.prompter().clear();
        // With nothing ticked the first box is already the warning, so its answer is vbOK. After a
        // yes there is one more box, the warning about the target, and it needs an answer of its
        // own.
        app.prompter().answer(c.confirm);
        if (c.confirm == vbYes)
            app.prompter().answer(vbOK);
        EXPECT_EQ(run(into(c.target), c.codes, {c.where}), c.end);
        if (c.lastBox) {
            EXPECT_EQ(app.prompter().boxes().last().text, u(c.lastBox));
        }
    }
    // A target not this program's: the check's warning, nothing written, the file closed again.
    {
        DatabasePtr db = Database::open(cardTarget + QStringLiteral("/Hijun.MDB"));
        db->execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    }
    app.prompter().clear();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(run(into(cardTarget), codes, {HijunImport::Target()}), HijunImport::End::Refused);
    EXPECT_EQ(scalar(cardTarget, QStringLiteral("SELECT COUNT(*) FROM T_MAIN")).toInt(), 0);
    EXPECT_NE(Database::open(cardTarget + QStringLiteral("/Hijun.MDB"), Database::Access::Exclusive), nullptr);
}

}  // namespace

namespace {

// The copy within a folder, on the card-type source folder and on the case folder with the
// source table as area 1's.
class HijunCopyTest : public HijunImportTest {
protected:
    // The base fixture has already built and closed the case folder. The last two arguments put
    // the items under area kind 1 and neighbourhood number 1, that is, area 1.
    HijunCopyTest() {
        DatabasePtr db = Database::open(caseFolder.file(QStringLiteral("Hijun.MDB")));
        test::HijunFixture(*db, u("七次改訂")).addTables(1, use1, 1, 1);
    }
    // Works like run(), with the same remembered answer and the same handling of an unexpected
    // question. areaCode is the key of the target area and stays 0 in a card-type folder.
    HijunCopy::End copy(const HijunCopy::Options& options, const HijunCopy::Side& source, const HijunCopy::Side& target,
                        qint32 areaCode = 0, std::deque<int> answers = {}) {
        HijunCopy c(
            remembered,
            [&](Database&, qint32 code) {
                asked << code;
                EXPECT_FALSE(answers.empty()) << "an unexpected question";
                const int a = answers.empty() ? int(kStopCopy) : answers.front();
                if (!answers.empty())
                    answers.pop_front();
                return a;
            },
            {[](int) {}, [] {}, [] {}});
        return c.CopyTableInFolder(options, source, target, areaCode);
    }
    // Leaves card and the factor kind at their defaults; the test on the case folder sets card to
    // false itself.
    HijunCopy::Options cardOptions() {
        HijunCopy::Options o;
        o.folder = sourceFolder;
        return o;
    }
    // Stands for a selected line of a list box: its position, the number kept with it and the text
    // shown. A default-constructed Entry stands for a box without a selection.
    static HijunCopy::Entry entry(int index, qint32 data, const QString& text) { return {index, data, text}; }
    // Region 0 and an empty use become the first line of their box, "all regions" or "all uses". A
    // region carries its kind in data; a use has 0 there and is told apart by its text.
    HijunCopy::Side cardSide(const QString& name, int region, const QString& use) {
        return {name, region == 0 ? entry(0, 0, u("(全ての地域)")) : entry(region, region, GetChiikiKbnName(qint16(region))),
                use.isEmpty() ? entry(0, 0, u("(全ての用途)")) : entry(1, 0, use)};
    }
    qint64 rows(const QString& folder, const QString& where) {
        return scalar(folder, QStringLiteral("SELECT COUNT(*) FROM T_MAIN WHERE %1").arg(where)).toLongLong();
    }
};

TEST_F(HijunCopyTest, CardTypeFolderCases) {
    // Counted before the first case, while 七次改訂 is the only table in the folder, so both numbers
    // hold for that table even after the cases below have added others.
    const qint64 all = rows(sourceFolder, QStringLiteral("1 = 1"));
    const qint64 regional1 = rows(sourceFolder, QStringLiteral("F_CHIIKI_KBN = 1 AND F_KBN = 2"));
    // kbn limits the copy to one factor kind, with 0 for every kind and 2 for the regional
    // factors. newRows is how many items the folder should gain.
    struct Case {
        const char* what;
        HijunCopy::Side source;
        HijunCopy::Side target;
        qint32 kbn;
        HijunCopy::End end;
        QStringList boxes;
        qint64 newRows;
    };
    const QString seven = u("七次改訂");
    const QString mismatch = u("違う地域のﾃﾞｰﾀは取り込めません。\r\n例えば住宅地の比準表を商業地に取り込むといったことは行えません。");
    const Case cases[] = {
        {"onto itself", cardSide(seven, 1, use1), cardSide(seven, 1, use1), 0, HijunCopy::End::Same,
         {u("取込元と取込先が同じです。")}, 0},
        {"a new name, every region", cardSide(seven, 0, QString()), cardSide(u("新表"), 0, QString()), 0,
         HijunCopy::End::Done, {u("完了しました。")}, all},
        {"a new name, regional factors only", cardSide(seven, 1, QString()), cardSide(u("地域表"), 1, QString()), 2,
         HijunCopy::End::Done, {u("完了しました。")}, regional1},
        {"a region against every region", cardSide(seven, 1, QString()), cardSide(u("別表"), 0, QString()), 0,
         HijunCopy::End::RegionMismatch, {u("取込元と取込先の地域が一致しません。"), mismatch}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.prompter().clear();
        // One OK for each expected box; the region mismatch shows two, one after the other.
        for (qsizetype i = 0; i < c.boxes.size(); ++i)
            app.prompter().answer(vbOK);
        HijunCopy::Options options = cardOptions();
        options.kbn = c.kbn;
        // Counted anew for each case, because the copies of the earlier ones stay in the folder.
        const qint64 before = rows(sourceFolder, QStringLiteral("1 = 1"));
        EXPECT_EQ(copy(options, c.source, c.target), c.end);
        EXPECT_EQ(app.prompter().boxTexts(), c.boxes);
        EXPECT_EQ(rows(sourceFolder, QStringLiteral("1 = 1")) - before, c.newRows);
    }
    // The copies kept their region kinds and, for regional factors only, took nothing else.
    EXPECT_EQ(rows(sourceFolder, QStringLiteral("F_HIJUN_NAME = '新表' AND F_CHIIKI_KBN = 3")),
              rows(sourceFolder, QStringLiteral("F_HIJUN_NAME = '七次改訂' AND F_CHIIKI_KBN = 3")));
    EXPECT_EQ(rows(sourceFolder, QStringLiteral("F_HIJUN_NAME = '地域表' AND F_KBN <> 2")), 0);
    // The two copies that went through had names new to the folder, so there was no duplicate to
    // ask about.
    EXPECT_TRUE(asked.isEmpty());
}

// Same name, every use of region 1 onto region 1's first use: each item meets itself as its
// duplicate; overwritten, it keeps its children.
TEST_F(HijunCopyTest, AnItemThatIsItsOwnDuplicateKeepsItsChildren) {
    const QString children = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM T_MIDASHI) || '/' || (SELECT COUNT(*) FROM T_KAKUSA) || '/' || "
        "(SELECT COUNT(*) FROM T_JYOKEN)");
    const QString before = scalar(sourceFolder, children).toString();
    const qint64 all = rows(sourceFolder, QStringLiteral("1 = 1"));
    app.prompter().answer(vbOK);
    // The sides differ, all uses against use1, so the copy is not turned away as being onto
    // itself. Yet region 1 has no other use in this folder, so every item is written onto its own
    // row.
    EXPECT_EQ(copy(cardOptions(), cardSide(u("七次改訂"), 1, QString()), cardSide(u("七次改訂"), 1, use1), 0,
                   {kOverwriteAll}),
              HijunCopy::End::Done);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(scalar(sourceFolder, children).toString(), before);
    EXPECT_EQ(rows(sourceFolder, QStringLiteral("1 = 1")), all);
}

// In a case folder: the table of area 1 to the areas ticked; area 3 of another region kind is
// refused, the others take their kind and symbols and keep the source's use; one question.
TEST_F(HijunCopyTest, IntoAreasOfACaseFolder) {
    HijunCopy::Options options;
    options.folder = caseFolder.path();
    options.card = false;
    // In a case folder the second and third entries hold the area kind and the area instead of
    // region and use; the third carries the area's key in data and its symbol as text.
    const HijunCopy::Side source{u("七次改訂"), entry(0, 1, u("近隣地域")), entry(0, area1, QStringLiteral("1"))};
    // The area entry is left without a selection, because the target areas are handed over as a
    // list of keys.
    const HijunCopy::Side toArea{u("七次改訂"), entry(0, 1, u("近隣地域")), {}};
    // Area 1's items are the only ones in the folder at this point, so this is also the number
    // that has to move.
    const qint64 items = rows(caseFolder.path(), QStringLiteral("1 = 1"));

    // From area 1 to area 1 under the same name is refused with one box, before anything is
    // copied.
    app.prompter().answer(vbOK);
    EXPECT_EQ(copy(options, source, toArea, area1), HijunCopy::End::Same);

    // A copier of its own, since CopyTables and the status callback are not reached through
    // copy(). Its answer to a duplicate is the same every time, so no list of answers is needed.
    HijunCopy c(remembered, [&](Database&, qint32) { return int(kOverwriteAll); }, {[](int) {}, [] {}, [] {}});
    QStringList said;
    c.setStatus([&](const QString& text) { said << text; });
    app.prompter().clear();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);  // area 3: another region kind
    app.prompter().answer(vbOK);  // the end
    // True although area 3 was refused: one area turned away does not make the whole copy fail.
    EXPECT_TRUE(c.CopyTables(options, source, toArea, {area2, area3}));
    // Area 3 is refused before its rows are read.
    EXPECT_EQ(said, (QStringList{u("コピー準備中です・・・"), u("コピー中です・・・"), QString()}));
    EXPECT_EQ(app.prompter().boxTexts().at(0),
              u("選択された\r\n\r\n比準表名：『七次改訂』\r\n近隣地域・類似地域区分：『近隣地域』\r\n符号：『1』\r\n\r\n"
                "の比準表を\r\n\r\n比準表名：『七次改訂』\r\n近隣地域・類似地域区分：『近隣地域』\r\n\r\n"
                "にコピーします。\r\n\r\nよろしいですか？"));
    EXPECT_EQ(app.prompter().boxTexts().mid(1),
              (QStringList{u("違う地域のﾃﾞｰﾀは取り込めません。\r\n例えば住宅地の比準表を商業地に取り込むといったことは行えません。"),
                           u("完了しました。")}));
    // The duplicates (area 1's items, the area taking no part in the test) moved to area 2.
    EXPECT_EQ(rows(caseFolder.path(), QStringLiteral("F_JR_KBN = 1 AND F_JYOKYO_FUGOU = 2")), items);

    app.prompter().clear();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    // Area 2 is the source now, because the copy before moved every item away from area 1.
    const HijunCopy::Side fromArea2{u("七次改訂"), entry(0, 1, u("近隣地域")), entry(1, area2, QStringLiteral("2"))};
    // The new table name finds no duplicates, so these items are added and area 2 keeps its own.
    // The rows have to carry R-1 as their symbol and use1 as their use.
    EXPECT_TRUE(c.CopyTables(options, fromArea2, {u("類似表"), entry(1, 2, u("類似地域")), {}}, {similar}));
    EXPECT_EQ(rows(caseFolder.path(), QStringLiteral("F_HIJUN_NAME = '類似表' AND F_JR_KBN = 2 AND F_RUIJI_FUGOU = 'R-1' "
                                                     "AND F_JYOKYO_FUGOU = 0 AND F_YOUTO_NAME = '%1'")
                                          .arg(use1)),
              items);

    // No area ticked.
    app.prompter().clear();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_FALSE(c.CopyTables(options, source, toArea, {}));
    EXPECT_EQ(app.prompter().boxTexts().last(), u("符号が選択されていません。選択を行ってください。"));
}

TEST_F(HijunCopyTest, ABoxWithoutASelectionIsNamed) {
    // No question callback is given, because neither call gets as far as looking for duplicates.
    HijunCopy c(remembered, {}, {[](int) {}, [] {}, [] {}});
    const HijunCopy::Side full = cardSide(u("七次改訂"), 1, use1);
    HijunCopy::Side noRegion = full;
    noRegion.chiiki = {};
    HijunCopy::Side noUse = full;
    noUse.youto = {};
    app.prompter().answer(vbOK);
    app.prompter().answer(vbOK);
    // missingBox() tells the side as well as the box: Saki for the target, as here, and Moto for
    // the source, as in the second call. The message names only the kind of box.
    EXPECT_EQ(c.CopyTableInFolder(cardOptions(), full, noUse, 0), HijunCopy::End::NotChosen);
    EXPECT_EQ(c.missingBox(), HijunCopy::Box::YoutoSaki);
    EXPECT_EQ(c.CopyTableInFolder(cardOptions(), noRegion, full, 0), HijunCopy::End::NotChosen);
    EXPECT_EQ(c.missingBox(), HijunCopy::Box::ChiikiMoto);
    EXPECT_EQ(app.prompter().boxTexts(), (QStringList{u("用途が選択されていません。選択を行ってください。"),
                                                      u("地域が選択されていません。選択を行ってください。")}));
}

}  // namespace

namespace {

// What the wizard lists: the folder checks and kinds, the names, regions and uses of a card-type
// source, the areas and items of a case folder, the target area grids.
using HijunSelectionTest = HijunImportTest;

TEST_F(HijunSelectionTest, FolderChecksTellTheKinds) {
    {
        // Gives the case folder some items, since a source with none is turned away, as the case
        // "source without items" shows.
        DatabasePtr db = Database::open(caseFolder.file(QStringLiteral("Hijun.MDB")));
        test::HijunFixture(*db, u("七次改訂")).addTables(1, use1, 1, 1);
    }
    test::CaseFolder emptyCase(app.path(QStringLiteral("EmptyCase")));
    emptyCase.close();
    const QString nowhere = app.path(QStringLiteral("Nowhere"));
    struct Case {
        const char* what;
        QString source;
        QString target;
        bool passes;
        bool motoCard;
        bool sakiCard;
        QString box;
    };
    // The second case has a trailing slash on the target only. programFolder() already ends with a
    // separator, so the expected text appends "Hijun.MDB" to it directly, while emptyCase.path()
    // needs the slash.
    const Case cases[] = {
        {"card-type into a case folder", sourceFolder, caseFolder.path(), true, true, false, {}},
        {"a case folder into itself", caseFolder.path(), caseFolder.path() + QStringLiteral("/"), true, false, false, {}},
        {"into the card folder", caseFolder.path(), app.context().cardFolder(), true, false, true, {}},
        {"no source", QStringLiteral("  "), cardTarget, false, false, false,
         u("指定した取り込み元のﾌｫﾙﾀﾞ\r\nが未入力です。指定してください。")},
        {"source missing", nowhere, cardTarget, false, false, false,
         u("指定したﾌｫﾙﾀﾞ\r\n") + nowhere + u("\r\nは存在しません。指定し直してください。")},
        {"source without items", emptyCase.path(), cardTarget, false, false, false,
         u("指定したﾌｫﾙﾀﾞ\r\n") + emptyCase.path() + u("/Hijun.MDB\r\nにある比準ﾃﾞｰﾀは0件なので取り込むことができません。\r\n指定し直してください。")},
        {"target without Hijun.MDB", sourceFolder, app.programFolder(), false, true, false,
         u("指定したﾌｫﾙﾀﾞ\r\n") + app.programFolder() + u("Hijun.MDB\r\nには当ｼｽﾃﾑの比準ﾃﾞｰﾀが存在しません。指定し直してください。")},
    };
    // The path is set before the checks; the case "into the card folder" passes this same folder
    // as its target and expects it to be told as card-type.
    SetCardMDBPath(app.context().cardFolder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.prompter().clear();
        if (!c.passes)
            app.prompter().answer(vbOK);
        HijunFolders folders;
        EXPECT_EQ(CheckHijunFolders(c.source, c.target, folders), c.passes);
        // The two flags are compared only for folders that pass; a failing case is judged by its
        // result and its one box.
        if (c.passes) {
            EXPECT_EQ(folders.motoCard, c.motoCard);
            EXPECT_EQ(folders.sakiCard, c.sakiCard);
        } else {
            EXPECT_EQ(app.prompter().boxTexts(), QStringList{c.box});
        }
    }
}

TEST_F(HijunSelectionTest, ACardTypeSourceListsNamesRegionsUsesAndItems) {
    QStringList names;
    ASSERT_TRUE(HijunNames(sourceFolder, names));
    EXPECT_EQ(names, QStringList{u("七次改訂")});
    const QList<ListEntry> regions = HijunRegions(sourceFolder, u("七次改訂"), 0);
    // The line for all regions comes first, followed by the region kinds that occur in the table,
    // here 1 and 3.
    ASSERT_EQ(regions.size(), 3);
    EXPECT_EQ(regions.at(0).text, u("(全ての地域)"));
    EXPECT_EQ(regions.at(1).code, 1);
    EXPECT_EQ(regions.at(2).text, GetChiikiKbnName(3));
    // Region 3 has one use, so the list is the line for all uses and use3. With region 0 in the
    // next check both uses appear, which makes 3 lines.
    EXPECT_EQ(HijunUses(sourceFolder, u("七次改訂"), 0, 3), (QStringList{u("(全ての用途)"), use3}));
    EXPECT_EQ(HijunUses(sourceFolder, u("七次改訂"), 0, 0).size(), 3);

    // Factor kind 2 and region kind 1, with an empty use for any use. The count below is taken
    // with the same two conditions.
    const QList<HijunListRow> items = HijunListItems(sourceFolder, true, u("七次改訂"), 2, 1, QString());
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.size(),
              scalar(sourceFolder, QStringLiteral("SELECT COUNT(*) FROM T_MAIN WHERE F_KBN = 2 AND F_CHIIKI_KBN = 1"))
                  .toLongLong());
    EXPECT_EQ(items.at(0).cells.at(2), u("地域要因"));
    EXPECT_EQ(items.at(0).cells.at(4), GetChiikiKbnName(1));
    // Each row needs as many cells as there are headers for the same kind of folder, or the
    // columns would no longer line up.
    EXPECT_EQ(items.at(0).cells.size(), HijunListHeaders(true).size());

    app.prompter().answer(vbOK);
    EXPECT_FALSE(HijunNames(app.programFolder(), names));
    EXPECT_EQ(app.prompter().boxTexts().last(),
              u("指定したﾌｫﾙﾀﾞ\r\n") + app.programFolder() + u("Hijun.MDB\r\nには比準ﾃﾞｰﾀが存在しません。指定し直してください。"));
}

TEST_F(HijunSelectionTest, ACaseFolderListsItsAreasAndTheirItems) {
    {
        // 2, 0 and "R-1" file the items under the similar area: area kind 2, no neighbourhood
        // symbol, and the similar area's own symbol.
        DatabasePtr db = Database::open(caseFolder.file(QStringLiteral("Hijun.MDB")));
        test::HijunFixture(*db, u("七次改訂")).addTables(1, use1, 2, 0, QStringLiteral("R-1"));
        DatabasePtr osmira = Database::open(caseFolder.file(QStringLiteral("Osmira.MDB")));
        // Naming the table here is what lets the filtered area list find the similar area. The
        // neighbourhood areas are given no such name, so the same filter leaves none of them.
        osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_HYOJUN_HIJUN_NAME = ?"), {u("七次改訂")});
        osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_HYOJUN_FUGOU = 'S'"));
    }
    const QList<ListEntry> areas = HijunAreas(caseFolder.path(), u("近隣地域"));
    ASSERT_EQ(areas.size(), 3);
    EXPECT_EQ(areas.at(1).text, QStringLiteral("2"));
    EXPECT_EQ(areas.at(1).code, area2);
    EXPECT_TRUE(HijunAreas(caseFolder.path(), u("近隣地域"), u("七次改訂"), 1).isEmpty()) << "no area uses the table";
    // Region kind 0 does not filter. The text of a similar area is its symbol followed by the
    // neighbourhood area it belongs to: "R-1" and area 1 give "R-1-近隣地域1".
    const QList<ListEntry> similars = HijunAreas(caseFolder.path(), u("類似地域"), u("七次改訂"), 0);
    ASSERT_EQ(similars.size(), 1);
    EXPECT_EQ(similars.at(0).text, u("R-1-近隣地域1"));
    EXPECT_EQ(similars.at(0).code, similar);

    const QList<HijunListRow> items =
        HijunListItems(caseFolder.path(), false, u("七次改訂"), 0, 0, QString(), u("類似地域"), similar);
    EXPECT_EQ(items.size(),
              scalar(caseFolder.path(), QStringLiteral("SELECT COUNT(*) FROM T_MAIN WHERE F_JR_KBN = 2")).toLongLong());
    ASSERT_FALSE(items.isEmpty());
    // In a case folder's list cells 3 and 4 hold the area kind and the symbol; in a card-type list
    // cell 4 is the region kind.
    EXPECT_EQ(items.at(0).cells.mid(3, 2), (QStringList{u("類似地域"), QStringLiteral("R-1")}));

    QList<HijunAreaRow> kinrin;
    QList<HijunAreaRow> ruiji;
    // Region kind 1 with any use keeps areas 1 and 2, and also the similar area, whose region kind
    // and use come from area 1.
    HijunTargetAreas(caseFolder.path(), 1, QString(), kinrin, ruiji);
    ASSERT_EQ(kinrin.size(), 2) << "area 3 is of another region kind";
    EXPECT_EQ(kinrin.at(0).code, area1);
    ASSERT_EQ(ruiji.size(), 1);
    // The symbol is F_FUGOU and F_HYOJUN_FUGOU joined by a hyphen: "R-1" and "S" give "R-1-S".
    EXPECT_EQ(ruiji.at(0).symbol, QStringLiteral("R-1-S"));
    EXPECT_EQ(ruiji.at(0).use, u("近隣地域1-") + use1);
}

// A similar area whose symbol was never given is listed as such, never as a bare "-1".
TEST_F(HijunSelectionTest, ASimilarAreaWithoutASymbolSaysSo) {
    {
        DatabasePtr osmira = Database::open(caseFolder.file(QStringLiteral("Osmira.MDB")));
        // Only the first part of the symbol is emptied. The grid still shows the second one, so
        // "(符号なし)" and "1" become "(符号なし)-1".
        osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_FUGOU = '', F_HYOJUN_FUGOU = '1'"));
    }
    QList<HijunAreaRow> kinrin;
    QList<HijunAreaRow> ruiji;
    HijunTargetAreas(caseFolder.path(), 1, QString(), kinrin, ruiji);
    ASSERT_EQ(ruiji.size(), 1);
    EXPECT_EQ(ruiji.at(0).symbol, u("(符号なし)-1"));
    const QList<ListEntry> similars = HijunAreas(caseFolder.path(), u("類似地域"));
    ASSERT_EQ(similars.size(), 1);
    EXPECT_EQ(similars.at(0).text, u("(符号なし)-近隣地域1"));
}

}  // namespace

namespace {

// The card folder as the program ships it: its built-in table is listed and its items of one
// region kind go into an area whose region and use they share.
TEST_F(HijunSelectionTest, TheShippedCardFolder) {
    // Puts the Kihon folder under the program folder, so it has to run before the path below is
    // used.
    test::installKihon(app.programFolder());
    const QString kihon = app.programFolder() + QStringLiteral("Kihon");
    HijunFolders folders;
    ASSERT_TRUE(CheckHijunFolders(kihon, caseFolder.path(), folders));
    EXPECT_TRUE(folders.motoCard);
    EXPECT_FALSE(folders.sakiCard);
    QStringList names;
    ASSERT_TRUE(HijunNames(kihon, names));
    ASSERT_EQ(names.size(), 1);
    const QList<ListEntry> regions = HijunRegions(kihon, names.at(0), 1);
    // The line for all regions and eight region kinds make 9.
    EXPECT_EQ(regions.size(), 9) << "every region kind, after (全ての地域)";
    // Factor kind 1, region kind 1 and use1 are those of area 1, so none of the listed items
    // should be left out on import.
    const QList<HijunListRow> items = HijunListItems(kihon, true, names.at(0), 1, 1, use1);
    ASSERT_FALSE(items.isEmpty());

    QList<qint32> codes;
    for (const HijunListRow& row : items)
        codes << row.code;
    HijunImport::Options options;
    options.source = kihon;
    options.target = caseFolder.path();
    // This local variable hides the fixture's helper of the same name for the rest of the test.
    HijunImport::Target area;
    area.areaKind = u("近隣地域");
    area.areaCode = area1;
    // The case folder has no items yet and so no duplicates, which is why no question callback is
    // given.
    HijunImport import(remembered, {}, {[](int) {}, [] {}, [] {}});
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(import.ImportTables(options, codes, {area}), HijunImport::End::Done);
    // Every listed item has to arrive under area kind 1 and neighbourhood number 1; fewer would
    // mean that some were left out or refused.
    EXPECT_EQ(scalar(caseFolder.path(), QStringLiteral("SELECT COUNT(*) FROM T_MAIN WHERE F_JR_KBN = 1 AND "
                                                       "F_JYOKYO_FUGOU = 1 AND F_KBN = 1"))
                  .toLongLong(),
              items.size());
}

}  // namespace
