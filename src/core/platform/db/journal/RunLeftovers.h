#pragma once

#include "core/platform/db/journal/RunFolders.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace pel {

// The room's own part of what runs leave (RunFolders.h is what the rest of the program sees): how
// leftovers of dead runs are removed from a folder, and the file operations a run makes outside
// SQLite, each told to the tests' hook first.

// How a mark holds a machine's name, given as the bytes the system gives it (not all machines'
// names are UTF-8: two that are not stay two marks).
QString machineMarkOf(const QByteArray& hostName);

// What a run leaves: a plain file, or a folder of its own (with what it holds).
enum class Leftover { File, Folder };

// Removes the entries of the folder that a dead run left and are of the kind, and only what the
// user owns. Without `lockOf`, a leftover is a dead run's by its mark (leftByADeadRun). With it
// (leftovers beside a case, which runs reach from every temporary folder, process namespace and
// boot), a leftover of a run that locks what it keeps is judged by the lock `lockOf` finds for it
// (runIsAlive: held, its run's; free, a dead run's; not to be known, by its mark).
// What is removed:
// - a File is a plain file, never a folder or a link (a folder another account renamed to a
//   leftover's name in a folder both may write stays, with all it holds);
// - a Folder is removed only from a folder where no other account can rename what the user has
//   (the user's own that no one else may write, or one whose sticky bit keeps each account's
//   names its own), with what it holds that the user owns. No link is ever followed: every entry
//   is reached from the descriptor of the folder that holds it, a link inside is removed as a
//   link, and an entry that is no longer what it was when it was listed (a folder swapped for a
//   link) is left.
// Never raises; what cannot be removed stays.
void removeLeftoversOfDeadRuns(const QString& folder, const LeftoverShape& shape, Leftover kind,
                               const std::function<RunLock(const QString& name)>& lockOf = {});

// Opens the plain file of the path (no link followed) to take its work lock: for writing where it
// can be, else for reading (a place that cannot be written, a file the user may only read), which
// takes only a shared lock (`lockType`: F_WRLCK or F_RDLCK). The descriptor, or -1, errno set.
int openToTakeUp(const QString& path, short* lockType);

// A run working beside a case holds a lock on a file there for as long as it works (an open file
// description's lock on the whole file, which the kernel lets go however the run ends): every run
// reaching the case sees it, whatever its temporary folder, process namespace, boot or /proc.
// Takes it on the file open for writing; false, errno set, where it is held already or the place
// keeps no locks (ENOLCK, EINVAL, ENOSYS).
bool takeWorkLock(int fd);
// Whether a run holds the work lock on the plain file of the user's at the path; none where no such
// file stands or the place keeps no locks.
std::optional<bool> workLockHeldAt(const QString& path);
// The same, as runIsAlive takes it (Unknown where no such file stands or the place keeps no locks).
RunLock runLockAt(const QString& path);
// Opens the plain file of the user's at the path, of a name of `shape`, and takes its work lock, so
// that the file is the caller's to finish until the descriptor is closed: the descriptor, or -1
// with errno EAGAIN where a run holds the lock (at work, or finishing it), EBUSY where its run may
// be at work and it cannot be told (below), another where the file cannot be opened. Its run is
// judged by runIsAlive: the lock tells only on the file its run made and locked (`lockTells`, given
// the descriptor, says whether it is that file, not one another program put at its name since: a
// file synced back as a new one), and only where its run's version locks what it keeps; where it
// cannot tell so, or the place keeps no locks, by the mark. In a place that cannot be written the
// lock is only shared (nothing there can be removed anyway).
int takeUpFileOfADeadRun(const QString& path, const LeftoverShape& shape,
                         const std::function<bool(int fd)>& lockTells = {});

// A part of a name nobody can guess (random hexadecimal), for what is made beside the user's files.
QString unguessableName();

// The file operations of a run that do not go through SQLite (the copy a repair writes beside the
// file, its links and renames) are told to the hook before they are made: a test stands there for
// a run killed at that moment, or changes the place as another program would. What the hook
// answers is the error the place gives the operation (0: it is made): a place without hard links,
// a name another account owns in a shared folder. fileStep returns it (JournalTestHooks.h sets
// the hook).
enum class FileStep { Create, Write, Sync, Link, Rename, Remove };
int fileStep(FileStep step, const QString& path);

// Whether the errno of a link, or of a rename that does not replace, says that the place gives no
// second name to a file and refuses such a rename (some FUSE and network file systems answer
// EINVAL or ENOSYS to the one, EPERM, ENOSYS or EOPNOTSUPP to the other), rather than that the
// name is taken or the place cannot be written.
bool givesNoSecondName(int error);

// How a name is given on a place that offers neither a rename that does not replace nor a second
// name: `SeenFreeFirst` renames plainly once nothing is seen at the new name (the file the caller
// made or holds moves; what another program put at the name in the instant between the look and
// the rename is the one thing it would replace), `Refused` gives none (a caller whose next steps
// need links or an exchange of names goes without the name).
enum class WithoutSecondNames { SeenFreeFirst, Refused };

// Moves what stands at `from` (no link followed) to `to`, never over anything standing there: a
// rename that does not replace, or, where the place has none (EINVAL, ENOSYS: some network and
// older file systems), a second name linked at `to` (which never replaces either) and `from`
// removed once it is seen to name the same file still; where the place gives no second name
// either (givesNoSecondName), as `withoutSecondNames` says. 0 when it was moved; otherwise the
// errno of the last step tried (EEXIST: `to` stands; EPERM and the like: the place has neither),
// what stands at `from` left there. Each step is told to the file-step hook first (the plain
// rename as a Rename of `from`, which a hook refusing renames refuses too).
int moveWithoutReplacing(const QString& from, const QString& to,
                         WithoutSecondNames withoutSecondNames = WithoutSecondNames::SeenFreeFirst);
// Makes a plain file anew at the path (never through or over a name that stands) holding its work
// lock (takeWorkLock) from before it bears the name, so that no run ever sees it named and free
// while its maker lives: made unnamed where the place can (O_TMPFILE) and was not found to give
// such a file no name (then it is made and written again under a hidden name, and every file made
// on that file system afterwards is made under one at once, written once), else under a hidden name
// beside it ("." and the name, "." and a part nobody can guess), locked, given to `beforeNaming`
// (what is written before the name is given; it answers 0 or an errno), then named (on a place
// without second names, from the hidden name, by moveWithoutReplacing's plain rename). Where the
// place keeps no locks it is made all the same, `*locked` false. What makers of a file of this
// name killed before they named it left under hidden names goes first, each once its lock shows
// its maker ended (where the place keeps no locks, it stays). The descriptor (read and write),
// or -1 with errno set (EEXIST: the name stands); what was made under a hidden name goes with a
// failure. Each step is told to the file-step hook (Create with the path; the naming as Link, or
// as moveWithoutReplacing tells it); a hook answering Create with EOPNOTSUPP stands for a place
// without unnamed files.
int makeLockedFile(const QString& path, mode_t mode, bool* locked = nullptr,
                   const std::function<int(int fd)>& beforeNaming = {});
// Removes from the folder the files a run killed as it made them (makeLockedFile) left under their
// hidden names, of names of `shape`: each only once its run has ended (runIsAlive: its lock taken
// here, never one a run is making now; where the place keeps no locks, its mark).
void removeFilesLeftUnnamed(const QString& folder, const LeftoverShape& shape);

// Moves what stands at `path` so to the name `freeName` answers (one free now), asked anew while
// another file takes the name first; the name it was moved to, or empty where it could not be.
QString moveToAFreeName(const QString& path, const std::function<QString()>& freeName);

}  // namespace pel

namespace pel {

// Who this run is, for a file it keeps beside a case to carry where the place keeps no locks: its
// mark (runMark), which runIsAlive reads. A record of an earlier form ("<process id> <start> <boot
// id> <process namespace>") is no mark: its run counts as alive.
QByteArray runRecord();

}  // namespace pel
