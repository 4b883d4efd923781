/*
 * Checks the wrappers for the open, save and folder dialogs without showing a window. Each case
 * queues an answer in the prompter, calls the wrapper, and compares both the returned path and the
 * request that the prompter recorded. The open and save wrappers also write the title and folder
 * they used back into the caller's variables, whereas BrowseFolder only returns a path.
 */
#include "core/common/MduMain.h"
#include "support/TestApp.h"

using namespace pel;

namespace {

// Separates the parts of a filter. A QString can hold this character, so text appended after it is
// kept.
const QChar kNul(u'\0');

class Dialogs : public pel::test::AppTest {};

TEST_F(Dialogs, OpenAndSaveFillTitleAndFolderAndWriteThemBack) {
    const QString pictures = QStringLiteral("画像ﾌｧｲﾙ(*.BMP;*.JPG)") + kNul + QStringLiteral("*.BMP;*.JPG") + kNul;
    struct Case {
        const char* what;
        bool save;
        QString title, initDir;
        QString shownTitle, shownDir;  // also what the caller's arguments hold afterwards
        QString answer, result;
    };
    const QString chosen = app.path(QStringLiteral("Map.bmp"));
    const QString newBook = app.path(QStringLiteral("Reports/New.xls"));  // need not exist
    const QString program = app.programFolder();
    // An empty or blank folder becomes the program folder, and an empty title a default text. Both
    // are written back even when the user cancels. In "open, given" the answer ends in two NUL
    // characters, which the result must not contain.
    const Case cases[] = {
        {"open, defaults", false, QString(), QString(), QStringLiteral("ファイルを開く"), program, chosen, chosen},
        {"open, blank folder", false, QStringLiteral("見取図"), QStringLiteral("   "), QStringLiteral("見取図"),
         program, chosen, chosen},
        {"open, given", false, QStringLiteral("見取図"), QStringLiteral("/data"), QStringLiteral("見取図"),
         QStringLiteral("/data"), chosen + kNul + kNul, chosen},
        {"open, cancel", false, QString(), QString(), QStringLiteral("ファイルを開く"), program, QString(), QString()},
        {"save, defaults", true, QString(), QString(), QStringLiteral("ファイルを保存する"), program, newBook, newBook},
        {"save, given", true, QStringLiteral("帳票"), QStringLiteral("/out"), QStringLiteral("帳票"),
         QStringLiteral("/out"), newBook, newBook},
        {"save, cancel", true, QString(), QString(), QStringLiteral("ファイルを保存する"), program, QString(),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.prompter().clear();
        // Copies, because the wrappers change these arguments and the row is still needed for the
        // checks.
        QString title = c.title;
        QString initDir = c.initDir;
        QString result;
        if (c.save) {
            app.prompter().answerSave(c.answer);
            result = ShowSaveFileDlg(pictures, initDir, title, QStringLiteral("Book.xls"));
        } else {
            // Cancelling is an empty list here but an empty text for the save dialog, since an
            // open dialog can return several files.
            app.prompter().answerOpen(c.answer.isEmpty() ? QStringList() : QStringList{c.answer});
            result = ShowOpenFileDlg(pictures, initDir, title);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(title, c.shownTitle);
        EXPECT_EQ(initDir, c.shownDir);
        // Stops the test if no dialog was requested, as first() must not be called on an empty
        // list. The count is 1 only because the prompter is cleared for each row.
        ASSERT_EQ(app.prompter().fileDialogs().size(), 1);
        const FileDialogRequest& shown = app.prompter().fileDialogs().first();
        EXPECT_EQ(shown.title, c.shownTitle);
        EXPECT_EQ(shown.initialFolder, c.shownDir);
        EXPECT_EQ(shown.filter, QStringLiteral("画像ﾌｧｲﾙ(*.BMP;*.JPG)|*.BMP;*.JPG"));
        EXPECT_EQ(shown.fileName, c.save ? QStringLiteral("Book.xls") : QString());
        EXPECT_FALSE(shown.multiSelect);
    }
}

TEST_F(Dialogs, FilterPairsBecomeTheServicesForm) {
    struct Case {
        QString filter, shown;
    };
    // NUL characters between the parts become bars and those at the end are dropped, whether there
    // are none, as in the first row, or two, as in the second.
    const Case cases[] = {
        {QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ(*.TXT;*.CSV)") + kNul + QStringLiteral("*.TXT;*.CSV"),
         QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ(*.TXT;*.CSV)|*.TXT;*.CSV")},
        {QStringLiteral("Excel(*.xls)") + kNul + QStringLiteral("*.xls") + kNul + QStringLiteral("全て(*.*)") + kNul +
             QStringLiteral("*.*") + kNul + kNul,
         QStringLiteral("Excel(*.xls)|*.xls|全て(*.*)|*.*")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        app.prompter().clear();
        // An empty answer is enough, as only the recorded request is checked.
        app.prompter().answerOpen({});
        QString dir, title;
        ShowOpenFileDlg(c.filter, dir, title);
        ASSERT_EQ(app.prompter().fileDialogs().size(), 1);
        EXPECT_EQ(app.prompter().fileDialogs().first().filter, c.shown);
    }
}

// Unlike the open dialog, an empty initial folder is passed on as empty and not replaced by the
// program folder. Only the title has a default. A cancelled dialog returns an empty path.
TEST_F(Dialogs, BrowseFolderSelectsTheInitialFolderWhenGiven) {
    struct Case {
        const char* what;
        QString initDir, title;
        QString shownTitle;
        QString answer;
    };
    const Case cases[] = {
        {"no initial folder", QString(), QString(), QStringLiteral("ﾌｫﾙﾀﾞを選択してください"),
         app.path(QStringLiteral("Card"))},
        {"initial folder and title", app.programFolder(), QStringLiteral("カードフォルダ"),
         QStringLiteral("カードフォルダ"), app.path(QStringLiteral("Other"))},
        {"cancel", QString(), QString(), QStringLiteral("ﾌｫﾙﾀﾞを選択してください"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.prompter().clear();
        app.prompter().answerFolder(c.answer);
        EXPECT_EQ(BrowseFolder(c.initDir, c.title), c.answer);
        ASSERT_EQ(app.prompter().fileDialogs().size(), 1);
        EXPECT_EQ(app.prompter().fileDialogs().first().title, c.shownTitle);
        EXPECT_EQ(app.prompter().fileDialogs().first().initialFolder, c.initDir);
    }
}

}  // namespace
