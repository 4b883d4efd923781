/*
 * Runs the logic of the deletion dialog against a database file and reads the outcome back from
 * its tables. The dialog groups the rows of T_MAIN by table name, use and area. DeleteGroups takes
 * indices into that list, asks for confirmation, deletes group by group and reports the outcome in
 * a second box. The answers to the boxes are queued on the prompter beforehand, in the order in
 * which the boxes come up.
 */
#include "core/editors/HijunDel.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "support/HijunFixture.h"
#include "support/TestApp.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A case folder's comparison tables: "七次改訂" of region kind 1 as a general table, as the table
// of neighbourhood area 3 and as that of similar area "R-1" (one use each), and "八次改訂".
class HijunDelTest : public test::AppTest {
protected:
    void SetUp() override {
        test::HijunFixture seven(hijun.db(), u("七次改訂"));
        seven.addTables(1, GetYoutoName(1, 1));
        seven.addTables(1, GetYoutoName(1, 2), 1, 3);
        seven.addTables(1, GetYoutoName(1, 3), 2, 0, QStringLiteral("R-1"));
        test::HijunFixture(hijun.db(), u("八次改訂")).addTables(1, GetYoutoName(1, 1));
        // 7 is neither the neighbourhood kind 1 nor the similar kind 2, so both area texts come
        // out blank and the expected line ends in two spaces.
        hijun.db().execute(QStringLiteral("UPDATE T_MAIN SET F_JR_KBN = 7 WHERE F_HIJUN_NAME = ?"), {u("八次改訂")});
    }

    QStringList listed(const HijunDel& dialog) {
        QStringList out;
        for (const HijunGroup& g : dialog.groups())
            out << QStringLiteral("%1 %2 %3 %4").arg(g.hijunName, g.youtoName, g.jrKbnText(), g.fugouText());
        return out;
    }
    // The argument is pasted into the SQL as it stands, so a caller can put a WHERE clause after
    // the table name.
    int rows(const QString& table) {
        return hijun.db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    // Members are initialised in the order of their declaration. The folder has to exist before
    // the fixture creates its database file in it, so these three must keep their order.
    const QString folder = app.path(QStringLiteral("Case"));
    const bool made = QDir().mkpath(folder);
    test::HijunFixture hijun{app.path(QStringLiteral("Case/Hijun.MDB"))};
};

TEST_F(HijunDelTest, ListsOneGroupPerTableAndArea) {
    HijunDel dialog(hijun.db().name());
    ASSERT_TRUE(dialog.isOpen());
    EXPECT_FALSE(dialog.cardFolder());
    EXPECT_EQ(listed(dialog),
              (QStringList{
                  u("七次改訂 %1  ").arg(GetYoutoName(1, 1)), u("七次改訂 %1 近隣地域 3").arg(GetYoutoName(1, 2)),
                  u("七次改訂 %1 類似地域 R-1").arg(GetYoutoName(1, 3)),
                  u("八次改訂 %1  ").arg(GetYoutoName(1, 1)),  // an area kind of no meaning
              }));
    dialog.Close();
    // Pointing the card path at the database's own folder is what turns cardFolder() true.
    SetCardMDBPath(folder);
    EXPECT_TRUE(HijunDel(hijun.db().name()).cardFolder());
}

TEST_F(HijunDelTest, DeletesTheTickedGroupsWithTheirRows) {
    HijunDel dialog(hijun.db().name());
    const int before = rows(QStringLiteral("T_MAIN"));
    // Counted before the deletion, since these rows are gone afterwards.
    const int ofAreas = rows(QStringLiteral("T_MAIN WHERE F_JR_KBN IN (1, 2)"));
    int steps = 0;
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_TRUE(dialog.DeleteGroups({1, 2}, [&] { ++steps; }));
    EXPECT_EQ(steps, 2);
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_EQ(app.prompter().boxes().at(0).text, u("選択された2件の比準表ﾃﾞｰﾀを削除します。\r\nよろしいですか？"));
    EXPECT_EQ(app.prompter().boxes().at(1).text, u("削除されました。"));
    EXPECT_EQ(rows(QStringLiteral("T_MAIN")), before - ofAreas);
    // Header rows refer to T_MAIN through F_PARENT_CODE, so 0 means that none was left behind
    // without its parent.
    EXPECT_EQ(rows(QStringLiteral("T_MIDASHI WHERE F_PARENT_CODE NOT IN (SELECT F_CODE FROM T_MAIN)")), 0);
    EXPECT_FALSE(dialog.isOpen());
}

TEST_F(HijunDelTest, AGroupThatCannotGoIsReportedAndTheOthersStillGo) {
    hijun.db().execute(
        QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON T_MAIN WHEN OLD.F_RUIJI_FUGOU = 'R-1' "
                       "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    HijunDel dialog(hijun.db().name());
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    // The trigger refuses group 2 only. Group 3 comes after it and still goes, so one failure does
    // not end the run, but the result is false.
    EXPECT_FALSE(dialog.DeleteGroups({0, 2, 3}));
    EXPECT_EQ(app.prompter().boxes().last().text, u("削除できなかった比準表があります。"));
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
    HijunDel after(hijun.db().name());
    EXPECT_EQ(listed(after), (QStringList{u("七次改訂 %1 近隣地域 3").arg(GetYoutoName(1, 2)),
                                          u("七次改訂 %1 類似地域 R-1").arg(GetYoutoName(1, 3))}));
}

TEST_F(HijunDelTest, NothingGoesUnlessTickedConfirmedAndOwn) {
    const int before = rows(QStringLiteral("T_MAIN"));
    {
        HijunDel dialog(hijun.db().name());
        app.prompter().answer(vbOK);
        EXPECT_FALSE(dialog.DeleteGroups({}));
        EXPECT_EQ(app.prompter().boxes().last().text, u("削除するﾃﾞｰﾀが選択されていません。選択を行ってください。"));
        app.prompter().answer(vbNo);
        EXPECT_FALSE(dialog.DeleteGroups({0}));
    }
    // With another application name in T_VER the dialog warns, stays closed and lists nothing, so
    // there is no group left to tick.
    hijun.db().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);  // the ownership warning
    HijunDel foreign(hijun.db().name());
    EXPECT_FALSE(foreign.isOpen());
    EXPECT_TRUE(foreign.groups().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("T_MAIN")), before);
}

}  // namespace
