/*
 * Drives the main frame as a user would meet it: caption, status line, busy pointer, start-up
 * question, closing, and the keys between screens. Most tests go through Disp, which consults
 * Connect.ini, may ask about the connection, leaves the outcome in intSelect and opens the hub if
 * a form is registered under its name. Around the frame stand scripted message box answers, a
 * runner for modal dialogs and a hub that counts its calls. Answers, runners and registrations
 * have to be in place before the call that needs them, since the box or form comes up inside that
 * call.
 */
#include "gui/shell/MDIFormMain.h"

#include "core/common/MduMain.h"
#include "core/platform/db/journal/FileState.h"
#include "core/platform/profile/PrivateProfile.h"
#include "gui/common/MduMainGui.h"
#include "support/GrabForLook.h"
#include "support/TestApp.h"
#include "support/UserClose.h"
#include "support/WindowPress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace pel;

namespace {

// The hub as far as the frame knows it: a form opened by name whose Disp is called.
class FrmHub : public QWidget, public NamedForm {
public:
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override {
        ++disps;
        EXPECT_EQ(obFrm, nullptr);
        EXPECT_TRUE(szPath.isEmpty());
        EXPECT_TRUE(vArgs.isEmpty());
        show();
        return QVariant();
    }
    // Static because the form factory creates the hub and the test holds no pointer to it; a test
    // has to zero it before counting.
    static inline int disps = 0;
};

class MDIFormMainTest : public test::AppTest {
protected:
    // The name is appended directly, so the program folder must end in a separator.
    QString connectIni() const { return app.programFolder() + QStringLiteral("Connect.ini"); }
    void setConnect(const QString& value) {
        WriteIni(QStringLiteral("接続確認"), QStringLiteral("接続"), connectIni(), value);
    }
};

TEST_F(MDIFormMainTest, ShowsTheFrameCaptionAndKeepsTheStatusText) {
    MDIFormMain frame;
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("ペルバロ(ミルダ県)"));
    EXPECT_EQ(MDIFormMain::current(), &frame);
    EXPECT_NE(frame.mdiArea(), nullptr);
    // The search goes through all descendants, so a label added anywhere inside the status bar
    // changes this count.
    EXPECT_EQ(frame.statusBar()->findChildren<QLabel*>().size(), 5);
    frame.SBarMsg(QStringLiteral("読み込み中です・・・"));
    EXPECT_EQ(frame.SBarMsg(), QStringLiteral("読み込み中です・・・"));
    frame.SBarClear();
    EXPECT_EQ(frame.SBarMsg(), QString());
}

// While a file another program holds a lease on is waited for, the pointer is busy and the status
// bar names the file; as the wait ends both go, the line before it back.
TEST_F(MDIFormMainTest, AWaitForALeasedFileShowsTheBusyPointerAndALineNamingTheFile) {
    MDIFormMain frame;
    frame.resize(1024, 768);
    frame.SBarMsg(QStringLiteral("読み込み中です・・・"));
    // Never opened: both opening functions below ignore it and open /dev/null, so the path matters
    // only as text in the status line.
    const QByteArray file("/srv/cases/東町/Osmira.MDB");
    int asked = 0;
    bool shownWhileWaiting = false;
    // The holder lets go at the third asking.
    const int fd = openWaitingOutALease(file.constData(), [&] {
        // Askings 1 and 2 fail and the third opens. The screen is looked at during the second,
        // when the wait that followed the first failure must already be showing.
        if (++asked < 3) {
            if (asked == 2) {
                const QCursor* pointer = QApplication::overrideCursor();
                shownWhileWaiting = pointer && pointer->shape() == Qt::WaitCursor &&
                                    frame.SBarMsg().contains(QString::fromUtf8(file)) &&
                                    frame.SBarMsg().contains(QStringLiteral("待っています"));
                test::grabForLook(&frame, "lease-wait-status-line");
            }
            // Set last, because the cursor, status bar and grab calls above may change errno. An
            // open that fails this way is how a lease conflict is reported to a caller that does
            // not block.
            errno = EWOULDBLOCK;
            return -1;
        }
        return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    });
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(shownWhileWaiting);
    // A null override cursor means that each cursor pushed for the wait was popped again; one left
    // over would keep the whole program looking busy.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(frame.SBarMsg(), QStringLiteral("読み込み中です・・・"));

    // An opening that never waits shows nothing.
    const int opened = openWaitingOutALease(file.constData(), [] { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); });
    ASSERT_GE(opened, 0);
    ::close(opened);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(frame.SBarMsg(), QStringLiteral("読み込み中です・・・"));
}

TEST_F(MDIFormMainTest, DispWritesConnectIniOnceAndOpensWithoutAHubUntilThereIsOne) {
    MDIFormMain frame;
    frame.Disp();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(frame.isMaximized());
    EXPECT_EQ(frame.intSelect, 1);
    // No value was set beforehand, so the "0" comes from Disp itself.
    EXPECT_EQ(ReadIni(QStringLiteral("接続確認"), QStringLiteral("接続"), connectIni()), QStringLiteral("0"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());

    // The count is shared by all hubs, so it starts from zero here.
    FrmHub::disps = 0;
    registerForm(QStringLiteral("FrmFileSelect"), [] { return new FrmHub; });
    MDIFormMain second;
    second.Disp();
    // The registration does not belong to the frame, so it is withdrawn before the checks;
    // otherwise a later Disp would open this hub too.
    unregisterForm(QStringLiteral("FrmFileSelect"));
    EXPECT_EQ(FrmHub::disps, 1);
    // The hub was opened without a parent, so no frame deletes it. The list is a copy, which lets
    // the loop delete a widget while walking it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmFileSelect"))
            delete w;
}

TEST_F(MDIFormMainTest, TheInternetQuestionDecidesTheVersionCheck) {
    struct Case {
        const char* connect;
        const char* button;  // pressed in FrmConnect; nullptr: the dialog must not show
        int intSelect;
    };
    // Only a 1, with or without blanks around it, brings up the question, and then the button
    // decides: SSCommand_0 leaves intSelect at 1, SSCommand_1 makes it 0. Other values, such as
    // "yes" or an empty one, ask nothing and leave 1.
    const Case cases[] = {
        {"1", "SSCommand_0", 1},
        {"1", "SSCommand_1", 0},
        {" 1 ", "SSCommand_1", 0},
        {"0", nullptr, 1},
        {"", nullptr, 1},
        {"yes", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connect);
        setConnect(QString::fromLatin1(c.connect));
        int shown = 0;
        ModalRunnerScope runner([&](QDialog& dialog) {
            ++shown;
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("接続確認"));
            EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
                      QStringLiteral("インターネットとの接続確認を行いますか？"));
            // Rejecting is what Escape does to a dialog. It comes before the click so that the
            // result returned below is the button's.
            dialog.reject();
            EXPECT_FALSE(dialog.result() == QDialog::Accepted) << "only its buttons answer";
            dialog.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
            return dialog.result();
        });
        MDIFormMain frame;
        frame.Disp();
        EXPECT_EQ(shown, c.button ? 1 : 0);
        EXPECT_EQ(frame.intSelect, c.intSelect);
    }
}

TEST_F(MDIFormMainTest, OnlyTheUsersCloseAsksAndClosingUnloadsTheOtherForms) {
    MDIFormMain frame;
    frame.Disp();
    registerForm(QStringLiteral("FrmScreen"), [] { return new QWidget; });
    // A QPointer turns null when its widget is deleted, which tells a form unloaded from one
    // merely hidden.
    QPointer<QWidget> screen = CreateFormByName(QStringLiteral("FrmScreen"));
    unregisterForm(QStringLiteral("FrmScreen"));
    frame.mdiArea()->addSubWindow(screen)->show();

    // Queued first, as the question is asked and answered inside the close call.
    app.prompter().answer(vbNo);
    EXPECT_FALSE(test::closeAsTheUser(frame));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    const auto& box = app.prompter().boxes().last();
    EXPECT_EQ(box.text, QStringLiteral("ｼｽﾃﾑを終了しますか？"));
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    EXPECT_EQ(box.icon, MsgIcon::Question);
    EXPECT_EQ(box.defaultButton, 1);
    // Widgets given to deleteLater live until this event is delivered. Without this step the check
    // below would pass even if the refused close had already scheduled the screen for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen);
    // The frame's section in WindowPos.ini appears with a close that goes through, so its absence
    // shows that the refused one stopped before saving the position.
    EXPECT_FALSE(profile::sectionNames(app.programFolder() + QStringLiteral("WindowPos.ini"))
                     .contains(QStringLiteral("MDIFormMain")));

    app.prompter().answer(vbYes);
    EXPECT_TRUE(test::closeAsTheUser(frame));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(screen) << "every other form is unloaded";
    EXPECT_TRUE(profile::sectionNames(app.programFolder() + QStringLiteral("WindowPos.ini"))
                    .contains(QStringLiteral("MDIFormMain")));

    // A close from code is not questioned.
    MDIFormMain byCode;
    byCode.Disp();
    EXPECT_TRUE(byCode.close());
    EXPECT_FALSE(byCode.isVisible());
    // Still the two boxes of the user's closes above, one answered No and one Yes; this close
    // added none.
    EXPECT_EQ(app.prompter().boxes().size(), 2);
}

// A screen that refuses to close (its save refused, say) keeps the frame and the hub open, so that
// quitting loses none of its edits; once it closes, so does the frame.
TEST_F(MDIFormMainTest, AScreenRefusingToCloseKeepsTheFrameOpen) {
    struct Screen : QWidget {
        bool refuse = true;
        void closeEvent(QCloseEvent* event) override {
            if (refuse)
                event->ignore();
            else
                event->accept();
        }
    };
    MDIFormMain frame;
    frame.Disp();
    // Added before the screen, so a frame that closed its windows in the order they were opened
    // would have lost the hub by the time the screen refused.
    QPointer<QWidget> hub = new QWidget;
    frame.mdiArea()->addSubWindow(hub)->show();
    QPointer<Screen> screen = new Screen;
    frame.mdiArea()->addSubWindow(screen)->show();

    // Closing from code asks no question, so the screen's refusal alone can keep the frame open.
    frame.close();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(screen && screen->isVisible());
    EXPECT_TRUE(hub && hub->isVisible()) << "the hub that opened the screen stays";

    screen->refuse = false;
    frame.close();
    EXPECT_FALSE(frame.isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(hub.isNull());
}

// The keys to the next and the previous screen are the program's own, the same on every platform
// (X11's binding for the next window is Ctrl+Tab alone): each press of Ctrl+Tab or Ctrl+F6 as the
// window system delivers it activates the next screen, of Ctrl+Shift+Tab or Ctrl+Shift+F6 the
// previous, at once, the focus going with it.
class MDIFormMainKeysTest : public test::AppTest {};

TEST_F(MDIFormMainKeysTest, CtrlTabAndCtrlF6MoveToTheNextScreenAndWithShiftToThePrevious) {
    struct Case {
        const char* keys;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step;
    };
    // Shift+Tab arrives from Qt as Key_Backtab, not as Key_Tab with Shift, hence the different key
    // in the third case.
    const Case cases[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
        {"Ctrl+F6", Qt::Key_F6, Qt::ControlModifier, 1},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {"Ctrl+Shift+F6", Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, -1},
    };
    MDIFormMain frame;
    frame.resize(1024, 768);
    frame.show();
    QList<QMdiSubWindow*> screens;
    for (int i = 0; i < 3; ++i) {
        // A line edit can hold the focus, which the check after each press relies on.
        QMdiSubWindow* sub = frame.mdiArea()->addSubWindow(new QLineEdit);
        sub->setWindowTitle(QStringLiteral("画面%1").arg(i + 1));
        sub->show();
        screens << sub;
    }
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case starts again from the first screen, so the expected index depends on its own
        // presses alone.
        frame.mdiArea()->setActiveSubWindow(screens[0]);
        for (int press = 1; press <= 2; ++press) {
            test::keyAsTheWindowSystem(&frame, c.key, c.modifiers);
            // The remainder of a negative number is negative in C++, so 3 is added before the
            // second remainder. Two presses backwards give -2, then 1, the second screen; one
            // gives -1, then 2, the last, which also proves the wrap-around.
            const int at = ((press * c.step) % 3 + 3) % 3;
            EXPECT_EQ(frame.mdiArea()->activeSubWindow(), screens[at]) << "press " << press;
            EXPECT_TRUE(screens[at]->widget()->hasFocus()) << "press " << press;
        }
    }
}

}  // namespace
