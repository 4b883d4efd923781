/*
 * Walks a folder tree through one open descriptor, and deletes whole trees that way. Moves down
 * and up both go through step, which swaps the descriptor; the relative path changes only after a
 * step succeeded, so the two keep naming the same folder. goTo strings such moves together, and a
 * failure midway leaves the walk at the last level reached.
 */
#include "core/platform/archive/FolderWalk.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pel {

FolderWalk::~FolderWalk() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray FolderWalk::encoded(const QString& name) {
    return QFile::encodeName(name);
}

bool FolderWalk::open(const QString& root) {
    // The folder held before is let go first, so a failed open leaves the walk standing nowhere,
    // its descriptor -1.
    if (m_fd >= 0)
        ::close(m_fd);
    m_root = root;
    m_relative.clear();
    m_fd = ::open(encoded(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return m_fd >= 0;
}

bool FolderWalk::down(const QString& name, bool make) {
    const QByteArray bytes = encoded(name);
    // Only a single plain name passes: ".." or "a/b" would move the descriptor by something other
    // than the one level added to the relative path.
    if (m_fd < 0 || bytes.isEmpty() || bytes == "." || bytes == ".." || bytes.contains('/'))
        return false;
    // A name already there is no failure yet: step then refuses it unless it is a real folder.
    if (make && ::mkdirat(m_fd, bytes.constData(), 0777) != 0 && errno != EEXIST)
        return false;
    if (!step(bytes, true))
        return false;
    if (!m_relative.isEmpty())
        m_relative += QLatin1Char('/');
    m_relative += name;
    return true;
}

bool FolderWalk::up() {
    // Every level below the root was entered as a real folder: its ".." is the level above.
    if (m_relative.isEmpty() || !step("..", false))
        return false;
    m_relative.truncate(std::max<qsizetype>(m_relative.lastIndexOf(QLatin1Char('/')), 0));
    return true;
}

bool FolderWalk::goTo(QStringView relative, bool make) {
    const QStringView here(m_relative);
    // The levels shared end where both paths end or go on with a separator.
    const auto levelEnds = [](QStringView path, qsizetype i) { return i == path.size() || path.at(i) == u'/'; };
    qsizetype shared = 0;
    if (relative.startsWith(here) && levelEnds(relative, here.size())) {
        shared = here.size();  // the same folder or one below it, as entries mostly come
    } else {
        const qsizetype limit = std::min(here.size(), relative.size());
        while (shared < limit && here.at(shared) == relative.at(shared))
            ++shared;
        // A match that stops inside a name is cut back to the separator before it: from "a/bc" to
        // "a/bd" three characters agree, shared becomes 1, and the walk goes up to "a", then down
        // into "bd".
        if (!levelEnds(here, shared) || !levelEnds(relative, shared))
            shared = std::max<qsizetype>(here.left(shared).lastIndexOf(u'/'), 0);
    }
    while (m_relative.size() > shared) {
        if (!up())
            return false;
    }
    for (const QStringView part : relative.mid(shared).split(u'/', Qt::SkipEmptyParts)) {
        if (!down(part.toString(), make))
            return false;
    }
    return true;
}

namespace {

// Deletes everything in the folder the walk stands in.
bool removeContents(FolderWalk& walk) {
    bool removed = true;
    for (const QString& name : walk.entries()) {
        const QByteArray bytes = FolderWalk::encoded(name);
        struct stat st {};
        const bool folder =
            ::fstatat(walk.fd(), bytes.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        if (folder) {
            if (!walk.down(name, false))
                return false;
            // The recursion stands first in the &&, so an earlier failure does not keep the rest
            // from being deleted.
            removed = removeContents(walk) && removed;
            if (!walk.up())
                return false;
        }
        removed = ::unlinkat(walk.fd(), bytes.constData(), folder ? AT_REMOVEDIR : 0) == 0 && removed;
    }
    return removed;
}

}  // namespace

bool FolderWalk::removeTree(const QString& folder) {
    FolderWalk walk;
    if (!walk.open(folder))
        return false;
    return removeContents(walk) && ::rmdir(encoded(folder).constData()) == 0;
}

QString FolderWalk::path() const {
    return m_relative.isEmpty() ? m_root : m_root + QLatin1Char('/') + m_relative;
}

QStringList FolderWalk::entries() const {
    QStringList names;
    // closedir closes the descriptor it reads from, so it gets a duplicate; the two share one read
    // position, hence the rewind before reading.
    const int copy = m_fd < 0 ? -1 : ::dup(m_fd);
    DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    QList<QByteArray> bytes;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            bytes.append(name);
    }
    ::closedir(dir);
    std::sort(bytes.begin(), bytes.end());
    for (const QByteArray& name : bytes)
        names.append(QFile::decodeName(name));
    return names;
}

bool FolderWalk::step(const QByteArray& name, bool refuseLinks) {
    // The next folder is opened before the current one is closed, so a failure leaves the walk
    // where it was.
    const int next =
        ::openat(m_fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (refuseLinks ? O_NOFOLLOW : 0));
    if (next < 0)
        return false;
    ::close(m_fd);
    m_fd = next;
    return true;
}

}  // namespace pel
