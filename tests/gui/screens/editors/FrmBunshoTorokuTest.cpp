/*
 * Tests the entry dialog for one sentence, alone and as reached from the master screen. A runner
 * commits text to the entry box as an input method would and then leaves by a given way, while run
 * opens the dialog with a text and a kind and reads the Bunsho property before unloading it.
 * Trailing blanks are cut, and kind 22 is held to ten characters in a small box. The last test
 * follows the typed text from the dialog through the grid into the database.
 */
#include "gui/screens/editors/FrmBunshoToroku.h"

#include "core/common/AppContext.h"
#include "core/editors/MstGrid.h"
#include "core/platform/db/Database.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/editors/FrmMst.h"
#include "gui/shell/ProgramForms.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QInputMethodEvent>
#include <gtest/gtest.h>

#include <functional>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Carries out the deletions that deleteLater has put off, which otherwise wait for an event loop.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The user types into the entry box, then leaves the dialog as `leave` says.
ModalRunner typeAndLeave(const QString& typed, std::function<void(QDialog&)> leave) {
    // Both arguments are captured by copy, because the runner is called after typeAndLeave has
    // returned.
    return [typed, leave](QDialog& d) {
        auto* box = d.findChild<QPlainTextEdit*>(QStringLiteral("ImTxt"));
        box->setFocus();
        // Japanese text comes through the input method.
        QInputMethodEvent commit;
        // A commit string delivers the whole text in one event, so a length limit has to cut
        // within it and cannot rely on refusing single keys.
        commit.setCommitString(typed);
        QCoreApplication::sendEvent(box, &commit);
        leave(d);
        return 0;
    };
}

void click(QDialog& d, const char* name) {
    d.findChild<QPushButton*>(QLatin1String(name))->click();
}

class FrmBunshoTorokuTest : public test::AppTest {
protected:
    FrmBunshoTorokuTest() { RegisterProgramForms(); }
    ~FrmBunshoTorokuTest() override { flushDeletes(); }

    // Loads the dialog by name, shows it for the text and kind, reads Bunsho and unloads it, as the
    // master screen does.
    std::pair<int, QString> run(const QString& text, qint32 kind) {
        QWidget* dlg = CreateFormByName(QStringLiteral("FrmBunshoToroku"));
        const int result = callDisp(dlg, nullptr, QString(), {text, kind}).toInt();
        // Read after each way out, cancelling included, since the dialog keeps the typed text
        // whatever its result.
        const QString bunsho = dlg->property("Bunsho").toString();
        UnloadFormEx(dlg);
        return {result, bunsho};
    }
};

TEST_F(FrmBunshoTorokuTest, AnswersOkOrCancelWithTheTextLessItsTrailingBlanks) {
    const struct {
        const char* how;
        std::function<void(QDialog&)> leave;
        int result;
    } cases[] = {
        {"OK", [](QDialog& d) { click(d, "CsCmdOk"); }, 1},
        {"閉じる", [](QDialog& d) { click(d, "CsCmdCancel"); }, 2},
        {"close box", [](QDialog& d) { d.close(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The dialog starts with a blank and 駅, and the typed text is added behind it. The two
        // blanks at the end go while the one in front stays, giving " 駅に近い。" for OK and for both
        // ways of cancelling.
        ModalRunnerScope scope(typeAndLeave(u("に近い。  "), c.leave));
        const auto [result, bunsho] = run(u(" 駅"), 10);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(bunsho, u(" 駅に近い。"));
    }
}

TEST_F(FrmBunshoTorokuTest, TheRemainingLandNoteTakesTenCharactersInABoxOfItsSize) {
    QSize box22;
    QSize box10;
    bool wholeTextInView = false;
    {
        // Twelve characters are committed, and for kind 22 the last two, 壱 and 弐, must be dropped.
        ModalRunnerScope scope(typeAndLeave(u("一二三四五六七八九十壱弐"), [&](QDialog& d) {
            auto* box = d.findChild<QPlainTextEdit*>(QStringLiteral("ImTxt"));
            box22 = box->size();
            // The text needs its own width plus the frame and the document margin on both sides.
            // Measured after typing, so it covers the ten characters that were kept.
            wholeTextInView = box->width() >= QFontMetrics(box->font()).horizontalAdvance(box->toPlainText()) +
                                                   2 * (box->frameWidth() + int(box->document()->documentMargin()));
            click(d, "CsCmdOk");
        }));
        EXPECT_EQ(run(QString(), 22), std::pair(1, u("一二三四五六七八九十")));
    }
    // The designed box, widened where the font's characters need it: the ten characters stay in view.
    EXPECT_EQ(box22.height(), TwipsToPixels(345, Qt::Vertical));
    EXPECT_GE(box22.width(), TwipsToPixels(1560, Qt::Horizontal));
    EXPECT_TRUE(wholeTextInView);
    {
        ModalRunnerScope scope(typeAndLeave(u("一二三四五六七八九十壱弐"), [&](QDialog& d) {
            box10 = d.findChild<QPlainTextEdit*>(QStringLiteral("ImTxt"))->size();
            click(d, "CsCmdOk");
        }));
        // The same twelve characters come back whole for kind 10, so the limit belongs to the kind
        // and not to the dialog.
        EXPECT_EQ(run(QString(), 10), std::pair(1, u("一二三四五六七八九十壱弐")));
    }
    EXPECT_EQ(box10, QSize(TwipsToPixels(4150, Qt::Horizontal), TwipsToPixels(2200, Qt::Vertical)));
}

// The master screen's "文章入力" button reaches the program's own entry dialog.
TEST_F(FrmBunshoTorokuTest, TheMasterScreensEntryButtonStoresWhatWasTyped) {
    SetCardMDBPath(app.context().cardFolder());
    DatabasePtr db = test::makeMstDatabase(app.context().cardFolder());
    // Stands in for the window that opens the master screen. It is declared before the form and
    // lives to the end of the test.
    QWidget hub;
    auto* form = qobject_cast<FrmMst*>(CreateFormByName(QStringLiteral("FrmMst")));
    callDisp(form, &hub, app.path(QStringLiteral("Case")), {});
    // Opens the list of kind 22 by the name of its node, which makes the limit of ten characters
    // apply to the button below.
    form->openNode(GetBunshoKbnName(22));
    GridModel& grid = form->list()->grid();
    {
        ModalRunnerScope scope(typeAndLeave(u("道路予定地として買収済"), [](QDialog& d) { click(d, "CsCmdCancel"); }));
        ASSERT_TRUE(grid.userClickButton(MstGrid::ColBunshoButton, 1));
    }
    EXPECT_EQ(grid.MaxRows(), 1) << "cancel changes nothing";
    {
        ModalRunnerScope scope(typeAndLeave(u("道路予定地として買収済"), [](QDialog& d) { click(d, "CsCmdOk"); }));
        // The second press uses the same row, which the cancelled entry left as it was.
        ASSERT_TRUE(grid.userClickButton(MstGrid::ColBunshoButton, 1));
    }
    // Eleven characters were typed; the limit drops the last one, 済, before the text reaches the
    // grid.
    EXPECT_EQ(grid.cellText(MstGrid::ColName, 1), u("道路予定地として買収"));
    // Leaves the master screen and lets its deferred deletions run before the table is read
    // through the test's own connection, so the check sees what the screen left behind.
    form->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    flushDeletes();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_BUNSHO FROM T_BUNSHO WHERE F_DATA_KBN = 22")).toString(),
              u("道路予定地として買収"));
}

}  // namespace
