/*
 * Makes, reads and copies files for tests, and finds those still held open through the links in
 * /proc/self/fd.
 */
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pel::test {

ProcessTemporaryDir::ProcessTemporaryDir() : m_maker(::getpid()) {
    // QTemporaryDir's own removal would also run in a forked child, so the destructor below
    // decides by process id.
    m_dir.setAutoRemove(false);
}

ProcessTemporaryDir::~ProcessTemporaryDir() {
    if (::getpid() == m_maker)
        m_dir.remove();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return !path.isEmpty() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // Folders recurse; QFile::copy refuses a target that already exists, so copying over an
        // earlier copy gives false.
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

QStringList filesHeldOpenUnder(const QString& folder) {
    // The links show resolved paths, so the folder is resolved too. The closing slash keeps
    // /tmp/ab from matching /tmp/a.
    const QString under = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    QStringList held;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        QString target = QFile::symLinkTarget(fds.filePath(fd));
        // Linux adds this ending, 10 characters long, to the link of a removed file.
        if (target.endsWith(QLatin1String(" (deleted)")))
            target.chop(10);
        if (target.startsWith(under))
            held << target;
    }
    return held;
}

}  // namespace pel::test
