#pragma once

#include <QString>

#include <memory>

struct sqlite3_file;

namespace pel {

class JournalSource;
class Overlay;
struct SetAsideJournal;

// The room's own: how a play-back cut short by a changed journal is ended as judged
// (JudgedJournal::endAsJudged, JournalPlayBack.h) without ever leaving the file half written.
//
// Before SQLite plays a journal that passed its trial, the journal that takes the file to what the
// trial played is written beside it: SQLite's own rollback-journal format, a record of each page
// the trial wrote (page 1 always) and the size it left, and past SQLite's header fields the run
// that wrote it (runRecord). It is made without a name (where the place has none, under a hidden
// one of its own, ".<journal>.ending.<the run's mark>.<a part nobody can guess>", which a maker
// killed before its first byte leaves to be removed once its run has ended, and which never keeps
// another from being made), locked with the run's work lock (takeWorkLock), written and synced,
// and only then given its name, one SQLite never reads: "<journal>.ending" ("-2" … where two runs
// end plays of one file at once; while any of those stands the first is never left empty, an empty
// gate standing there once its own is gone, so that an ordinary opening looks at the first name
// alone), its folder synced. Ending a play-back then takes one exchange of
// names: the prepared journal stands at the journal's name, the changed one at the prepared name,
// locked by the run before it left the journal's name and until it is told (where the place has no
// exchange, the changed one is linked to a second name, "<prepared>.changed", the prepared one
// renamed over the journal's, and the second name renamed to the prepared one's); only then is the
// file written, synced, and the journal removed. A kill at any step leaves the file as it was with
// its own journal, or a journal that the next opening judges the file's own (its page 1 the file's)
// and plays, leaving the file as judged; a kill before the prepared journal is whole leaves no name.
// Where no ending can be prepared (no room beside the case), the journal is not played at all: the
// opening fails, saying why, and the file stays as it was.
//
// Whatever stands at an ending's name and is not a plain file (a named pipe, a folder, a link, a
// socket) is passed over for the next name, never opened, and so is a name whose second names
// stand. Where none can be given (all of them taken so, or a place that gives no name without
// replacing what may stand there: neither a rename that does not replace nor a hard link, as some
// FUSE file systems answer), what was made goes at once and the ending is nameless: SQLite plays
// the journal as it plays any, which a kill at any step leaves to be played again by the next
// opening. A change found during that play-back still ends the file as judged at once, by writing
// what the trial played into the file; only a kill during that write, the journal changed by
// another program meanwhile, leaves the file part written beside the changed journal, which the
// next opening judges as it judges any (a file failing its check is said to be damaged).
//
// Every other run judges such a file by its lock alone: held, it is a live run's and left alone,
// whatever the run's temporary folder, process namespace, boot or /proc. Where the place keeps no
// locks, the run written in a prepared journal decides (runIsAlive, RunFolders.h), and so does it
// for the changed journal put at its name, through a second name the prepared journal is given
// before the exchange ("<prepared>.run"), until that one is told: dead only where this boot,
// process namespace and time namespace show it ended. One not so shown is kept, and a changed
// journal so kept is told where it stands, never removed, played or set aside around on a guess.
class EndingJournalWriting;
struct MadeEnding;

class EndingJournal {
public:
    // Prepares it beside `journalPath` (SQLite's name for the journal judged) from what the trial
    // played; null when it cannot be written (`error` then its errno), what was made of it removed;
    // nameless (above) where no name can be given it.
    // Removed when it is no longer needed, unless an ending could not put it in place: then it is
    // let go (its lock) and left to the next opening, as one a run that died left
    // (settleEndingsOfDeadRuns).
    static std::unique_ptr<EndingJournal> prepare(const QString& journalPath, Overlay& played, int pageSize,
                                                  int* error);
    // The same, from the writing begun while the trial's check ran (EndingJournalWriting): once it
    // is written and synced, it is given its name (where the place cannot give the file made without
    // a name one, it is made and written anew under the hidden name, as prepare does). Without a
    // writing begun, as prepare.
    static std::unique_ptr<EndingJournal> prepare(std::unique_ptr<EndingJournalWriting> begun,
                                                  const QString& journalPath, Overlay& played, int pageSize,
                                                  int* error);
    // Removes the prepared journal unless an ending used it; lets go of its lock.
    ~EndingJournal();
    EndingJournal(const EndingJournal&) = delete;
    EndingJournal& operator=(const EndingJournal&) = delete;

    // Ends the play-back of the connection's file held exclusively through `file`: the exchange,
    // the folder synced, the pages `played` holds written into the file and synced, the journal
    // removed; once done, nothing more (nameless: the pages written alone, what stands at the
    // journal's name left to be judged anew). 0, or the errno of the step that failed (ENOSPC for a
    // full disk, EIO where the place gave none): the file is then as it was with what stood at the
    // journal's name, or the prepared journal stands there to take it to what was judged.
    int endInto(sqlite3_file* file, Overlay& played);
    // Where what stood at the journal's name stands once the exchange was made; empty before.
    QString setAside() const { return m_exchanged ? m_path : QString(); }
    // Whether the file was written as judged and synced (the journal put in place maybe not yet
    // removed).
    bool fileWritten() const { return m_written; }
    // Removes the prepared journal now, the journal judged played or gone (before SQLite deletes it:
    // a kill between the two leaves the journal judged, played anew by the next opening).
    void drop();

private:
    // Gives the journal made and written its name and syncs its folder; what was made removed and
    // null when that fails, `retry` then whether it was made without a name and is to be made
    // under the hidden one.
    static std::unique_ptr<EndingJournal> named(const QString& journalPath, MadeEnding made, int* error, bool* retry);
    EndingJournal(QString journalPath, QString path, int fd, bool locked)
        : m_journalPath(std::move(journalPath)), m_path(std::move(path)), m_fd(fd), m_locked(locked) {}
    QString m_journalPath;
    QString m_path;
    int m_fd;  // the prepared journal, its work lock held; -1 nameless
    bool m_locked;  // false: the place keeps no locks
    bool m_companion = false;  // given its second name (companionName)
    bool m_exchanged = false;
    bool m_written = false;
    bool m_ended = false;  // the journal put in place is gone: nothing more is done
    bool m_unplaced = false;  // an ending could not put it in place: it stays for the next opening
    bool m_dropped = false;
};

// The making, writing and sync of the journal an ending prepares, begun on a thread of its own while
// the trial checks what it played (the check reads the trial's database, nothing writes it): the
// same file steps in the same order prepare makes them, the run making none of its own meanwhile
// (wait() comes before its next). It reads nothing through SQLite's handles, which the check reads
// at the same time: what it needs is taken as it begins (which pages, page 1 and any page not
// written whole to the trial's side file), and the rest read from the side file through a
// descriptor of its own. Given its name only by EndingJournal::prepare, once the trial passed;
// otherwise discarded unnamed: the file without a name closed, one under its hidden name removed.
class EndingJournalWriting {
public:
    // Begins it beside `journalPath` (SQLite's name for the journal judged) from `played`, to be
    // written to by nothing until wait() returns. Where the side file cannot be opened, nothing is
    // begun, and prepare makes it all.
    EndingJournalWriting(const QString& journalPath, Overlay& played, int pageSize);
    // Waits for the writing; what was made and not prepared is discarded.
    ~EndingJournalWriting();
    EndingJournalWriting(const EndingJournalWriting&) = delete;
    EndingJournalWriting& operator=(const EndingJournalWriting&) = delete;

    // Waits until the journal is written and synced, or its writing failed.
    void wait();

private:
    friend class EndingJournal;
    struct Work;
    std::unique_ptr<Work> m_work;
};

// What endings of other runs left beside the journal at `journalPath` of the database (and
// journals this run prepared but could not put in place), looked for at every name an ending gives
// (a few fixed names, never the folder read; past the first only where something stands there or
// a journal is to be judged), each judged by runIsAlive (RunFolders.h):
// its lock, else the run its prepared journal records (for a changed journal, the one its ending
// gave a second name, companionName, where the place keeps no locks). Of a run that has ended, a
// journal set aside by an ending but not yet told is moved to a free set-aside name and noted to be
// told (takeSetAsideJournals); a prepared journal is removed, unless `keepPrepared` (a journal
// standing at the journal's name still to be judged), where it is answered in `prepared` for
// usePreparedEnding, this run holding its lock; then what a run killed while it made or placed its
// journal left is settled too. What a run alive or not shown ended keeps is left as it stands (a
// changed journal of such a run told where it stands, once by this process), and answered in
// `kept`: the journal at the journal's name is never set aside around it. Never raises.
struct EndingsLeft {
    bool found = false;  // anything an ending left stood there
    QString prepared;
    enum class Kept { None, Alive, Undecided };
    Kept kept = Kept::None;  // the most doubtful of what was left as it stands
};
EndingsLeft settleEndingsOfDeadRuns(const QString& databasePath, const QString& journalPath, bool keepPrepared);
// Puts the prepared journal a dead run left (settleEndingsOfDeadRuns) at the journal's name, once
// it was judged where it lies as any journal is and shown to end the file (judgeJournal,
// JournalTrial.h): what stood there is set aside and noted to be told as changed while it was
// played, the file ended once the prepared journal is played there. False when the place could not
// exchange them (both stand as they were).
bool usePreparedEnding(const QString& databasePath, const QString& journalPath, const QString& prepared);
// Removes a prepared journal a dead run left, the journal at the journal's name judged without it,
// and lets go of its lock.
void removePreparedEnding(const QString& prepared);
// Whether the journal is one an ending prepared (not one it set aside in its place): by the bytes it
// holds past SQLite's header fields, which SQLite never reads.
bool isEndingJournal(const JournalSource& journal);
// The journal that ends the file of `databasePath` (isEndingJournal), standing at its journal's name,
// was played, or was refused (set aside, or left where it stands): what was set aside waiting for
// it (SetAsideJournal::ended, JournalTrial.h) is told so.
void endingPlayed(const QString& databasePath);
void endingRefused(const QString& databasePath);

// Notes a journal an ending set aside under its run's name: told once taken (takeSetAsideJournals),
// by a free set-aside name it is then moved to; until then a run that dies leaves it for the next
// to tell.
void noteSetAsideUnderRunsName(const SetAsideJournal& journal);
// Moves a journal so noted (or a prepared one judged not the file's) to a free set-aside name
// beside its database, never over another, and lets go of the lock this run held on it; the name
// it is told by (`setAside` itself where it could not be moved).
QString moveToToldName(const QString& setAside);

}  // namespace pel
