/*
 * Runs HijunNew against a card folder and a case folder and checks the rows it writes, the lists
 * it offers and the boxes it shows. The fixture builds the card folder's Hijun.MDB, and SetUp then
 * names that folder as the program's card folder. Answers are queued on the prompter before the
 * call that asks for them, and the recorded boxes are read afterwards. Results are checked with
 * SQL on the database itself, as row counts and as the distinct key columns of T_MAIN, so a test
 * does not rely on what the dialog reports.
 */
#include "core/editors/HijunNew.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "support/CaseFolder.h"
#include "support/HijunFixture.h"
#include "support/TestApp.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A card folder with an empty comparison-table database, set as the program's card folder.
class HijunNewTest : public test::AppTest {
protected:
    void SetUp() override { SetCardMDBPath(card); }

    int count(Database& db, const QString& sql) { return db.scalar(sql).toInt(); }
    // Joins the row counts of the three tables so that one comparison covers a whole result: "1148
    // 4370 0" is 1148 rows in T_MAIN, 4370 in T_MIDASHI and none in T_KAKUSA.
    QString counts(Database& db) {
        return QStringLiteral("%1 %2 %3")
            .arg(count(db, QStringLiteral("SELECT COUNT(*) FROM T_MAIN")))
            .arg(count(db, QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI")))
            .arg(count(db, QStringLiteral("SELECT COUNT(*) FROM T_KAKUSA")));
    }
    // The distinct "F_JR_KBN F_JYOKYO_FUGOU F_RUIJI_FUGOU F_CHIIKI_KBN F_YOUTO_NAME" of T_MAIN.
    QStringList keys(Database& db) {
        // An empty column still leaves its separators, so "1 5  1 ..." with two blanks has
        // F_JR_KBN 1, F_JYOKYO_FUGOU 5, an empty F_RUIJI_FUGOU and F_CHIIKI_KBN 1. DISTINCT folds
        // the many rows that share a key into one entry.
        RecordsetPtr rs = db.openSnapshot(
            QStringLiteral("SELECT DISTINCT F_JR_KBN || ' ' || F_JYOKYO_FUGOU || ' ' || F_RUIJI_FUGOU || ' ' || "
                           "F_CHIIKI_KBN || ' ' || F_YOUTO_NAME FROM T_MAIN ORDER BY 1"));
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
    // Answers the question with Yes and the closing box with OK.
    void agree() {
        // Queued in the order the boxes appear, so call this once before each CreateHijun that is
        // expected to run to its end.
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
    }

    // Members are initialised in the order of declaration: the path first, then the folder, then
    // the database inside it. Moving cardHijun up would open a file in a folder that does not
    // exist yet. cardMade is there for the mkpath call in its initialiser.
    const QString card = app.path(QStringLiteral("Card"));
    const bool cardMade = QDir().mkpath(card);
    test::HijunFixture cardHijun{app.path(QStringLiteral("Card/Hijun.MDB")), u("七次改訂")};
};

// Writes and then looks up the whole skeleton (5,518 rows): over a second in Debug, its size being
// the point.
TEST_F(HijunNewTest, EveryRegionAndUseOfTheCardFolderMakesTheWholeSkeletonOnce) {
    HijunNew dialog(card);
    ASSERT_TRUE(dialog.cardFolder());
    const QList<HijunNew::Entry> first = dialog.FirstList();
    // Entry 0 stands for all regions and carries code 0; the eight regions follow, with index and
    // code equal at the end of the list.
    ASSERT_EQ(first.size(), 9);
    EXPECT_EQ(first.at(0), (HijunNew::Entry{u("(全ての地域)"), 0}));
    EXPECT_EQ(first.at(8), (HijunNew::Entry{u("畑地地域"), 8}));
    const QList<HijunNew::Entry> uses = dialog.SecondList(first.at(1));
    // One entry more than the region has uses, because entry 0 means all uses; use 1 is therefore
    // at index 1. With all regions chosen, that first entry is the only one offered.
    ASSERT_EQ(uses.size(), 1 + GetYoutoEndIndex(1));
    EXPECT_EQ(uses.at(1).text, GetYoutoName(1, 1));
    EXPECT_EQ(dialog.SecondList(first.at(0)).size(), 1);

    int steps = 0;
    agree();
    ASSERT_TRUE(dialog.CreateHijun(u("新表"), first.at(0), uses.at(0), [&] { ++steps; }));
    // The callback runs eight times for the eight regions in the list.
    EXPECT_EQ(steps, 8);
    // 1148 and 4370 rows add up to the 5,518 of the whole skeleton.
    EXPECT_EQ(counts(cardHijun.db()), QStringLiteral("1148 4370 0"));
    EXPECT_EQ(keys(cardHijun.db()).first(), QStringLiteral("0 0  1 ") + GetYoutoName(1, 1));
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_EQ(app.prompter().boxes().at(0).text, u("比準表名　：新表\r\n地域名　　：(全ての地域)\r\n用途名　　：("
                                                   "全ての用途)\r\nで比準表を作成します。よろしいですか？"));
    EXPECT_EQ(app.prompter().boxes().at(1).text, u("取り込み終了しました！"));

    // The same name, region and use again: the call succeeds but adds no rows and no second name.
    // It also shows that the step callback can be left out.
    agree();
    ASSERT_TRUE(dialog.CreateHijun(u("新表"), first.at(0), uses.at(0)));
    EXPECT_EQ(counts(cardHijun.db()), QStringLiteral("1148 4370 0"));
    EXPECT_EQ(dialog.HijunNames(), (QStringList{u("新表")}));
}

TEST_F(HijunNewTest, MissingItemsOfAnAreasTableJoinTheArea) {
    // The complete tables of one use give the counts that the filled-up tables must reach again.
    cardHijun.addTables(1, GetYoutoName(1, 1));
    const QString full = counts(cardHijun.db());
    // Turns the tables into those of area 5, so that rows added later can be told apart by their
    // key if they fail to join it.
    cardHijun.db().execute(QStringLiteral("UPDATE T_MAIN SET F_JR_KBN = 1, F_JYOKYO_FUGOU = 5"));
    cardHijun.db().execute(QStringLiteral("DELETE FROM T_MAIN WHERE F_KBN = 2"));
    // Has to follow the deletion from T_MAIN, since it removes the T_MIDASHI rows whose parent has
    // just gone.
    cardHijun.db().execute(
        QStringLiteral("DELETE FROM T_MIDASHI WHERE F_PARENT_CODE NOT IN (SELECT F_CODE FROM T_MAIN)"));

    HijunNew dialog(card);
    agree();
    ASSERT_TRUE(dialog.CreateHijun(u("七次改訂"), {GetChiikiKbnName(1), 1}, {GetYoutoName(1, 1), 0}));
    EXPECT_EQ(counts(cardHijun.db()), full);
    // A single key shows that the added rows took over "1 5" from the rows already there; rows
    // with a key of their own would give a second entry.
    EXPECT_EQ(keys(cardHijun.db()), (QStringList{QStringLiteral("1 5  1 ") + GetYoutoName(1, 1)}));
}

TEST_F(HijunNewTest, ACaseFolderMakesTheTablesOfOneArea) {
    test::CaseFolder folder(app.path(QStringLiteral("Case")));
    const qint32 area = folder.addArea(3);
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_CHIIKI_KBN = 3, F_YOUTO_NAME = ?"),
                            {GetYoutoName(3, 2)});
    // This area hangs on the existing one, while the next is given the parent code area + 100,
    // which was not added here, and so becomes the orphan.
    const qint32 similar =
        folder.addSimilarArea(area, 1, test::CaseFolder::kKouji, u("千代田"), 5, 3, QStringLiteral("20240101"));
    // Needs no WHERE because only one similar area exists so far; the later update must name its
    // row, or it would rename this one too.
    folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_FUGOU = 'R-1'"));
    const qint32 orphan =
        folder.addSimilarArea(area + 100, 2, test::CaseFolder::kKouji, u("千代田"), 5, 3, QStringLiteral("20240101"));
    folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_FUGOU = 'R-2' WHERE F_CODE = ?"), {orphan});
    folder.close();

    HijunNew dialog(folder.path());
    ASSERT_FALSE(dialog.cardFolder());
    const QList<HijunNew::Entry> first = dialog.FirstList();
    ASSERT_EQ(first, (QList<HijunNew::Entry>{{u("近隣地域"), 1}, {u("類似地域"), 2}}));
    EXPECT_EQ(dialog.SecondList(first.at(0)), (QList<HijunNew::Entry>{{QStringLiteral("3"), area}}));
    // A similar area's text ends with its parent's symbol, as in "R-1-近隣地域3"; the orphan has only
    // its own symbol.
    EXPECT_EQ(dialog.SecondList(first.at(1)),
              (QList<HijunNew::Entry>{{u("R-1-近隣地域3"), similar}, {QStringLiteral("R-2"), orphan}}));

    agree();
    ASSERT_TRUE(dialog.CreateHijun(u("案件表"), first.at(0), {QStringLiteral("3"), area}));
    DatabasePtr hijun = Database::open(folder.file(QStringLiteral("Hijun.MDB")));
    // Kind 1, area symbol 3, no similar symbol, then region 3 and the second use of that region,
    // as set in T_JYOKYO above.
    const QStringList areaOnly{QStringLiteral("1 3  3 ") + GetYoutoName(3, 2)};
    EXPECT_EQ(keys(*hijun), areaOnly);
    const QString areaCounts = counts(*hijun);
    EXPECT_EQ(
        app.prompter().boxes().at(0).text,
        u("比準表名　：案件表\r\n近・類似区分：近隣地域\r\n符号名　　　：3\r\nで比準表を作成します。よろしいですか？"));

    // The name, region kind and use name the area's table: the similar area cannot take it over.
    const HijunNew::Entry r1{u("R-1-近隣地域3"), similar};
    agree();
    ASSERT_TRUE(dialog.CreateHijun(u("案件表"), first.at(1), r1));
    EXPECT_EQ(keys(*hijun), areaOnly);
    EXPECT_EQ(counts(*hijun), areaCounts);

    agree();
    // Under a name of its own the similar area gets its tables: kind 2, area symbol 0 and the
    // symbol R-1, beside the unchanged rows of the area.
    ASSERT_TRUE(dialog.CreateHijun(u("類似表"), first.at(1), r1));
    EXPECT_EQ(keys(*hijun), areaOnly + QStringList{QStringLiteral("2 0 R-1 3 ") + GetYoutoName(3, 2)});
}

TEST_F(HijunNewTest, NothingIsCreatedWithoutYesOrInAForeignFile) {
    HijunNew dialog(card);
    const HijunNew::Entry kind{GetChiikiKbnName(1), 1};
    const HijunNew::Entry use{GetYoutoName(1, 1), 0};
    app.prompter().answer(vbNo);
    EXPECT_FALSE(dialog.CreateHijun(u("新表"), kind, use));

    // The missing use is reported only after the question has been answered with Yes, so two
    // answers are needed.
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_FALSE(dialog.CreateHijun(u("新表"), kind, {QString(), 0}));
    EXPECT_EQ(app.prompter().boxes().last().text,
              u("用途名の指定が完了してません。指定を行ってから実行してください。"));

    // With another application name in T_VER the file counts as foreign. CreateHijun and
    // HijunNames each show a warning, which is why an OK is queued for both.
    cardHijun.db().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);  // the ownership warning
    EXPECT_FALSE(dialog.CreateHijun(u("新表"), kind, use));
    app.prompter().answer(vbOK);
    EXPECT_TRUE(dialog.HijunNames().isEmpty());
    // Read past the dialog, this covers all the refused attempts above at once.
    EXPECT_EQ(counts(cardHijun.db()), QStringLiteral("0 0 0"));
}

// The set-up's folder checks: what each folder is told, and the first list it then offers.
TEST_F(HijunNewTest, FoldersWithoutComparisonTablesAreToldSo) {
    const QString bare = app.path(QStringLiteral("Bare"));
    QDir().mkpath(bare);
    const struct {
        const char* name;
        QString folder;
        bool checked;
        QString message;  // of the check
        // The size FirstList must have: 9 for the regions of the card folder, 2 for the area kinds
        // of another folder, 0 where the folder is blank or missing.
        int firstList;
    } cases[] = {
        {"card folder", card, true, QString(), 9},
        {"blank", QStringLiteral("  "), false, u("指定した取り込み先のﾌｫﾙﾀﾞ\r\nが未入力です。指定してください。"), 0},
        {"missing", app.path(QStringLiteral("None")), false,
         u("指定したﾌｫﾙﾀﾞ\r\n%1\r\nは存在しません。指定し直してください。").arg(app.path(QStringLiteral("None"))), 0},
        {"no Hijun.MDB", bare, false,
         u("指定したﾌｫﾙﾀﾞ\r\n%1/Hijun.MDB\r\nには当ｼｽﾃﾑの比準ﾃﾞｰﾀが存在しません。指定し直してください。").arg(bare), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.prompter().clear();
        HijunNew dialog(c.folder);
        if (!c.checked)
            app.prompter().answer(vbOK);
        EXPECT_EQ(dialog.CheckFolder(), c.checked);
        if (!c.checked) {
            EXPECT_EQ(app.prompter().boxes().last().text, c.message);
            EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
        }
        const bool blank = c.folder.trimmed().isEmpty();
        // For a blank path FirstList shows a box of its own after the one from CheckFolder, so it
        // needs a second answer. Two spaces count as blank.
        if (blank)
            app.prompter().answer(vbOK);
        EXPECT_EQ(dialog.FirstList().size(), c.firstList);
        if (blank) {
            EXPECT_EQ(app.prompter().boxes().last().text, u("ﾌｫﾙﾀﾞが指定されていません。指定してください。"));
        }
    }
}

}  // namespace
