#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace pel {

// Puts a repaired copy of a database in the file's place so that, at every moment and whatever
// kills the run, one of two things stands: the file with its own journal beside it, or the
// repaired file with the file as it was (and its journal) kept beside it under other names.
//
// The steps, each made durable (the folder synced) before the next:
// 1. a note (the copy's name and ".names") and the copy are made beside the file under a name
//    nobody can guess, each locked from before it bears its name until it is gone (makeLockedFile,
//    RunLeftovers.h: every run reaching the file sees the run alive by it), the note first, its
//    first line naming the file it is (a file another program puts at its name since is not it,
//    and its lock tells nothing); the repaired bytes are written into the copy and synced;
// 2. the note holds the names the file and its journal will be kept under, and what the file and
//    the copy are (device and inode with the birth time, which a new file given a freed inode
//    never shares): a later run tells by them whether the file in the database's place is the
//    file as it was or the repaired one, and never by numbers alone (where the place keeps no
//    birth time, the names that stand tell, as below);
// 3. the file and its journal get those second names (hard links, or, where the place has no
//    links, copies written under a leftover's name and renamed to the second name only once whole,
//    the file's copy first added to the note): both still stand as they were;
// 4. the copy, locked as a writer holds a database (no other program reads it yet), is renamed
//    over the file, after it is seen to be still the copy written (a name swapped for a link is
//    refused, and the file put back);
// 5. the journal's own name goes (its kept name stays); where the place will not let it go, the
//    file as it was goes back beside it. The note goes once what was kept is told (placementTold),
//    held locked until then.
// A run killed before 4 (or after putting the file back) leaves the file and its journal as they
// were: a later run removes the second names it made and the copy. One killed after 4 leaves the
// repaired file: a later run removes the journal's own name where it is still the kept journal,
// and tells the kept names (recoverKilledPlacements), as the run could not; so does one killed
// before it told them.

// What a placement kept of the file it replaced.
struct KeptBeside {
    QString database;
    QString file;          // the file as it was
    QString journal;       // its journal, unplayed in the file; empty when there was none
    bool journalPlayed = false;  // the journal was played into the copy before the repair
    QString note;                // the placement's note, until what was kept is told
};

// Puts the repaired copy (a file the run alone can reach) in the database's place, keeping the
// file and its journal. The database must be held by the caller (no one writes it meanwhile); its
// bytes are read from `heldCopy` only where the place has no hard links (a callable copying the
// held file to a path made anew). What was kept, or nothing with everything beside the file as it
// was; raises ReadOnly, DiskFull or DiskIo, naming the file, when the place keeps the copy from
// being written. A database named through a link is replaced where the link leads, the link kept.
std::optional<KeptBeside> placeRepairedCopy(const QString& openedPath, const QString& repaired,
                                            bool journalPlayed, const std::function<bool(const QString&)>& heldCopy);

// Called once what the placement kept has been told: its note goes (its lock let go), and no later
// run tells it again.
void placementTold(const KeptBeside& kept);

// Finishes, in the folder, what placements of runs that died left, each only by the run that takes
// its note's lock (never while its own run works, nor by two runs at once). Whether a placement's
// run is alive is answered once, for all it keeps, by runIsAlive (RunFolders.h) on its note: by the
// note's lock, whatever machine's name its mark bears; where that lock cannot be known (a place that
// keeps no locks, a note another program put at its name, a version that locked nothing from before
// it named its files), the placement is its run's unless this process sees that run ended on a
// machine of its name, in its own boot, process namespace and time namespace.
// A placement whose run is alive or undecided is left whole, its copy and the journal beside a file
// it replaced included; undecided, it is told once (takeUndecidedPlacements). The second names of a
// file not replaced are removed, with the copies (plain files of the exact names a placement gives
// them, never a folder or a link another account named so); what they kept of a file they replaced
// is taken to be told (takeRecoveredPlacements), its note left until it has been (placementTold),
// so that a run killed before it tells leaves it for the next. A placement's folder copied elsewhere
// since (no file in it the one the note names) is told by the names that stand: where they show
// the file replaced, what was kept is told; where they do not, the copy kept of the file stays
// beside it, untold (telling it from a file of the user's would mean opening the database a second
// time, which drops the locks this process holds on it). Given the journal an opening is about to
// judge: whether it stands beside a file a placement left whole has replaced (that placement's run
// at work, or not to be told), which the opening then leaves alone. Never raises.
bool recoverKilledPlacements(const QString& folder, const QString& journalToJudge = QString());
// What recoverKilledPlacements took to be told since the last call (in this process), oldest
// first; each is told once, then given to placementTold.
std::vector<KeptBeside> takeRecoveredPlacements();

// A placement left as it stands because whether its run works cannot be told: the database, the
// note, and the files the note names that stand (the copy, the kept file and journal).
struct LeftUndecided {
    QString database;
    QString note;
    QStringList files;
};
// What recoverKilledPlacements left undecided since the last call, each told once by this process.
std::vector<LeftUndecided> takeUndecidedPlacements();

// The marker the copies and notes of placements hold in their names.
const QString& repairCopyMarker();

// The file steps a run makes beside a case, each told to the file-step hook first (RunLeftovers.h):
// the bytes written whole through the descriptor, the file synced; 0, or the errno.
int writeAll(int fd, const QString& path, const QByteArray& bytes);
int syncFile(int fd, const QString& path);
// Syncs the folder, so that what was named in it stays named.
void syncFolder(const QString& folder);

}  // namespace pel
