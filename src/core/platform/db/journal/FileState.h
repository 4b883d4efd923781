#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <utility>

namespace pel {

// A file as it stands now: which file it is (device and inode: another stick at the same mount
// point may hold a file of the same inode number) and its size and last modification, to the
// nanosecond. Two states are equal while nothing has written, replaced or moved the file.
struct FileState {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileState&) const = default;
};

// Which file stands somewhere: its device and inode, and its birth where the file system keeps one
// (seconds and nanoseconds: an inode freed is given to another file; a birth time tells them
// apart), with what it is.
struct WhichFile {
    quint64 device = 0;  // as st_dev gives it
    quint64 inode = 0;
    std::optional<std::pair<qint64, quint32>> born;
    bool plain = false;  // a plain file
    qint64 size = 0;
    // The same file: where either has no birth time, by its device and inode alone (the caller
    // holding it open, or knowing it was not removed, meanwhile).
    bool sameFile(const WhichFile& other) const {
        return device == other.device && inode == other.inode && (!born || !other.born || *born == *other.born);
    }
};
// What stands at the path itself (a link there not followed); none when nothing does.
std::optional<WhichFile> whichFileAt(const QByteArray& path);
// The file open on the descriptor.
std::optional<WhichFile> whichFileOf(int descriptor);

// The state of the file the path names (links followed); none when there is no such file.
std::optional<FileState> fileStateOf(const QString& path);
// The same of a path given as the file system's bytes (QFile::encodeName), NUL-terminated.
std::optional<FileState> fileStateOf(const char* encodedPath);
// The state of the file open on the descriptor (whatever its name holds now).
std::optional<FileState> fileStateOf(int descriptor);

// Opens the file at the path (its bytes, as the file system has them) to read, never waiting on
// what stands there: a named pipe opened to read waits for a writer for good, and anyone who may
// write a shared folder can make one under a journal's name. Opened without waiting, and kept only when what was opened is a plain file; a
// link at the path's last part is followed only when `followLinks`. The descriptor, which the
// caller closes; -1 when it cannot be opened, errno saying why (ENXIO: no plain file stands there,
// ELOOP: a link not followed). A file another program holds a lease on is waited for until the
// holder lets go (or the system breaks the lease), as an opening that may wait would wait.
int openPlainFileToRead(const QByteArray& path, bool followLinks);
// The same opened with `flags` (O_WRONLY | O_APPEND, …): a named pipe opened to write waits for a
// reader as one opened to read waits for a writer.
int openPlainFile(const QByteArray& path, int flags, bool followLinks);

// Makes the opening that never waits (`open`, given O_NONBLOCK) of the file at `path` wait as one
// that may wait would on a file another program holds a lease on: asked again while it answers
// EAGAIN (the holder has been asked to let go), until the system would have broken the lease. What
// `open` answered last. The wait, where there is one, is told (setLeaseWaitNotice).
int openWaitingOutALease(const char* path, const std::function<int()>& open);

// What is told while a file is waited for because another program holds a lease on it (which may
// last up to the time the system gives the holder, 45 seconds unless set otherwise): `waiting` true
// with the file's path as the wait begins, then false with the same path as it ends, however it
// ends. Called on the thread that waits, which sleeps meanwhile. None by default; the program's
// window sets one to show the wait.
using LeaseWaitNotice = std::function<void(const QString& file, bool waiting)>;
void setLeaseWaitNotice(LeaseWaitNotice notice);

}  // namespace pel
