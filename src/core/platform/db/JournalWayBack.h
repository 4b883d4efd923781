#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace pel {

// A journal is played back only into the file it belongs to (JournalImage.h), and always with a
// way back. Before a connection's first read, JournalWayBack looks at the journal SQLite would play
// back (its header written, no other connection holding the file for writing) while it holds the
// file shared through the connection's own file handle:
// - another file's journal is set aside beside the file under a name SQLite does not read
//   (takeSetAsideJournals tells which), and the file is left as it is;
// - the file's own journal, or one that tells nothing, is copied with the file into the temporary
//   folder, through the same handle: closing any second descriptor of a file would drop every
//   lock the process holds on it. The first read then plays it back, inside a read transaction
//   that keeps the file held; when that read fails or the file fails its check (PRAGMA
//   quick_check), both are put back, through the handle and before the lock is given up.
//
//     JournalWayBack wayBack(db, path);          // may raise: see the constructor
//     BEGIN; the first read; PRAGMA quick_check  // the journal is played back by the read
//     if (wayBack.mustPutBack(db, readOk))
//         wayBack.putBackAndRaise(db);           // still inside the read transaction
//     COMMIT
class JournalWayBack {
public:
    // Raises, leaving the file and its journal as they are: ReadOnly when another file's journal
    // cannot be set aside; DiskFull when the copies cannot be made in the temporary folder;
    // JournalRefused when the same journal was refused before for the file as it now is.
    // forRepair: a journal of the file's own whose play-back leaves the file failing its check is
    // kept played back (the damage was the file's own: the repair that follows deals with it), and
    // a refusal is not remembered against it.
    JournalWayBack(sqlite3* db, const QString& databasePath, bool forRepair = false);
    ~JournalWayBack();
    JournalWayBack(const JournalWayBack&) = delete;
    JournalWayBack& operator=(const JournalWayBack&) = delete;

    // True when the connection found a journal to play back and its way back is kept.
    bool kept() const { return m_copies != nullptr; }
    // After the first read (firstReadOk: it succeeded), inside its read transaction: whether the
    // file and its journal are to be put back. Not when no journal was kept, nor when it could not
    // be played back and the file is as it was (a place that cannot be written); yes when the read
    // failed or the file fails its check, except, for a repair, a check failing after a journal
    // that is not another file's.
    bool mustPutBack(sqlite3* db, bool firstReadOk) const;
    // Puts the database and its journal back as they were, through the connection's own file
    // while it is held, and raises what the user is to be told: JournalRefused naming the file
    // when both are back; when they cannot be put back, an error naming where the copies are
    // kept (they are not removed).
    [[noreturn]] void putBackAndRaise(sqlite3* db) const;

    // For tests: called at the moments named, while the file is held.
    enum class Moment { Copied, PuttingBack };
    static void setMomentHook(std::function<void(Moment)> hook);

private:
    struct Copies;
    QString m_path;
    bool m_forRepair = false;
    bool m_own = false;  // the journal's image of page 1 shows it is the file's own
    std::unique_ptr<Copies> m_copies;
};

// A journal that belonged to another file, set aside beside its database.
struct SetAsideJournal {
    QString database;  // the file it stood beside
    QString setAside;  // where it now is
};
// The journals set aside since the last call (in this process), oldest first; each is to be told
// to the user once.
std::vector<SetAsideJournal> takeSetAsideJournals();
// What the user is told of one.
QString setAsideJournalText(const SetAsideJournal& journal);

// What stands beside a database file, told from the files alone (nothing is opened, locked or
// written): for a reader that must not write, such as a search over many cases.
enum class JournalBeside {
    None,     // no journal SQLite would play back
    Own,      // a journal of the file's own, or one that tells nothing: an opening plays it back
    Other,    // another file's journal: an opening sets it aside
};
JournalBeside journalBeside(const QString& databasePath);

}  // namespace pel
