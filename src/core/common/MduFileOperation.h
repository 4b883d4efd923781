#pragma once

#include <QString>

namespace pel {

// Copying and deleting files and folders as the shell's file operation did, and small path and
// INI routines of the program folder.

// Operation flags the callers pass, as the shell knows them.
constexpr qint32 kShellMultiDestFiles = 0x1;    // the target is the copy's own name, never a folder to copy into
constexpr qint32 kShellNoConfirmation = 0x10;   // replace existing files without asking
constexpr qint32 kShellAllowUndo = 0x40;        // delete to the recycle bin
constexpr qint32 kShellNoConfirmMkdir = 0x200;  // make missing target folders without asking

// Results other than 0 (success).
constexpr qint32 kShellNotFound = 2;        // the source or the path to delete does not exist
constexpr qint32 kShellAccessDenied = 5;    // a file or folder could not be written or removed
constexpr qint32 kShellSameFile = 0x71;     // source and target are the same
constexpr qint32 kShellDestSubtree = 0x76;  // the target lies inside the source folder
constexpr qint32 kShellCancelled = 1223;    // the user answered No to the question before deleting

// Copies the file or the whole folder szFrom (no confirmation is ever asked; existing files are
// replaced). The copy is named szTo, except that without kShellMultiDestFiles a szTo that is an
// existing folder receives the copy under the source's own name. Missing folders of the target
// are made; links inside a folder are left out. A folder is never copied into itself or its own
// subtree. The copy stops at the first file it cannot write (a read-only target among them),
// keeping what it has copied. Answers 0 on success.
qint32 ShellCopy(const QString& szFrom, const QString& szTo, qint32 flags);

// Deletes the file or the folder with everything in it: to the recycle bin with kShellAllowUndo,
// for good otherwise. Unless kShellNoConfirmation is given, the user is asked first (Yes/No) and
// No leaves the path in place (kShellCancelled). When the recycle bin cannot take it nothing is
// deleted. Answers 0 on success.
qint32 ShellDelete(const QString& szPath, qint16 flags);

// True when the path exists and is not a plain folder; a read-only folder (no write permission for
// its owner) counts as a file, as it always has.
bool PathIsFile(const QString& szPath);

// The text after the last "." of the whole path ("C:\a.b\c" gives "b\c"); "" without a ".".
QString GetFileExt(const QString& szPath);

// The key's value from the program's INI file szFileName (its name matched ignoring letter case),
// cut to 254 bytes; "" when the file, section or key is missing. bDummy has no effect.
QString ReadAppIni(const QString& szFileName, const QString& szSection, const QString& szKey, bool bDummy = false);

// 1 to 26 as "A" to "Z" ("a" to "z" with bLower, full-width with bWide); "" for any other number.
QString NumToAlpha(int n, bool bWide = false, bool bLower = false);

}  // namespace pel
