/*
 * Checks the helpers that create, call, close and focus forms, and those that select in lists and
 * locate controls. A form is made from a factory registered under a name, counts as open while
 * IsOwnWindow answers true, and is closed through UnloadFormEx, which respects a refusing close
 * handler. Deletion is deferred, so tests deliver the pending deletes before checking that a form
 * is gone. Failures to create a form are reported in message boxes, which the test prompter
 * records.
 */
#include "gui/common/MduMainGui.h"

#include "core/common/AppContext.h"
#include "core/platform/VbError.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <new>

using namespace pel;

namespace {

// A screen opened by name: remembers what Disp received, counts its close handlers, and refuses to
// close while `keepOpen` is set.
class FrmSample : public QWidget, public NamedForm {
public:
    // Keeps what it was given so that a test can compare it. The 1 must come back through callDisp
    // unchanged.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override {
        caller = obFrm;
        path = szPath;
        args = vArgs;
        return 1;
    }
    QWidget* caller = nullptr;
    QString path;
    QVariantList args;
    int closes = 0;
    bool keepOpen = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        // Counted before the decision, so a refused close counts as well.
        ++closes;
        e->setAccepted(!keepOpen);
    }
};

// Keeps a factory registered for one test.
struct Registration {
    Registration(const QString& name, FormFactory factory) : m_name(name) { registerForm(name, std::move(factory)); }
    // The registry outlives the test, so the name is taken out again; otherwise a later test would
    // find this factory.
    ~Registration() { unregisterForm(m_name); }
    QString m_name;
};

void processDeletes() {
    // Sends the pending deleteLater() requests directly, since no event loop that would carry them
    // out is running in these tests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MduMainGuiTest : public test::AppTest {};

TEST_F(MduMainGuiTest, CreateFormByNameMakesTheRegisteredFormAndItsDispIsCalled) {
    Registration reg(QStringLiteral("FrmSample"), [] { return new FrmSample; });
    QWidget caller;
    // A QPointer turns null when its object is deleted, so tests can ask whether a form still
    // exists.
    QPointer<QWidget> form = CreateFormByName(QStringLiteral("FrmSample"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->objectName(), QStringLiteral("FrmSample"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(IsOwnWindow(form));

    EXPECT_EQ(callDisp(form, &caller, QStringLiteral("/case"), {3}), QVariant(1));
    auto* sample = static_cast<FrmSample*>(form.data());
    EXPECT_EQ(sample->caller, &caller);
    EXPECT_EQ(sample->path, QStringLiteral("/case"));
    EXPECT_EQ(sample->args, QVariantList{3});

    QPointer<QWidget> second = CreateFormByName(QStringLiteral("FrmSample"));
    EXPECT_NE(second, form) << "every call makes a new instance";
    delete second;
    delete form;
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(MduMainGuiTest, CreateFormByNameReportsFailuresAndAnswersNothing) {
    struct Case {
        const char* what;
        FormFactory factory;  // none: the name is not registered
        QString title;
        QString firstLine;
    };
    const QString memoryText = QStringLiteral("ﾒﾓﾘが不足しています。");
    const QString fatalText = QStringLiteral("このﾒｯｾｰｼﾞの内容を");
    // Running out of memory, whether as bad_alloc or as error 7 or 50003, gives the memory text
    // under the application's title. An unknown name or another error gives the fatal box. In each
    // case the caller gets a null form.
    const Case cases[] = {
        {"unknown name", nullptr, QStringLiteral("致命的ｴﾗｰ"), fatalText},
        {"no memory", []() -> QWidget* { throw std::bad_alloc(); }, AppContext::appTitle(), memoryText},
        {"error 7", []() -> QWidget* { throw VbError(7, QStringLiteral("x")); }, AppContext::appTitle(), memoryText},
        {"error 50003", []() -> QWidget* { throw VbError(50003, QStringLiteral("x")); }, AppContext::appTitle(),
         memoryText},
        {"other error", []() -> QWidget* { throw VbError(13, QStringLiteral("型が一致しません。")); },
         QStringLiteral("致命的ｴﾗｰ"), fatalText},
    };
    for (const Case& c : cases) {
        // Forgets the previous case's box, so that exactly one box, the first, belongs to this
        // case.
        app.prompter().clear();
        app.prompter().answer(vbOK);
        // Lives for one round of the loop, so the name is free again for the next case. Without a
        // factory it stays null and the name stays unknown.
        std::unique_ptr<Registration> reg;
        if (c.factory)
            reg = std::make_unique<Registration>(QStringLiteral("FrmFails"), c.factory);
        EXPECT_EQ(CreateFormByName(QStringLiteral("FrmFails")), nullptr) << c.what;
        ASSERT_EQ(app.prompter().boxes().size(), 1) << c.what;
        const auto& box = app.prompter().boxes().first();
        EXPECT_EQ(box.title, c.title) << c.what;
        EXPECT_EQ(box.icon, MsgIcon::Exclamation) << c.what;
        EXPECT_EQ(box.buttons, MsgButtons::Ok) << c.what;
        EXPECT_TRUE(box.text.startsWith(c.firstLine)) << c.what;
    }
    // Only the last case's box is left, hence error number 13 and its text.
    EXPECT_EQ(app.prompter().boxes().first().text,
              test::crlf({QStringLiteral("このﾒｯｾｰｼﾞの内容を"), QStringLiteral("ﾌﾞﾚﾝﾋﾞｸｿﾌﾄｳｪｱ迄ご連絡ください。"),
                          QString(), QStringLiteral("ｴﾗｰ番号：13"), QStringLiteral("ｴﾗｰ原因：型が一致しません。")}));
}

TEST_F(MduMainGuiTest, OutOfMemoryBoxEndsEveryLineWithALineBreak) {
    Registration reg(QStringLiteral("FrmBig"), []() -> QWidget* { throw std::bad_alloc(); });
    app.prompter().answer(vbOK);
    CreateFormByName(QStringLiteral("FrmBig"));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().first().text,
              QStringLiteral("ﾒﾓﾘが不足しています。\r\n他のｱﾌﾟﾘｹｰｼｮﾝを終了するか\r\n"
                             "これ以上『ﾒｯｾｰｼﾞ登録ﾌｫｰﾑ』を開かないで下さい。\r\n"));
}

TEST_F(MduMainGuiTest, DispOfNoFormOrOfAFormWithoutDispRaisesToTheCaller) {
    // Gives the number of the error raised, or 0 if the call returns normally, so a missing error
    // fails the comparison.
    const auto numberOf = [](QWidget* form) -> long {
        try {
            callDisp(form, nullptr, QString());
        } catch (const VbError& e) {
            return e.number();
        }
        return 0;
    };
    QWidget plain;
    EXPECT_EQ(numberOf(nullptr), 91);
    EXPECT_EQ(numberOf(&plain), 438);
}

TEST_F(MduMainGuiTest, UnloadFormExClosesAnOpenFormOnceAndLeavesOthersAlone) {
    auto* form = new FrmSample;
    QPointer<FrmSample> guard(form);
    // Kept as a bare address, because the QPointer will be null once the form is deleted.
    QWidget* const address = form;
    UnloadFormEx(nullptr);

    form->keepOpen = true;
    UnloadFormEx(form);
    EXPECT_EQ(form->closes, 1);
    EXPECT_TRUE(IsOwnWindow(form)) << "its close handler refused";

    form->keepOpen = false;
    UnloadFormEx(form);
    EXPECT_EQ(form->closes, 2);
    EXPECT_FALSE(IsOwnWindow(form));
    // The form is already unloaded but not yet deleted, so its counter can still be read. It stays
    // at 2: one refused close, one accepted, and none for this call.
    UnloadFormEx(form);
    EXPECT_EQ(form->closes, 2) << "an unloaded form is no longer open";

    processDeletes();
    EXPECT_TRUE(guard.isNull());
    UnloadFormEx(address);  // the address of a deleted form is only compared
    EXPECT_FALSE(IsOwnWindow(address));

    // The button is a child of a window and not a window itself, so unloading it must leave it
    // visible.
    QWidget child;
    auto* control = new QPushButton(&child);
    EXPECT_FALSE(IsOwnWindow(control)) << "a control is not a form";
    UnloadFormEx(control);
    EXPECT_TRUE(control->isVisibleTo(&child));
}

TEST_F(MduMainGuiTest, AFormInTheMdiAreaIsOpenUntilUnloadedWithItsSubWindow) {
    QMdiArea area;
    auto* form = new FrmSample;
    QPointer<QMdiSubWindow> sub = area.addSubWindow(form);
    area.show();
    sub->show();
    EXPECT_TRUE(IsOwnWindow(form));
    // Given the form inside the sub-window, unloading closes the form's handler once and removes
    // the sub-window along with it.
    UnloadFormEx(form);
    EXPECT_EQ(form->closes, 1);
    EXPECT_FALSE(IsOwnWindow(form));
    processDeletes();
    EXPECT_TRUE(sub.isNull());

    Registration reg(QStringLiteral("FrmSample"), [] { return new FrmSample; });
    QPointer<QWidget> byName = CreateFormByName(QStringLiteral("FrmSample"));
    QPointer<QMdiSubWindow> itsSub = area.addSubWindow(byName);
    itsSub->show();
    // Closing from the outside, through the sub-window, must unload the form as well; both are
    // deleted with the pending deletes.
    itsSub->close();
    EXPECT_FALSE(IsOwnWindow(byName)) << "closed with its sub-window's close box";
    processDeletes();
    EXPECT_TRUE(byName.isNull());
    EXPECT_TRUE(itsSub.isNull());
}

TEST_F(MduMainGuiTest, AFormCreatedByNameIsUnloadedByClosingItNotByHidingIt) {
    Registration reg(QStringLiteral("FrmSample"), [] { return new FrmSample; });
    struct Case {
        const char* what;
        bool shown;
        std::function<void(FrmSample&)> act;
        bool open;
    };
    // The last field tells whether the form still counts as open after the act. Hiding and a
    // refused close leave it open; an accepted close unloads it, even one made before the form was
    // ever shown.
    const Case cases[] = {
        {"close()", true, [](FrmSample& f) { f.close(); }, false},
        {"close box", true, [](FrmSample& f) { f.windowHandle()->close(); }, false},
        {"closed before it was shown", false, [](FrmSample& f) { f.close(); }, false},
        {"hide()", true, [](FrmSample& f) { f.hide(); }, true},
        {"close refused", true,
         [](FrmSample& f) {
             f.keepOpen = true;
             f.close();
         },
         true},
    };
    for (const Case& c : cases) {
        QPointer<QWidget> form = CreateFormByName(QStringLiteral("FrmSample"));
        ASSERT_TRUE(form) << c.what;
        auto* sample = static_cast<FrmSample*>(form.data());
        if (c.shown)
            form->show();
        c.act(*sample);
        EXPECT_EQ(IsOwnWindow(form), c.open) << c.what;

        // A form still open gets one more close from UnloadFormEx: the hidden one goes from 0 to 1
        // and the refusing one from 1 to 2. A form closed by the act stays at 1.
        const int closes = sample->closes;
        UnloadFormEx(form);
        EXPECT_EQ(sample->closes, closes + (c.open ? 1 : 0)) << c.what << ": only an open form is unloaded";
        // Read before the deletes run, because they may destroy the form that holds the flag.
        const bool refused = sample->keepOpen;
        processDeletes();
        EXPECT_EQ(form.isNull(), !refused) << c.what << ": an unloaded form is deleted";
        // Only the refusing form still exists here; for the others the pointer is null and the
        // delete does nothing.
        delete form;
    }
}

TEST_F(MduMainGuiTest, ADialogCreatedByNameStaysLoadedUntilItsCallerUnloadsIt) {
    Registration reg(QStringLiteral("FrmAsk"), [] { return new QDialog; });
    QPointer<QWidget> form = CreateFormByName(QStringLiteral("FrmAsk"));
    auto* dialog = qobject_cast<QDialog*>(form.data());
    ASSERT_TRUE(dialog);
    {
        // Each runner has its own block, so the accepting one is gone before the close-box one is
        // set.
        ModalRunnerScope answer([](QDialog& d) {
            d.show();
            d.accept();
            return d.result();
        });
        EXPECT_EQ(runModal(*dialog), QDialog::Accepted);
    }
    EXPECT_TRUE(IsOwnWindow(form)) << "hidden by its button";
    {
        // Closing a dialog makes it Rejected, yet it must stay loaded, unlike a plain form,
        // because the caller still has to read its result.
        ModalRunnerScope closeBox([](QDialog& d) {
            d.show();
            d.windowHandle()->close();
            return d.result();
        });
        EXPECT_EQ(runModal(*dialog), QDialog::Rejected);
    }
    EXPECT_TRUE(IsOwnWindow(form)) << "hidden by its close box, its result not yet read";
    UnloadFormEx(form);
    EXPECT_FALSE(IsOwnWindow(form));
    processDeletes();
    EXPECT_TRUE(form.isNull());
}

// List routines on both kinds of list, through one typed test.
template <typename List>
struct Lists;
// One set of calls for both kinds of list, so that the typed tests can be written once.
template <>
struct Lists<QComboBox> {
    static void add(QComboBox& l, const QString& text, int data) { l.addItem(text, data); }
    static int index(const QComboBox& l) { return l.currentIndex(); }
    static void select(QComboBox& l, int i) { l.setCurrentIndex(i); }
};
template <>
struct Lists<QListWidget> {
    static void add(QListWidget& l, const QString& text, int data) {
        auto* item = new QListWidgetItem(text, &l);
        // QComboBox::addItem stores its data under Qt::UserRole too, so both lists hold the codes
        // in the same role.
        item->setData(Qt::UserRole, data);
    }
    static int index(const QListWidget& l) { return l.currentRow(); }
    static void select(QListWidget& l, int i) { l.setCurrentRow(i); }
};

template <typename List>
class ListRoutines : public ::testing::Test {
protected:
    using L = Lists<List>;
    void SetUp() override {
        // The text 宅地 stands twice, at rows 0 and 2, to show that the first match wins. 畑 has the
        // data 0, which a code without a number finds.
        const std::pair<const char*, int> items[] = {{"宅地", 1}, {"田", 10}, {"宅地", 20}, {"Abc", 30}, {"畑", 0}};
        for (const auto& [text, data] : items)
            L::add(list, QString::fromUtf8(text), data);
    }
    List list;
};
using ListKinds = ::testing::Types<QComboBox, QListWidget>;
TYPED_TEST_SUITE(ListRoutines, ListKinds);

TYPED_TEST(ListRoutines, SelectByTextTakesTheFirstExactMatch) {
    // The whole text must match, case included: "abc" does not find "Abc", nor does "宅" find "宅地".
    const std::pair<const char*, int> cases[] = {{"宅地", 0}, {"Abc", 3}, {"abc", -1}, {"宅", -1}, {"", -1}};
    for (const auto& [text, expected] : cases) {
        // Row 1 is the answer of no case, so both a match and a cleared selection show as a
        // change. TestFixture:: and this-> are needed because the base class depends on the
        // template parameter.
        TestFixture::L::select(this->list, 1);
        SetListIndexByText(&this->list, QString::fromUtf8(text));
        EXPECT_EQ(TestFixture::L::index(this->list), expected) << text;
    }
}

TYPED_TEST(ListRoutines, SelectByDataReadsTheLeadingNumberOfTheCode) {
    // Text after the number is dropped, so "10番" counts 10 and finds row 1. "1.5" is not cut to 1
    // and finds nothing. An empty code clears the selection, whereas "abc" counts 0 and finds row
    // 4.
    const std::pair<const char*, int> cases[] = {
        {"20", 2},  {"10番", 1}, {" 1", 0},   {"1,0", 0},  // the comma ends the number
        {"abc", 4},                                        // counts 0
        {"", -1},   {"99", -1},  {"1.5", -1},
    };
    for (const auto& [code, expected] : cases) {
        TestFixture::L::select(this->list, 3);
        SetListIndexByData(&this->list, QString::fromUtf8(code));
        EXPECT_EQ(TestFixture::L::index(this->list), expected) << code;
    }
}

TYPED_TEST(ListRoutines, TheSelectionReadsBackAsDataAndText) {
    TestFixture::L::select(this->list, 2);
    EXPECT_EQ(GetListItemData(&this->list), 20);
    EXPECT_EQ(GetListText(&this->list), QStringLiteral("宅地"));
    TestFixture::L::select(this->list, -1);
    // Without a selection the data reads 0, the same as for 畑, so 0 alone does not tell whether a
    // row is selected.
    EXPECT_EQ(GetListItemData(&this->list), 0);
    EXPECT_EQ(GetListText(&this->list), QString());
}

TEST(GetCtlPosition, AddsTheContainersUpToTheFormOrTheScrolledContents) {
    QWidget form;
    auto* direct = new QWidget(&form);
    direct->move(30, 40);
    EXPECT_EQ(GetCtlPosition(direct), QPoint(30, 40));

    auto* frame = new QFrame(&form);
    frame->move(100, 200);
    auto* nested = new QWidget(frame);
    nested->move(5, 7);
    // The frame's position is added to the control's own: 100 + 5 and 200 + 7.
    EXPECT_EQ(GetCtlPosition(nested), QPoint(105, 207));

    auto* scroll = new QScrollArea(&form);
    scroll->move(10, 10);
    scroll->resize(100, 100);
    auto* contents = new QWidget;
    contents->resize(1000, 1000);
    auto* inner = new QFrame(contents);
    inner->move(300, 400);
    auto* field = new QWidget(inner);
    field->move(20, 30);
    scroll->setWidget(contents);
    form.show();
    const QPoint unscrolled = GetCtlPosition(field);
    // The sum stops at the scrolled contents: 300 + 20 and 400 + 30. The scroll area's own place
    // at (10, 10) is not added.
    EXPECT_EQ(unscrolled, QPoint(320, 430));
    scroll->horizontalScrollBar()->setValue(250);
    scroll->verticalScrollBar()->setValue(380);
    // Scrolling moves the contents to a negative position. Were it added, the result would be (70,
    // 50) instead of (320, 430).
    ASSERT_EQ(contents->pos(), QPoint(-250, -380));
    EXPECT_EQ(GetCtlPosition(field), unscrolled) << "where it lies in the contents, however far scrolled";
}

TEST(SetFocusEx, GivesTheFocusToTheControl) {
    QWidget form;
    auto* first = new QPushButton(&form);
    auto* second = new QPushButton(&form);
    first->setFocusPolicy(Qt::StrongFocus);
    second->setFocusPolicy(Qt::StrongFocus);
    form.show();
    SetFocusEx(&form, second);
    // focusWidget() is the form's own record of its focus, so the form need not be the active
    // window.
    EXPECT_EQ(form.focusWidget(), second);
    SetFocusEx(nullptr, nullptr);
}

TEST(SetFocusEx, ActivatesTheSubWindowOfAFormInTheMdiArea) {
    QMdiArea area;
    auto* first = new QWidget;
    auto* second = new QWidget;
    QMdiSubWindow* firstSub = area.addSubWindow(first);
    QMdiSubWindow* secondSub = area.addSubWindow(second);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    firstSub->show();
    secondSub->show();
    // The second sub-window is made active first, so that the change to the first can come only
    // from SetFocusEx.
    area.setActiveSubWindow(secondSub);
    ASSERT_EQ(area.activeSubWindow(), secondSub);

    // Without a control the call still brings the form's sub-window to the front of the area.
    SetFocusEx(first, nullptr);
    EXPECT_EQ(area.activeSubWindow(), firstSub);
}

}  // namespace
