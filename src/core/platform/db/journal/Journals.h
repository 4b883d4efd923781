#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;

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

// The rollback journal SQLite itself uses for the connection's main file: its own name for it (the
// file's path with every link resolved, and "-journal"), as the bytes it opens.
QByteArray journalSqliteUses(sqlite3* db);

// What an opening lets SQLite play of the database's journal (`journal`, SQLite's own name for
// it), while one lives on a thread: the journal its judgement found the file's own (JournalTrial.h),
// as that judgement found it.
// - SQLite opens the journal only while its name holds the file judged: its device and inode,
//   looked at through the name just before and just after SQLite opens it (SQLite's own handle is
//   not asked: what it reads through it is checked by its bytes, below). A journal renamed over it
//   since, or one standing where none was judged to play, cannot be opened; nothing of it is
//   played.
// - Every read SQLite makes of it (the probe that finds it hot, the super-journal's name at its
//   end, its headers and records) is served only once it is checked against what the trial read;
//   a window written since never reaches SQLite. Found changed (its size, its first window or its
//   end, where the super-journal's name is read) by the probe or as SQLite opens the journal to
//   play it back, or as SQLite reads on (the file held exclusively, pages of it maybe played), the
//   play-back ends as the judged journal would have ended it, before any page more is played:
//   what the trial played of it is written into the file (EndingJournal.h), and what stands at the
//   journal's name is set aside and told (takeSetAsideJournals); `endingFailure` says a write of it
//   that failed.
// - The super-journal it names is found by SQLite as the trial found it, or the play-back stops
//   before a page is played: one that appeared since the trial found none (a sync tool delivering
//   a pair file by file), one gone since the trial found it, or a name the file system now refuses
//   (a link put in its place) fails SQLite's test rather than be acted on.
// - Once played, the journal is deleted by SQLite through its name: only the file judged is (looked
//   at by device and inode just before); any other standing there by then (renamed over it
//   meanwhile) is set aside and told. So is one standing there as a connection that holds the file
//   exclusively empties the journal through its handle, as it does instead of deleting it.
// Whenever nothing was played or the file was ended as judged, `refused` says so, and the opening
// judges anew what stands. Once SQLite writes to the journal (its play-back done, or a write of
// its own on the handle it keeps) the handle is SQLite's as any other. Where none was judged to
// play, the probes SQLite makes (opened to read) and its own journals of new writes pass. Where
// none lives for it, a journal beside a database of the folder is never opened to be played back:
// one that appeared beside an open connection, which holds no lock between statements, or a pair
// renamed over the file it holds, fails SQLite's read as a file that cannot be opened
// (SQLITE_CANTOPEN), nothing of it played, and the connection judges anew what stands
// (DbConnection::stepJudged).
struct JudgedJournal;
class JudgedPlayBack {
public:
    explicit JudgedPlayBack(const QByteArray& journal);
    ~JudgedPlayBack();
    JudgedPlayBack(const JudgedPlayBack&) = delete;
    JudgedPlayBack& operator=(const JudgedPlayBack&) = delete;
    // The innermost on this thread for the journal; null when none lives.
    static JudgedPlayBack* of(const char* journal);
    const QByteArray journal;
    // What the last judgement on this thread let through (JournalPlayBack.h); none when it let
    // nothing.
    std::shared_ptr<const JudgedJournal> judged;
    // SQLite opened the journal judged to play it back: the file may have been written since.
    bool began = false;
    bool refused = false;
    // The errno of an ending as judged that failed (JudgedJournal::endAsJudged); 0 when none did.
    int endingFailure = 0;
    // The play-back began and SQLite has not yet deleted the journal played (nor made one anew).
    bool toDelete = false;

private:
    JudgedPlayBack* m_outer;
};

// A database file replaced by a copy must not meet the rollback journal its predecessor left
// behind after an interrupted write: the next open would play the old pages back into the new
// file. Removes that journal; true when none is left. Only for a file no connection has open.
bool removeStaleJournal(const QString& databasePath);

// Whether a connection holds the database for writing now (its write may be committing), asked of
// the file's locks alone (nothing is read or written).
bool beingWritten(const QString& databasePath);

}  // namespace pel
