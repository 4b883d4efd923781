#pragma once

#include "core/platform/db/journal/FileState.h"
#include "core/platform/db/journal/JournalTrial.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

struct sqlite3;

namespace pel {

// A case file is written in rollback-journal mode. A write-ahead log ("-wal") another SQLite tool
// left beside it was, in nearly every folder, left by a program that wrote this very file and
// stopped (killed, crashed, or before its write-back into the file ended). Whose it is cannot be
// shown by change counters, sizes or tables (a tool's automatic checkpoint, its write-back cut off,
// a VACUUM, a table renamed all look like another file's), so it is not judged: it is played as
// SQLite plays it, its frames taken whole or not at all by SQLite's own header, salts and
// checksums, after the file and the log as they stand are kept beside the case.
//
// An opening that may write, finding a log that is not empty (keepWriteAheadLog):
// 1. holds the file exclusively through the connection's own handle (a program that uses the log
//    holds the file shared while it is open: the file is then in use, and nothing is touched);
// 2. reads the log a frame at a time as SQLite recovers it, and keeps the file and the log as they
//    stand, each copied a MiB at a time, under names SQLite does not read, "<file>.ログ反映前" and "<file>.ログ反映前.wal" ("-2", "-3"… where earlier ones
//    stand): each made unnamed (or under a hidden name), locked, written and synced, then named,
//    the log first, the folder synced after; where a pair already stands whose log is this log
//    byte for byte (an opening killed after it kept them, before the log was gone), that pair is
//    the earlier state and nothing is kept anew, so that a later opening never keeps a file its
//    killed write-back left in part (a log so kept alone, its opening killed before it kept the
//    file, which nothing played yet, is given the file beside it);
// 3. lets SQLite's first read recover the log (WalToPlay: its reads are served from the log's kept
//    copy, never from what stands at its name, and the log is never held whole in memory), and
//    asks SQLite's own check of what it played, before anything is written into the file
//    (checkWhatWasPlayed): where it is damaged and the file as it stood was whole, the log did not
//    fit this file, and it goes from its name (its copy stays kept) with the file untouched;
// 4. lets the return to rollback mode write the log back into the file (SQLite's checkpoint),
//    sync it and remove the log, then set page 1's mode bytes by one write without a journal;
// 5. tells the user once what was played and where the earlier state is kept
//    (SetAsideJournal::Why::LogPlayed, noted as the opening's WalToPlay ends, whether the opening
//    succeeded or said why not; not when the log was refused and the opening begins anew), and,
//    the play checked whole, removes the pairs kept before (one earlier state per case), the text
//    naming them; or that the log did not fit and where it is (LogDidNotFit).
// A kill at any step leaves the file with its log beside it (SQLite plays it again, whole, and it
// is checked again), or the file at the log's last commit, or the file as it stood with the log
// kept beside it; the kept pair stands from before anything was played. Where the pair cannot be
// made (no room, a place that cannot be written, no free name) nothing is played and nothing of
// the pair is left: the opening says so (DiskFull, ReadOnly, Generic) and leaves the file and the
// log as they were.
//
// What is not played: a log of a format SQLite cannot read, a log SQLite would delete unplayed
// though it holds frames (its header's checksum or salts broken, or a frame before the first
// commit: the writes after it would be lost), and what stands at the log's name that is no log (a
// memo, a folder: never opened unless a plain file), which SQLite would delete; each is set aside
// under a name SQLite does not read before SQLite sees it, and told. A log beside a rollback
// journal to play back is set aside too (SQLite leaves none so; the journal is played as judged).
// A log SQLite takes whole and that commits nothing (or holds no frame, or none past those of its
// earlier round, written back already) is SQLite's to remove, nothing of it played. A log some connection uses now is never touched: the file is in use.

// The connection's write-ahead log, as SQLite names it: the file's name as SQLite opened it, and
// "-wal".
QByteArray walSqliteUses(sqlite3* db);

// A log's header and frames as SQLite recovers them (the salts of its header, the checksums chained).
struct WalFrames {
    bool magic = false;        // it begins with SQLite's magic: a log, whole or not
    bool headerSound = false;  // SQLite's magic and format, a page size it takes, the header's checksum
    bool formatKnown = true;   // false: SQLite's magic with a format it refuses to read
    int pageSize = 0;
    int framesHeld = 0;      // whole frames its bytes hold (at the smallest page size where its
                             // header gives none SQLite takes)
    int taken = 0;           // frames SQLite takes, from the first, as far as it was read
    bool earlierRoundFollows = false;  // the frame after those taken is of the round of the log
                                       // before SQLite began it anew (its first salt one less),
                                       // which it began only once that round was written back
    int committed = 0;       // frames up to the last that commits a write (SQLite's mxFrame)
    quint32 pagesAfter = 0;  // the file's size in pages after the last write committed
};
// With `toTheFirstCommit`, read no further than the first write committed: enough to know whether
// SQLite takes anything of the log.
WalFrames walFramesOf(const QByteArray& log, bool toTheFirstCommit = false);
// The same of a log of `size` bytes read a frame at a time by `read` (n bytes at `at` into `into`:
// the bytes read), never held whole.
WalFrames walFramesRead(qint64 size, const std::function<qint64(char* into, qint64 n, qint64 at)>& read,
                        bool toTheFirstCommit);

// What SQLite may read of the log of the database `wal` names (SQLite's name for it) while one
// lives on a thread: the log as it was looked at, read from `source` (its kept copy), or none (a log
// that stands empty, which SQLite makes itself, is then all that may be opened). A log opened
// otherwise (another file standing at the name, one grown or cut since it was looked at) is refused
// as a file that cannot be opened, nothing of it played: the opening begins anew
// (JournalToJudgeAgain) and keeps that one.
class WalToPlay {
public:
    explicit WalToPlay(const QByteArray& wal);
    ~WalToPlay();
    WalToPlay(const WalToPlay&) = delete;
    WalToPlay& operator=(const WalToPlay&) = delete;
    // The innermost on this thread for the log; null when none lives.
    static WalToPlay* of(const char* wal);
    const QByteArray wal;
    // The log as it was looked at: which file, and its size then. None where nothing stood to play.
    std::optional<WhichFile> looked;
    // What SQLite's reads of the log are served from, a descriptor of its own: the log's kept copy
    // (or, for a log SQLite takes nothing of, that log as it was opened to be looked at). -1 while
    // none stood.
    int source = -1;
    bool refused = false;
    // What SQLite's own check found of what it played (checkWhatWasPlayed).
    enum class Ended {
        NotChecked,  // nothing played, or the check not yet asked; or the file as it stood was
                     // damaged too, and the play stands as SQLite left it; or it was not written
                     // back (the opening says why)
        Whole,       // once written back too, the earlier pairs beside the case go as this one
                     // is told
        DidNotFit,   // damaged: the log went from its name (kept at keptLog), the file as it stood
    };
    Ended ended = Ended::NotChecked;
    // The database whose log it is, as what is told of it names it.
    QString database;
    // Where the file and the log stood before they were played (empty while none were kept).
    QString keptFile;
    QString keptLog;
    // The log SQLite opened (through walCheckedFileSystemOver), held open through a descriptor of
    // its own for as long as this lives, so that its device and inode are no other file's: the
    // only file SQLite's deletion of the log removes as the file goes back to its mode. -1 while
    // none was opened.
    int opened = -1;

private:
    WalToPlay* m_outer;
};

// A file system over the one named (registered once for each, for the life of the process) whose
// only difference is the write-ahead log: opened, it is the one WalToPlay lets SQLite read, served
// checked against the bytes kept until SQLite writes to it; with none kept, only a log that stands
// empty; with no WalToPlay living on the thread (outside an opening), none at all. Every other file
// is the file system below's own (nothing is added to its calls).
const char* walCheckedFileSystemOver(const char* below);

// Asks SQLite's own check of what the connection's first read played of the log kept (in the log's
// mode, nothing written into the file yet; `unread`: SQLite found it damaged as it read), before it
// is written into the file. Whole: the play stands, and once it is written back and told
// (~WalToPlay) the earlier pairs kept beside the case go, the text naming them (one earlier state
// per case; only a pair as this code keeps them, a file of SQLite's format and a log of its magic,
// never a file of the user's at such a name). Damaged, where the file as it stood was whole: the
// log did not fit this file. Its copy stays under its kept name, the file's copy goes (it is the
// file), then the log from its name and the shared memory SQLite made of it, the connection closing
// without writing the log back: the file stands as it stood, and is opened anew (DidNotFit, told
// once). Damaged where the file as it stood was damaged too: told as a log played is (NotChecked).
// A kill at any step leaves the log beside the file and a pair matching it, which the next opening
// plays and checks again, or the file as it stood.
WalToPlay::Ended checkWhatWasPlayed(sqlite3* db, WalToPlay& toPlay, bool unread);

// Removes the shared memory of the log a tool left beside the file, once the log is played and the
// file back in its own mode, by a connection that holds the file exclusively for its life (which
// SQLite gives memory of its own, never opening the tool's): as an ordinary opening's SQLite
// removes it as it lets go of the log.
void removeToolsSharedMemory(sqlite3* db);

// Looks at the log beside the connection's file, before its first read, and notes in `toPlay` what
// its first read may play, the file and the log kept first (steps 1 and 2 above). `waitMore`
// (given how often it was asked) sleeps a little and answers whether to try the hold again. With
// `journalToPlay` (a rollback journal judged the file's own) a log beside it is set aside. A log of
// a format SQLite refuses, one whose frames it would not take though they are there, and what
// stands at its name that is no log, is set aside (takeSetAsideJournals). A file another program
// holds for a moment (even a shared hold refused) is waited for as `waitMore` allows. Raises fileInUseError when the file stays held by others,
// walNotReadableError when the log cannot be read, walUnplayedByAReaderError when the place cannot
// be written (ReadOnly), walNotKeptError when the pair cannot be made (DiskFull where there is no
// room), and ReadOnly naming the log when what is to be set aside cannot be moved.
void keepWriteAheadLog(sqlite3* db, const QString& databasePath, WalToPlay& toPlay, bool journalToPlay,
                       const std::function<bool(int)>& waitMore);

// Where the file and the log as they stood are kept, the n-th pair (from 1) beside the database.
QString keptFileBeforeLog(const QString& databasePath, int n);
QString keptLogOf(const QString& keptFile);

// What an opening would do with the log beside the database, found without writing or moving
// anything (for the hub's search): None when no log that is not empty stands; MayBeOwn when it
// would be played, or cannot be read, or lies where this user cannot write (the opening says why);
// Refused when what stands at its name is no log SQLite reads (set aside); InUse when another
// connection uses it.
JournalBeside walBeside(const QString& databasePath);

// Whether the connection's file is in write-ahead-log mode (read: its header says so).
bool inWriteAheadLogMode(sqlite3* db);

// Whether the header of the connection's file says write-ahead-log mode, read through SQLite's
// handle as the file stands (not as the connection last saw it).
bool headerInWriteAheadLogMode(sqlite3* db);

// The file was put in write-ahead-log mode by another program while the connection had it open,
// which cannot read it so: the next use opens it anew.
VbError logModeWhileOpenError(const QString& databasePath);

// Whether the connection's file, just opened and nothing read yet, is to be read as it stands (a
// file nothing changes): SQLite could open it only to read, its header says write-ahead-log mode,
// and it lies on a place that cannot be written (its folder or the file itself), no log beside it
// that is not empty (a tool's shared memory of the log, and an empty log, left beside it hold
// nothing to play, and SQLite could read the file through neither there). Read
// so, it takes no lock and sees nothing another writes into it: only a file nothing can write
// (nothingCanWrite) is read so. Where others may write it (a folder of another account, a share, a
// mount that only reads of a file system another mount writes), raises
// logModeOnAPlaceOthersWriteError, and reads nothing. A log beside such a file cannot be kept
// nor played there: raises journalUnplayedByAReaderError (copy the folder to a place that can be
// written).
bool readAsItStandsOnAReadOnlyPlace(sqlite3* db, const QString& databasePath);

// Whether nothing can write the file while it is read: the file system refuses every writer of it
// (the file marked immutable), or the file system it lies on is read-only as a whole (not only the
// mount it is reached through) and of a kind this machine alone writes (a disc, a stick, a disk of
// its own; never a share, nor one a program serves).
bool nothingCanWrite(const QString& path);

// The file is in write-ahead-log mode on a place this user cannot write but others may (a folder
// of another account, a share, a mount that only reads of a place another mount writes): SQLite
// could read it there only without seeing their writes, and so read it torn; the folder is to be
// copied to a place that can be written.
VbError logModeOnAPlaceOthersWriteError(const QString& databasePath);

// Whether this user may write the database and its folder, every link on the way resolved: where
// not, a log beside it can be neither kept, nor played, nor set aside.
bool placeOfFileWritable(const QString& databasePath);

// Whether a write-ahead log that is not empty stands beside the database (at SQLite's name for it,
// every link on the way resolved); what stands there that is not a plain file counts.
bool walStandsBeside(const QString& databasePath);

// What the user is told of a log set aside (SetAsideJournal::writeAheadLog), or of what stood at
// a log's name and was no log.
QString setAsideLogText(const SetAsideJournal& log);

// What a connection that only reads, and the hub's search, say of a log beside the database, which
// only an opening that may write plays: opening the file's folder plays it, where the place can
// be written.
QString walLeftForItsFolderText(const QString& databasePath);
class VbError;
VbError walUnplayedByAReaderError(const QString& databasePath, bool placeWritable);
// The hub's search, of what stands at a log's name and an opening sets aside.
QString walRefusedText(const QString& databasePath);
// The file and the log could not be kept beside the database (`error`, an errno): nothing played.
VbError walNotKeptError(const QString& databasePath, int error);

// The log at `wal` beside the database cannot be read (no permission).
VbError walNotReadableError(const QString& databasePath, const QString& wal);

}  // namespace pel
