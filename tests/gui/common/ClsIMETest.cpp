/*
 * Checks that the input-method mode set for a form reaches whichever of its controls has the
 * focus. A test takes a context on a window, sets the mode, moves the focus and reads the Qt
 * attribute of the control that gained it. The mode belongs to the context, so controls made later
 * take it too. Releasing the context or destroying the window ends this, and setting the mode then
 * answers false.
 */
#include "gui/common/ClsIME.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace pel;

namespace {

// A form with a grid stand-in and a text field; the grid has the focus.
struct Form {
    Form() : window(std::make_unique<QWidget>()), grid(new QLineEdit), text(new QLineEdit) {
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(grid);
        layout->addWidget(text);
        // The window is not shown yet, so this only records the grid as the window's
        // focusWidget(). The tests that never call activate() depend on that record.
        grid->setFocus();
    }
    // Focus changes reach the application only in the active window.
    void activate() {
        window->show();
        window->activateWindow();
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // A control made after the form was shown, as a grid makes its cell editor.
    QLineEdit* addLater() {
        auto* w = new QLineEdit(window.get());
        window->layout()->addWidget(w);
        // A child added to a window already shown stays hidden until it is shown itself, and a
        // hidden control cannot gain the focus.
        w->show();
        return w;
    }
    std::unique_ptr<QWidget> window;
    QLineEdit* grid;
    QLineEdit* text;
};

bool imeOn(const QWidget* w) {
    return w->testAttribute(Qt::WA_InputMethodEnabled);
}

TEST(ClsIME, SwitchesTheInputMethodOfTheFocusedControl) {
    Form form;
    ClsIME ime;
    ASSERT_TRUE(ime.SetContext(form.window.get()));

    EXPECT_TRUE(ime.SetIMEMode(false));
    EXPECT_FALSE(imeOn(form.grid));
    // The text field still has Qt's default, on, which shows that setting the mode touches the
    // focused control alone.
    EXPECT_TRUE(imeOn(form.text)) << "a control without the focus keeps its mode until it gains it";

    EXPECT_TRUE(ime.SetIMEMode(true));
    EXPECT_TRUE(imeOn(form.grid));
}

TEST(ClsIME, ControlsThatGainTheFocusLaterTakeTheModeOfTheForm) {
    Form form;
    form.activate();
    ClsIME ime;
    ASSERT_TRUE(ime.SetContext(form.window.get()));
    form.text->setFocus();
    ASSERT_TRUE(form.text->hasFocus());

    ASSERT_TRUE(ime.SetIMEMode(false));
    EXPECT_FALSE(imeOn(form.text));
    QLineEdit* editor = form.addLater();
    // The new editor starts with the method on, so the off seen after setFocus() can come only
    // from gaining the focus.
    ASSERT_TRUE(imeOn(editor));
    editor->setFocus();
    EXPECT_FALSE(imeOn(editor)) << "a cell editor made after the mode was set";
    form.grid->setFocus();
    EXPECT_FALSE(imeOn(form.grid)) << "a second pane";

    ASSERT_TRUE(ime.SetIMEMode(true));
    EXPECT_TRUE(imeOn(form.grid));
    editor->setFocus();
    EXPECT_TRUE(imeOn(editor));
    QLineEdit* password = form.addLater();
    password->setEchoMode(QLineEdit::Password);
    password->setFocus();
    EXPECT_FALSE(imeOn(password)) << "a field that hides its text is never opened";

    // The mode is left off before the release: if the focus were still followed, the new field
    // would be switched off instead of keeping its default.
    ASSERT_TRUE(ime.SetIMEMode(false));
    ASSERT_TRUE(ime.ReleaseContext());
    QLineEdit* afterRelease = form.addLater();
    afterRelease->setFocus();
    EXPECT_TRUE(imeOn(afterRelease)) << "nothing follows the focus once the context is released";
}

// Screens switch the mode from a control's focus-in. Whether they hear of it before the mode
// follows the focus (the control's own focus event) or after (a focus-change slot connected later),
// the control ends in the mode the screen asked for.
enum class Notice { FocusEvent, FocusChangedAfterwards };

// Runs a callback when the control receives its focus-in event. As an event filter it runs before
// the control's own handling. The control is not owned.
class FocusInSwitch : public QObject {
public:
    FocusInSwitch(QWidget* control, std::function<void()> onFocusIn)
        : m_control(control), m_onFocusIn(std::move(onFocusIn)) {
        control->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == m_control && e->type() == QEvent::FocusIn)
            m_onFocusIn();
        // False lets the event go on to the control, which still has to process its focus-in.
        return false;
    }

private:
    QWidget* m_control;
    std::function<void()> m_onFocusIn;
};

class ClsIMEScreen : public ::testing::TestWithParam<Notice> {};

TEST_P(ClsIMEScreen, TextFieldsOpenAndGridsCloseWhateverTheOrder) {
    Form form;
    form.activate();
    ClsIME ime;
    ASSERT_TRUE(ime.SetContext(form.window.get()));
    ASSERT_TRUE(ime.SetIMEMode(true));  // the form loads with the input method open

    // The callbacks hold the form and the context by reference. Both filters are declared after
    // those two and so are destroyed before them.
    std::unique_ptr<FocusInSwitch> gridSwitch, textSwitch;
    QMetaObject::Connection slot;
    if (GetParam() == Notice::FocusEvent) {
        gridSwitch = std::make_unique<FocusInSwitch>(form.grid, [&] { ime.SetIMEMode(false); });
        textSwitch = std::make_unique<FocusInSwitch>(form.text, [&] { ime.SetIMEMode(true); });
    } else {
        // Connected after SetContext, and Qt calls slots in the order of connection, so this one
        // comes after any that the context connected to the same signal.
        slot = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
            if (now == form.grid)
                ime.SetIMEMode(false);
            else if (now == form.text)
                ime.SetIMEMode(true);
        });
    }

    const auto focus = [](QWidget* w) {
        w->setFocus();
        return imeOn(w);
    };
    EXPECT_TRUE(focus(form.text));
    EXPECT_FALSE(focus(form.grid));
    // Neither switch knows this editor, so it takes the mode last set, the grid's off.
    EXPECT_FALSE(focus(form.addLater())) << "the grid's cell editor receives plain keystrokes";
    EXPECT_TRUE(focus(form.text));
    EXPECT_FALSE(focus(form.grid));
    // The application outlives the test, so the slot must go before the locals it captured. In the
    // event-filter case the connection is empty and this does nothing.
    QObject::disconnect(slot);
}

INSTANTIATE_TEST_SUITE_P(Order, ClsIMEScreen, ::testing::Values(Notice::FocusEvent, Notice::FocusChangedAfterwards));

TEST(ClsIME, AfterReleaseNothingIsSwitchedUntilTheContextIsTakenAgain) {
    Form form;
    ClsIME ime;
    ASSERT_TRUE(ime.SetContext(form.window.get()));
    EXPECT_TRUE(ime.ReleaseContext());
    EXPECT_TRUE(ime.ReleaseContext()) << "a second release answers True too";

    EXPECT_FALSE(ime.SetIMEMode(false));
    EXPECT_TRUE(imeOn(form.grid));

    ASSERT_TRUE(ime.SetContext(form.window.get()));
    EXPECT_TRUE(ime.SetIMEMode(false));
    EXPECT_FALSE(imeOn(form.grid));
}

TEST(ClsIME, AnswersFalseWithoutAWindow) {
    ClsIME never;
    EXPECT_FALSE(never.SetIMEMode(true)) << "no context taken";
    EXPECT_FALSE(never.SetContext(nullptr));

    ClsIME orphan;
    {
        // The inner block destroys the window while the context is still held, with the mode left
        // off.
        Form form;
        ASSERT_TRUE(orphan.SetContext(form.window.get()));
        ASSERT_TRUE(orphan.SetIMEMode(false));
    }
    EXPECT_FALSE(orphan.SetIMEMode(true)) << "the window is gone";

    Form other;
    other.activate();
    other.text->setFocus();
    EXPECT_TRUE(imeOn(other.text)) << "the focus elsewhere is none of its business";
    EXPECT_TRUE(orphan.ReleaseContext());
}

}  // namespace
