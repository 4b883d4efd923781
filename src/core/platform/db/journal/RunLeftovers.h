#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pel {

// What a run of the program makes for a while and removes when it is done (the copies a journal is
// tried on, the copy a repair works on) carries the run in its name: a run killed meanwhile leaves
// it behind, and a later run removes what a run that died left, never what a live one still uses.
//
// The mark is the process id and the machine's name ("12345@host"): a folder on a share may be
// used from several machines at once, and only a run of this machine can be seen to have died.
// The machine's name is kept exactly (every byte that is not a letter or a digit written as "%XX"),
// so that no two machines share a mark ("pc-1" and "pc_1", "経理PC" and "総務PC").

// This run's mark.
QString runMark();
// How a mark holds a machine's name, given as the bytes the system gives it (not all machines'
// names are UTF-8: two that are not stay two marks).
QString machineMarkOf(const QByteArray& hostName);

// The exact shape of the names a run gives what it leaves: `beforeMark`, the run's mark, then
// `afterMark` (both patterns, the whole name matched). Only names of such a shape are ever taken
// for leftovers: a name that merely holds a marker and a mark is no run's.
class LeftoverShape {
public:
    LeftoverShape(const QString& beforeMark, const QString& afterMark);
    // Whether the name is of the shape, holding the mark of a run of this machine that is no
    // longer running.
    bool leftByADeadRun(const QString& name) const;

private:
    QRegularExpression m_name;
};

// What a run leaves: a plain file, or a folder of its own (with what it holds).
enum class Leftover { File, Folder };

// Removes the entries of the folder that a dead run left (LeftoverShape::leftByADeadRun) and are
// of the kind, and only what the user owns:
// - a File is a plain file, never a folder or a link (a folder another account renamed to a
//   leftover's name in a folder both may write stays, with all it holds);
// - a Folder is removed only from a folder where no other account can rename what the user has
//   (the user's own that no one else may write, or one whose sticky bit keeps each account's
//   names its own), with what it holds that the user owns. No link is ever followed: every entry
//   is reached from the descriptor of the folder that holds it, a link inside is removed as a
//   link, and an entry that is no longer what it was when it was listed (a folder swapped for a
//   link) is left.
// Never raises; what cannot be removed stays.
void removeLeftoversOfDeadRuns(const QString& folder, const LeftoverShape& shape, Leftover kind);

// The user's own folder where a run keeps what no one else may read or change (the copies a
// journal is tried on, the copy a repair works on), in a place no other account can take first:
// - in the runtime folder the desktop gives the user (XDG_RUNTIME_DIR, when it is a folder of the
//   user's that no one else may reach), "pelvaro" made there 0700;
// - else in the temporary folder, a folder "pelvaro-<uid>-<a part nobody can guess>", made
//   exclusively (never through a name that stands) and found again by owner and mode: one that is
//   the user's own, 0700 and no link is used; any other of such a name (another account's, a
//   link, a file, one open to others) is passed over, never used, and never stops the user (so is
//   "pelvaro-<uid>", the name earlier versions gave it, found so).
// Empty only when none can be made (no temporary folder, one that cannot be written).
QString privateRunFolder();
// Every folder of the user's own that privateRunFolder gives or gave (the runtime folder's, and
// each in the temporary folder: two runs started at once may each have made one), where dead
// runs' leftovers are looked for.
QStringList privateRunFolders();
// Removes the folders of the shape that dead runs left in each of them.
void removeFoldersOfDeadRuns(const LeftoverShape& shape);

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

}  // namespace pel
