#include "core/platform/db/journal/EndingJournal.h"

#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/FileState.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/db/journal/Overlay.h"
#include "core/platform/db/journal/RunLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pel {

namespace {

const QString kEndingInfix = QStringLiteral(".ending-");
// Where SQLite's records start, and what it reads as the sector size of the journal's header.
constexpr int kSector = 512;
// What a prepared journal holds past SQLite's header fields (bytes SQLite never reads): a journal
// set aside in its place by an ending holds none.
const QByteArray kPreparedTag = QByteArrayLiteral("pelvaro ending\0\0");
constexpr int kTagAt = 28;
// The bytes written at a time.
constexpr qint64 kChunk = qint64(1) << 20;
// The bytes of pages read at a time: as much as SQLite's own file methods take in one call.
constexpr int kRead = 64 << 10;

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Makes the step, told to the file-step hook first; 0 or its errno.
int made(FileStep step, const QString& path, const std::function<int()>& call) {
    if (const int refused = fileStep(step, path))
        return refused;
    int rc = 0;
    do {
        rc = call();
    } while (rc < 0 && errno == EINTR);
    return rc < 0 ? errno : 0;
}

int syncFolderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = made(FileStep::Sync, folder, [fd] { return ::fsync(fd); });
    ::close(fd);
    return error;
}

int writeAll(int fd, const QString& path, const QByteArray& bytes) {
    if (const int refused = fileStep(FileStep::Write, path))
        return refused;
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        at += n;
    }
    return 0;
}

quint32 checksum(quint32 seed, const char* page, int pageSize) {
    quint32 sum = seed;
    for (int i = pageSize - 200; i > 0; i -= 200)
        sum += quint8(page[i]);
    return sum;
}

// Writes the journal taking the file to `played` to the descriptor: a header counting its records,
// then a record of page 1 and of every other page the trial wrote. Pages that follow one another
// are read together, a run at a time.
int writeJournal(int fd, const QString& path, Overlay& played, int pageSize) {
    const qint64 pages = played.size() / pageSize;
    std::vector<quint32> numbers;
    for (qint64 page = 1; page <= pages; ++page) {
        if (page == 1 || played.wroteAt((page - 1) * pageSize))
            numbers.push_back(quint32(page));
    }
    const quint32 seed = QRandomGenerator::system()->generate();
    QByteArray bytes(kSector, '\0');
    bytes.replace(0, 8, journalMagic());
    qToBigEndian(quint32(numbers.size()), bytes.data() + 8);
    qToBigEndian(seed, bytes.data() + 12);
    qToBigEndian(quint32(pages), bytes.data() + 16);
    qToBigEndian(quint32(kSector), bytes.data() + 20);
    qToBigEndian(quint32(pageSize), bytes.data() + 24);
    bytes.replace(kTagAt, kPreparedTag.size(), kPreparedTag);
    const qsizetype recordSize = 4 + pageSize + 4;
    bytes.reserve(qsizetype(kChunk) + kRead + (kRead / pageSize + 1) * 8);
    const size_t runPages = size_t(std::max(1, kRead / pageSize));
    QByteArray run;
    for (size_t first = 0; first < numbers.size();) {
        size_t end = first + 1;
        while (end < numbers.size() && end - first < runPages && numbers[end] == numbers[end - 1] + 1)
            ++end;
        run.resize(qsizetype(end - first) * pageSize);
        if (played.read(run.data(), int(run.size()), qint64(numbers[first] - 1) * pageSize) != SQLITE_OK)
            return EIO;
        for (size_t n = first; n < end; ++n) {
            const char* const page = run.constData() + qsizetype(n - first) * pageSize;
            const qsizetype at = bytes.size();
            bytes.resize(at + recordSize);
            char* const record = bytes.data() + at;
            qToBigEndian(numbers[n], record);
            std::memcpy(record + 4, page, size_t(pageSize));
            qToBigEndian(checksum(seed, page, pageSize), record + 4 + pageSize);
        }
        first = end;
        if (bytes.size() >= kChunk) {
            if (const int error = writeAll(fd, path, bytes))
                return error;
            bytes.resize(0);
        }
    }
    return bytes.isEmpty() ? 0 : writeAll(fd, path, bytes);
}

// Whether the file at the path is a prepared journal (not one an ending set aside in its place).
bool isPrepared(const QString& path) {
    const int fd = openPlainFileToRead(native(path), false);
    if (fd < 0)
        return false;
    QByteArray head(kTagAt + kPreparedTag.size(), '\0');
    const bool read = readWholeAt(fd, 0, head.size(), head.data());
    ::close(fd);
    return read && head.startsWith(journalMagic()) && head.mid(kTagAt) == kPreparedTag;
}

int removeName(const QString& path) {
    return made(FileStep::Remove, path, [&] { return ::unlink(native(path).constData()); });
}

// The shape of the names endings give what they leave beside the journal.
LeftoverShape endingShape(const QString& journalPath) {
    return LeftoverShape(QRegularExpression::escape(QFileInfo(journalPath).fileName() + kEndingInfix),
                         QStringLiteral("(-[0-9]+)?(\\.changed(-[0-9]+)?)?"));
}

// Whether the two names hold the same journal: one file under both, or, in a folder copied since
// (a copy makes two files of two names of one), the same bytes.
bool sameJournal(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    if (::lstat(native(a).constData(), &first) != 0 || ::lstat(native(b).constData(), &second) != 0 ||
        !S_ISREG(second.st_mode) || first.st_size != second.st_size)
        return false;
    if (first.st_dev == second.st_dev && first.st_ino == second.st_ino)
        return true;
    const JournalFile one(a);
    const JournalFile other(b);
    QByteArray x;
    QByteArray y;
    for (qint64 at = 0; at < one.size(); at += kChunk) {
        const qint64 n = std::min(kChunk, one.size() - at);
        x.resize(qsizetype(n));
        y.resize(qsizetype(n));
        if (!one.read(at, n, x.data()) || !other.read(at, n, y.data()) || x != y)
            return false;
    }
    return true;
}

// Puts the prepared journal at the journal's name, what stood there kept under a name of the
// run's: the prepared one's, in one exchange; where the place has none (EINVAL, ENOSYS: some
// network and older file systems), a second name linked to what stands ("<prepared>.changed"),
// then the prepared one renamed over the journal's name. The name what stood there is kept under;
// empty where it could not be put (`error` then says why), everything as it was.
QString putInPlace(const QString& prepared, const QString& journalPath, int* error) {
    const QByteArray from = native(prepared);
    const QByteArray to = native(journalPath);
    *error = made(FileStep::Rename, journalPath, [&] {
        return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE);
    });
    if (*error == 0)
        return prepared;
    if (*error != EINVAL && *error != ENOSYS)
        return QString();
    const QString kept = freeNameBeside(prepared, QStringLiteral(".changed"));
    *error = made(FileStep::Link, kept, [&] { return ::link(to.constData(), native(kept).constData()); });
    if (*error != 0)
        return QString();
    *error = made(FileStep::Rename, prepared, [&] { return ::rename(from.constData(), to.constData()); });
    if (*error != 0) {
        removeName(kept);
        return QString();
    }
    return kept;
}

}  // namespace

namespace {

// The prepared journals of this run that a judgement still holds: any other of the run's is one an
// ending could not put in place, left for the next opening as a dead run's is.
std::mutex& preparedMutex() {
    static std::mutex mutex;
    return mutex;
}
QSet<QString>& preparedHeld() {
    static QSet<QString> held;
    return held;
}

void notePreparedHeld(const QString& path, bool held) {
    std::lock_guard lock(preparedMutex());
    if (held)
        preparedHeld().insert(path);
    else
        preparedHeld().remove(path);
}

// Whether the name beside the journal is one an ending of this run left (none a judgement holds).
bool leftByThisRun(const QString& journalPath, const QString& name) {
    if (!name.startsWith(QFileInfo(journalPath).fileName() + kEndingInfix + runMark()))
        return false;
    std::lock_guard lock(preparedMutex());
    return !preparedHeld().contains(QFileInfo(journalPath).absolutePath() + QLatin1Char('/') + name);
}

}  // namespace

std::unique_ptr<EndingJournal> EndingJournal::prepare(const QString& journalPath, Overlay& played, int pageSize,
                                                      int* error) {
    *error = EINVAL;
    if (pageSize <= 0)
        return nullptr;
    const QString path = freeNameBeside(journalPath, kEndingInfix + runMark());
    // The journal's own mode: it takes the journal's name.
    struct stat st {};
    const mode_t mode = ::stat(native(journalPath).constData(), &st) == 0 ? (st.st_mode & 0666) : 0644;
    int fd = -1;
    *error = made(FileStep::Create, path, [&] {
        fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        return fd;
    });
    if (*error != 0)
        return nullptr;
    *error = writeJournal(fd, path, played, pageSize);
    if (*error == 0)
        *error = made(FileStep::Sync, path, [fd] { return ::fsync(fd); });
    ::close(fd);
    if (*error == 0)
        *error = syncFolderOf(path);
    if (*error != 0) {
        removeName(path);
        return nullptr;
    }
    notePreparedHeld(path, true);
    return std::unique_ptr<EndingJournal>(new EndingJournal(journalPath, path));
}

EndingJournal::~EndingJournal() {
    // One an ending could not put in place stays: the file may hold pages of the play-back, and
    // only this journal takes it to what was judged.
    if (m_unplaced && !m_exchanged)
        notePreparedHeld(m_path, false);
    else
        drop();
}

void EndingJournal::drop() {
    if (m_exchanged || m_dropped)
        return;
    m_dropped = true;
    notePreparedHeld(m_path, false);
    removeName(m_path);
}

int EndingJournal::endInto(sqlite3_file* file, Overlay& played) {
    if (m_dropped)
        return EIO;
    if (m_ended)
        return 0;
    if (!m_exchanged) {
        int error = 0;
        const QString kept = putInPlace(m_path, m_journalPath, &error);
        if (kept.isEmpty()) {
            m_unplaced = true;
            return error;
        }
        notePreparedHeld(m_path, false);
        m_path = kept;
        m_exchanged = true;
        if (const int error = syncFolderOf(m_journalPath))
            return error;
    }
    if (!m_written) {
        if (const int rc = played.writeInto(file); rc != SQLITE_OK)
            return errnoOfFailure(rc);
        m_written = true;
    }
    // The journal put in place goes as SQLite's own goes once its write is whole: by its name.
    if (const int error = removeName(m_journalPath))
        return error;
    m_ended = true;
    return syncFolderOf(m_journalPath);
}

QString settleEndingsOfDeadRuns(const QString& databasePath, const QString& journalPath, bool keepPrepared) {
    const QString folder = QFileInfo(journalPath).absolutePath();
    const LeftoverShape shape = endingShape(journalPath);
    QString prepared;
    const QString pattern = QFileInfo(journalPath).fileName() + kEndingInfix + QLatin1Char('*');
    for (const QString& name : QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System)) {
        const bool dead = shape.leftByADeadRun(name);
        if (!dead && !leftByThisRun(journalPath, name))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        struct stat st {};
        // What this run set aside it tells itself.
        if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || (!dead && !isPrepared(path)))
            continue;
        if (!isPrepared(path) && sameJournal(path, journalPath)) {
            // A second name of what stands at the journal's name, linked by an ending that died
            // before it put its journal there: what stands is judged as it is.
            removeName(path);
        } else if (!isPrepared(path)) {
            // Set aside by an ending whose run died before telling it.
            const QString told = moveToToldName(path);
            noteSetAsideJournal({databasePath, told, SetAsideJournal::Why::ChangedWhilePlayed, false});
        } else if (keepPrepared && prepared.isEmpty()) {
            prepared = path;
        } else {
            removeName(path);
        }
    }
    return prepared;
}

bool usePreparedEnding(const QString& databasePath, const QString& journalPath, const QString& prepared) {
    int error = 0;
    const QString kept = putInPlace(prepared, journalPath, &error);
    if (kept.isEmpty())
        return false;
    syncFolderOf(journalPath);
    const QString told = moveToToldName(kept);
    noteSetAsideJournal({databasePath, told, SetAsideJournal::Why::ChangedWhilePlayed, false});
    return true;
}

void removePreparedEnding(const QString& prepared) {
    removeName(prepared);
}

bool isEndingJournal(const JournalSource& journal) {
    QByteArray head(kTagAt + kPreparedTag.size(), '\0');
    return journal.size() >= head.size() && journal.read(0, head.size(), head.data()) &&
           head.startsWith(journalMagic()) && head.mid(kTagAt) == kPreparedTag;
}

QString moveToToldName(const QString& setAside) {
    const QString journal = setAside.left(setAside.lastIndexOf(kEndingInfix));
    const QString told =
        moveToAFreeName(setAside, [&] { return setAsideJournalName(journal.chopped(journalSuffix().size())); });
    if (told.isEmpty())
        return setAside;
    syncFolderOf(told);
    return told;
}

}  // namespace pel
