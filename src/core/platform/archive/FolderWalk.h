#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pel {

// A folder held open while a walk goes down and up a tree: each step is taken from the folder the
// walk stands in, never along the whole path again, so that a step costs the same however deep
// it lies and a tree thousands of levels deep costs each level once. A step down reaches only a
// real folder: a link or a file in the way is refused, so nothing is ever reached through a link.
//
//     FolderWalk walk;
//     if (walk.open(root) && walk.down("sub", true))
//         ::openat(walk.fd(), "a.txt", …);   // root/sub/a.txt
class FolderWalk {
public:
    FolderWalk() = default;
    ~FolderWalk();
    FolderWalk(const FolderWalk&) = delete;
    FolderWalk& operator=(const FolderWalk&) = delete;

    // Stands in the folder (which may be a link: the caller chose it). False when it cannot be opened.
    bool open(const QString& root);
    // Into the folder of that name, made first when missing and `make` says so.
    bool down(const QString& name, bool make);
    // Back into the folder above; never above the folder opened.
    bool up();
    // To the folder of this relative path below the folder opened ("a/b/c", "" for the folder
    // itself; no empty, "." or ".." parts): up to the level shared with where the walk stands,
    // then down, making missing levels when `make` says so. Walking a tree in order, each level
    // is entered about once, and a deep path costs no more than reading it.
    bool goTo(QStringView relative, bool make);

    // The descriptor of the folder the walk stands in (-1 when none), for the *at calls.
    int fd() const { return m_fd; }
    // Where the walk stands below the folder opened, as goTo takes it.
    const QString& relative() const { return m_relative; }
    // Where the walk stands, and the path of a name in it, for messages and records.
    QString path() const;
    QString pathOf(const QString& name) const { return path() + QLatin1Char('/') + name; }
    // The names in the folder the walk stands in, but "." and "..", sorted by their bytes.
    QStringList entries() const;

    static QByteArray encoded(const QString& name);

    // Deletes the folder and everything in it, links as links (never what they point to), each
    // level from the one above it. False when something stays.
    static bool removeTree(const QString& folder);

private:
    bool step(const QByteArray& name, bool refuseLinks);

    QString m_root;
    QString m_relative;
    int m_fd = -1;
};

}  // namespace pel
