/*
 * Makes a folder and the files directly in it read-only for the object's lifetime, then tries to
 * create a file there to see whether that holds. What was marked is remembered in order, so
 * release can undo exactly that. Files in subfolders are not marked.
 */
#include "support/ReadOnlyPlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pel::test {

namespace {

// Sets or clears the immutable flag of the file or folder; false when the file system refuses.
bool setImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Starts from the flags just read, so the file's other attributes survive.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

constexpr QFileDevice::Permissions kWrite =
    QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;

}  // namespace

ReadOnlyPlace::ReadOnlyPlace(const QString& folder) : m_folder(folder) {
    // Permission bits do not stop root from writing, so root needs the immutable flag; other
    // accounts clear the write bits.
    m_immutable = ::geteuid() == 0;
    QStringList paths;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        paths << file.filePath();
    paths << folder;  // last: its files are marked while it may still be changed
    for (const QString& path : std::as_const(paths)) {
        const bool marked = m_immutable ? setImmutable(path, true)
                                        : QFile::setPermissions(path, QFile::permissions(path) & ~kWrite);
        if (!marked) {
            m_why = QStringLiteral("%1 cannot be made read-only here").arg(path);
            // Undoes the paths marked so far, so a half-marked folder is not left behind.
            release();
            return;
        }
        m_marked << path;
    }
    QFile probe(QDir(folder).filePath(QStringLiteral("probe.tmp")));
    // The place holds only if this open fails; if it succeeds, the probe file is removed again.
    m_holds = !probe.open(QIODevice::WriteOnly);
    if (!m_holds) {
        probe.close();
        probe.remove();
        m_why = QStringLiteral("%1 is still written").arg(folder);
    }
}

ReadOnlyPlace::~ReadOnlyPlace() {
    release();
}

void ReadOnlyPlace::release() {
    // The folder first, then its files.
    for (auto it = m_marked.crbegin(); it != m_marked.crend(); ++it) {
        if (m_immutable)
            setImmutable(*it, false);
        else
            QFile::setPermissions(*it, QFile::permissions(*it) | QFileDevice::WriteOwner);
    }
    // Emptying the list makes a second release, from the destructor after a failed constructor, do
    // nothing.
    m_marked.clear();
}

}  // namespace pel::test
