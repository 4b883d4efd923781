#include "core/platform/db/journal/Journals.h"

#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalPlayBack.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/RunLeftovers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pel {

namespace {

const QString& kJournalSuffix = journalSuffix();
// A list longer than this is no super-journal's: SQLite writes one path for each file of a write.
constexpr qint64 kLongestList = qint64(1) << 20;

// ---- Names read from journals ------------------------------------------------------------------

// What the names of a database's folder file system did on this thread, while a watch lives.
thread_local NamesReadFromJournals* t_watch = nullptr;
// Super-journals this thread is reading as lists through such a file system (SQLite reads one in
// its clean-up after a play-back, testing and opening each journal listed while it is open).
thread_local int t_listsOpen = 0;
// The journal a trial on this thread plays, taken for gone by the lists it reads.
thread_local ListsReadAfterPlayBack* t_playedForLists = nullptr;
// The play-backs this thread's openings let through.
thread_local JudgedPlayBack* t_playBack = nullptr;

// The journal SQLite has opened on this thread to play back, and the super-journal it names until
// SQLite has tested it. SQLite reads that name from the journal's end and tests it before it plays
// a page; spelt as one of SQLite's own files (the database's write-ahead log, its journal, the file
// itself) it would pass for SQLite's own test of that file, and a missing write-ahead log have the
// journal deleted unplayed.
struct PlayBackOnThread {
    const sqlite3_file* journal = nullptr;  // until it is closed
    QByteArray superJournal;                // as SQLite reads it; empty when it names none
    JudgedPlayBack* opening = nullptr;      // the opening's, when it plays the file's own journal
};
thread_local PlayBackOnThread t_playing;

void noteRefused() {
    if (t_watch)
        t_watch->refused = true;
}

void noteUnreadable(const char* path) {
    if (t_watch && t_watch->unreadable.isEmpty() && path)
        t_watch->unreadable = path;
}

// The file system of a database's folder: SQLite's own below, names read from journals decided.
struct FolderNames : LayerBelow {
    QByteArray name;    // as registered
    QByteArray folder;  // where the databases opened on it stand, as SQLite names paths
    sqlite3_vfs vfs{};
    std::mutex mutex;
    std::vector<QByteArray> open;  // the databases open on it, one entry for each opening
};

// A file opened on it: the database files it opened (so that their own journals are told from
// names read from journals), the lists it reads, and a name of its own where it looked for one.
struct NamesFile {
    LayeredFile layered;
    FolderNames* folder;
    enum class Role { Other, Database, List, PlayBack } role;
    const char* databaseName;  // for a database, as SQLite named it (valid until it is closed)
    char* path;                // a name of the layer's, freed at close
    struct ServedJournal* served;  // a judged journal's, its reads served checked; freed at close
};

// A judged journal SQLite has opened (to play it back, or to find it hot): its reads are served
// from windows checked against those its trial read, until SQLite writes to it.
struct ServedJournal {
    QByteArray journal;  // SQLite's name for it
    JudgedWindows windows;
    bool done = false;      // SQLite wrote to it: its play-back is over
    bool playBack = false;  // opened to play it back (else SQLite's probe of it)
    bool stopped = false;   // a window found changed stopped its play-back: nothing more is read
};

// A file read by the name SQLite has for it (bytes, whatever their encoding), a piece at a time,
// through a descriptor of its own, links not followed.
class FileByName final : public JournalSource {
public:
    explicit FileByName(const QByteArray& path) : JournalSource(kJournalPiece) {
        // Never waited on: a named pipe there is no list, and reading it would wait for good.
        m_fd = openPlainFileToRead(path, false);
        struct stat st {};
        if (m_fd >= 0 && ::fstat(m_fd, &st) == 0)
            m_size = st.st_size;
        else
            m_failed = true;
    }
    ~FileByName() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileByName(const FileByName&) = delete;
    FileByName& operator=(const FileByName&) = delete;
    qint64 size() const override { return m_size; }
    bool read(qint64 at, qint64 length, char* into) const override {
        const bool read = !m_failed && at >= 0 && length >= 0 && at + length <= m_size &&
                          readWholeAt(m_fd, at, length, into);
        m_failed = m_failed || !read;
        return read;
    }
    bool failed() const { return m_failed; }

private:
    int m_fd = -1;
    qint64 m_size = 0;
    mutable bool m_failed = false;
};

// A file read through its handle below SQLite (the bytes SQLite reads of it).
class FileThroughHandle final : public JournalSource {
public:
    explicit FileThroughHandle(sqlite3_file* file) : JournalSource(kJournalPiece), m_file(file) {
        sqlite3_int64 size = 0;
        if (file->pMethods->xFileSize(file, &size) == SQLITE_OK)
            m_size = size;
    }
    qint64 size() const override { return m_size; }
    bool read(qint64 at, qint64 length, char* into) const override {
        return at >= 0 && length >= 0 && length <= std::numeric_limits<int>::max() && at + length <= m_size &&
               m_file->pMethods->xRead(m_file, into, int(length), at) == SQLITE_OK;
    }

private:
    sqlite3_file* m_file;
    qint64 m_size = 0;
};

FolderNames* folderOf(sqlite3_vfs* vfs) {
    return static_cast<FolderNames*>(static_cast<LayerBelow*>(vfs->pAppData));
}

// Whether the path is a database open on the folder's file system, or its journal or write-ahead
// log: a name SQLite makes itself, never one read from a journal.
// SQLite asks this at every transaction (whether a journal stands, its deletion): the name is
// compared where it stands, nothing allocated.
bool ownName(FolderNames* folder, const char* name) {
    static const QByteArray journal = QFile::encodeName(journalSuffix());
    const char* const journalEnd = journal.constData();
    const size_t length = std::strlen(name);
    std::lock_guard lock(folder->mutex);
    for (const QByteArray& database : folder->open) {
        const size_t base = size_t(database.size());
        if (length < base || std::memcmp(name, database.constData(), base) != 0)
            continue;
        const char* const rest = name + base;
        if (*rest == '\0' || std::strcmp(rest, journalEnd) == 0 || std::strcmp(rest, "-wal") == 0)
            return true;
    }
    return false;
}

enum class Shape { SuperJournal, RollbackJournal };

// The file a name read from a journal reaches: that of its file name in the folder, when the
// name is shaped as wanted; empty otherwise.
QByteArray besideIn(const QByteArray& folder, const QByteArray& name, Shape shape) {
    const QByteArray fileName = name.mid(name.lastIndexOf('/') + 1);
    const QString decoded = QFile::decodeName(fileName);
    const bool shaped = shape == Shape::SuperJournal ? isSuperJournalName(decoded) : isRollbackJournalName(decoded);
    return shaped ? folder + '/' + fileName : QByteArray();
}

enum class Standing { Missing, PlainFile, Other };

// What stands at the path, its last part not followed: SQLite makes journals as plain files, and
// a link or anything else named so is not one of them.
Standing standingAt(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Standing::Missing : Standing::Other;
    return S_ISREG(st.st_mode) ? Standing::PlainFile : Standing::Other;
}

// A name read from a journal: a super-journal's, or, while this thread reads a super-journal's
// list, a listed journal's.
Shape shapeWanted() {
    return t_listsOpen > 0 ? Shape::RollbackJournal : Shape::SuperJournal;
}

const sqlite3_io_methods& namesMethods();

int namesClose(sqlite3_file* f) {
    auto* file = reinterpret_cast<NamesFile*>(f);
    if (file->role == NamesFile::Role::Database) {
        std::lock_guard lock(file->folder->mutex);
        auto& open = file->folder->open;
        const auto it = std::find(open.begin(), open.end(), QByteArray(file->databaseName));
        if (it != open.end())
            open.erase(it);
    } else if (file->role == NamesFile::Role::List) {
        --t_listsOpen;
    } else if (file->role == NamesFile::Role::PlayBack && t_playing.journal == f) {
        t_playing = {};
    }
    const int rc = closeBelow(f);
    sqlite3_free(file->path);
    file->path = nullptr;
    delete file->served;
    file->served = nullptr;
    return rc;
}

const sqlite3_io_methods& namesMethods() {
    static const sqlite3_io_methods methods = [] {
        sqlite3_io_methods m = passThroughAllFileMethods();
        m.xClose = namesClose;
        return m;
    }();
    return methods;
}

// A file reached through a name read from a journal: a read that fails is told by its name.
int readNamed(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    auto* file = reinterpret_cast<NamesFile*>(f);
    const int rc = file->layered.below->pMethods->xRead(file->layered.below, buf, n, at);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        noteUnreadable(file->path);
    return rc;
}

const sqlite3_io_methods& namedMethods() {
    static const sqlite3_io_methods methods = [] {
        sqlite3_io_methods m = namesMethods();
        m.xRead = readNamed;
        return m;
    }();
    return methods;
}

// Whether what stands at the name itself (no link followed) is the file judged: the file the trial
// read and the play-back was served from, by its device and inode (held open meanwhile, so that no
// other file has them).
bool standsAsJudged(const char* name, const JudgedJournal& judged) {
    struct stat st {};
    return ::lstat(name, &st) == 0 && S_ISREG(st.st_mode) && quint64(st.st_dev) == judged.device &&
           quint64(st.st_ino) == judged.inode;
}

// The files left at a journal's name in place of the journal played (the place could move them
// neither way), each by its name and which file it is, for as long as the process lives: SQLite
// takes what stands at that name for its own journal, and would delete it with the journal it kept
// (holding the file exclusively) or write its next journal into it.
struct LeftInPlace {
    QByteArray name;
    WhichFile file;
};
std::mutex& leftInPlaceMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<LeftInPlace>& leftInPlace() {
    static std::vector<LeftInPlace> left;
    return left;
}

void noteLeftInPlace(const char* name) {
    const std::optional<WhichFile> file = whichFileAt(QByteArray(name));
    if (!file)
        return;
    std::lock_guard lock(leftInPlaceMutex());
    leftInPlace().push_back({QByteArray(name), *file});
}

// Whether what stands at the name is a file left there in place of the journal played. One that
// no longer stands there (moved, as the user was asked) is forgotten.
bool standsLeftInPlace(const char* name) {
    std::lock_guard lock(leftInPlaceMutex());
    std::vector<LeftInPlace>& left = leftInPlace();
    if (left.empty())
        return false;
    const std::optional<WhichFile> standing = whichFileAt(QByteArray(name));
    bool stands = false;
    std::erase_if(left, [&](const LeftInPlace& file) {
        if (file.name != name)
            return false;
        stands = stands || (standing && file.file.sameFile(*standing));
        return !(standing && file.file.sameFile(*standing));
    });
    return stands;
}

// Once the journal judged is played, what stands at its name is no longer it when another file was
// renamed over it meanwhile (a memo of the user's, another file's journal): that file is moved to a
// name SQLite never reads beside it (never over another), set aside and told. Where the place can
// move it neither so nor by a second name, it stays where it stands and is told by that name
// (SQLite would take it for a journal there).
void setAsideInPlaceOfPlayed(const char* name, const JudgedJournal& judged) {
    const QString journal = QFile::decodeName(name);
    const QString aside =
        moveToAFreeName(journal, [&] { return setAsideJournalName(journal.chopped(journalSuffix().size())); });
    if (aside.isEmpty())
        noteLeftInPlace(name);
    if (judged.setAsideInPlaceOfPlayed)
        judged.setAsideInPlaceOfPlayed(aside.isEmpty() ? journal : aside, !aside.isEmpty());
}

// SQLite deletes the journal it played back by its name, once it has closed it: only the file
// judged, looked at just before it is deleted; any other standing there is set aside instead.
int deletePlayedJournal(sqlite3_vfs* lower, const char* name, int syncDir, const JudgedJournal& judged) {
    struct stat st {};
    if (::lstat(name, &st) != 0 || standsAsJudged(name, judged)) {
        if (judged.playedWhole)
            judged.playedWhole();
        return lower->xDelete(lower, name, syncDir);  // none standing is said as SQLite's own says it
    }
    // One that cannot be moved stays where it is: the journal played is gone.
    setAsideInPlaceOfPlayed(name, judged);
    return SQLITE_OK;
}

// SQLite writes to the journal it played: its play-back is over, and on a connection that holds the
// file exclusively SQLite empties the journal through its handle rather than delete it by its name.
// A file renamed over that name meanwhile is set aside then, as it would be at the deletion.
void playBackOver(ServedJournal& served) {
    if (served.done)
        return;
    served.done = true;
    JudgedPlayBack* playBack = served.playBack ? JudgedPlayBack::of(served.journal.constData()) : nullptr;
    if (!playBack || !playBack->toDelete || !playBack->judged)
        return;
    playBack->toDelete = false;
    if (playBack->judged->playedWhole)
        playBack->judged->playedWhole();
    struct stat st {};
    if (::lstat(served.journal.constData(), &st) == 0 && !standsAsJudged(served.journal.constData(), *playBack->judged))
        setAsideInPlaceOfPlayed(served.journal.constData(), *playBack->judged);
}

// The play-back of the journal is refused: what SQLite was to read of it is not what was judged.
// Found by the handle SQLite plays it back through (the file held exclusively, pages maybe played
// already), the play-back ends as the judged journal would have ended it (JudgedJournal::
// endAsJudged); found by SQLite's probe, nothing was played.
void refusePlayBack(ServedJournal& served) {
    JudgedPlayBack* playBack = JudgedPlayBack::of(served.journal.constData());
    if (!playBack)
        return;
    playBack->refused = true;
    if (served.playBack && !served.stopped && playBack->judged && playBack->judged->endAsJudged) {
        served.stopped = true;
        playBack->toDelete = false;
        playBack->endingFailure = playBack->judged->endAsJudged();
    }
    served.stopped = served.stopped || served.playBack;
}

// Whether the journal below stands as large as judged (a read failing in a journal cut short).
bool sizeAsJudged(sqlite3_file* below, const ServedJournal& served) {
    sqlite3_int64 size = 0;
    return below->pMethods->xFileSize(below, &size) != SQLITE_OK || size == served.windows.size();
}

int servedRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    auto* file = reinterpret_cast<NamesFile*>(f);
    ServedJournal* served = file->served;
    sqlite3_file* below = file->layered.below;
    if (served->done)
        return below->pMethods->xRead(below, buf, n, at);
    if (served->stopped)
        return SQLITE_IOERR_READ;
    // As SQLite's own file methods read: past the end, zeros and a short read.
    const qint64 within = std::clamp<qint64>(served->windows.size() - at, 0, n);
    if (within > 0 && !served->windows.read(at, within, static_cast<char*>(buf))) {
        if (served->windows.changed() || !sizeAsJudged(below, *served))
            refusePlayBack(*served);
        return SQLITE_IOERR_READ;
    }
    if (within == n)
        return SQLITE_OK;
    std::memset(static_cast<char*>(buf) + within, 0, size_t(n - within));
    return SQLITE_IOERR_SHORT_READ;
}

int servedFileSize(sqlite3_file* f, sqlite3_int64* size) {
    auto* file = reinterpret_cast<NamesFile*>(f);
    ServedJournal* served = file->served;
    sqlite3_file* below = file->layered.below;
    const int rc = below->pMethods->xFileSize(below, size);
    if (rc != SQLITE_OK || served->done || (*size == served->windows.size() && !served->stopped))
        return rc;
    refusePlayBack(*served);
    return SQLITE_IOERR_FSTAT;
}

int servedWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    auto* file = reinterpret_cast<NamesFile*>(f);
    playBackOver(*file->served);
    return file->layered.below->pMethods->xWrite(file->layered.below, buf, n, at);
}

int servedTruncate(sqlite3_file* f, sqlite3_int64 size) {
    auto* file = reinterpret_cast<NamesFile*>(f);
    playBackOver(*file->served);
    return file->layered.below->pMethods->xTruncate(file->layered.below, size);
}

const sqlite3_io_methods& servedMethods() {
    static const sqlite3_io_methods methods = [] {
        sqlite3_io_methods m = namesMethods();
        m.xRead = servedRead;
        m.xFileSize = servedFileSize;
        m.xWrite = servedWrite;
        m.xTruncate = servedTruncate;
        return m;
    }();
    return methods;
}

// SQLite opens a hot journal so to play it back; it creates the journals of its own writes, and
// opens one only to read to see whether it is hot.
bool opensToPlayBack(int flags) {
    return (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_READWRITE) && !(flags & SQLITE_OPEN_CREATE);
}

// Notes the journal SQLite has opened to play back (for an opening, or a trial when `opening` is
// null), and the super-journal it names as SQLite reads the name.
void notePlayBack(sqlite3_file* f, JudgedPlayBack* opening) {
    auto* file = reinterpret_cast<NamesFile*>(f);
    file->role = NamesFile::Role::PlayBack;
    // Read as SQLite reads it: for an opening, checked against what its trial read.
    const FileThroughHandle journal(f);
    t_playing = {f, superJournalNameIn(journalTail(journal), journal.size()), opening};
}

// Whether the name holds the file judged now (links followed, as SQLite opens it): asked of the name,
// not of a handle SQLite opened through it.
bool holdsJudgedFile(const char* name, const JudgedJournal& judged) {
    struct stat st {};
    return ::stat(name, &st) == 0 && quint64(st.st_dev) == judged.device && quint64(st.st_ino) == judged.inode;
}

// Opens the journal judged, SQLite's probe of it or the handle it plays it back through, when the
// name holds the file judged just before and just after SQLite opens it, as large as it was, and
// the window at its end (the super-journal's name) as the trial read it: what the handle reads
// then is served checked against what the trial read (ServedJournal). Otherwise the play-back is
// refused, nothing of the journal read by SQLite; a change found once the handle SQLite plays back
// through is open ends the play-back as judged (refusePlayBack).
int openJudgedJournal(JudgedPlayBack& playBack, sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags,
                      int* outFlags) {
    const auto refuse = [&] {
        if (f->pMethods)
            f->pMethods->xClose(f);
        playBack.refused = true;
        f->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    };
    if (!playBack.judged || !holdsJudgedFile(name, *playBack.judged))
        return refuse();
    const int rc = openBelow(vfs, name, f, int(sizeof(NamesFile)), flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    auto* file = reinterpret_cast<NamesFile*>(f);
    sqlite3_file* below = file->layered.below;
    const JudgedJournal& judged = *playBack.judged;
    file->served = new ServedJournal{QByteArray(name),
                                     JudgedWindows(
                                         [below](qint64 at, qint64 length, char* into) {
                                             return length <= std::numeric_limits<int>::max() &&
                                                    below->pMethods->xRead(below, into, int(length), at) == SQLITE_OK;
                                         },
                                         judged.size, judged.windows)};
    f->pMethods = &servedMethods();
    sqlite3_int64 size = 0;
    const bool sameFile = holdsJudgedFile(name, judged);
    const bool sized = below->pMethods->xFileSize(below, &size) == SQLITE_OK;
    // The journal judged, changed in place before a page of it is played (its size, or its end read
    // first): the file, held exclusively to be played back, ends as judged at once. SQLite's probe
    // finding it so (its first window read here) opens nothing: SQLite takes the journal for hot and
    // opens it to play it back, the file held exclusively.
    char first = 0;
    if (sameFile && sized && size == judged.size && opensToPlayBack(flags))
        notePlayBack(f, &playBack);
    else if (sameFile && sized && size == judged.size)
        file->served->windows.read(0, std::min<qint64>(1, judged.size), &first);
    const bool changedInPlace = sameFile && sized && (size != judged.size || file->served->windows.changed());
    if (changedInPlace && opensToPlayBack(flags)) {
        file->served->playBack = true;
        refusePlayBack(*file->served);
    }
    if (!sameFile || !sized || changedInPlace)
        return refuse();
    if (opensToPlayBack(flags)) {
        // Opened to play back, the file held exclusively: from here on what is found changed ends
        // the play-back as the judged journal would have ended it.
        file->served->playBack = true;
        // A journal whose super-journal the trial found missing is deleted unplayed.
        playBack.began = !judged.superJournalMissing;
        playBack.toDelete = true;
    }
    return SQLITE_OK;
}

int namesOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    FolderNames* folder = folderOf(vfs);
    auto* file = reinterpret_cast<NamesFile*>(f);
    // A file not opened has no methods: SQLite closes nothing of it.
    f->pMethods = nullptr;
    file->folder = folder;
    file->role = NamesFile::Role::Other;
    file->databaseName = nullptr;
    file->path = nullptr;
    file->served = nullptr;
    // The database's journal while an opening plays the one it judged: the play-back's handle, and
    // the probe that finds the journal hot once one was judged to play.
    JudgedPlayBack* const playBack = name && (flags & SQLITE_OPEN_MAIN_JOURNAL) && !(flags & SQLITE_OPEN_CREATE)
                                         ? JudgedPlayBack::of(name)
                                         : nullptr;
    if (playBack && (opensToPlayBack(flags) || playBack->judged))
        return openJudgedJournal(*playBack, vfs, name, f, flags, outFlags);
    // A journal of a database of the folder that no judgement lets through: one that appeared
    // beside a connection holding no lock between statements (a folder copied over the case, a
    // sync tool), or that of a file renamed over the one the connection holds. (A trial plays its
    // own journal, in a folder of its own.)
    if (!playBack && name && opensToPlayBack(flags) &&
        besideIn(folder->folder, QByteArray(name), Shape::RollbackJournal) == name)
        return SQLITE_CANTOPEN;
    // A journal SQLite makes anew, for a write of its own: the one played is gone by then. A file
    // left at that name in its place is never written as one: the write cannot be made.
    if (name && (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE)) {
        if (standsLeftInPlace(name))
            return SQLITE_CANTOPEN;
        if (JudgedPlayBack* own = JudgedPlayBack::of(name))
            own->toDelete = false;
    }
    const char* opened = name;
    // SQLite opens a super-journal and every journal it lists by the names read from the files,
    // read-only; it creates one of its own (named after the database) only to commit.
    if ((flags & SQLITE_OPEN_SUPER_JOURNAL) && !(flags & SQLITE_OPEN_CREATE)) {
        const Shape shape = shapeWanted();
        const QByteArray there = name ? besideIn(folder->folder, QByteArray(name), shape) : QByteArray();
        const Standing standing = there.isEmpty() ? Standing::Other : standingAt(there);
        if (standing != Standing::PlainFile) {
            if (standing == Standing::Other)
                noteRefused();
            return SQLITE_CANTOPEN;
        }
        if (shape == Shape::RollbackJournal && t_playedForLists && t_playedForLists->journal == there)
            return SQLITE_CANTOPEN;
        file->path = static_cast<char*>(sqlite3_malloc(int(there.size()) + 1));
        if (!file->path)
            return SQLITE_NOMEM;
        std::memcpy(file->path, there.constData(), size_t(there.size()) + 1);
        opened = file->path;
        if (shape == Shape::SuperJournal)
            file->role = NamesFile::Role::List;
    } else if ((flags & SQLITE_OPEN_MAIN_DB) && name) {
        file->role = NamesFile::Role::Database;
        file->databaseName = name;
    }
    const int rc = openBelow(vfs, opened, f, int(sizeof(NamesFile)), flags, outFlags);
    if (rc != SQLITE_OK) {
        // It stands, a plain file: it cannot be read.
        if (file->path)
            noteUnreadable(file->path);
        sqlite3_free(file->path);
        file->path = nullptr;
        return rc;
    }
    f->pMethods = file->path ? &namedMethods() : &namesMethods();
    if (opensToPlayBack(flags)) {
        notePlayBack(f, nullptr);
    } else if (file->role == NamesFile::Role::List) {
        ++t_listsOpen;
    } else if (file->role == NamesFile::Role::Database) {
        std::lock_guard lock(folder->mutex);
        folder->open.emplace_back(name);
    }
    return rc;
}

int namesAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    FolderNames* folder = folderOf(vfs);
    sqlite3_vfs* lower = folder->below;
    const Shape shape = shapeWanted();
    // The super-journal a journal being played back names is tested once, first of all.
    const bool namedByPlayBack = name && shape == Shape::SuperJournal && !t_playing.superJournal.isEmpty() &&
                                 t_playing.superJournal == name;
    JudgedPlayBack* const opening = namedByPlayBack ? t_playing.opening : nullptr;
    if (namedByPlayBack)
        t_playing.superJournal.clear();
    // SQLite's own names (a database open here, its journal, its write-ahead log) are its own to
    // test; a name read from a journal or a super-journal's list is none of them, whatever it
    // spells.
    if (!name || (!namedByPlayBack && shape == Shape::SuperJournal && ownName(folder, name)))
        return lower->xAccess(lower, name, flags, out);
    const QByteArray there = besideIn(folder->folder, QByteArray(name), shape);
    Standing standing = there.isEmpty() ? Standing::Other : standingAt(there);
    if (standing == Standing::Other) {
        noteRefused();
        // Found missing, SQLite would take the journal for a committed write's and delete it
        // unplayed. The trial that let the play-back through found none refused (a link put in the
        // super-journal's place since, say): the test fails instead, the journal stays, and the
        // opening judges it anew.
        if (opening) {
            opening->refused = true;
            return SQLITE_IOERR_ACCESS;
        }
    }
    if (standing == Standing::PlainFile && shape == Shape::RollbackJournal && t_playedForLists &&
        t_playedForLists->journal == there)
        standing = Standing::Missing;
    int rc = SQLITE_OK;
    *out = 0;
    if (standing == Standing::PlainFile)
        rc = lower->xAccess(lower, there.constData(), flags, out);
    // SQLite's own file system takes an empty file for none.
    if (rc == SQLITE_OK && *out == 0 && shape == Shape::SuperJournal && t_watch)
        t_watch->superJournalMissing = true;
    // What the trial found of it is part of what was judged: a super-journal that appeared since
    // the trial found none would have SQLite play a journal untried, one gone since would have it
    // delete a journal the trial played. The test fails instead, nothing played, and the opening
    // judges anew what stands.
    if (opening && opening->judged && rc == SQLITE_OK && (*out == 0) != opening->judged->superJournalMissing) {
        opening->refused = true;
        return SQLITE_IOERR_ACCESS;
    }
    return rc;
}

int namesDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    FolderNames* folder = folderOf(vfs);
    sqlite3_vfs* lower = folder->below;
    // SQLite's own journal is gone already: what stands there is the file left in its place.
    if (name && standsLeftInPlace(name))
        return SQLITE_OK;
    if (name) {
        if (JudgedPlayBack* playBack = JudgedPlayBack::of(name); playBack && playBack->toDelete && playBack->judged) {
            playBack->toDelete = false;
            return deletePlayedJournal(lower, name, syncDir, *playBack->judged);
        }
    }
    if (!name || ownName(folder, name))
        return lower->xDelete(lower, name, syncDir);
    // A super-journal no journal needs any more (SQLite's clean-up after a play-back, or its own
    // after a commit across files): the only name of another file SQLite deletes.
    const QByteArray there = besideIn(folder->folder, QByteArray(name), Shape::SuperJournal);
    const Standing standing = there.isEmpty() ? Standing::Other : standingAt(there);
    if (standing == Standing::Other)
        noteRefused();
    return standing == Standing::PlainFile ? lower->xDelete(lower, there.constData(), syncDir) : SQLITE_OK;
}

// The folder of the database as SQLite names the paths in it: that of the file it opens, every link
// resolved (the file's own included), where its journals stand.
QByteArray folderAsSqliteNamesIt(const QString& databasePath) {
    return QFile::encodeName(QFileInfo(journalPathOf(databasePath)).path());
}

// The names in a folder (its own entries), as the file system has them: bytes, whatever their
// encoding, as SQLite has the names it reads from journals. Only these reach the file they name.
QByteArrayList entriesOf(const QByteArray& folder) {
    QByteArrayList names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The file name a path read from a journal or a list ends in.
QByteArray fileNameIn(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// The file names of the journals a super-journal lists (each path ended by a NUL); false when it
// cannot be read, was cut off before its list was whole, or is no list SQLite writes.
bool listedJournals(const QByteArray& superJournal, QByteArrayList& journals) {
    const FileByName file(superJournal);
    if (file.size() == 0 || file.size() > kLongestList)
        return false;
    QByteArray list(qsizetype(file.size()), '\0');
    if (!file.read(0, file.size(), list.data()) || !list.endsWith('\0'))
        return false;
    for (const QByteArray& path : list.chopped(1).split('\0'))
        journals << fileNameIn(path);
    return true;
}

// Whether the journal would be played back and names the super-journal (by its file name). A
// journal whose header is still zero is never played back, whatever it names.
bool playableAndNames(const QByteArray& journal, const QByteArray& superJournalName) {
    const FileByName file(journal);
    char first = 0;
    if (file.size() < 16 || !file.read(0, 1, &first) || !isJournalHeaderWritten(QByteArray(1, first)))
        return false;
    const QByteArray named = superJournalNameIn(journalTail(file), file.size());
    return !named.isEmpty() && fileNameIn(named) == superJournalName;
}

// Whether a connection holds the database at the path (SQLite's name for it) for writing now.
bool beingWrittenAt(const QByteArray& databasePath) {
    // Asked of the file's locks alone: a read, or a write begun to find out, would play a journal
    // back.
    sqlite3* db = nullptr;
    int reserved = 0;
    if (sqlite3_open_v2(databasePath.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        if (sqlite3_file* file = mainFileOf(db);
            file && file->pMethods->xCheckReservedLock(file, &reserved) != SQLITE_OK)
            reserved = 0;
    }
    sqlite3_close(db);
    return reserved != 0;
}

}  // namespace

void playBackReadsThrough(sqlite3_file* below, sqlite3_file* played) {
    if (!below || t_playing.journal != below)
        return;
    const FileThroughHandle journal(played);
    t_playing.superJournal = superJournalNameIn(journalTail(journal), journal.size());
}

struct JudgedWindows::Mac {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    bool sound = false;
    explicit Mac(const QByteArray& key) {
        sound = context && key.size() == 16 &&
                EVP_EncryptInit_ex(context, EVP_aes_128_gcm(), nullptr,
                                   reinterpret_cast<const unsigned char*>(key.constData()), nullptr) == 1;
    }
    ~Mac() { EVP_CIPHER_CTX_free(context); }
    Mac(const Mac&) = delete;
    Mac& operator=(const Mac&) = delete;
};

namespace {
QByteArray randomKey() {
    QByteArray key(16, '\0');
    return RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), int(key.size())) == 1 ? key : QByteArray();
}
}  // namespace

JudgedWindows::JudgedWindows(ReadAt read, qint64 size)
    : m_read(std::move(read)), m_size(size), m_digests(std::make_shared<Digests>()) {
    m_digests->key = randomKey();
    m_digests->windows.resize(size_t((size + kJudgedWindow - 1) / kJudgedWindow));
    m_mac = std::make_unique<Mac>(m_digests->key);
}

JudgedWindows::JudgedWindows(ReadAt read, qint64 size, std::shared_ptr<const Digests> taken)
    : m_read(std::move(read)), m_size(size), m_taking(false),
      // Only read, never written, while checking.
      m_digests(std::const_pointer_cast<Digests>(std::move(taken))) {
    if (!m_digests || qint64(m_digests->windows.size()) != (size + kJudgedWindow - 1) / kJudgedWindow) {
        m_changed = true;
        m_digests = std::make_shared<Digests>();
    }
    m_mac = std::make_unique<Mac>(m_digests->key);
}

JudgedWindows::~JudgedWindows() = default;

QByteArray JudgedWindows::digestOf(qint64 window) const {
    // The window's number is its nonce: no two windows are digested alike.
    unsigned char nonce[12] = {};
    qToBigEndian(quint64(window), nonce + 4);
    QByteArray tag(16, '\0');
    int out = 0;
    unsigned char none[16];
    EVP_CIPHER_CTX* context = m_mac->context;
    if (!m_mac->sound || EVP_EncryptInit_ex(context, nullptr, nullptr, nullptr, nonce) != 1 ||
        EVP_EncryptUpdate(context, nullptr, &out, reinterpret_cast<const unsigned char*>(m_window.constData()),
                          int(m_window.size())) != 1 ||
        EVP_EncryptFinal_ex(context, none, &out) != 1 ||
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, int(tag.size()), tag.data()) != 1)
        return {};
    return tag;
}

bool JudgedWindows::load(qint64 window) {
    if (window == m_held)
        return true;
    m_held = -1;
    const qint64 at = window * kJudgedWindow;
    m_window.resize(qsizetype(std::min(kJudgedWindow, m_size - at)));
    if (!m_read(at, m_window.size(), m_window.data()))
        return false;
    const QByteArray digest = digestOf(window);
    if (digest.isEmpty())
        return false;
    // A window read again holds what it held: a journal written under its trial is no more judged
    // than one written under its play-back.
    QByteArray& taken = m_digests->windows[size_t(window)];
    if (m_taking && taken.isEmpty()) {
        taken = digest;
    } else if (taken != digest) {
        m_changed = true;
        return false;
    }
    m_held = window;
    return true;
}

bool JudgedWindows::read(qint64 at, qint64 length, char* into) {
    if (at < 0 || length < 0 || at + length > m_size || m_changed)
        return false;
    for (qint64 done = 0; done < length;) {
        const qint64 p = at + done;
        if (!load(p / kJudgedWindow))
            return false;
        const qint64 from = p - m_held * kJudgedWindow;
        const qint64 n = std::min(length - done, qint64(m_window.size()) - from);
        std::memcpy(into + done, m_window.constData() + from, size_t(n));
        done += n;
    }
    return true;
}

bool beingWritten(const QString& databasePath) {
    return beingWrittenAt(QFile::encodeName(databasePath));
}

NamesReadFromJournals::NamesReadFromJournals() : m_outer(t_watch) {
    t_watch = this;
}

NamesReadFromJournals::~NamesReadFromJournals() {
    t_watch = m_outer;
}

QByteArray journalSqliteUses(sqlite3* db) {
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    return file && *file ? QByteArray(sqlite3_filename_journal(file)) : QByteArray();
}

ListsReadAfterPlayBack::ListsReadAfterPlayBack(const QByteArray& journal)
    : journal(journal), m_outer(t_playedForLists) {
    t_playedForLists = this;
}

ListsReadAfterPlayBack::~ListsReadAfterPlayBack() {
    t_playedForLists = m_outer;
}

JudgedPlayBack::JudgedPlayBack(const QByteArray& journal) : journal(journal), m_outer(t_playBack) {
    t_playBack = this;
}

JudgedPlayBack::~JudgedPlayBack() {
    t_playBack = m_outer;
    if (t_playing.opening == this)
        t_playing.opening = nullptr;
}

JudgedPlayBack* JudgedPlayBack::of(const char* journal) {
    for (JudgedPlayBack* playBack = t_playBack; playBack; playBack = playBack->m_outer) {
        if (playBack->journal == journal)
            return playBack;
    }
    return nullptr;
}

void noteJudgedJournal(const QByteArray& journal, std::shared_ptr<const JudgedJournal> judged) {
    if (JudgedPlayBack* playBack = journal.isEmpty() ? nullptr : JudgedPlayBack::of(journal.constData())) {
        playBack->judged = std::move(judged);
        playBack->toDelete = false;
    }
}

SuperJournalState superJournalState(const QString& databasePath, const QByteArray& journalEnd) {
    const QByteArray named = superJournalNameIn(journalEnd, journalEnd.size());
    if (named.isEmpty())
        return SuperJournalState::None;
    const QByteArray folder = folderAsSqliteNamesIt(databasePath);
    const QByteArray there = besideIn(folder, named, Shape::SuperJournal);
    switch (there.isEmpty() ? Standing::Other : standingAt(there)) {
    case Standing::Missing: return SuperJournalState::Missing;
    case Standing::Other: return SuperJournalState::Unsound;
    case Standing::PlainFile: break;
    }
    // SQLite reads the list after the play-back, which has deleted the file's own journal: each
    // name up to a NUL byte (the last one ended by the file's end), tested in turn, until a journal
    // listed names the same super-journal. Every file is read by the bytes of its name.
    const FileByName list(there);
    if (list.failed())
        return SuperJournalState::Unreadable;
    // SQLite's own file system takes an empty file for none.
    if (list.size() == 0)
        return SuperJournalState::Missing;
    if (list.size() > kLongestList)
        return SuperJournalState::Unsound;
    QByteArray names(qsizetype(list.size()), '\0');
    if (!list.read(0, list.size(), names.data()))
        return SuperJournalState::Unreadable;
    const QByteArray own = QFile::encodeName(journalPathOf(databasePath));
    for (qsizetype at = 0; at < names.size();) {
        const QByteArray listed(names.constData() + at);
        at += listed.size() + 1;
        const QByteArray journal = besideIn(folder, listed, Shape::RollbackJournal);
        if (journal.isEmpty())
            return SuperJournalState::Unsound;
        if (journal == own)
            continue;
        switch (standingAt(journal)) {
        case Standing::Missing: continue;
        case Standing::Other: return SuperJournalState::Unsound;
        case Standing::PlainFile: break;
        }
        const FileByName listedJournal(journal);
        const QByteArray tail = journalTail(listedJournal);
        if (listedJournal.failed())
            return SuperJournalState::Unreadable;
        if (superJournalNameIn(tail, listedJournal.size()) == named)
            break;
    }
    return SuperJournalState::Stands;
}

const char* journalFileSystemFor(const QString& databasePath) {
    return journalFileSystemIn(folderAsSqliteNamesIt(databasePath));
}

const char* journalFileSystemIn(const QByteArray& folder) {
    static std::mutex mutex;
    static std::vector<std::unique_ptr<FolderNames>> folders;  // for good: connections hold them
    std::lock_guard lock(mutex);
    sqlite3_vfs* below = sqlite3_vfs_find(nullptr);
    for (const auto& known : folders) {
        if (known->folder == folder && known->below == below)
            return known->name.constData();
    }
    auto names = std::make_unique<FolderNames>();
    names->name = "pel-folder-names-" + QByteArray::number(qsizetype(folders.size()));
    names->folder = folder;
    names->below = below;
    passThroughFileSystem(names->vfs, names->name.constData(), names.get(), int(sizeof(NamesFile)));
    names->vfs.xOpen = namesOpen;
    names->vfs.xAccess = namesAccess;
    names->vfs.xDelete = namesDelete;
    sqlite3_vfs_register(&names->vfs, 0);
    folders.push_back(std::move(names));
    return folders.back()->name.constData();
}

bool isSuperJournalName(const QString& fileName) {
    // Anchored at the name's very end: "$" would also take one ending in a line feed.
    static const QRegularExpression name(QStringLiteral(".-mj[0-9A-F]{6}9[0-9A-F]{2}\\z"));
    return name.match(fileName).hasMatch();
}

const QString& journalSuffix() {
    static const QString suffix = QStringLiteral("-journal");
    return suffix;
}

QString journalPathOf(const QString& databasePath) {
    const QFileInfo database(databasePath);
    QString file = database.canonicalFilePath();
    if (file.isEmpty()) {
        // No file yet: SQLite resolves the folder's links alone.
        const QString folder = QFileInfo(database.absolutePath()).canonicalFilePath();
        file = folder.isEmpty() ? databasePath : folder + QLatin1Char('/') + database.fileName();
    }
    return file + journalSuffix();
}

bool isRollbackJournalName(const QString& fileName) {
    return fileName.size() > journalSuffix().size() && fileName.endsWith(journalSuffix());
}

bool isJournalFileName(const QString& fileName) {
    return isRollbackJournalName(fileName) || isSuperJournalName(fileName);
}

QStringList databasesBesideJournals(const QString& folder) {
    // Names are read and reached as bytes, as SQLite reads them from journals: a name that is no
    // UTF-8 spells, as text, another file's.
    const QByteArray place = QFile::encodeName(folder);
    const qsizetype suffix = QFile::encodeName(kJournalSuffix).size();
    QStringList databases;
    for (const QByteArray& name : entriesOf(place)) {
        if (isRollbackJournalName(QFile::decodeName(name))) {
            // A database the program opens has a name it can spell.
            const QByteArray database = place + '/' + name.chopped(suffix);
            const QString path = QFile::decodeName(database);
            if (QFile::encodeName(path) == database && QFileInfo(path).isFile())
                databases << path;
        }
    }
    return databases;
}

void removeUnneededSuperJournals(const QString& folder) {
    const QByteArray place = QFile::encodeName(folder);
    const qsizetype suffix = QFile::encodeName(kJournalSuffix).size();
    QByteArrayList supers;
    for (const QByteArray& name : entriesOf(place)) {
        if (isSuperJournalName(QFile::decodeName(name)))
            supers << name;
    }
    if (supers.isEmpty())
        return;
    // What stands once the folder's databases were opened: journals of live writers, journals never
    // played back (their header still zero), or those of files that cannot be opened.
    QByteArrayList standing;
    for (const QByteArray& name : entriesOf(place)) {
        if (isRollbackJournalName(QFile::decodeName(name)))
            standing << name;
    }
    for (const QByteArray& name : std::as_const(supers)) {
        const QByteArray superJournal = place + '/' + name;
        // What SQLite makes is a plain file; anything else named so is not read through its name.
        if (standingAt(superJournal) != Standing::PlainFile)
            continue;
        QByteArrayList journals;
        // A list not yet whole may be that of a write committing now: any journal may be its.
        if (!listedJournals(superJournal, journals))
            journals = standing;
        // A listed journal is looked for beside the super-journal under its own name, wherever the
        // list says it was (the folder may have moved since), and only a name shaped as a rollback
        // journal's: the list is outside input, and nothing but a journal of this folder (and the
        // database beside it, for its locks alone) is ever reached through it.
        const bool needed = std::any_of(journals.cbegin(), journals.cend(), [&](const QByteArray& fileName) {
            if (!isRollbackJournalName(QFile::decodeName(fileName)))
                return false;
            const QByteArray journal = place + '/' + fileName;
            return standingAt(journal) == Standing::PlainFile &&
                   (playableAndNames(journal, name) || beingWrittenAt(journal.chopped(suffix)));
        });
        if (!needed)
            ::unlink(superJournal.constData());
    }
}

bool removeStaleJournal(const QString& databasePath) {
    const QString journal = databasePath + kJournalSuffix;
    return !QFile::exists(journal) || QFile::remove(journal);
}

}  // namespace pel
