#include "gui/common/ClsIME.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace pel;

namespace {

// A form with a grid stand-in and a text field; the grid has the focus.
struct Form {
    Form() : window(std::make_unique<QWidget>()), grid(new QLineEdit), text(new QLineEdit) {
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(grid);
        layout->addWidget(text);
        grid->setFocus();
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
    EXPECT_TRUE(imeOn(form.text)) << "only the focused control is switched";

    EXPECT_TRUE(ime.SetIMEMode(true));
    EXPECT_TRUE(imeOn(form.grid));
}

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
        Form form;
        ASSERT_TRUE(orphan.SetContext(form.window.get()));
    }
    EXPECT_FALSE(orphan.SetIMEMode(true)) << "the window is gone";
    EXPECT_TRUE(orphan.ReleaseContext());
}

}  // namespace
