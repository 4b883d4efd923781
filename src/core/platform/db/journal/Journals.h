#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_file;

namespace pel {

// The files SQLite keeps beside a database while it writes: the rollback journal
// ("Osmira.MDB-journal"), and, for a write across files, the super-journal beside the first file
// ("Osmira.MDB-mj" and nine hexadecimal digits) listing the journals of that write. They belong
// to a write in progress, or to one a kill cut off, and are never data of their own: the next
// open of the database plays a journal back, and the super-journal decides whether it must.
//
// A kill while a write across files commits may leave a super-journal that no journal needs any
// more; nothing in SQLite removes it. Settling the folder does, when it is opened (JournalSettling.h).
//
// A journal names its super-journal by the full path the folder had when the write ran, and a
// super-journal lists its journals so. SQLite reads those names from the files and tests, opens
// and deletes what they name: a super-journal it finds is read as a list and deleted once no
// journal it lists needs it, and a journal whose super-journal is missing is taken for one whose
// write was committed, deleted without being played back. Those names are outside input (a
// journal copied from elsewhere, or made to harm), so every connection that may play a journal
// back is opened on the file system journalFileSystemFor gives, which decides them where SQLite
// meets them: a name read from a journal reaches only a file of its file name in the database's own
// folder, when that name is shaped as SQLite names super-journals (or, read from a super-journal's
// list, rollback journals) and what stands there is a plain file. Every other name does not exist
// for it: tested, it is missing; opened, it cannot be; deleted, nothing happens; whether or not a
// file of that name stands. A database (or any other file) named by a journal is never reached,
// nor is the database's own write-ahead log or journal when a journal names it as its
// super-journal. An empty file is none, as to SQLite's own file system.
//
// Looking in the database's folder is also what keeps a pair cut off mid-commit whole once the
// folder is renamed, moved or opened at another path (a stick on another machine): the names the
// journals recorded are found under their own names where the folder is now, and the pair is
// rolled back whole whichever file is opened first.

// True for a file name shaped as SQLite names super-journals ("-mj", six hexadecimal digits, "9"
// and two more): the only names read from a journal that are ever opened, tested or deleted.
bool isSuperJournalName(const QString& fileName);
// True for a file name shaped as a rollback journal's ("-journal" at its end).
bool isRollbackJournalName(const QString& fileName);
// What SQLite puts after a database's name to name its rollback journal ("-journal").
const QString& journalSuffix();
// The path of the rollback journal SQLite uses for the database at the path: its own name for it,
// after the file it opens, every link on the way resolved (the file's own included).
QString journalPathOf(const QString& databasePath);
// True for the name of a rollback journal or a super-journal, spelt as SQLite spells them.
bool isJournalFileName(const QString& fileName);

// What settling a folder (JournalSettling.h) asks of the room, before and after it opens each
// database that has a journal beside it as the program opens it.
// The databases of the folder (its own files) with a rollback journal beside them, by names the
// program can spell.
QStringList databasesBesideJournals(const QString& folder);
// Removes each super-journal of the folder (a plain file) that no journal needs: a journal needs
// it when it would be played back and names it, or when its database is being written now (a write
// committing across files names its super-journal only once that is whole); a super-journal cut
// off before its list was whole counts every journal of the folder as its own. A journal listed is
// looked for in the folder under its own file name, only when that is shaped as a journal's, and of
// its database only the locks are asked: no file a list names is ever opened for writing.
void removeUnneededSuperJournals(const QString& folder);

// The file system (sqlite3_open_v2's zVfs) every connection that may play back the database's
// journal is opened on: SQLite's own, with names read from journals decided as said above (one for
// each folder, registered for the life of the process).
const char* journalFileSystemFor(const QString& databasePath);
// The same, given the folder as SQLite names it (that of the file's canonical path, as bytes),
// by an opening that has resolved the file's links already.
const char* journalFileSystemIn(const QByteArray& folder);

// What that file system did, on this thread, with names read from journals while one lives: a name
// it refused (not shaped as one SQLite reads there, or naming what is no plain file), a
// super-journal it found missing (SQLite then deletes the journal unplayed), and the first file it
// reached through such a name that could not be opened or read though it stands (its path as
// SQLite names it).
class NamesReadFromJournals {
public:
    NamesReadFromJournals();
    ~NamesReadFromJournals();
    NamesReadFromJournals(const NamesReadFromJournals&) = delete;
    NamesReadFromJournals& operator=(const NamesReadFromJournals&) = delete;
    bool refused = false;
    bool superJournalMissing = false;
    QByteArray unreadable;

private:
    NamesReadFromJournals* m_outer;
};

// The rollback journal SQLite itself uses for the connection's main file: its own name for it (the
// file's path with every link resolved, and "-journal"), as the bytes it opens.
QByteArray journalSqliteUses(sqlite3* db);

// A trial's journal is laid over the judged journal's bytes, the file below it holding only what
// the trial writes: the super-journal the journal names, which that file system decides as it
// decides the one a real play-back's journal names, is read through `played`, the trial's own
// handle of the journal SQLite has opened to play back; `below` is that file system's handle
// under it. Nothing is done for any other file.
void playBackReadsThrough(sqlite3_file* below, sqlite3_file* played);

// A trial plays a journal into a copy while the journal still stands beside the file; the real
// play-back deletes it (or empties it, on a connection that holds the file exclusively) before
// SQLite reads the super-journal's list. While one lives on a thread, that file system takes the
// journal named (as SQLite names it) for gone when a list names it, so that the trial reads the
// list as the real play-back will: on past the file's own journal.
class ListsReadAfterPlayBack {
public:
    explicit ListsReadAfterPlayBack(const QByteArray& journal);
    ~ListsReadAfterPlayBack();
    ListsReadAfterPlayBack(const ListsReadAfterPlayBack&) = delete;
    ListsReadAfterPlayBack& operator=(const ListsReadAfterPlayBack&) = delete;
    const QByteArray journal;

private:
    ListsReadAfterPlayBack* m_outer;
};

// A judged journal's bytes, read a window at a time (kJudgedWindow bytes from a multiple of it)
// into the one window held in memory, whatever the journal's size. The trial takes a digest of
// each window as it first reads it; the play-back reads each window anew through its own handle
// and checks it against the digest the trial took before any of its bytes is returned, so that
// every byte SQLite plays is one the trial read, whatever is written to the journal meanwhile.
// The journal is read once by each and digested once by each.
//
// The digest is a message authentication code (GMAC: AES-GCM over the window alone, the window's
// number its nonce) under a key drawn at random for each judgement, which never leaves the
// process, nor do the digests: whoever writes the journal cannot know what a window's digest is,
// so no bytes but the window's own pass its check (but by a chance of the order of 2^-100). Taken
// through the processor's own instructions for it, it costs a fraction of a strong hash's time.
constexpr qint64 kJudgedWindow = qint64(64) << 10;
class JudgedWindows {
public:
    // Reads `length` bytes from `at` (never past the journal's size); false when they cannot be.
    using ReadAt = std::function<bool(qint64 at, qint64 length, char* into)>;
    // The digests a trial took: the key, and for each window its digest, empty where the trial
    // read none of it.
    struct Digests {
        QByteArray key;
        std::vector<QByteArray> windows;
    };
    // Taking the digest of each window read of a journal of `size` bytes.
    JudgedWindows(ReadAt read, qint64 size);
    // Checking each window read against the digests taken of the journal of `size` bytes.
    JudgedWindows(ReadAt read, qint64 size, std::shared_ptr<const Digests> taken);
    ~JudgedWindows();
    JudgedWindows(const JudgedWindows&) = delete;
    JudgedWindows& operator=(const JudgedWindows&) = delete;
    qint64 size() const { return m_size; }
    // Reads `length` bytes from `at`, within the journal's size; false when they cannot be read or,
    // checking, are not the bytes the trial read (changed() then says so).
    bool read(qint64 at, qint64 length, char* into);
    // A window read differs from the one the trial read (or read before), or, checking, the trial
    // read none of it.
    bool changed() const { return m_changed; }
    // Taking: the digests of the windows read so far.
    std::shared_ptr<const Digests> digests() const { return m_digests; }

private:
    bool load(qint64 window);
    QByteArray digestOf(qint64 window) const;
    struct Mac;
    ReadAt m_read;
    qint64 m_size = 0;
    bool m_taking = true;
    bool m_changed = false;
    std::shared_ptr<Digests> m_digests;
    std::unique_ptr<Mac> m_mac;
    QByteArray m_window;  // the window held, as read (and checked)
    qint64 m_held = -1;   // its number; -1 for none
};

// What a judgement lets SQLite open of a journal: the file the trial read (its device and inode),
// its size then, and the digests of the windows the trial read (JudgedWindows).
struct JudgedJournal {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    std::shared_ptr<const JudgedWindows::Digests> windows;
};

// The journal an opening plays is the one it judged. While one lives on a thread, that file system
// lets SQLite open the database's journal (`journal`, SQLite's own name for it) to play it back
// only when it is the file last judged on this thread (noteJudgedJournal), as large as the trial
// found it; a journal renamed over it since, or one standing where none was judged to play, is
// refused as a file that cannot be opened. Every read SQLite then makes of it (the probe that
// finds it hot, the super-journal's name at its end, its headers and records) is served from
// windows checked against what the trial read (JudgedWindows): a journal written since is refused
// as a file that cannot be read, before any byte of the changed window reaches SQLite, so that
// neither a page nor a super-journal's name the trial did not read is acted on (SQLite reads the
// name at the end, and the first window, before it plays a page; a window found changed further
// on leaves the pages played before it, the bytes judged, in the file, and the journal standing).
// Either way `refused` says so, and the opening judges anew what stands. So is a journal let through whose
// super-journal's name the file system refuses when SQLite tests it, before a page is played (a
// link put in its place since the trial): the test fails rather than have SQLite take it for a
// committed write's and delete the journal unplayed. Once SQLite writes to the journal (its
// play-back done, or a write of its own on the handle it keeps) the handle is SQLite's as any
// other. Where none was judged to play, the probes SQLite makes (opened to read) and its own
// journals of new writes pass. Where none lives for it, a journal beside a database of the folder
// is never opened to be played back: one that appeared beside an open connection, which holds no
// lock between statements, or a pair renamed over the file it holds, fails SQLite's read as a file
// that cannot be opened (SQLITE_CANTOPEN), nothing of it played, and the connection judges anew
// what stands (DbConnection::stepJudged).
class JudgedPlayBack {
public:
    explicit JudgedPlayBack(const QByteArray& journal);
    ~JudgedPlayBack();
    JudgedPlayBack(const JudgedPlayBack&) = delete;
    JudgedPlayBack& operator=(const JudgedPlayBack&) = delete;
    // The innermost on this thread for the journal; null when none lives.
    static JudgedPlayBack* of(const char* journal);
    const QByteArray journal;
    std::optional<JudgedJournal> judged;
    bool refused = false;

private:
    JudgedPlayBack* m_outer;
};
// What a judgement on this thread lets SQLite play of the journal (SQLite's name for it): none
// when it lets nothing.
void noteJudgedJournal(const QByteArray& journal, const std::optional<JudgedJournal>& judged);

// Whether a connection holds the database for writing now (its write may be committing), asked of
// the file's locks alone (nothing is read or written).
bool beingWritten(const QString& databasePath);

// What stands of the super-journal a journal names, as SQLite reads the name and the database's
// file system answers for it; given the journal's end (journalTail, JournalImage.h).
// The list is read as the play-back reads it, once the journal played is gone: name by name, up to
// the first journal listed that names the same super-journal.
enum class SuperJournalState {
    None,        // the journal names none SQLite reads
    Missing,     // none stands beside the database (or an empty file): SQLite deletes the journal
                 // without playing it back
    Stands,      // a plain file of that name stands beside the database, its list sound
    Unsound,     // a name SQLite's file system refuses (not shaped as a super-journal's, or no plain
                 // file), or a list reaching one before it ends
    Unreadable,  // the super-journal, or a journal it lists, cannot be read
};
SuperJournalState superJournalState(const QString& databasePath, const QByteArray& journalEnd);

// A database file replaced by a copy must not meet the rollback journal its predecessor left
// behind after an interrupted write: the next open would play the old pages back into the new
// file. Removes that journal; true when none is left. Only for a file no connection has open.
bool removeStaleJournal(const QString& databasePath);

}  // namespace pel
