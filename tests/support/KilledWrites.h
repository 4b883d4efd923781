#pragma once

#include "core/platform/db/journal/RunLeftovers.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace pel::test {

// For a child process that stands for one killed while it writes: makes SQLite's default file
// system one through which the process dies at its n-th write, sync, truncation or deletion (n
// from 1), as a process killed at that moment would: nothing after it reaches the disk. The file
// operations the program makes itself (FileStep: creations, writes, syncs, links, renames,
// removals) count alike; those the place refuses (`refusing` answers an error) count too.
void dieAtFileOperation(long n, std::function<int(pel::FileStep, const QString&)> refusing = {});

// Runs the write in a child process that dies at its n-th file operation (dieAtFileOperation).
// Its exit status: 3 when killed, 0 when the write finished, 4 when it raised, -1 when the child
// did not exit.
// `refusing` stands for a place that refuses some of the program's own file operations (a place
// without hard links).
int writeKilledAt(long n, const std::function<void()>& write,
                  std::function<int(pel::FileStep, const QString&)> refusing = {});

// Runs the write once in a child process that stops before each of its file operations (as
// dieAtFileOperation counts them, n from 1) until `stopped(n)` has returned. While it is stopped the
// files stand exactly as a kill at its n-th operation would leave them, so `stopped` may copy them
// and check the copy: one write serves every kill point, where writeKilledAt runs the write anew up
// to each. `stopped` must not change the files the write is using: they are its own again as soon
// as `stopped` returns. What a kill would end with the process (its locks, its run) is the copy's
// lot alone: a copy is held by nobody. A copy is other files, though: where what the write noted of
// its files (their device, inode and birth) is what the next run goes by, the kill there is to be a
// real one (writeKilledAt). Answers the child's exit status as writeKilledAt does (0 when the write
// finished, 4 when it raised, -1 when it did not exit).
int writeStoppedBeforeEachFileOperation(const std::function<void()>& write, const std::function<void(long n)>& stopped,
                                        std::function<int(pel::FileStep, const QString&)> refusing = {});

// For `stopped` of writeStoppedBeforeEachFileOperation: each folder the write is using is put aside
// under another name and a copy of it stands in its place while `check` runs, as a kill would
// have left it; then the copies go and the write's own folders are put back, their files the same
// files. A copy keeps each folder's mode (a private folder is known by its mode) and leaves out
// this process's own run file: the write's run file, copied, is held by no one, as a killed run's
// is, while this process is still seen to run. False when a folder could not be put aside or back.
bool checkedInPlaceOfFolders(const QStringList& folders, const std::function<void()>& check);
inline bool checkedInPlaceOfFolder(const QString& folder, const std::function<void()>& check) {
    return checkedInPlaceOfFolders({folder}, check);
}

// One file operation a write makes, as dieAtFileOperation counts them: the program's own (a
// FileStep) or SQLite's (a write, sync, truncation or deletion; `step` empty).
struct FileOperation {
    std::optional<pel::FileStep> step;
    QString path;
};

// Every file operation the write makes, in order (the n-th at n - 1), as a child process that is
// never killed makes them; empty when the child does not finish. For a test that wants the kill
// at a chosen moment without killing at each operation before it.
std::vector<FileOperation> fileOperationsOf(const std::function<void()>& write,
                                            std::function<int(pel::FileStep, const QString&)> refusing = {});

// The mark (runMark) of a run of this machine that has ended, as this process sees it ended (in
// this boot, process namespace and time namespace).
QString deadRunMark();

// Two database files of a case in the folder (made when missing), each holding the row
// (1, "old"): Osmira.MDB in T_RUIJI and Hikaku.MDB in T_KOUJI.
void makeCasePair(const QString& folder);

// Sets both rows of the pair to "new" in one write across the two files.
void writeCasePair(const QString& folder);

// A child process sets both rows of the pair to "new" in one write across the two files and
// dies at its n-th file operation (dieAtFileOperation). True when it died before it finished.
bool writeCasePairKilledAt(const QString& folder, long n);

// The pair as another program reads it: "old" or "new" when both files agree, anything else
// when they do not, or cannot be read.
QString casePairState(const QString& folder);

}  // namespace pel::test
