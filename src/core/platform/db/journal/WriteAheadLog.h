#pragma once

#include "core/platform/db/journal/JournalTrial.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_file;

namespace pel {

// A case file is written in rollback-journal mode. A write-ahead log ("-wal") another SQLite tool
// left beside it is played, by SQLite at the first read, only when it is shown to be the file's
// own; any other is set aside unplayed and told. Then the file goes back to its own mode, the log
// written into it and removed first, and no journal made of the one write of page 1's mode bytes
// (a journal of it would hold page 1 in the log's mode, which no play-back makes a file that opens).
//
// A log is shown to be the file's own when its header and frames are SQLite's, its committed
// writes hold page 1 (whose change counter each write of page 1 moves on by one), its images of
// page 1 follow one another and keep the file's settings, played into a private copy it passes
// the check a journal's trial makes, and either
// - none of it is in the file yet: its first image of page 1 is SQLite's next write of the file's
//   page 1 as it stands (the change counter one on, the version written for that counter, the
//   bytes no write changes the same), and each of its writes is one SQLite makes of the file as
//   the writes before it left it (eachWriteFollows): one that does not write page 1 keeps the size
//   in pages (the file's, or the size the last image of page 1 gave), one that does gives the
//   size its page 1 says, one that grows the file writes every page it adds (new pages live only
//   in the log until they are written back), and one that shrinks a file without automatic
//   vacuum writes every page it keeps (only a VACUUM shrinks such a file); and a write of every
//   page the file keeps after it (a VACUUM, or a write of a file of a few pages) leaves nothing
//   of what stood before to show whose it is: it is played only where the rows it leaves are the
//   rows it found (a VACUUM of this file: no table's rows, nor the tables, changed); or
// - all of it is: every page the log writes holds its last image in the file already.
// A log the file holds in part (another copy's whose page 1 matches, or a write-back into the file
// cut off by another tool) is not shown so. The program's own write-back into the file writes
// page 1 last (holdPage1Writes), so a kill during it always leaves one of the two above.
// What cannot be told: another copy's log whose copy, when the log began, had written page 1 as
// often since the two parted as the file has, and either kept the file's size or was smaller and
// grew, in the log's first write, past the file's size: nothing in either file tells such a log
// from one the file's own writer made (in that mode page 1 is written only as the file grows or
// shrinks or its tables change, two copies that grew alike hold the same page 1, and every page
// such a write gives the copy is one it writes). It is played.
//
// A log some connection uses now is never judged: the file is in use.

// The connection's write-ahead log, as SQLite names it: the file's name as SQLite opened it, and
// "-wal".
QByteArray walSqliteUses(sqlite3* db);

// The frames of a log as SQLite recovers them (the salts of its header, the checksums chained),
// read here to judge it.
struct WalFrames {
    bool magic = false;        // it begins with SQLite's magic: a log, whole or not
    bool headerSound = false;  // SQLite's magic and format, a page size it takes, the header's checksum
    bool formatKnown = true;   // false: SQLite's magic with a format it refuses to read
    int pageSize = 0;
    int committed = 0;  // frames up to the last that commits a write (SQLite's mxFrame)
    quint32 pagesAfter = 0;  // the file's size in pages after the last write committed
    // The images of page 1 among the committed frames, in order, as offsets into the log.
    std::vector<qint64> page1Images;
    // The last committed image of each page the log writes: page number, offset into the log.
    std::map<quint32, qint64> lastImages;
    // Each write committed, in order.
    struct Write {
        int frames = 0;          // the frames up to its last (the one that commits it)
        quint32 pagesAfter = 0;  // the file's size in pages after it
        qint64 page1 = -1;       // its last image of page 1, as an offset into the log; -1: none
        std::vector<quint32> pages;  // the pages it writes, in order, each once
    };
    std::vector<Write> writes;
};
WalFrames walFramesOf(const QByteArray& log);

// What SQLite may read of the log of the database `wal` names (SQLite's name for it) while one
// lives on a thread: the bytes judged, or none (a log that stands empty, which SQLite makes itself,
// is then all that may be opened). A log opened otherwise (another standing at the name, one grown
// or written since) is refused as a file that cannot be opened or read, nothing of it played.
class JudgedWal {
public:
    explicit JudgedWal(const QByteArray& wal);
    ~JudgedWal();
    JudgedWal(const JudgedWal&) = delete;
    JudgedWal& operator=(const JudgedWal&) = delete;
    // The innermost on this thread for the log; null when none lives.
    static JudgedWal* of(const char* wal);
    const QByteArray wal;
    std::optional<QByteArray> bytes;
    bool refused = false;
    // The database whose log it is, as what is told of it names it.
    QString database;
    // The log SQLite opened (through walCheckedFileSystemOver), held open through a descriptor of
    // its own for as long as the judgement lives, so that its device and inode are no other
    // file's: the only file SQLite's deletion of the log removes as the file goes back to its
    // mode. -1 while none was opened.
    int opened = -1;

    // Until this judgement ends, a write of page 1 into `file` (the connection's main file) is held
    // and made just before the file's next sync, and reads see it meanwhile: the log's write-back
    // into the file then writes page 1 after every other page.
    void holdPage1Writes(sqlite3_file* file);
    // The log written into the file and synced: a write held is made, and writes pass from now on.
    void endPage1Hold();

    struct Page1Hold;

private:
    JudgedWal* m_outer;
    std::unique_ptr<Page1Hold> m_hold;
};

// A file system over the one named (registered once for each, for the life of the process) whose
// only difference is the write-ahead log: opened, it is the one JudgedWal lets SQLite read, served
// checked against the bytes judged until SQLite writes to it; with a judgement of none, only a log
// that stands empty; with no judgement living on the thread (outside an opening), none at all.
// Every other file is the file system below's own (nothing is added to its calls).
const char* walCheckedFileSystemOver(const char* below);

// Judges the log beside the connection's file, before its first read, and notes in `judged` what
// its first read may play. A log that stands, not empty, is judged while the file is held
// exclusively through the connection's own handle (kept for the first read); `waitMore` (given
// how often it was asked) sleeps a little and answers whether to try the hold again. With
// `journalToPlay` (a rollback journal judged the file's own) a log beside it is another's.
// A log refused, and what stands at its name that is no log (a folder, a memo), is set aside
// (takeSetAsideJournals). Raises fileInUseError when the file stays held by others,
// walNotReadableError when the log cannot be read, trialNotMadeError when the trial's files
// cannot be made, and ReadOnly naming the log when what is refused cannot be set aside.
void judgeWriteAheadLog(sqlite3* db, const QString& databasePath, JudgedWal& judged, bool journalToPlay,
                        const std::function<bool(int)>& waitMore);

// What an opening would do with the log beside the database, found without writing or moving
// anything (for the hub's search): None when no log that is not empty stands; MayBeOwn when it
// would be played, or cannot be read (the opening says why); Refused when it would be set aside;
// InUse when another connection uses it.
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
// nor the log's shared memory, which SQLite can then neither make nor read the file without. Read
// so, it takes no lock and sees nothing another writes into it: only a file nothing can write
// (nothingCanWrite) is read so. Where others may write it (a folder of another account, a share, a
// mount that only reads of a file system another mount writes), raises
// logModeOnAPlaceOthersWriteError, and reads nothing. A log beside such a file cannot be judged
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

// Whether a write-ahead log that is not empty stands beside the database (at SQLite's name for it,
// every link on the way resolved); what stands there that is not a plain file counts.
bool walStandsBeside(const QString& databasePath);

// What the user is told of a log set aside (SetAsideJournal::writeAheadLog), or of what stood at
// a log's name and was no log.
QString setAsideLogText(const SetAsideJournal& log);

// What a connection that only reads, and the hub's search, say of a log beside the database, which
// only an opening that may write plays: opening the file's folder judges it, where the place can
// be written.
QString walLeftForItsFolderText(const QString& databasePath);
class VbError;
VbError walUnplayedByAReaderError(const QString& databasePath, bool placeWritable);
// The hub's search, of a log an opening sets aside.
QString walRefusedText(const QString& databasePath);

// The log at `wal` beside the database cannot be read (no permission).
VbError walNotReadableError(const QString& databasePath, const QString& wal);

}  // namespace pel
