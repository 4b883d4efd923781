#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/DbError.h"
#include "gui/common/MduMainGui.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/areas/FrmHijunKakaku.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/MstFixtures.h"
#include "support/ReadOnlyPlace.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/UserClose.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace pel;
using namespace pel::test;

namespace {

const QString kCloseQuestion = QStringLiteral("変更を保存せずに閉じますか？");

// A failure of a place that cannot be written, naming its file, as the database layer raises it.
VbError readOnly(const QString& file) {
    return VbError(dberr::ReadOnly, QStringLiteral("'%1' は読み取り専用の場所にあるため、更新できません。").arg(file));
}

// The ways a save run as the user leaves can fail, and what the user is then asked: a failure of
// a known cause once, with the file, whether the save raises it or says it itself and answers
// False; anything else as the save or the unexpected-error box says it, and the user stays.
TEST(LeavingUnsaved, AKnownCauseIsAskedOnceAndAnyOtherFailureStays) {
    struct Case {
        const char* name;
        std::function<bool()> save;
        bool asks;        // the question, naming the file
        int boxes;        // boxes shown when the user answers No
    };
    const QString file = QStringLiteral("/media/cd/案件/Osmira.MDB");
    const Case cases[] = {
        {"raised", [&]() -> bool { throw readOnly(file); }, true, 1},
        {"said by the save, twice, and False",
         [&] {
             ShowUnknownError(readOnly(file), kContactText);
             ShowUnknownError(readOnly(QStringLiteral("/media/cd/案件/Hikaku.MDB")), kContactText);
             return false;
         },
         true, 1},
        {"False, having said why",
         [] {
             MsgBox(QStringLiteral("日付が正しくありません。"), vbExclamation);
             return false;
         },
         false, 1},
        {"an unexpected error", []() -> bool { throw VbError(5, QStringLiteral("refused")); }, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (MsgResult answer : {vbNo, vbYes}) {
            TestApp app;
            app.prompter().answer(c.asks ? answer : vbOK);
            const bool goesOn = saveOrLeaveUnsaved(c.save, kCloseQuestion);
            EXPECT_EQ(goesOn, c.asks && answer == vbYes);
            ASSERT_EQ(app.prompter().boxes().size(), c.boxes) << app.prompter().boxTexts().join(u'|').toStdString();
            const auto& box = app.prompter().boxes().last();
            EXPECT_EQ(box.text.contains(kCloseQuestion), c.asks) << box.text.toStdString();
            if (!c.asks)
                continue;
            EXPECT_EQ(box.text, crlf({QStringLiteral("変更した内容を保存できませんでした。"),
                                      QStringLiteral("'%1' は読み取り専用の場所にあるため、更新できません。").arg(file),
                                      QStringLiteral("フォルダを書き込みできる場所にコピーしてから、もう一度操作してください。"),
                                      QString(), kCloseQuestion,
                                      QStringLiteral("（「いいえ」を選ぶと、変更した内容はそのまま画面に残ります。）")}));
            EXPECT_EQ(box.buttons, MsgButtons::YesNo);
            EXPECT_EQ(box.icon, MsgIcon::Exclamation);
            EXPECT_EQ(box.defaultButton, 2) << "Enter keeps the change";
        }
    }
}

// Working screens that save as the user closes them, on a case on a place that cannot be written
// (a CD): a change is said once, naming the file; No keeps the screen and the change without a
// second box, Yes closes it, the case left as it was.
class LeavingReadOnlyCaseTest : public AppTest {
protected:
    LeavingReadOnlyCaseTest() {
        RegisterProgramForms();
        loadMstCaches(app.path(QStringLiteral("Card")));
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        folder.addArea(1, 1, QStringLiteral("標準住宅地域"));
    }
    ~LeavingReadOnlyCaseTest() override {
        if (screen)
            UnloadFormEx(screen);
        deleteUnloaded();
    }
    static void deleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    QWidget caller;
    QPointer<QWidget> screen;
};

// Opens the first area of an area-list screen.
void openFirstArea(QWidget& screen) {
    auto* pane = screen.findChild<AreaListPane*>();
    ASSERT_NE(pane, nullptr);
    pane->list()->topLevelItem(0)->setSelected(true);
    pane->openButton()->setEnabled(true);
    pane->openButton()->click();
}

TEST_F(LeavingReadOnlyCaseTest, AChangeThatCannotBeSavedIsAskedOnceAndTheScreenClosesWithoutIt) {
    struct Screen {
        const char* form;
        std::function<void(QWidget&)> change;
    };
    const Screen screens[] = {
        {"FrmHijunKakaku",
         [](QWidget& s) {
             openFirstArea(s);
             s.findChild<QSpinBox*>(QStringLiteral("ImNum_0"))->setValue(185000);
         }},
        {"FrmHyojunKakaku",
         [](QWidget& s) { s.findChild<QPlainTextEdit*>(QStringLiteral("ImTxt"))->setPlainText(QStringLiteral("今回の特記")); }},
    };
    const QString osmira = folder.file(QStringLiteral("Osmira.MDB"));
    folder.close();
    const QByteArray before = readFile(osmira);
    ReadOnlyPlace place(folder.path());
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.form);
        app.prompter().clear();
        caller.show();
        screen = CreateFormByName(QString::fromLatin1(s.form));
        ASSERT_TRUE(screen);
        caller.hide();
        callDisp(screen, &caller, folder.path());
        ASSERT_TRUE(screen);
        s.change(*screen);
        ASSERT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();

        app.prompter().answer(vbNo);
        EXPECT_FALSE(closeAsTheUser(*screen));
        ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'|').toStdString();
        const QString text = app.prompter().boxes()[0].text;
        EXPECT_TRUE(text.contains(osmira)) << text.toStdString();
        EXPECT_TRUE(text.contains(kCloseQuestion)) << text.toStdString();
        EXPECT_EQ(app.prompter().boxes()[0].buttons, MsgButtons::YesNo);
        EXPECT_FALSE(caller.isVisible());

        app.prompter().answer(vbYes);
        EXPECT_TRUE(closeAsTheUser(*screen));
        EXPECT_EQ(app.prompter().boxes().size(), 2) << "one box a try";
        EXPECT_TRUE(caller.isVisible());
        EXPECT_EQ(app.prompter().unusedAnswers(), 0);
        UnloadFormEx(screen);
        deleteUnloaded();
        EXPECT_FALSE(screen);
    }
    place.release();
    EXPECT_EQ(readFile(osmira), before);
}

}  // namespace
