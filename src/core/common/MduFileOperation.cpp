#include "core/common/MduFileOperation.h"

#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/text/StrConv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <exception>

namespace pel {

namespace {

// The path with every link and "." or ".." resolved as far as it exists; the parts not made yet
// are appended as written. Lets a copy see that its target lies inside its source.
QString resolvedPath(const QString& path) {
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        const QString parent = info.path();
        if (parent == existing)
            return QDir::cleanPath(path);
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + QLatin1Char('/') + rest);
}

// Links inside a copied folder are left out: following them could copy a folder into itself or
// pull in files from anywhere.
bool copyFolder(const QString& from, const QString& to) {
    if (!QFileInfo(to).isDir() && !QDir().mkpath(to))
        return false;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        const QString target = to + QLatin1Char('/') + entry.fileName();
        const bool copied =
            entry.isDir() ? copyFolder(entry.filePath(), target) : SafeFileCopy(entry.filePath(), target);
        if (!copied)
            return false;
    }
    return true;
}

bool moveToRecycleBin(const QString& path) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // When the user's trash folder cannot be set up, this Qt puts the entry under the current
    // folder instead of failing; so the trash is made ready first, as the desktop makes it.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return false;
    const QString trash = dataHome + QStringLiteral("/Trash");
    if (!QFileInfo(trash).isDir()) {
        if (!QDir().mkpath(trash))
            return false;
        QFile::setPermissions(trash, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
#endif
    QString whereNow;
    if (!QFile::moveToTrash(path, &whereNow))
        return false;
    if (QDir::isRelativePath(whereNow)) {
        // Not in a trash after all: put it back where it was.
        QDir().rename(QDir::current().absoluteFilePath(whereNow), path);
        return false;
    }
    return true;
}

// The question asked before a deletion the caller did not exempt from it. Going to the recycle
// bin can be undone, so Yes is the default there; a deletion for good defaults to No.
bool confirmDelete(const QFileInfo& info, bool toRecycleBin) {
    const QString name = info.fileName().isEmpty() ? info.filePath() : info.fileName();
    const QString what = info.isDir() ? QStringLiteral("フォルダ") : QStringLiteral("ファイル");
    const QString text = toRecycleBin ? QStringLiteral("%1「%2」をごみ箱に移動しますか？").arg(what, name)
                                      : QStringLiteral("%1「%2」を完全に削除しますか？").arg(what, name);
    const qint32 flags = vbYesNo | vbQuestion | (toRecycleBin ? vbDefaultButton1 : vbDefaultButton2);
    return MsgBox(text, flags) == vbYes;
}

}  // namespace

qint32 ShellCopy(const QString& szFrom, const QString& szTo, qint32 flags) {
    try {
        if (szFrom.isEmpty() || szTo.isEmpty())
            return kShellNotFound;
        const QFileInfo source(QDir::cleanPath(szFrom));
        if (!source.exists())
            return kShellNotFound;
        QString target = QDir::cleanPath(szTo);
        if (!(flags & kShellMultiDestFiles) && QFileInfo(target).isDir())
            target = AddBackslash(target) + source.fileName();

        const QString from = resolvedPath(source.filePath());
        const QString to = resolvedPath(target);
        if (from == to)
            return kShellSameFile;
        if (source.isDir() && to.startsWith(AddBackslash(from)))
            return kShellDestSubtree;

        if (source.isDir())
            return copyFolder(from, target) ? 0 : kShellAccessDenied;
        const QString folder = QFileInfo(target).path();
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
            return kShellAccessDenied;
        return SafeFileCopy(source.filePath(), target) ? 0 : kShellAccessDenied;
    } catch (const std::exception&) {
        return kShellAccessDenied;
    }
}

qint32 ShellDelete(const QString& szPath, qint16 flags) {
    try {
        if (szPath.isEmpty())
            return kShellNotFound;
        const QFileInfo info(szPath);
        if (!info.exists() && !info.isSymLink())
            return kShellNotFound;
        if (!(flags & kShellNoConfirmation) && !confirmDelete(info, flags & kShellAllowUndo))
            return kShellCancelled;
        if (flags & kShellAllowUndo)
            return moveToRecycleBin(szPath) ? 0 : kShellAccessDenied;
        if (info.isDir() && !info.isSymLink())
            return QDir(szPath).removeRecursively() ? 0 : kShellAccessDenied;
        return QFile::remove(szPath) ? 0 : kShellAccessDenied;
    } catch (const std::exception&) {
        return kShellAccessDenied;
    }
}

bool PathIsFile(const QString& szPath) {
    if (szPath.isEmpty())
        return false;
    const QFileInfo info(szPath);
    if (!info.exists())
        return false;
    return !info.isDir() || !(info.permissions() & QFileDevice::WriteOwner);
}

QString GetFileExt(const QString& szPath) {
    const qsizetype dot = szPath.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : szPath.mid(dot + 1);
}

QString ReadAppIni(const QString& szFileName, const QString& szSection, const QString& szKey, bool /*bDummy*/) {
    return ReadIni(szSection, szKey, findProgramFile(szFileName));
}

QString NumToAlpha(int n, bool bWide, bool bLower) {
    if (n < 1 || n > 26)
        return {};
    const QString letter(QChar((bLower ? u'a' : u'A') + (n - 1)));
    return bWide ? toWide(letter) : letter;
}

}  // namespace pel
