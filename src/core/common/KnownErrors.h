#pragma once

#include "core/platform/VbError.h"

#include <QString>

#include <exception>

namespace pel {

// Failures whose cause is known and lies outside the program: the user can see it and mend it
// (copy the folder elsewhere, free some disk space, close the other program), so it is said as
// what it is, naming the file, and not as an unexpected error to be reported to us.
//
// They are the database layer's errors
//   3027 a place that cannot be written       3026 a full disk
//   3024 a missing file                       3043 a disk or network I/O error
//   3049 a damaged file                       3343 a file that is no database
//   3356 a file another program holds         3260 a file another program locks
//   3059 a read of a file from elsewhere stopped at its bounds
//   3428 a journal that does not belong to its file, refused.
// The layer's own refusal to write through a read-only recordset or field (3027 with no file
// named) is a fault of the program, not of the place, and stays unknown.

// A failure of a known cause whose description is already all the user needs, naming the file
// and what to do (a file refused as another program's, the problem a check noted for a file):
// said as it is, whatever its number.
class StatedFailure : public VbError {
public:
    using VbError::VbError;
};

// Whether the exception is a failure of a known cause.
bool isKnownCause(const std::exception& e);
// Whether it is the known failure of a file on a place that cannot be written (3027 naming it).
bool isUnwritablePlace(const std::exception& e);

// The plain message of a known cause: the error's description (which names the file where it is
// known and says what happened) and, on the next line, what the user can do about it, unless the
// description already says so ("…してください", 「修復と最適化」). "" for any other exception.
//   3027  フォルダを書き込みできる場所にコピーしてから、もう一度操作してください。
//   3026  ディスクの空き容量を増やしてから、もう一度操作してください。
//   3024  ファイルが移動または削除されていないか確認してください。
//   3043  ディスクやネットワークの接続を確認してから、もう一度操作してください。
//   3049, 3343  「修復と最適化」で修復できる場合があります。
//   3356, 3260  そのファイルを使っているほかのプログラムを終了してから、もう一度操作してください。
//   3059  ファイルが正しいものか確認してください。
//   3428  nothing: the description says the file was left as it was.
//   StatedFailure  nothing.
QString knownCauseText(const std::exception& e);

// While one lives, a failure of a known cause that ShowUnknownError would show is kept here
// instead of being shown, for the code that made the scope to say it once in a box of its own (a
// save run as the user leaves a screen asks whether to leave without the change). Only the first
// is kept; the rest of the same scope are not shown either, so that one act says its failure once.
// Scopes nest; the innermost keeps. Anything else ShowUnknownError shows as ever.
//
//     KnownCauseHeld held;
//     if (!save() && held.held())
//         MsgBox(QStringLiteral("…\r\n") + held.text() + QStringLiteral("\r\n…"), vbYesNo | vbExclamation);
class KnownCauseHeld {
public:
    KnownCauseHeld();
    ~KnownCauseHeld();
    KnownCauseHeld(const KnownCauseHeld&) = delete;
    KnownCauseHeld& operator=(const KnownCauseHeld&) = delete;

    // Keeps the failure in the innermost scope when it is of a known cause; True when a scope
    // took it (it must then not be shown).
    static bool hold(const std::exception& e);

    bool held() const { return !m_text.isEmpty(); }
    // The first failure kept, as knownCauseText gives it.
    const QString& text() const { return m_text; }
    // Whether the first failure kept is of a place that cannot be written.
    bool unwritablePlace() const { return m_unwritable; }

private:
    KnownCauseHeld* m_outer;
    QString m_text;
    bool m_unwritable = false;
};

}  // namespace pel
