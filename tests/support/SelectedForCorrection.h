#pragma once

#include "support/ActiveAgain.h"
#include "support/ScriptedPrompter.h"
#include "support/WindowPress.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace pel::test {

// After a figure typed in the box was refused by a message (on a desktop a window of its own, which
// took the activation): once the box's window is active again, the figure is there as typed,
// selected, with the focus, and was said once; "5" typed then, as the window system delivers it,
// replaces it (the prompter is cleared first).
inline void expectSelectedForCorrection(QAbstractSpinBox* box, const QString& typed, ScriptedPrompter& prompter) {
    QLineEdit* typing = box->findChild<QLineEdit*>();
    EXPECT_TRUE(activeAgain(box)) << "the window active again after the message";
    QCoreApplication::processEvents();
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(typing->text(), typed);
    EXPECT_EQ(typing->selectedText(), typed) << "selected for the correction";
    EXPECT_EQ(prompter.boxes().size(), 1) << "said once";
    prompter.clear();
    keyAsTheWindowSystem(box, Qt::Key_5);
    EXPECT_EQ(typing->text(), QStringLiteral("5")) << "the correction typed replaces it";
}

}  // namespace pel::test
