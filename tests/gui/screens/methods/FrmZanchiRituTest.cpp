/*
 * Edits the sale-loss rate table through its modal grid editor and checks what reaches the
 * database. Three tests open the editor by name on a prepared folder and act as the user in a
 * callback that runs while the dialog is open; the last one reaches the editor through the hub's
 * tool instead. Leaving the editor is what saves, so the counts and rates asserted after a run
 * describe the saved grid. The database is read directly, beside the editor, which keeps the
 * checks independent of what the grid shows.
 */
#include "gui/screens/methods/FrmZanchiRitu.h"

#include "core/common/AppContext.h"
#include "core/platform/db/Database.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/reference/ClsTZanchiRitu.h"
#include "core/common/MduMain.h"
#include "core/shell/MduStartUp.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/FrmFileSelect.h"
#include "gui/shell/ProgramForms.h"
#include "support/HubRoot.h"
#include "support/KakusaCase.h"
#include "support/NamedModal.h"
#include "support/TestApp.h"
#include "support/TrashInTestFolder.h"
#include "support/UserClose.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

class FrmZanchiRituTest : public AppTest {
protected:
    // run() opens the editor by its name, so the program's forms have to be registered before a
    // test body starts.
    FrmZanchiRituTest() { RegisterProgramForms(); }

    // The callback gets the open editor. The result's shown is 1 when the dialog came up and 0
    // when the editor turned the folder's database away.
    NamedModalRun run(const QString& folder, const std::function<void(FrmZanchiRitu&)>& user) {
        return runNamedModal<FrmZanchiRitu>(QStringLiteral("FrmZanchiRitu"), folder, {1}, user);
    }
    static qint64 count(Database& db, const char* sql, const QVariantList& params = {}) {
        return db.scalar(QString::fromUtf8(sql), params).toLongLong();
    }
};

TEST_F(FrmZanchiRituTest, AnEmptyTableIsFilledAndASecondSaveKeepsItsKeys) {
    const QString folder = app.path(QStringLiteral("Card"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/ZanchiRitu.MDB");
    ASSERT_TRUE(CreateZanchiRituDatabase(file));
    DatabasePtr db = Database::open(file);

    NamedModalRun first = run(folder, [&](FrmZanchiRitu& editor) {
        EXPECT_EQ(editor.windowTitle(), u("残地補正率登録:【") + folder + u("】"));
        EXPECT_EQ(editor.titleBar()->text().trimmed(), u("残地売却損率"));
        GridModel& grid = editor.sheet().grid();
        EXPECT_EQ(grid.MaxCols(), 22);
        EXPECT_EQ(grid.MaxRows(), 22);
        EXPECT_EQ(editor.sheet().DataRowCnt(), 0) << "the grid opens empty";
        EXPECT_EQ(grid.activeRow(), 3) << "typing begins at the first urgency";
        EXPECT_EQ(grid.topRow(), 1) << "with the range bounds above it in sight";
        EXPECT_EQ(grid.leftCol(), 1);
        EXPECT_FALSE(grid.userSetCellText(3, 1, u("十"))) << "the ranges take numbers only";
        // Cells are given column first. Rows 1 and 2 hold a range's lower and upper bound, columns
        // from 3 on hold one range each, and column 1 holds the urgency from row 3 down. This
        // types one urgency with 15 for [0, 10) and 25 for [10, 100).
        const struct {
            int col, row;
            const char* text;
        } typed[] = {{1, 3, "急を要する"}, {3, 1, "0"}, {3, 2, "10"}, {4, 1, "10"}, {4, 2, "100"}, {3, 3, "15"}, {4, 3, "25"}};
        for (const auto& t : typed)
            EXPECT_TRUE(grid.userSetCellText(t.col, t.row, u(t.text))) << t.col << "," << t.row;
        EXPECT_TRUE(closeAsTheUser(editor));
    });
    EXPECT_EQ(first.shown, 1);
    // The header row records the last column and row in use, 4 and 3 here, not the grid's size of
    // 22 by 22.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM T_ZANCHIRITU WHERE F_KBN = 1 AND F_MAXCOLS = 4 AND F_MAXROWS = 3"), 1);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM T_ZANCHIRITUKAKUSA"), 2);
    // 50 falls in [10, 100), the range of column 4, so the rate typed at column 4, row 3 comes
    // back.
    EXPECT_EQ(ClsTZanchiRitu().GetKakusa(db.get(), u("急を要する"), 50, 1), 25);
    // All keys joined into one string: a save that deleted the rows and inserted them under new
    // keys would change it.
    const QString keys = db->scalar(QStringLiteral("SELECT group_concat(F_CODE) FROM T_ZANCHIRITUKAKUSA")).toString();

    run(folder, [&](FrmZanchiRitu& editor) {
        GridModel& grid = editor.sheet().grid();
        EXPECT_EQ(CDbl(grid.cellText(4, 3)), 25);
        EXPECT_TRUE(grid.userSetCellText(4, 3, QStringLiteral("30")));
        // The tool is the other way out of the editor besides closing the window, and it has to
        // save as well.
        editor.tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(F_CODE) FROM T_ZANCHIRITUKAKUSA")).toString(), keys);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM T_ZANCHIRITU"), 1);
    EXPECT_EQ(ClsTZanchiRitu().GetKakusa(db.get(), u("急を要する"), 50, 1), 30);
}

TEST_F(FrmZanchiRituTest, ClearedCellsAreDeletedAndAFailedSaveKeepsTheEditorOpen) {
    // The case's table holds 8 rates for two urgencies, four of them in the grid's row 4, so
    // clearing that row must leave 4.
    KakusaCase kase(app.path(QStringLiteral("Case")));
    Database& db = *kase.zanchiRitu;
    run(kase.folder.path(), [&](FrmZanchiRitu& editor) {
        GridModel& grid = editor.sheet().grid();
        EXPECT_EQ(grid.cellText(1, 4), KakusaCase::quotedUrgent());
        // The second urgency cleared.
        for (int c = 1; c <= 6; ++c)
            grid.userSetCellText(c, 4, QString());
        // The trigger aborts every delete on the rate table, so the save fails in the database
        // while the grid keeps its cleared row.
        db.execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE DELETE ON T_ZANCHIRITUKAKUSA "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // The answer is queued before the close because the box comes up while the close is still
        // running.
        app.prompter().answer(vbNo);
        EXPECT_FALSE(closeAsTheUser(editor)) << "the editor stays open after No";
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_TRUE(app.prompter().boxes().first().text.contains(u("原因不明のｴﾗｰが発生しました。")));
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM T_ZANCHIRITUKAKUSA"), 8) << "the table as it was";
        EXPECT_EQ(ClsTZanchiRitu().GetKakusa(&db, KakusaCase::quotedUrgent(), 12, 1), 22);
        db.execute(QStringLiteral("DROP TRIGGER Refuse"));
        // The grid still holds the cleared row, so closing again repeats the same save, which now
        // goes through.
        EXPECT_TRUE(closeAsTheUser(editor));
    });
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM T_ZANCHIRITUKAKUSA"), 4);
    // A lookup for an urgency that is no longer in the table gives 0; before the delete the same
    // lookup gave 22.
    EXPECT_EQ(ClsTZanchiRitu().GetKakusa(&db, KakusaCase::quotedUrgent(), 12, 1), 0);
    EXPECT_EQ(ClsTZanchiRitu().GetColTitleList(db, 1), QStringList{KakusaCase::urgent()});
}

TEST_F(FrmZanchiRituTest, ADatabaseThatIsNotTheProgramsIsNeitherReadNorWritten) {
    KakusaCase kase(app.path(QStringLiteral("Case")));
    Database& db = *kase.zanchiRitu;
    // Another application name in T_VER is enough for the editor to refuse the file.
    db.execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);
    // The callback has nothing to do: the dialog is not expected to come up.
    const NamedModalRun shown = run(kase.folder.path(), [](FrmZanchiRitu&) {});
    EXPECT_EQ(shown.shown, 0);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes().first().text.contains(u("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM T_ZANCHIRITUKAKUSA"), 8);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM T_ZANCHIRITU WHERE F_NAME = ''"), 1) << "not written";
}

TEST_F(FrmZanchiRituTest, TheHubsToolEditsTheCardFoldersTable) {
    TrashInTestFolder trash(app.path(QStringLiteral("home")));
    const QString card = makeHubRoot(app.path(QStringLiteral("Dat")));
    // Written before the hub is built, so the setting is in place from its construction on.
    WriteIni(QStringLiteral("FrmFileSelect"), QStringLiteral("STARTCHECK"),
             app.context().writablePath(QStringLiteral("QjSystem.ini")), QStringLiteral("0"));
    FrmFileSelect hub;
    hub.Disp();
    const QString tool = u("ID_残地売却損率表");
    EXPECT_TRUE(hub.tools().isEnabled(tool));
    QString title;
    {
        // The runner takes the place of the modal loop that would otherwise block in trigger(). It
        // notes the title, since the dialog is not looked at after it closes.
        ModalRunnerScope runner([&](QDialog& dialog) {
            title = dialog.windowTitle();
            dialog.close();
            return 1;
        });
        hub.tools().action(tool)->trigger();
    }
    EXPECT_TRUE(title.startsWith(u("残地補正率登録:【") + card)) << title.toStdString();
    // Qt carries out deleteLater() from an event loop, which this test does not run, so pending
    // deletions are carried out here while the hub still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
