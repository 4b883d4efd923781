#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct sqlite3;

namespace pel {

// A case file is written in rollback-journal mode, each file one file. Any SQLite tool may still
// put one in write-ahead-log mode (bytes 18 and 19 of its header 2), and SQLite applies whatever
// write-ahead log stands at the file's name and "-wal" at the first read (whatever the header
// says), then writes it into the file when the log is checkpointed: another copy's log put beside
// the file (a folder copied over the case, a sync tool) would change its rows without a word. So a
// log is judged as a journal is before anything of it is read, and the file the program writes is
// brought back to its own mode (journal_mode=DELETE) at its opening.
//
// What shows a log to be the file's own. Nothing in a log names its database: its header holds a
// page size, a checkpoint sequence and two salts drawn at random, and each frame (a page's image
// after a write) its page number, the file's size after the write it commits, the salts and a
// checksum chained over every frame before it. SQLite takes the frames of the header's salts whose
// chain holds, up to the last that commits. What ties a log to a file is page 1: each write of
// page 1 into a log sets its change counter (offset 24) to the counter the write began from plus
// one. So a log is the file's own only when:
// - its header is SQLite's (magic, format 3007000, a page size that is the file's);
// - the frames SQLite takes (its salts and chain, as SQLite recovers them) commit at least one
//   write and hold page 1 (a log whose writes never touched page 1 cannot be told from another
//   copy's: no write of the program's leaves one, each journals page 1 first);
// - the file's page 1 stands just before the log: its change counter is one less than that of the
//   first image of page 1 in the log, or it is byte for byte one of the log's images of page 1 (a
//   checkpoint copies page 1 first, so a kill while the log was being written into the file leaves
//   its page 1 there); the images of page 1 follow one another (each counter the one before it or
//   one more) and hold the file's settings, which no write of rows or tables changes (the page
//   size, the modes of writing and reading: a file read in that mode says so in every image its
//   log holds, so a log beside a file in rollback mode is another's; the reserved room, the
//   vacuum settings, the text encoding, the application id);
// - played into a private copy of the file by SQLite, it passes the check a journal's trial makes:
//   SQLite recovers exactly the frames read here, the result passes the full integrity check, is
//   as large as the last write says, holds the tables the file holds (or the file all of its), and
//   its page 1 is the log's last image of it.
// What the change counter cannot tell: a copy of the file that parted from it, and a file that
// has not written page 1 since (every write of the program's does, moving its counter; a write of
// another program in that mode may not). No file tells that copy's log from the file's own, and
// such a log, holding page 1, is taken for the file's.
// A log shown so is played by SQLite at the first read, served only the bytes judged
// (walCheckedFileSystemOver), and written into the file as the file goes back to rollback mode;
// SQLite then deletes the log by its name, and only the log it opened goes: a file renamed over
// that name meanwhile (a memo of the user's, another copy's log) is set aside and told as a file
// in place of a journal played is (SetAsideJournal::Why::InPlaceOfThePlayedLog).
// Any other is set aside beside the file under a name SQLite does not read and said as a journal
// set aside is (takeSetAsideJournals, JournalTrial.h); nothing of it reaches the file (a file in
// that mode only has its header say rollback mode again). A log that commits
// nothing (an empty one, one whose header or frames SQLite does not take) plays nothing and is
// removed by SQLite as the file goes back to its mode; a file at that name that is no log at all
// (it does not begin with SQLite's magic: a memo of the user's renamed there) is set aside instead,
// as one that does not leave the file whole.
//
// A log some connection uses now (another program with the file open in that mode holds it shared
// for as long as it is open; one in exclusive locking mode holds it so) is never judged: the file
// is in use.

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

private:
    JudgedWal* m_outer;
};

// A file system over the one named (registered once for each, for the life of the process) whose
// only difference is the write-ahead log: opened, it is the one JudgedWal lets SQLite read, served
// checked against the bytes judged until SQLite writes to it; with a judgement of none, only a log
// that stands empty; with no judgement living on the thread (outside an opening), none at all.
// Every other file is the file system below's own (nothing is added to its calls).
const char* walCheckedFileSystemOver(const char* below);

// Judges the log beside the connection's file, before its first read, and notes in `judged` what
// its first read may play. A log that stands, not empty, is judged while the file is held
// exclusively through the connection's own handle (the hold is kept for the first read; SQLite lets
// it go); `waitMore` (given how often it was asked) sleeps a little and answers whether to try the
// hold again. With `journalToPlay` (a rollback journal judged the file's own is to be played back
// first) no log beside it can be the file's: SQLite never leaves both, so it is set aside.
// Raises fileInUseError when the file stays held by others (a connection using the log), DiskIo
// naming the log when it cannot be read, trialNotMadeError when the trial's files cannot be made,
// and foreignJournalStuckError when a log refused cannot be set aside.
void judgeWriteAheadLog(sqlite3* db, const QString& databasePath, JudgedWal& judged, bool journalToPlay,
                        const std::function<bool(int)>& waitMore);

// Whether a write-ahead log that is not empty stands beside the database (at SQLite's name for it,
// every link on the way resolved); what stands there that is not a plain file counts.
bool walStandsBeside(const QString& databasePath);

}  // namespace pel
