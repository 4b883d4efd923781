#pragma once

#include "support/UserClose.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace pel::test {

// The ways a user leaves a dialog without its OK.
enum class Closing {
    Esc,       // typed where the focus is
    CloseBox,  // the title bar's X, the close event coming from the window system
    Cancel,    // a click on its ｷｬﾝｾﾙ (CsCmdCancel)
};

inline const char* closingName(Closing how) {
    switch (how) {
    case Closing::Esc: return "Esc";
    case Closing::CloseBox: return "the close box";
    case Closing::Cancel: return "ｷｬﾝｾﾙ";
    }
    return "";
}

inline constexpr Closing kClosings[] = {Closing::Esc, Closing::CloseBox, Closing::Cancel};

// Leaves the dialog as the user does, then shows what the leaving posted while the dialog is still
// loaded: a message said late, after the dialog went, is heard too.
inline void closeWithoutOk(QDialog& dialog, Closing how) {
    switch (how) {
    case Closing::Esc:
        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
        break;
    case Closing::CloseBox:
        closeAsTheUser(dialog);
        break;
    case Closing::Cancel:
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CsCmdCancel")), Qt::LeftButton);
        break;
    }
    QCoreApplication::processEvents();
}

}  // namespace pel::test
