#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pel {

// What a run of the program makes for a while and removes when it is done (the copies a journal is
// tried on, the copy a repair works on) carries the run in its name: a run killed meanwhile leaves
// it behind, and a later run removes what a run that died left, never what a live one still uses.
//
// A run is known to be alive by what the kernel ends with it: a lock the run holds, which goes when
// the process does, however it ends. What it makes beside a case is its own while it holds a lock
// on a file there (RunLeftovers.h), which every run reaching the case sees; what it makes in the
// user's private folder, while it holds a lock on a file of its own ("run-<its mark>") there, which
// it removes as it ends normally (one killed leaves it to the next run to remove).
// Neither a process id (reused within minutes, and the same number in every sandbox's own process
// namespace) nor anything else the system hands out again decides it. Where
// no run's file is found (one removed with its folder, or made in a temporary folder no longer in
// use), the run is known by its process id, the machine's boot and the moment the process started
// (all three in the mark): another process holding the number since, or this run itself, is not it.
//
// The mark is "<process id>.<start>.<boot>.<random part>[.<process namespace>]@<machine>" (the
// namespace where /proc shows it): a folder on a share may be used from several machines at once,
// and only a run of this machine can be seen to have died. The
// machine's name is kept exactly (every byte that is not a letter or a digit written as "%XX"), so
// that no two machines share a mark ("pc-1" and "pc_1", "経理PC" and "総務PC"). Marks of earlier
// versions ("<process id>@<machine>") are read still: such a run is taken for dead once no process
// holds its number.

// This run's mark (a process forked from a run is a run of its own, with a mark of its own).
QString runMark();

// The exact shape of the names a run gives what it leaves: `beforeMark`, the run's mark, then
// `afterMark` (both patterns, the whole name matched). Only names of such a shape are ever taken
// for leftovers: a name that merely holds a marker and a mark is no run's.
class LeftoverShape {
public:
    LeftoverShape(const QString& beforeMark, const QString& afterMark);
    // Whether the name is of the shape, holding the mark of a run of this machine that is no
    // longer running.
    bool leftByADeadRun(const QString& name) const;
    // Whether the name is of the shape, holding the mark of a run of this machine of this version's
    // form (one that locks what it works with beside a case).
    bool markedByARunOfThisMachine(const QString& name) const;
    // Whether the name is of the shape and this process can see its run dead: a run of this
    // machine, marked in this boot and this process namespace (both read here), whose process
    // number no process holds, or whose run file in a private folder is no longer locked. What
    // decides where a lock beside a case cannot be known: any other run counts as alive.
    bool shownDeadHere(const QString& name) const;

private:
    QRegularExpression m_name;
};

// The user's own folder where a run keeps what no one else may read or change (the copies a
// journal is tried on, the copy a repair works on, the run's own file): in the temporary folder
// (TMPDIR, else /tmp), on a disk with room for whole copies of the user's files, a folder
// "pelvaro-<uid>-<a part nobody can guess>", made exclusively (never through a name that stands)
// and found again by owner and mode: one that is the user's own, 0700 and no link is used; any
// other of such a name (another account's, a link, a file, one open to others) is passed over,
// never used, and never stops the user (so is "pelvaro-<uid>", the name earlier versions gave it,
// found so). The desktop's runtime folder (XDG_RUNTIME_DIR) is not used: it is small and held in
// memory, shared by the whole session, and a copy of a large file refused there would be taken for
// a full disk while the disk has room.
// Empty only when none can be made (no temporary folder, one that cannot be written).
QString privateRunFolder();
// Every folder of the user's own that the program gives or gave, where dead runs' leftovers (and
// runs' own files) are looked for: each in the temporary folder (two runs started at once may each
// have made one), and the one earlier versions made in the runtime folder ("pelvaro" in
// XDG_RUNTIME_DIR, and in the runtime folder the system gives the user, /run/user/<uid>, whether
// the variable is set now or not).
QStringList privateRunFolders();
// Removes the folders of the shape that dead runs left in each of them, and the files of runs that
// have ended.
void removeFoldersOfDeadRuns(const LeftoverShape& shape);

}  // namespace pel
