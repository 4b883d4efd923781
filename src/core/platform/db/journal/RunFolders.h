#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstring>
#include <vector>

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
// A lock known decides whatever machine's name the mark bears (a computer renamed, or named anew
// by the network, is the same machine). Neither a process id (reused within minutes, and the same
// number in every sandbox's own process namespace), nor a machine's name, nor anything else the
// system hands out again decides it alone. Where no lock can be known (a place that keeps none, a
// run's file removed with its folder or made in a temporary folder no longer in use), the run is
// dead only where this run sees it ended on a machine of this name, in the same boot, process
// namespace and time namespace (all in the mark): its number free, or held by a process that started
// at another moment by the same clock. Anywhere else (another machine's name, another boot id, a
// process or time namespace of its own, no /proc, a mark that lacks one of them) it counts as
// alive, and what it left stays.
//
// The mark is "<process id>.<start>.<boot>.<random part>[.<process namespace>].t<time namespace>
// @<machine>" (the namespaces as /proc shows them, "t0" where it shows no time namespace): a folder
// on a share may be used from several machines at once, and where no lock tells, only a run of this
// machine can be seen to have died. The machine's name is kept exactly (every byte that is not a
// letter or a digit written as "%XX"), so that no two machines share a mark ("pc-1" and "pc_1",
// "経理PC" and "総務PC"). Marks of earlier
// versions are read still ("<process id>@<machine>", and marks without the time namespace): such a
// run can never be shown ended, and only the lock of what it keeps, where its version took one from
// before the file bore its name (a mark with a namespace), tells that it has.

// How the lock on what a run keeps was found: held (by the run), free (the run has ended), or not
// to be known (a place that keeps no locks, no such file, a file whose lock does not tell).
enum class RunLock { Held, Free, Unknown };
// Whether the run of the mark is alive: the one answer for every file and folder a run keeps (run
// files, trial and work folders, endings, notes, copies, hidden files being made). By `lock` where
// it is known; else by the run's own file in a private folder, where one is found with its lock to
// be known (both whatever machine's name the mark bears); else dead only where this process sees it
// ended on a machine of its name, in the same boot, process namespace and time namespace; else
// alive. This run is alive.
bool runIsAlive(const QString& mark, RunLock lock);

// This run's mark (a process forked from a run is a run of its own, with a mark of its own).
QString runMark();

// The exact shape of the names a run gives what it leaves: `beforeMark`, the run's mark, then
// `afterMark` (both patterns, the whole name matched). Only names of such a shape are ever taken
// for leftovers: a name that merely holds a marker and a mark is no run's.
class LeftoverShape {
public:
    // `literalStart`: the text every name of the shape begins with (empty: none to be said), by
    // which a name is passed over before it is decoded or matched.
    LeftoverShape(const QString& beforeMark, const QString& afterMark, const QString& literalStart = QString());
    // Whether the name, as the file system gives it, may be of the shape: it begins as every name
    // of the shape does.
    bool mayHold(const char* nativeName) const {
        return std::strncmp(nativeName, m_start.constData(), size_t(m_start.size())) == 0;
    }
    // The mark the name holds, when it is of the shape; empty otherwise.
    QString markIn(const QString& name) const;
    // Whether the name is of the shape, holding the mark of a run that is not alive (runIsAlive, no
    // lock of what it keeps looked at).
    bool leftByADeadRun(const QString& name) const;
    // Whether the name is of the shape, holding the mark of a run (of any machine) of a version
    // that locks what it keeps from before it bears its name: only then does its lock tell.
    bool locksWhatItKeeps(const QString& name) const;

private:
    QRegularExpression m_name;
    QByteArray m_start;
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
// Removes the folders of the shapes that dead runs left in each of them, and the files of runs that
// have ended; with `inTheTemporaryFolderToo`, the folders of that shape earlier versions left in
// the temporary folder itself. The temporary folder is listed once for all of it (and the private
// folder found there is the one privateRunFolder answers next), and of its names only those that
// begin as a private folder's or such a leftover's are copied and looked at further: a start
// beside many other entries of that folder costs little more than one beside none.
void removeFoldersOfDeadRuns(const std::vector<const LeftoverShape*>& shapes,
                             const LeftoverShape* inTheTemporaryFolderToo = nullptr);
void removeFoldersOfDeadRuns(const LeftoverShape& shape);

}  // namespace pel
