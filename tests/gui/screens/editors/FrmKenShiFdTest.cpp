/*
 * Tests a modal folder dialog by itself and through the master screen's import button, using a
 * database built in the test's card folder. A ModalRunnerScope takes the place of the modal loop:
 * while it lives, opening the dialog runs a function that plays the user, and the opening call
 * then returns the dialog's answer. The dialog and the import share one remembered folder, so
 * GetKenShiFDCDPath is checked after they have run. Message boxes and folder browsing are answered
 * by the prompter, whose answers have to be queued before the click that needs them.
 */
#include "gui/screens/editors/FrmKenShiFd.h"

#include "core/editors/MstGrid.h"
#include "core/platform/db/Database.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/text/Cp932.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/editors/FrmMst.h"
#include "gui/shell/ProgramForms.h"
#include "support/ArchiveFiles.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/UserClose.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

class FrmKenShiFdTest : public test::AppTest {
protected:
    FrmKenShiFdTest() {
        RegisterProgramForms();
        SetCardMDBPath(app.context().cardFolder());
        // Before the temporary location moves: the fixture keeps its template there.
        db = test::makeMstDatabase(app.context().cardFolder());
        // The per-user work folder lies under the temporary location: keep it inside the test.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(app.path(QStringLiteral("tmp"))));
        QDir().mkpath(app.path(QStringLiteral("tmp")));
    }
    ~FrmKenShiFdTest() override {
        // Pending deferred deletions run here, while TMPDIR still points into the test's folder
        // and the base fixture's application still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // qgetenv gives a null array for a variable that was not set and an empty one for a
        // variable set to nothing, so this test restores both states exactly.
        if (m_oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
    }

    // Every FrmKenShiFd shown while the scope lasts is answered by the runner.
    ModalRunnerScope answerWith(const std::function<void(QDialog&)>& user) {
        // The runner keeps its own copy of the user function, but whatever that function captured
        // by reference must outlive the scope. The fixed 0 is not the answer the tests look at:
        // they expect 1 or 2, which comes from the dialog itself.
        return ModalRunnerScope([user](QDialog& d) {
            d.show();
            user(d);
            // Each user function has to end with a step that closes the dialog.
            EXPECT_TRUE(d.isHidden());
            return 0;
        });
    }
    static QLineEdit* pathBox(QDialog& d) { return d.findChild<QLineEdit*>(QStringLiteral("ImTxtPath")); }
    static void click(QDialog& d, const char* name) { d.findChild<QPushButton*>(QLatin1String(name))->click(); }

    DatabasePtr db;
    QByteArray m_oldTmp;
};

TEST_F(FrmKenShiFdTest, AsksForTheFolderAndKeepsTheOneTakenForNextTime) {
    SetKenShiFDCDPath(QStringLiteral("/media/cd/Data01"));
    const QString chosen = app.path(QStringLiteral("Data02"));
    // The cases run in this order on one setting that is not reset in between. The first three
    // leave Data01 in place, and only the last changes it, so a case added after it would start
    // from Data02.
    const struct {
        const char* name;
        std::function<void(QDialog&)> user;
        int result;
        QString folder;  // the dialog's answer and the setting afterwards
    } cases[] = {
        {"taken as offered", [](QDialog& d) { click(d, "CmdOK"); }, 1, QStringLiteral("/media/cd/Data01")},
        {"browse cancelled, then closed",
         [this](QDialog& d) {
             // An empty folder is how the prompter reports a cancelled browse; the path box must
             // keep its text.
             app.prompter().answerFolder(QString());
             click(d, "CsCmdRefer");
             EXPECT_EQ(pathBox(d)->text(), QStringLiteral("/media/cd/Data01"));
             // A path typed and then cancelled must not reach the setting.
             pathBox(d)->setText(QStringLiteral("/elsewhere"));
             click(d, "CmdCancel");
         },
         2, QStringLiteral("/media/cd/Data01")},
        {"close box", [](QDialog& d) { EXPECT_FALSE(test::closeAsTheUser(d)); }, 2, QStringLiteral("/media/cd/Data01")},
        {"browsed",
         [&](QDialog& d) {
             app.prompter().answerFolder(chosen);
             click(d, "CsCmdRefer");
             click(d, "CmdOK");
         },
         1, chosen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled inside the runner, because the dialog's caption is compared after the call has
        // returned.
        QString title;
        const ModalRunnerScope scope = answerWith([&](QDialog& d) {
            title = d.windowTitle();
            EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("PanTitle"))->text(), title);
            c.user(d);
        });
        QWidget* dlg = CreateFormByName(QStringLiteral("FrmKenShiFd"));
        EXPECT_EQ(callDisp(dlg, nullptr, QString(), {u("東京都")}).toInt(), c.result);
        EXPECT_EQ(title, u("『東京都』FD・CD読込"));
        // The dialog's folder counts only after OK (1); the setting is checked for every case
        // below.
        if (c.result == 1) {
            EXPECT_EQ(dlg->property("FDCDPath").toString(), c.folder);
        }
        UnloadFormEx(dlg);
        delete dlg;
        EXPECT_EQ(GetKenShiFDCDPath(), c.folder);
    }
}

// The master screen's hidden "FD･CDから取込" on an archive made here: the dialog's folder, the
// question, and the active prefecture's municipalities replaced in the file and the grid.
TEST_F(FrmKenShiFdTest, TheMasterScreensImportReplacesTheActivePrefecturesMunicipalities) {
    const QString card = app.context().cardFolder();
    const QString data = app.path(QStringLiteral("Data13"));
    QDir().mkpath(data);
    // The heading line yields no row. The second line has an empty sixth field, so its name comes
    // from the fifth, 千代田区; the third has both, and its name is the sixth, 日の出町. Quoted and
    // unquoted fields are mixed on purpose of coverage.
    test::writeFile(data + QStringLiteral("/SIKUCHOU.LZH"),
                    test::lh0Archive({{"SIKUCHOU.TXT", cp932::encode(u("\"1\",\"ｺｰﾄﾞ\",a,b,郡,市,基準,標準\r\n"
                                                                        "\"1\",\"101\",a,b,\"千代田区\",\"\",千代田,千代田\r\n"
                                                                        "1,305,a,b,西多摩郡,\"日の出町\",日の出,\r\n"))}}));

    QWidget hub;
    auto* form = qobject_cast<FrmMst*>(CreateFormByName(QStringLiteral("FrmMst")));
    callDisp(form, &hub, card);
    form->openNode(QStringLiteral("T_KEN"));
    auto* import = form->findChild<QPushButton*>(QStringLiteral("CsCmdKoCDImport"));
    ASSERT_TRUE(import);
    // click() works on a hidden button as long as it is enabled, so the import can still be
    // driven.
    EXPECT_FALSE(import->isVisible());

    // Closed: nothing asked, nothing changed.
    {
        const ModalRunnerScope scope = answerWith([](QDialog& d) { click(d, "CmdCancel"); });
        import->click();
    }
    // Two municipalities plus the empty record behind the new-entry row, which exists while the
    // prefecture is shown.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_SHI WHERE F_PARENT_CODE = 1")).toInt(), 3);

    {
        const ModalRunnerScope scope = answerWith([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), u("『東京都』FD・CD読込"));
            pathBox(d)->setText(data);
            click(d, "CmdOK");
        });
        // Yes goes to the question and OK to the closing message, in the order the boxes appear;
        // the click runs the whole import before it returns.
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        import->click();
    }
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_TRUE(app.prompter().boxes().at(0).text.startsWith(u("指定した場所より市区町村ﾃﾞｰﾀを取り込みます。")));
    EXPECT_EQ(app.prompter().boxes().at(1).text, u("取り込み終了しました。"));
    QStringList names;
    for (int row = 1; row <= form->shi()->grid().MaxRows(); ++row)
        names << form->shi()->grid().cellText(MstGrid::ColName, row);
    EXPECT_EQ(names, (QStringList{u("千代田区"), u("日の出町"), QString()}));
    EXPECT_TRUE(form->shi()->isNewEntryRow(3));
    // The print name joins both fields, 西多摩郡 and 日の出町, while the grid shows only the second.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_PRINT_NAME FROM T_SHI WHERE F_PARENT_CODE = 1 AND F_DISPCODE = 305"))
                  .toString(),
              u("西多摩郡日の出町"));
    EXPECT_EQ(GetKenShiFDCDPath(), data);

    form->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The other prefectures keep theirs; the new-entry row's empty record is dropped on closing.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_SHI WHERE F_PARENT_CODE = 1")).toInt(), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_SHI WHERE F_PARENT_CODE <> 1")).toInt(), 2);
}

}  // namespace
