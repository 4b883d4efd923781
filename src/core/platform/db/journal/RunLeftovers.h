#pragma once

#include <QString>

#include <functional>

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
// How a mark holds a machine's name.
QString machineMarkOf(const QString& hostName);

// Whether the name holds `marker` followed by the mark of a run of this machine that is no longer
// running.
bool leftByADeadRun(const QString& name, const QString& marker);

// Removes the entries of the folder whose names were left by a dead run (leftByADeadRun). Only what the
// user owns is removed, and no link is ever followed: every entry is reached from the descriptor
// of the folder that holds it, a link is removed as a link, and an entry that is no longer what it
// was when it was listed (a folder swapped for a link) is left. Never raises; what cannot be
// removed stays.
void removeLeftoversOfDeadRuns(const QString& folder, const QString& marker);

// The user's own folder in the temporary folder, where a run keeps what no one else may read or
// change (the copies a journal is tried on, the copy a repair works on): made 0700 when missing;
// one that stands is used only when it is a folder (not a link) of the user's that no one else can
// reach. Empty when there is no such folder to be had.
QString privateRunFolder();
// Where privateRunFolder is not to be had because something else stands at its name (another
// account's folder, a link, a file), that name; else empty (no temporary folder, or one that
// cannot be written).
QString privateRunFolderTaken();

// A part of a name nobody can guess (random hexadecimal), for what is made beside the user's files.
QString unguessableName();

// The file operations of a run that do not go through SQLite (the copy a repair writes beside the
// file, its links and renames) are told to the hook before they are made: a test stands there for
// a run killed at that moment, or changes the place as another program would. What the hook
// answers is the error the place gives the operation (0: it is made): a place without hard links,
// a name another account owns in a shared folder. fileStep returns it.
enum class FileStep { Create, Write, Sync, Link, Rename, Remove };
void setFileStepHook(std::function<int(FileStep step, const QString& path)> hook);
int fileStep(FileStep step, const QString& path);

// For tests: called with each entry's name as removeLeftoversOfDeadRuns has listed it and is about
// to remove it.
void setLeftoverRemovalHook(std::function<void(const QString& path)> hook);

}  // namespace pel
