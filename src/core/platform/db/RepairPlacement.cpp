#include "core/platform/db/RepairPlacement.h"

#include "core/platform/db/DbError.h"
#include "core/platform/db/JournalImage.h"
#include "core/platform/db/JournalTrial.h"
#include "core/platform/db/RunLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    QFile one(a);
    QFile other(b);
    if (!one.open(QIODevice::ReadOnly) || !other.open(QIODevice::ReadOnly))
        return false;
    while (!one.atEnd()) {
        const QByteArray chunk = one.read(1 << 20);
        if (chunk.isEmpty() || other.read(chunk.size()) != chunk)
            return false;
    }
    return true;
}

bool removeName(const QString& path) {
    fileStep(FileStep::Remove, path);
    return ::unlink(native(path).constData()) == 0;
}

void syncFolder(const QString& folder) {
    fileStep(FileStep::Sync, folder);
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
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

// Makes a file anew (never through a name that stands, a link included); its descriptor, or -1.
int createAnew(const QString& path, mode_t mode) {
    fileStep(FileStep::Create, path);
    return ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

// Writes the bytes through the descriptor; 0, or the error.
int writeAll(int fd, const QString& path, const QByteArray& bytes) {
    fileStep(FileStep::Write, path);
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
    fileStep(FileStep::Sync, path);
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Copies the file's bytes through the descriptor and syncs them; 0, or the error.
int copyInto(int fd, const QString& path, const QString& from) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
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
// by `copy`.
bool secondName(const QString& path, const QString& second, const std::function<bool(const QString&)>& copy) {
    fileStep(FileStep::Link, second);
    if (::link(native(path).constData(), native(second).constData()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (copy(second))
        return true;
    // What a copy that failed half way made of the name goes (the name was free: the link was not
    // refused for it).
    if (const std::optional<struct stat> made = entryOf(second); made && S_ISREG(made->st_mode) && made->st_uid == ::geteuid())
        removeName(second);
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

QString nameIn(const QString& folder, const QString& name) {
    return name.isEmpty() || name.contains(QLatin1Char('/')) ? QString() : folder + QLatin1Char('/') + name;
}

}  // namespace

const QString& repairCopyMarker() {
    static const QString marker = QStringLiteral(".pelrepair-");
    return marker;
}

std::optional<KeptBeside> placeRepairedCopy(const QString& databasePath, const QString& repaired, bool journalPlayed,
                                            const std::function<bool(const QString&)>& heldCopy) {
    const QString folder = QFileInfo(databasePath).absolutePath();
    struct stat original {};
    if (::stat(native(databasePath).constData(), &original) != 0)
        raisePlace(errno, databasePath);

    // 1. The copy beside the file, under a name nobody can guess, made anew.
    QString copy;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 8; ++tries) {
        copy = databasePath + repairCopyMarker() + runMark() + QLatin1Char('-') + unguessableName();
        fd = createAnew(copy, 0600);
        if (fd < 0 && errno != EEXIST)
            raisePlace(errno, databasePath);
    }
    if (fd < 0)
        return std::nullopt;
    struct stat written {};
    ::fstat(fd, &written);
    const QString note = copy + kNoteSuffix;
    KeptBeside kept{databasePath, QString(), QString(), journalPlayed, QString()};
    bool noteMade = false;
    bool copyMoved = false;
    // Everything as it was beside the file, but the kept names of a file put back.
    const auto undo = [&] {
        if (!kept.journal.isEmpty())
            removeName(kept.journal);
        if (!kept.file.isEmpty())
            removeName(kept.file);
        if (noteMade)
            removeName(note);
        if (!copyMoved && same(entryOf(copy), written))
            removeName(copy);
        ::close(fd);
        syncFolder(folder);
    };
    if (const int error = copyInto(fd, copy, repaired); error != 0 || ::fchmod(fd, original.st_mode & 07777) != 0) {
        const int why = error ? error : errno;
        undo();
        raisePlace(why, databasePath);
    }

    // 2. The names the file and its journal will be kept under, for a later run to tell.
    const QString journal = journalPathOf(databasePath);
    const std::optional<struct stat> journalEntry = entryOf(journal);
    const bool hasJournal = journalEntry && S_ISREG(journalEntry->st_mode);
    const QString keptFile = freeNameBeside(databasePath, QStringLiteral(".修復前"));
    const QString keptJournal = hasJournal ? setAsideJournalName(databasePath) : QString();
    {
        const int noteFd = createAnew(note, 0600);
        noteMade = noteFd >= 0;
        const QByteArray names = (QFileInfo(keptFile).fileName() + QLatin1Char('\n') +
                                  QFileInfo(keptJournal).fileName() + QLatin1Char('\n') +
                                  (journalPlayed ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('\n'))
                                     .toUtf8();
        int error = noteMade ? writeAll(noteFd, note, names) : errno;
        if (error == 0)
            error = syncFile(noteFd, note);
        if (noteFd >= 0)
            ::close(noteFd);
        if (error != 0) {
            undo();
            raisePlace(error, databasePath);
        }
        syncFolder(folder);
    }

    // 3. Second names: the file and its journal stand as they were.
    if (!secondName(databasePath, keptFile, heldCopy)) {
        undo();
        return std::nullopt;
    }
    kept.file = keptFile;
    if (hasJournal) {
        if (!secondName(journal, keptJournal, [&](const QString& to) { return copyAnew(journal, to); })) {
            undo();
            return std::nullopt;
        }
        kept.journal = keptJournal;
    }
    syncFolder(folder);

    // 4. The copy, held as a writer holds a database, takes the file's place while it is still the
    // copy written.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockFirst;
    lock.l_len = kLockSize;
    ::fcntl(fd, F_SETLK, &lock);
    fileStep(FileStep::Rename, copy);
    if (!same(entryOf(copy), written) || ::rename(native(copy).constData(), native(databasePath).constData()) != 0) {
        undo();
        return std::nullopt;
    }
    copyMoved = true;
    syncFolder(folder);
    if (!same(entryOf(databasePath), written)) {
        // Another name was renamed in: the file is put back as it was. The note goes first: a
        // later run must not take the file put back for the repaired one.
        removeName(note);
        noteMade = false;
        // Put back, it is no second name; not put back, it is the file's only name: either way it stays.
        fileStep(FileStep::Rename, kept.file);
        ::rename(native(kept.file).constData(), native(databasePath).constData());
        kept.file.clear();
        undo();
        return std::nullopt;
    }

    // 5. The journal's own name goes; its kept name stays. The note stays until what was kept is
    // told (placementTold).
    if (hasJournal)
        removeName(journal);
    syncFolder(folder);
    ::close(fd);
    kept.note = note;
    return kept;
}

void placementTold(const KeptBeside& kept) {
    if (kept.note.isEmpty() || !entryOf(kept.note))
        return;
    removeName(kept.note);
    syncFolder(QFileInfo(kept.note).absolutePath());
}

std::vector<KeptBeside> recoverKilledPlacements(const QString& folder) {
    std::vector<KeptBeside> told;
    const QStringList notes =
        QDir(folder).entryList({QLatin1Char('*') + repairCopyMarker() + QLatin1Char('*') + kNoteSuffix},
                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : notes) {
        if (!leftByADeadRun(name, repairCopyMarker()))
            continue;
        const QString note = folder + QLatin1Char('/') + name;
        const std::optional<struct stat> noteEntry = entryOf(note);
        if (!noteEntry || !S_ISREG(noteEntry->st_mode) || noteEntry->st_uid != ::geteuid() ||
            noteEntry->st_size > kLargestNote)
            continue;
        QStringList lines;
        {
            const int fd = ::open(native(note).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                continue;
            QFile file;
            if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
                lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            else
                ::close(fd);
        }
        const QString copy = note.chopped(kNoteSuffix.size());
        const QString database = note.left(note.lastIndexOf(repairCopyMarker()));
        const QString journal = journalPathOf(database);
        KeptBeside kept{database, nameIn(folder, lines.value(0)), nameIn(folder, lines.value(1)),
                        lines.value(2) == QLatin1String("1"), QString()};
        const std::optional<struct stat> keptEntry = entryOf(kept.file);
        const bool replaced = !entryOf(copy) && !(keptEntry && same(entryOf(database), *keptEntry));
        if (!replaced) {
            // Not replaced: the file and its journal stand; their second names go (the copy goes
            // with the other leftovers).
            if (keptEntry && same(entryOf(database), *keptEntry))
                removeName(kept.file);
            if (!kept.journal.isEmpty() && sameJournal(journal, kept.journal))
                removeName(kept.journal);
        } else {
            // Replaced: the journal's own name, beside a file that is no longer its own, goes.
            if (!kept.journal.isEmpty() && sameJournal(journal, kept.journal))
                removeName(journal);
            if (!entryOf(kept.file))
                kept.file.clear();
            if (!entryOf(kept.journal))
                kept.journal.clear();
            if (!kept.file.isEmpty())
                told.push_back(kept);
        }
        removeName(note);
        syncFolder(folder);
    }
    return told;
}

}  // namespace pel
