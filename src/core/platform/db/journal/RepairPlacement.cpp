#include "core/platform/db/journal/RepairPlacement.h"

#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/FileState.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/db/journal/RunLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace pel {

namespace {

const QString kNoteSuffix = QStringLiteral(".names");
// A note is a few names: one larger is no note of ours.
constexpr qint64 kLargestNote = 64 << 10;
// What SQLite's own locks take of a database (its pending, reserved and shared bytes): held for
// writing, no other connection reads the file or plays a journal into it.
constexpr off_t kLockFirst = 0x40000000;
constexpr off_t kLockSize = 2 + 510;

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

std::optional<struct stat> entryOf(const QString& path) {
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

bool same(const std::optional<struct stat>& a, const struct stat& b) {
    return a && a->st_dev == b.st_dev && a->st_ino == b.st_ino;
}

// Opens what the name holds to read, when it is a plain file (never waiting on a named pipe put
// there); a link at the name is followed only when `followLinks`.
bool openToRead(QFile& file, const QString& path, bool followLinks) {
    const int fd = openPlainFileToRead(native(path), followLinks);
    if (fd < 0)
        return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

// Whether the two names hold the same journal: one file under two names, or two regular files of
// the same bytes (the copy made where the place has no links). Only journals are read so: closing a
// descriptor of a database would drop the locks a connection of this process holds on it.
bool sameJournal(const QString& a, const QString& b) {
    const std::optional<struct stat> first = entryOf(a);
    const std::optional<struct stat> second = entryOf(b);
    if (!first || !second || !S_ISREG(first->st_mode) || !S_ISREG(second->st_mode))
        return false;
    if (same(first, *second))
        return true;
    if (first->st_size != second->st_size)
        return false;
    QFile one;
    QFile other;
    if (!openToRead(one, a, false) || !openToRead(other, b, false))
        return false;
    while (!one.atEnd()) {
        const QByteArray chunk = one.read(1 << 20);
        if (chunk.isEmpty() || other.read(chunk.size()) != chunk)
            return false;
    }
    return true;
}

// Whether the place lets the operation be made; otherwise errno holds what it answered.
bool placeAllows(FileStep step, const QString& path) {
    if (const int refused = fileStep(step, path)) {
        errno = refused;
        return false;
    }
    return true;
}

bool removeName(const QString& path) {
    return placeAllows(FileStep::Remove, path) && ::unlink(native(path).constData()) == 0;
}

// Renames the name to one that does not stand (never over another file); false with errno set.
bool renameToAFreeName(const QString& from, const QString& to) {
    if (const int error = moveWithoutReplacing(from, to)) {
        errno = error;
        return false;
    }
    return true;
}

// Raises what the place answered, naming the file.
[[noreturn]] void raisePlace(int error, const QString& databasePath) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: throwDbError(dberr::DiskFull, databasePath);
    case EACCES:
    case EPERM:
    case EROFS: throwDbError(dberr::ReadOnly, databasePath);
    default: throwDbError(dberr::DiskIo, databasePath);
    }
}

// Something another program put at the name of the placement's note (a named pipe, a file) as the
// placement made or added to it: the file stays as it was, and the message says what happened.
[[noreturn]] void raiseNoteTaken(const QString& note, const QString& databasePath) {
    throw VbError(dberr::DatabaseExists,
                  QStringLiteral("修復の控え '%1' の名前に別のもの(名前付きパイプなど)が置かれたため、データベース '%2' "
                                 "を修復したファイルと置き換えませんでした。ファイルは元のまま残してあります。")
                      .arg(note, databasePath));
}

// Makes a file anew (never through a name that stands, a link included); its descriptor, or -1.
int createAnew(const QString& path, mode_t mode) {
    if (!placeAllows(FileStep::Create, path))
        return -1;
    return ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

// Syncs what the name holds (a copy another writer made).
bool syncName(const QString& path) {
    const int fd = openPlainFileToRead(native(path), false);
    if (fd < 0)
        return false;
    const bool synced = syncFile(fd, path) == 0;
    ::close(fd);
    return synced;
}

// Copies the file's bytes through the descriptor and syncs them; 0, or the error.
int copyInto(int fd, const QString& path, const QString& from) {
    QFile source;
    if (!openToRead(source, from, true))
        return EIO;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty())
            return EIO;
        if (const int error = writeAll(fd, path, chunk))
            return error;
    }
    return syncFile(fd, path);
}

// Gives the file a second name made anew: a hard link, else (a place without links) a copy made
// by `copy` under `leftover` (a name a later run removes as a dead run's) and renamed to the second
// name only once whole, after `beforeNaming` has been given its name: a run killed while it
// copies leaves no half copy under the second name.
bool secondName(const QString& path, const QString& second, const QString& leftover,
                const std::function<bool(const QString&)>& copy,
                const std::function<bool(const QString&)>& beforeNaming) {
    if (placeAllows(FileStep::Link, second) && ::link(native(path).constData(), native(second).constData()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    const bool copied = copy(leftover) && syncName(leftover);
    const std::optional<struct stat> made = entryOf(leftover);
    if (copied && made && beforeNaming(leftover) && renameToAFreeName(leftover, second))
        return true;
    // What a copy made of its name goes (the name was made anew: a link or another's file is never
    // there).
    if (made && S_ISREG(made->st_mode) && made->st_uid == ::geteuid())
        removeName(leftover);
    return false;
}

bool copyAnew(const QString& from, const QString& to) {
    const int fd = createAnew(to, 0600);
    if (fd < 0)
        return false;
    const bool copied = copyInto(fd, to, from) == 0;
    ::close(fd);
    if (!copied)
        ::unlink(native(to).constData());
    return copied;
}

// What a file is, as a note holds it: its device and inode with its birth time. A file made later
// may be given the inode of one removed (ext4 gives a freed inode to the next new file at once: a
// folder copied away and back holds new files under the numbers of the old ones), but never its
// birth time. Where the place keeps no birth time, the note holds none, and the file is never known
// by the note: its numbers alone tell nothing.
using Identity = WhichFile;
// Of the entry at the path (a link is the link), or of the file open on the descriptor.
std::optional<Identity> identityAt(const QString& path) {
    return whichFileAt(native(path));
}
std::optional<Identity> identityOf(int fd) {
    return whichFileOf(fd);
}

// How a note holds an identity ("<device> <inode> <born seconds>.<nanoseconds>", "-" for a birth
// time the place does not keep), and reads it back. Notes of earlier versions hold the numbers
// alone: they tell nothing either.
QByteArray identityLine(const std::optional<Identity>& identity) {
    if (!identity)
        return "-\n";
    const QByteArray born = identity->born ? QByteArray::number(identity->born->first) + '.' +
                                                 QByteArray::number(identity->born->second)
                                           : QByteArray("-");
    return QByteArray::number(identity->device) + ' ' + QByteArray::number(identity->inode) + ' ' + born + '\n';
}
bool isIdentity(const std::optional<Identity>& identity, const QString& line) {
    if (!identity || !identity->born)
        return false;
    const QStringList parts = line.split(QLatin1Char(' '));
    const QStringList born = parts.value(2).split(QLatin1Char('.'));
    bool read[4] = {};
    const quint64 dev = parts.value(0).toULongLong(&read[0]);
    const quint64 ino = parts.value(1).toULongLong(&read[1]);
    const qint64 seconds = born.value(0).toLongLong(&read[2]);
    const quint32 nanoseconds = born.value(1).toUInt(&read[3]);
    return parts.size() == 3 && born.size() == 2 && read[0] && read[1] && read[2] && read[3] &&
           identity->device == dev && identity->inode == ino && identity->born->first == seconds &&
           identity->born->second == nanoseconds;
}

// Writes the bytes through the descriptor and syncs them; 0, or the error.
int writeAndSync(int fd, const QString& path, const QByteArray& bytes) {
    const int error = writeAll(fd, path, bytes);
    return error != 0 ? error : syncFile(fd, path);
}

// A note's first line, written before it bears its name: which file the note is ("/" and its device
// and inode; no name holds a "/"). While its run lives the run holds the note open, so no other
// file is given those numbers: a file at the note's name that is not the file so numbered (one
// another program put there, a folder copied) is no file its run locked.
QByteArray noteSelfLine(int fd) {
    const std::optional<Identity> self = identityOf(fd);
    return self ? '/' + QByteArray::number(self->device) + ' ' + QByteArray::number(self->inode) + '\n' : "/-\n";
}
// Whether the note open on the descriptor is the file its first line names.
bool noteIsItself(int fd, const QByteArray& firstLine) {
    const std::optional<Identity> self = identityOf(fd);
    return self && firstLine.startsWith('/') &&
           firstLine.mid(1).trimmed() == QByteArray::number(self->device) + ' ' + QByteArray::number(self->inode);
}

// What the note open on the descriptor holds (at most a note's size), read from its start.
QByteArray readNote(int fd) {
    QByteArray bytes(kLargestNote + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

// The note's lines after the first that names the note itself (notes of earlier versions have none).
QStringList noteLines(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (lines.value(0).startsWith(QLatin1Char('/')))
        lines.removeFirst();
    return lines;
}

QString nameIn(const QString& folder, const QString& name) {
    return name.isEmpty() || name.contains(QLatin1Char('/')) ? QString() : folder + QLatin1Char('/') + name;
}

}  // namespace

int writeAll(int fd, const QString& path, const QByteArray& bytes) {
    if (const int refused = fileStep(FileStep::Write, path))
        return refused;
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        at += written;
    }
    return 0;
}

int syncFile(int fd, const QString& path) {
    if (const int refused = fileStep(FileStep::Sync, path))
        return refused;
    return ::fsync(fd) == 0 ? 0 : errno;
}

void syncFolder(const QString& folder) {
    fileStep(FileStep::Sync, folder);
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

const QString& repairCopyMarker() {
    static const QString marker = QStringLiteral(".pelrepair-");
    return marker;
}

namespace {

// The notes this run holds locked (RunLeftovers.h, takeWorkLock), by name, with their descriptors:
// a placement's own until what it kept is told, and a dead run's taken up to be told. While one is
// held no other run finishes its placement; what is to be told waits in `toTell`.
struct HeldNotes {
    std::mutex mutex;
    std::vector<KeptBeside> toTell;
    QHash<QString, int> notes;
    // Placements left as they stand, undecided, to be told; and those told already by this process.
    std::vector<LeftUndecided> undecided;
    QSet<QString> undecidedTold;
};
HeldNotes& heldNotes() {
    static HeldNotes* h = new HeldNotes;
    return *h;
}

void holdNoteUntilTold(const QString& note, int fd) {
    std::lock_guard lock(heldNotes().mutex);
    heldNotes().notes.insert(note, fd);
}

// One placement, step by step (RepairPlacement.h). A step that fails leaves everything beside the
// file as it was (undo) and raises, or answers false.
class Placement {
public:
    Placement(const QString& openedPath, bool journalPlayed) {
        // A case file opened through a link is repaired where it is: the copy takes the place of
        // the file the link leads to (whose journal SQLite played), and what is kept stands beside
        // it. The link itself stays as it was.
        const QString resolved = QFileInfo(openedPath).canonicalFilePath();
        m_kept.database = resolved.isEmpty() ? openedPath : resolved;
        m_kept.journalPlayed = journalPlayed;
        m_folder = QFileInfo(m_kept.database).absolutePath();
        if (::stat(native(m_kept.database).constData(), &m_original) != 0)
            raisePlace(errno, m_kept.database);
    }
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;
    ~Placement() { closeFiles(); }

    // 1. The note, locked for as long as the run works beside the file, then the copy beside the
    // file, both under a name nobody can guess, made anew: no copy stands without its note while
    // its run lives. False when no name could be had.
    bool makeNoteAndCopy() {
        for (int tries = 0; m_copyFd < 0 && tries < 8; ++tries) {
            m_copy = m_kept.database + repairCopyMarker() + runMark() + QLatin1Char('-') + unguessableName();
            m_note = m_copy + kNoteSuffix;
            // Locked before it bears its name (where the place keeps no locks, other runs leave it
            // unless they see its run dead), its first line naming the file it is.
            m_noteFd = makeLockedFile(m_note, 0600, nullptr,
                                      [&](int fd) { return writeAll(fd, m_note, noteSelfLine(fd)); });
            if (m_noteFd < 0) {
                if (errno == EEXIST)
                    raiseNoteTaken(m_note, m_kept.database);
                raisePlace(errno, m_kept.database);
            }
            m_noteMade = true;
            m_copyFd = makeLockedFile(m_copy, 0600, &m_copyLocked);
            if (m_copyFd < 0) {
                const int why = errno;
                undo();
                if (why != EEXIST)
                    raisePlace(why, m_kept.database);
            }
        }
        if (m_copyFd < 0)
            return false;
        if (::fstat(m_copyFd, &m_written) != 0)
            undoAndRaise(errno);
        return true;
    }

    // 1. The repaired bytes into the copy, synced, with the file's mode.
    void writeCopy(const QString& repaired) {
        if (const int error = copyInto(m_copyFd, m_copy, repaired); error != 0)
            undoAndRaise(error);
        if (::fchmod(m_copyFd, m_original.st_mode & 07777) != 0)
            undoAndRaise(errno);
    }

    // 2. The names the file and its journal will be kept under, whether the journal was played,
    // then what the file as it was and the copy are: a later run tells by them whether the file
    // was replaced.
    void noteTheNames() {
        m_journal = journalPathOf(m_kept.database);
        const std::optional<struct stat> journalEntry = entryOf(m_journal);
        m_hasJournal = journalEntry && S_ISREG(journalEntry->st_mode);
        m_keptFile = freeNameBeside(m_kept.database, QStringLiteral(".修復前"));
        m_keptJournal = m_hasJournal ? setAsideJournalName(m_kept.database) : QString();
        const QByteArray names =
            (QFileInfo(m_keptFile).fileName() + QLatin1Char('\n') + QFileInfo(m_keptJournal).fileName() +
             QLatin1Char('\n') + (m_kept.journalPlayed ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('\n'))
                .toUtf8() +
            identityLine(identityAt(m_kept.database)) + identityLine(identityOf(m_copyFd));
        if (const int error = writeAndSync(m_noteFd, m_note, names))
            undoAndRaise(error);
        syncFolder(m_folder);
    }

    // 3. Second names: the file and its journal stand as they were. A copy kept of the file (a
    // place without links) is told in the note as it is made, so that a later run finding the file
    // not replaced removes that copy and nothing another run keeps under the same name.
    bool keepSecondNames(const std::function<bool(const QString&)>& heldCopy) {
        const auto copyLeftover = [&] { return m_copy + QLatin1Char('-') + unguessableName(); };
        // Written through the note's own descriptor: whatever another program put at its name since.
        const auto noteTheKeptCopy = [&](const QString& made) {
            return writeAndSync(m_noteFd, m_note, identityLine(identityAt(made))) == 0;
        };
        if (!secondName(m_kept.database, m_keptFile, copyLeftover(), heldCopy, noteTheKeptCopy)) {
            undo();
            return false;
        }
        m_kept.file = m_keptFile;
        if (m_hasJournal) {
            const auto copyJournal = [&](const QString& to) { return copyAnew(m_journal, to); };
            if (!secondName(m_journal, m_keptJournal, copyLeftover(), copyJournal,
                            [](const QString&) { return true; })) {
                undo();
                return false;
            }
            m_kept.journal = m_keptJournal;
        }
        syncFolder(m_folder);
        return true;
    }

    // 4. The copy, held as a writer holds a database, takes the file's place while it is still the
    // copy written. The lock keeps other programs from reading the new file before it stands whole;
    // a place whose locks fail still gets the file (as SQLite's own writes would).
    bool swap() {
        // Its work lock on the whole file keeps SQLite's locks off it already (the two kinds never
        // share a file); where the place keeps none, SQLite's own bytes are taken.
        if (!m_copyLocked) {
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = kLockFirst;
            lock.l_len = kLockSize;
            ::fcntl(m_copyFd, F_SETLK, &lock);
        }
        if (!same(entryOf(m_copy), m_written) || !placeAllows(FileStep::Rename, m_copy) ||
            ::rename(native(m_copy).constData(), native(m_kept.database).constData()) != 0) {
            undo();
            return false;
        }
        m_copyMoved = true;
        syncFolder(m_folder);
        if (same(entryOf(m_kept.database), m_written))
            return true;
        // Another name was renamed in. Not put back, the file as it was keeps its second name
        // only: it stays, and so does the note.
        if (!putBack()) {
            m_noteMade = false;
            m_kept.file.clear();
            m_kept.journal.clear();
            undo();
        }
        return false;
    }

    // 5. The journal's own name goes; its kept name stays. One the place will not let go (another
    // account's in a shared folder) would stand beside a file it is not the journal of: the file as
    // it was goes back beside it.
    bool letTheJournalGo() {
        if (m_hasJournal && !removeName(m_journal) && errno != ENOENT) {
            const int why = errno;
            if (putBack())
                return false;
            // Neither: the note stays, and a later run takes the journal's name away and tells
            // what was kept.
            raisePlace(why, m_kept.database);
        }
        syncFolder(m_folder);
        return true;
    }

    // What was kept. The note stays, held, until what was kept is told (placementTold).
    KeptBeside finish() {
        m_kept.note = m_note;
        holdNoteUntilTold(m_note, std::exchange(m_noteFd, -1));
        return m_kept;
    }

private:
    void closeFiles() {
        if (m_copyFd >= 0)
            ::close(std::exchange(m_copyFd, -1));
        if (m_noteFd >= 0)
            ::close(std::exchange(m_noteFd, -1));
    }

    // Everything as it was beside the file, but the kept names of a file put back. The copy goes
    // before its note.
    void undo() {
        if (!m_kept.journal.isEmpty()) {
            // The journal's own name gone meanwhile (another program took it away): the journal
            // goes back under it.
            if (!entryOf(m_journal))
                moveWithoutReplacing(m_kept.journal, m_journal);
            else
                removeName(m_kept.journal);
        }
        if (!m_kept.file.isEmpty())
            removeName(m_kept.file);
        if (m_copyFd >= 0 && !m_copyMoved && same(entryOf(m_copy), m_written))
            removeName(m_copy);
        if (m_noteMade)
            removeName(m_note);
        m_noteMade = false;
        closeFiles();
        syncFolder(m_folder);
    }
    [[noreturn]] void undoAndRaise(int error) {
        undo();
        raisePlace(error, m_kept.database);
    }

    // The file as it was goes back in its place; put back, it is no second name (a later run finds
    // the file as it was in its place, and removes what was kept beside it).
    bool putBack() {
        if (!placeAllows(FileStep::Rename, m_kept.file) ||
            ::rename(native(m_kept.file).constData(), native(m_kept.database).constData()) != 0)
            return false;
        m_kept.file.clear();
        undo();
        return true;
    }

    KeptBeside m_kept;
    QString m_folder;
    struct stat m_original {};
    QString m_copy;
    QString m_note;
    int m_noteFd = -1;
    int m_copyFd = -1;
    bool m_copyLocked = false;
    struct stat m_written {};
    bool m_noteMade = false;
    bool m_copyMoved = false;
    QString m_journal;
    bool m_hasJournal = false;
    QString m_keptFile;
    QString m_keptJournal;
};

}  // namespace

std::optional<KeptBeside> placeRepairedCopy(const QString& openedPath, const QString& repaired, bool journalPlayed,
                                            const std::function<bool(const QString&)>& heldCopy) {
    Placement placement(openedPath, journalPlayed);
    if (!placement.makeNoteAndCopy())
        return std::nullopt;
    placement.writeCopy(repaired);
    placement.noteTheNames();
    if (!placement.keepSecondNames(heldCopy) || !placement.swap() || !placement.letTheJournalGo())
        return std::nullopt;
    return placement.finish();
}

namespace {

// The names a placement gives what it makes beside the file: the copy (the file's name, the marker,
// the run's mark and a part nobody can guess), a copy kept of a file or journal while it is
// written (the copy's name and another such part), and the note (the copy's name and ".names").
const LeftoverShape& copyShape() {
    static const LeftoverShape shape(QStringLiteral(".+") + QRegularExpression::escape(repairCopyMarker()),
                                     QStringLiteral("-[0-9a-f]{16}(?:-[0-9a-f]{16})?"));
    return shape;
}
const LeftoverShape& noteShape() {
    static const LeftoverShape shape(QStringLiteral(".+") + QRegularExpression::escape(repairCopyMarker()),
                                     QStringLiteral("-[0-9a-f]{16}") + QRegularExpression::escape(kNoteSuffix));
    return shape;
}

// The file whose lock tells whether a copy's run works: the copy itself, locked from before it bore
// its name; for a copy kept of a file or journal while it is written (the copy's name and another
// part), the copy it was made beside.
QString lockNameOfCopy(const QString& name) {
    static const QRegularExpression keptCopy(QStringLiteral("-[0-9a-f]{16}$"));
    return copyShape().locksWhatItKeeps(name.chopped(17)) && keptCopy.match(name).hasMatch() ? name.chopped(17) : name;
}

// Whether the entry is one of the files the note names.
bool namedByTheNote(const std::optional<Identity>& entry, const QStringList& lines) {
    for (int line = 3; line <= 5; ++line) {
        if (isIdentity(entry, lines.value(line)))
            return true;
    }
    return false;
}

// Finishes what a dead run's placement left, as its note's lines tell: a file not replaced (or put
// back) loses the second names the run made; beside a file replaced, the journal's own name goes.
// What was kept of a file replaced, when it is still to be told.
std::optional<KeptBeside> finishPlacement(const QString& folder, const QString& note, const QStringList& lines) {
    const QString copy = note.chopped(kNoteSuffix.size());
    const QString database = note.left(note.lastIndexOf(repairCopyMarker()));
    const QString journal = journalPathOf(database);
    KeptBeside kept{database, nameIn(folder, lines.value(0)), nameIn(folder, lines.value(1)),
                    lines.value(2) == QLatin1String("1"), QString()};
    const std::optional<struct stat> databaseEntry = entryOf(database);
    const std::optional<struct stat> keptEntry = entryOf(kept.file);
    // Whether the file in the database's place is the file as it was, or the repaired copy. A
    // note of an earlier version names neither: the copy gone and no second name of the file in
    // its place was the file replaced. Nor does a note whose folder was copied elsewhere since
    // (every file in it a new one): the names that stand tell, as they tell an earlier note.
    bool asItWas = false;
    bool replaced = false;
    const bool identified = lines.size() > 4 && !lines.value(3).isEmpty();
    const std::optional<Identity> databaseIdentity = identityAt(database);
    const std::optional<Identity> keptIdentity = identityAt(kept.file);
    const bool byNames =
        !identified || (!namedByTheNote(databaseIdentity, lines) && !namedByTheNote(keptIdentity, lines));
    if (!byNames) {
        // The file as it was in its place, or the copy kept of it put back.
        asItWas = isIdentity(databaseIdentity, lines.value(3)) || isIdentity(databaseIdentity, lines.value(5));
        replaced = isIdentity(databaseIdentity, lines.value(4));
    } else {
        replaced = !entryOf(copy) && keptEntry && !same(databaseEntry, *keptEntry);
        asItWas = !replaced;
    }
    if (asItWas) {
        // Not replaced (or put back): the file and its journal stand; their second names go,
        // where they are still what the run made (the copy goes with the other leftovers). In
        // a folder copied elsewhere the kept file is no longer the file under a second name,
        // and it stays: telling the two apart would read the database.
        if (keptEntry && (same(databaseEntry, *keptEntry) || (!byNames && isIdentity(keptIdentity, lines.value(5)))))
            removeName(kept.file);
        if (!kept.journal.isEmpty() && sameJournal(journal, kept.journal))
            removeName(kept.journal);
        return std::nullopt;
    }
    if (!replaced)
        return std::nullopt;  // another file put in the database's place since: nothing of it is touched
    // Replaced: the journal's own name, beside a file that is no longer its own, goes.
    if (!kept.journal.isEmpty() && sameJournal(journal, kept.journal))
        removeName(journal);
    if (!entryOf(kept.file))
        kept.file.clear();
    if (!entryOf(kept.journal))
        kept.journal.clear();
    if (kept.file.isEmpty())
        return std::nullopt;
    kept.note = note;
    return kept;
}

}  // namespace

void placementTold(const KeptBeside& kept) {
    if (kept.note.isEmpty())
        return;
    int held = -1;
    {
        std::lock_guard lock(heldNotes().mutex);
        held = heldNotes().notes.value(kept.note, -1);
    }
    // The note goes where its name holds it still, or a copy of it another program put there (whose
    // first line names the note held); anything else at its name is no note of this placement's.
    if (const std::optional<struct stat> standing = entryOf(kept.note)) {
        struct stat own {};
        bool itsOwn = held < 0 || (::fstat(held, &own) == 0 && same(standing, own));
        if (!itsOwn && S_ISREG(standing->st_mode)) {
            QFile file;
            itsOwn = openToRead(file, kept.note, false) &&
                     noteIsItself(held, file.read(kLargestNote).split('\n').value(0));
        }
        if (itsOwn) {
            removeName(kept.note);
            syncFolder(QFileInfo(kept.note).absolutePath());
        }
    }
    // Told and gone: the note's lock goes with it.
    std::lock_guard lock(heldNotes().mutex);
    if (const auto found = heldNotes().notes.constFind(kept.note); found != heldNotes().notes.cend()) {
        ::close(*found);
        heldNotes().notes.erase(found);
    }
}

namespace {

// Whether the journal about to be judged stands beside a file the placement of the note (its run at
// work, or not to be told) has replaced: as the note shows the file in the database's place to be
// its copy. Such a journal is its run's (kept under its second name too) and is neither judged
// beside a file it is not the journal of, nor touched.
bool besideAFileItReplaced(const QString& note, const QStringList& lines, const QString& journalToJudge) {
    const QString database = note.left(note.lastIndexOf(repairCopyMarker()));
    return !journalToJudge.isEmpty() && journalPathOf(database) == journalToJudge &&
           isIdentity(identityAt(database), lines.value(4));
}

// What a placement left undecided keeps beside the file: the note and the files it names that stand.
LeftUndecided undecidedPlacement(const QString& folder, const QString& note, const QStringList& lines) {
    LeftUndecided left{note.left(note.lastIndexOf(repairCopyMarker())), note, {}};
    for (const QString& name : {note.chopped(kNoteSuffix.size()), nameIn(folder, lines.value(0)),
                                nameIn(folder, lines.value(1))}) {
        if (!name.isEmpty() && entryOf(name))
            left.files << name;
    }
    return left;
}

}  // namespace

bool recoverKilledPlacements(const QString& folder, const QString& journalToJudge) {
    const QStringList notes =
        QDir(folder).entryList({QLatin1Char('*') + repairCopyMarker() + QLatin1Char('*') + kNoteSuffix},
                               QDir::Files | QDir::Hidden | QDir::System);
    // The copies of placements left as they stand: each is judged with its note, whatever its own
    // lock tells (a placement is its run's, whole, or a dead run's, whole).
    QSet<QString> keptCopies;
    bool journalKept = false;
    for (const QString& name : notes) {
        // One being made under a hidden name is no note yet (removeFilesLeftUnnamed).
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QString note = folder + QLatin1Char('/') + name;
        {
            // Held by this run: its own placement at work or told soon, or one taken up already.
            std::lock_guard lock(heldNotes().mutex);
            if (heldNotes().notes.contains(note))
                continue;
        }
        const std::optional<struct stat> noteEntry = entryOf(note);
        if (!noteEntry || !S_ISREG(noteEntry->st_mode) || noteEntry->st_uid != ::geteuid() ||
            noteEntry->st_size > kLargestNote)
            continue;
        // The placement is finished only by the run that takes its note's lock: never while its
        // own run works (whatever that run's temporary folder, process namespace or boot), nor by
        // two runs at once.
        // Its lock tells only on the note its run made (its first line names it), never on a file
        // another program put at its name (a sync writing it anew); or on a note in a folder copied
        // elsewhere, where no run works: none of the files it names is here, its copy free or gone.
        const int held = takeUpFileOfADeadRun(note, noteShape(), [&](int fd) {
            const QByteArray bytes = readNote(fd);
            if (noteIsItself(fd, bytes.split('\n').value(0)))
                return true;
            const QStringList lines = noteLines(bytes);
            const QString database = note.left(note.lastIndexOf(repairCopyMarker()));
            return workLockHeldAt(note.chopped(kNoteSuffix.size())) != true && lines.size() > 4 &&
                   !namedByTheNote(identityAt(database), lines) &&
                   !namedByTheNote(identityAt(nameIn(folder, lines.value(0))), lines);
        });
        if (held < 0) {
            const int why = errno;
            if (why != EAGAIN && why != EBUSY)
                continue;
            // Its run at work, or not to be told: nothing of it is touched; undecided, it is told.
            keptCopies.insert(name.chopped(kNoteSuffix.size()));
            QFile file;
            const QStringList lines =
                openToRead(file, note, false) ? noteLines(file.read(kLargestNote)) : QStringList();
            journalKept = journalKept || besideAFileItReplaced(note, lines, journalToJudge);
            std::lock_guard lock(heldNotes().mutex);
            if (why == EBUSY && !heldNotes().undecidedTold.contains(note)) {
                heldNotes().undecidedTold.insert(note);
                heldNotes().undecided.push_back(undecidedPlacement(folder, note, lines));
            }
            continue;
        }
        const QStringList lines = noteLines(readNote(held));
        if (const std::optional<KeptBeside> kept = finishPlacement(folder, note, lines)) {
            // The note stays, held, until what was kept has been told (placementTold): a run killed
            // before it tells leaves it for the next.
            syncFolder(folder);
            std::lock_guard lock(heldNotes().mutex);
            heldNotes().notes.insert(note, held);
            heldNotes().toTell.push_back(*kept);
            continue;
        }
        removeName(note);
        syncFolder(folder);
        ::close(held);
    }
    removeLeftoversOfDeadRuns(folder, copyShape(), Leftover::File, [&](const QString& name) {
        const QString lockName = lockNameOfCopy(name);
        return keptCopies.contains(lockName) ? RunLock::Held : runLockAt(folder + QLatin1Char('/') + lockName);
    });
    removeFilesLeftUnnamed(folder, copyShape());
    removeFilesLeftUnnamed(folder, noteShape());
    return journalKept;
}

std::vector<KeptBeside> takeRecoveredPlacements() {
    std::lock_guard lock(heldNotes().mutex);
    return std::exchange(heldNotes().toTell, {});
}

std::vector<LeftUndecided> takeUndecidedPlacements() {
    std::lock_guard lock(heldNotes().mutex);
    return std::exchange(heldNotes().undecided, {});
}

}  // namespace pel
