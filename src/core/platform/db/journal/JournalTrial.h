#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct sqlite3;

namespace pel {

class VbError;

// A journal is played into a case file only once it is shown to be the file's own; nothing wrong
// is ever written, so nothing is ever put back.
//
// Before a connection's first read, judgeJournal looks at the journal SQLite would play back (its
// own name for it: beside the file a link points at; its header written, the file not empty, no
// other connection holding the file for writing) while it
// holds the file shared through the connection's own file handle (closing any second descriptor
// of a file would drop every lock the process holds on it):
// - the cheap tests first, from the files alone (JournalImage.h);
// - then the trial, whatever the journal names: SQLite plays the journal, as it would at the
//   file's own place and on the file system the file's own connection uses (Journals.h: names
//   read from the journal reach only journals beside the file), into an overlay of the file in a
//   folder of its own in the temporary folder (FileLayer.h): what the play-back has not written
//   is read from the file through the same handle, never written, what it writes goes to a side
//   file of the pages written, and the journal is read through the descriptor the judgement
//   opened, what the trial deletes or cuts of it its own. Nothing of either is copied. The result
//   is judged as deeply as a play-back can harm it: the page 1 SQLite played into it is the
//   file's own, before or after the write (the tests the cheap ones make of the journal's image
//   of it, made of what SQLite played; a play-back of no page 1 of a file that had pages is none
//   of the program's), it reads, passes the full integrity check (every index agrees with its
//   table: pages of another copy, or a write's pages played back in part, can leave each tree
//   whole and an index without its rows), holds the tables the file holds now (or the file holds
//   all the result's: one write creates or drops tables, not both), and is as large as the
//   journal says the file was. A journal naming what that file system
//   refuses is not the file's; one whose super-journal is missing SQLite deletes unplayed, as it
//   will at the file. The super-journal's list is read as at the file, where the journal played is
//   gone by then.
// A new file's journal (JournalImage.h) beside a file whose change counter does not refuse it is
// judged by the file's size before any trial: a file holding more than its header holds data,
// which the journal would only take away, whether the file passes its check or not (a file the
// program made never stands so beside a journal of its own); the journal is set aside, a damaged
// file said so, and a repair mends the file from what it holds.
// A journal that passes is left to the connection's first read, which plays it into the file
// while the lock is still held, so that no other program reads the file between the two; that
// read opens only the file the trial read, finds its super-journal as the trial found it, and is
// served only the bytes the trial read, each checked as it is served (JudgedPlayBack, Journals.h).
// A journal put in its place is judged anew; one written in place once it was judged ends its
// play-back as the journal judged would have (at once when SQLite comes to it, before a page is
// played): the changed journal is set aside and what the trial played, kept until then, is written
// into the file through a journal of the program's own written before the play-back began
// (EndingJournal.h), so that a kill at any step leaves the file as it was or as judged. Where that
// write fails the opening fails, naming the file (playBackEndingError), and the changed journal,
// once set aside, is told with the file not yet as judged: the journal that ends it stays at the
// journal's name, and the next opening judges and plays it. A journal an ending prepared is played
// only as any journal is, once judged the file's own; one that is not is set aside and told as
// what it is, and nothing is said ended that it would have ended. One that fails any
// test is set aside beside the file under a name SQLite does not read (takeSetAsideJournals tells
// which), and the file is left as it is.
//
// A journal is blamed only for what it makes worse: when the file with the journal played back
// fails its check and the file as it stands fails the same check, the damage is the file's. The journal then
// stays beside the file, which is not opened (damagedBesideJournalError), and a repair plays it
// into a copy before it mends that (playedCopyOf).
enum class JournalCheck {
    Opening,  // a journal refused is set aside
    Repair,   // a journal refused is left where it is
};
// What a repair's judgement left beside the file, unplayed.
enum class JournalLeft {
    None,         // no journal, or one left for the first read to play back
    Refused,      // a journal not shown to be the file's own
    FileDamaged,  // the file's damage, which its journal does not mend
};
// True when a journal is left for the first read to play back. Raises, leaving the file and its
// journal as they are: ReadOnly when a refused journal cannot be set aside; DiskFull when the
// trial's files cannot be made in the temporary folder; DiskIo, naming the file, when the file's first
// page, the journal, or a file the journal names (its super-journal, a journal that lists) cannot
// be read; CannotOpen (damagedBesideJournalError) when the damage is the
// file's. For a repair, a journal refused raises JournalRefused; given `left`, a repair's judgement
// instead says there what it left and answers False with the file still held shared through the
// connection's handle (no statement may run on it: only its handle reads the file).
bool judgeJournal(sqlite3* db, const QString& databasePath, JournalCheck check, JournalLeft* left = nullptr);

// Plays the journal beside the database into a copy of the file made anew at `target` (played as a
// trial plays it, into an overlay of the file read through the connection's handle while it is held,
// the journal's super-journal found as a trial finds it; then written whole), whatever the copy then
// holds; the file and its journal are left as they are, and a copy not written whole is removed.
// Raises DiskFull when the temporary folder keeps the trial from being made, DiskIo naming the file
// or the journal that cannot be read.
enum class PlayedCopy {
    Made,
    NotWritten,  // the copy could not be written at the target
    NotPlayed,   // SQLite played nothing of the journal into it
};
PlayedCopy playedCopyOf(sqlite3* db, const QString& databasePath, const QString& target);
// Copies the connection's file to `target`, made anew (never through a name that stands there),
// through its own handle (closing a second descriptor of the file would drop the locks this
// process holds on it). False when it cannot be read or written (a copy not written whole is
// removed), or the target stands.
bool copyHeldFile(sqlite3* db, const QString& target);

// The pattern (for QTemporaryDir) of a folder a trial of this run keeps its copies in, in the
// user's private folder and of the shape a later run removes once this run has died (a kill
// during a trial leaves it): empty when there is no private folder.
QString trialFolderPattern();
class LeftoverShape;
// Removes the trial folders that runs which have died left, wherever a run of this user put them,
// and the folders of the shapes `alsoThese` in the same pass (removeFoldersOfDeadRuns).
void removeTrialFoldersOfDeadRuns(const std::vector<const LeftoverShape*>& alsoThese = {});

// What an opening says of a play-back whose ending as judged failed with `error` (an errno):
// DiskFull, or DiskIo, naming the file. The file is left as it was with its journal, or with the
// journal that ends it as judged, which the next opening plays.
VbError playBackEndingError(const QString& databasePath, int error);

// A journal set aside beside its database.
struct SetAsideJournal {
    enum class Why {
        NotTheFiles,  // the files show it is not the file's own (another copy's, an older one's)
        NotWhole,     // played back, it would not leave the file whole (or it is no journal)
        WithoutPage1, // no write of the program's left it (it holds no image of page 1): an earlier
                      // version's or another program's, whose write the file may hold in part
        NewFileBesideData,  // a new file's, beside a file holding data it would empty (fileDamaged
                            // when that fails its check)
        ChangedWhilePlayed, // the file's own, changed once its play-back began: the changed one set
                            // aside, the file written as the journal judged would have left it, or
                            // to be (ended)
        InPlaceOfThePlayed, // a file standing at the journal's name as SQLite deleted the journal it
                            // played (renamed over it meanwhile); the file was played back whole
        InPlaceOfThePlayedLog,  // the same at the name of the file's own write-ahead log, played
                                // into the file as it went back to its own mode (WriteAheadLog.h)
        LeftInPlaceOfThePlayed, // the same, where the place could not move it without replacing
                                // another file: it stays at the journal's (or the log's) name,
                                // which setAside then is
        NotALog,  // what stood at the write-ahead log's name was no log (a folder, a memo)
        EndingNotUsed,  // a journal the program wrote to end a play-back as judged
                        // (EndingJournal.h), not shown to end this file so: never played
        LogPlayed,  // a write-ahead log played into the file, the file as it stood kept at setAside
                    // and the log at keptLog (WriteAheadLog.h)
        LogDidNotFit,  // a write-ahead log whose play SQLite's check found damaged, beside a file
                       // whole as it stood: not written into the file, the log kept at setAside
    };
    // What became of the file beside a journal changed while it was played (ChangedWhilePlayed).
    enum class FileEnded {
        AsJudged,  // written as the journal judged would have left it
        NotYet,    // not yet: the journal that ends it so stands at the journal's name (or beside
                   // it, for the changed one to be set aside), and the next opening plays it
        NotEnded,  // the journal that was to end it was not played (not shown to be the file's):
                   // the file is not taken back to before the write
    };
    QString database;  // the file it stood beside
    QString setAside;  // where it now is
    Why why = Why::NotTheFiles;
    bool fileDamaged = false;  // the file as it stands (the journal unplayed) fails its check
    bool writeAheadLog = false;  // set aside from the write-ahead log's name (WriteAheadLog.h)
    QString keptLog = {};        // LogPlayed: where the log as it stood is kept
    QStringList replaced = {};   // LogPlayed: the earlier state kept beside the file, removed in its
                                 // place
    // For ChangedWhilePlayed, once told. Noted without it, it is decided by what stands at the
    // journal's name: a journal that ends the file (EndingJournal.h) still to be played there
    // leaves it open until that is played (AsJudged) or refused (NotEnded); told before either,
    // NotYet. None standing there: AsJudged.
    std::optional<FileEnded> ended = std::nullopt;
};
// The journals set aside since the last call (in this process), oldest first; each is to be told
// to the user once.
std::vector<SetAsideJournal> takeSetAsideJournals();
// Notes a write-ahead log set aside (WriteAheadLog.h) among them, to be told as a journal is.
void noteSetAsideJournal(const SetAsideJournal& journal);
// What the user is told of one.
QString setAsideJournalText(const SetAsideJournal& journal);
// A name beside the database that SQLite never reads ("-journal" not at its end), free now.
QString setAsideJournalName(const QString& databasePath);
// A name free now beside the file: its path and the suffix, then "-2", "-3"… until one is free.
QString freeNameBeside(const QString& path, const QString& suffix);

// What stands beside a database file, told from the files alone (nothing is opened for writing,
// played back or moved): for a reader that must not write, such as a search over many cases.
enum class JournalBeside {
    None,          // no journal SQLite would play back
    BeingWritten,  // the journal of a write another connection is making now
    MayBeOwn,      // one the cheap tests let through: an opening tries it, and plays it back when
                   // it proves the file's own
    Refused,       // one an opening sets aside unplayed
    FileDamaged,   // the file's own damage, which the journal does not mend: an opening leaves both
                   // and says so (damagedBesideJournalError), and only a repair mends it
    InUse,         // a write-ahead log another connection uses now: an opening finds the file in use
};
// The same steps as an opening's before its trial, and what its trial finds of the names the
// journal holds (a super-journal missing: SQLite deletes the journal unplayed, so None). A journal
// the cheap tests let through is tried as an opening tries it, in the user's own folder, only to
// tell the file's own damage apart; what the trial cannot tell is MayBeOwn.
JournalBeside journalBeside(const QString& databasePath);

// Raises when what stands at SQLite's name for the database's journal cannot be read as one
// (DiskIo, naming it and why: journalIsALinkError, journalNotAFileError, journalNotReadableError):
// a link, which SQLite never opens a journal through; no file at all (a folder, a named pipe, which
// is never opened: reading it would wait for a writer for good); or a file that cannot be opened
// or read. SQLite cannot open
// the file past such a journal either. Every opening (judgeJournal, and a connection that only
// reads, below) and the hub's search ask it first, so that all say the same; nothing is raised
// when no journal stands or it can be read.
void raiseWhenJournalUnread(const QString& databasePath);
// Whether a journal whose header is written stands at SQLite's name for the database's journal
// (read without waiting on what stands there).
bool journalWrittenBeside(const QString& databasePath);

// What a connection that only reads says of a journal a kill left beside the file, which it may
// not play: where the place can be written, opening the file's folder plays it
// (journalLeftForItsFolderError), unless the damage is the file's own, which only a repair mends
// (damagedBesideJournalError); elsewhere nothing can be read until the place can be written
// (journalInReadOnlyPlaceError). The same at the opening and at any later read.
VbError journalUnplayedByAReaderError(const QString& databasePath);

// A journal not shown to be the file's stands beside what another run's ending of a play-back
// keeps, and whether that run still works cannot be told here (a place that keeps no locks, a run
// in another boot, process or time namespace): neither is touched, and the file is not opened
// (OpenedExclusively). A run that can tell, or the run itself, finishes it.
VbError endingUndecidedError(const QString& databasePath);

}  // namespace pel
