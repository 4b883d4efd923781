#pragma once

#include "support/ScriptedPrompter.h"

#include <QString>
#include <gtest/gtest.h>

namespace pel::test {

// Whether the box is the plain one a failure of a known cause shows (ShowUnknownError with a
// known cause): not the unexpected-error box (its title, its request to contact us, its error
// number), the file named, and the line saying what to do (unless whatToDo is "") at its end.
//
//     EXPECT_TRUE(isPlainBoxNaming(app.prompter().boxes()[0], folder.file("Osmira.MDB"),
//                                  QStringLiteral("…もう一度操作してください。")));
inline ::testing::AssertionResult isPlainBoxNaming(const ScriptedPrompter::Box& box, const QString& file,
                                                   const QString& whatToDo) {
    const auto failure = [&box](const char* why) {
        return ::testing::AssertionFailure() << why << ": [" << box.title.toStdString() << "] "
                                             << box.text.toStdString();
    };
    if (box.title == QStringLiteral("原因不明ｴﾗｰ") || box.text.contains(QStringLiteral("原因不明")))
        return failure("the unexpected-error box");
    if (box.text.contains(QStringLiteral("ご連絡ください")) || box.text.contains(QStringLiteral("ｴﾗｰ番号")))
        return failure("asks to be reported");
    if (box.icon != MsgIcon::Exclamation)
        return failure("not a warning");
    if (!box.text.contains(file))
        return failure(qPrintable(QStringLiteral("does not name %1").arg(file)));
    if (!whatToDo.isEmpty() && !box.text.endsWith(whatToDo))
        return failure(qPrintable(QStringLiteral("does not end with %1").arg(whatToDo)));
    return ::testing::AssertionSuccess();
}

}  // namespace pel::test
