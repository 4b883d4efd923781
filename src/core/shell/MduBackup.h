#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace pel {

// Backup and restore of a folder (a case folder, or the card folder with its masters and
// comparison tables) as a backup set, and the unpacking of packed lists.
//
// A backup set lies in one folder under one base name ("Qj_Pelvaro_09"):
//   Qj_Pelvaro_09.LST   the manifest, four lines in CP932, each ended by CR LF:
//                         "AppTitle = ペルバロ", "AppVersion = 2026.1.0", "FileType = ",
//                         "BackUpDiskCount = " and the number of volumes;
//   Qj_Pelvaro_09.000   the archive, cut into volumes numbered from 000; joined in number order
//   Qj_Pelvaro_09.001…  they give the archive back. The dialog always writes one volume.
// The archive is ZIP; sets written as LZH by earlier versions restore as well. Only the manifest's
// last line is read back, and a set is found ignoring the letter case of its names.
//
// Both directions work through the folder "RestBack" among the program's own files, emptied of
// files when a run starts: a backup leaves its archive and volumes there, a restore the volumes it
// copied and the archive it joined.
//
// Boxes: the messages of each step go through the prompt service. An unexpected error in a step
// (a volume that cannot be copied, a manifest that cannot be written) shows the box "オープンエラー"
// with the error's number and description; OK runs the step again, Cancel gives the run up.

// The base name of the sets the dialog writes and reads.
inline const QString kBackupBaseName = QStringLiteral("Qj_Pelvaro_09");

// Archives szSource into a backup set in szDest; True when completed.
// - An empty source, or one with nothing to archive, is completed with nothing written.
// - Without bSubDirs only the files directly in the source are archived; with it, its whole tree
//   (empty folders included). Symbolic links are never archived or followed, and a set of the same
//   base name lying directly in the source is left out (the source itself is never changed).
// - dVolumeMB 0 writes one volume; a positive size d cuts the archive as SplitFile does, at
//   d × 1,000,000 bytes (rounded), and from the second volume on asks for the next disk.
// - Before each volume the destination's free space is measured; while the volume does not fit,
//   the user may free space or put in another disk (OK) or give up (Cancel).
// - The manifest is written with volume 000; its count is the number of volumes written.
// A failed archive shows "バックアップに失敗しました。" and answers False.
bool BackupFolder(const QString& szSource, const QString& szDest, const QString& szBaseName, double dVolumeMB,
                  bool bSubDirs);

// Restores the backup set found in szSource into szDest (made when missing); True when completed.
// Only the manifest's volumes 000 to count − 1 are copied and joined, so a stale later volume of an
// older set beside it is never appended. The archive is extracted into a temporary folder beside
// the destination; only when all of it came out are the destination's files (directly in it; its
// sub-folders stay, their files replaced by the archive's) swapped for the archive's, and when
// the swap fails the old files are put back. So a restore that fails for any reason (a damaged
// volume, an entry with an absolute or ".." name, a link or a device) leaves the destination as it
// was. Refusals and failures show:
//   - no manifest: its path + " にはバックアップファイルは存在しないか、１枚目のディスクではありません！";
//   - a manifest of fewer than four lines, without "=" on line 4 or without a positive count: the
//     source, a line break and the same text;
//   - Cancel at a disk request, or an archive that cannot be extracted: "復元に失敗しました。";
//   - volumes that cannot be joined: "ﾌｧｲﾙの結合に失敗しました。".
bool RestoreFolder(const QString& szSource, const QString& szDest, const QString& szBaseName);

// Cuts szFile into volumes in szFolder: the file's name up to its first ".", "." and the volume
// number in three digits (000, 001 …). The file is copied in blocks of 10,000 bytes; before each
// block, a volume that already holds at least the size is closed and the next begun, so every
// volume but the last holds the size rounded up to whole blocks. nMode 0 and 1 cut in two halves
// (size = length / 2, halves to even), 2 at lnSize bytes. Results: 0 done, −1 the file is missing,
// −2 the folder is missing, −3 mode 2 with size 0, −4 mode 2 with a file shorter than the size
// (nothing written). pnVolumes, when given, receives the number of volumes written. A volume that
// cannot be written raises the error to the caller.
qint16 SplitFile(const QString& szFile, const QString& szFolder, qint16 nMode, qint32 lnSize,
                 qint32* pnVolumes = nullptr);

// Writes into szTarget (replacing it) the volumes that begin with szFirstPart joined in number
// order: from volume 000 of its folder and name (up to the first ".") on, as long as the next
// number exists (names matched ignoring letter case). Results: 0 done, −1 the target ends with a
// separator, −2 the first volume is missing. A file that cannot be read or written raises the
// error to the caller.
qint16 JoinFiles(const QString& szTarget, const QString& szFirstPart);

// Extracts every file of the archive (LZH or ZIP) into the folder szDest, made when missing; a
// trailing " *.*" after the folder, as callers have always written it, is allowed. Files of the
// same names are replaced, others stay. The archive comes out into a temporary folder beside the
// destination first, so a damaged archive or a refused entry (absolute or ".." names, links,
// devices) changes nothing. True only when every file was extracted.
bool ExtractLzh(const QString& szArchive, const QString& szDest);

// ---- What a run replaces -----------------------------------------------------------------------

// When the set of the base name lying in szFolder was written (its manifest's time, else its
// volume 000's; names matched ignoring case); invalid when the folder holds no set.
QDateTime BackupSetTime(const QString& szFolder, const QString& szBaseName);

// What a backup of szSource would archive: files directly in it, files only in its sub-folders
// (which only the sub-folder option takes), or nothing (no file at all, or only a set of the base
// name, journals and links, which are never archived). A missing folder holds nothing.
enum class BackupContents { Files, OnlyInSubFolders, Nothing };
BackupContents BackupFolderContents(const QString& szSource, const QString& szBaseName);

// What a restore of the set in szSource takes away from szDest for good: the files directly in
// the destination (its sub-folders stay) whose names the set does not hold, in name order.
// `known` is False when the set cannot be read before the restore runs (no manifest, a set of
// several volumes, which may lie on further disks, or an archive that cannot be listed).
struct RestoreRemovals {
    bool known = false;
    QStringList files;
};
RestoreRemovals RestoreWouldRemove(const QString& szSource, const QString& szDest, const QString& szBaseName);

// ---- Interrupted restores -----------------------------------------------------------------------
//
// RestoreFolder and ExtractLzh swap the extracted files into their folder one rename at a time;
// before the first rename every step is written to a journal beside the folder (".<name>-swap"),
// and each step is noted there once made. A swap cut off half way (the program killed, the machine
// stopped) is undone by RecoverInterruptedSwap, which the program runs before it opens a folder
// (the card folder at start-up, any folder the hub opens) and before each restore.

// Puts the folder back as it was before an interrupted swap (a swap whose every step was made is
// left restored), then removes the journal and the extract and aside folders beside it (an
// extract cut off before its swap began is never swapped in). True when the folder is whole and
// nothing is left beside it; False when a file could not be put back, the journal and the files
// aside then kept for the next attempt.
bool RecoverInterruptedSwap(const QString& szFolder);

// For tests: called before each step of a swap (counted from 0, renamed False) and after its
// rename before it is noted (renamed True); False stops the swap there as a kill would, leaving
// everything as it is. An empty hook (the default) lets every swap run.
using SwapStepHook = std::function<bool(int step, bool renamed)>;
void setSwapStepHook(SwapStepHook hook);

// ---- The backup dialog without its widgets ------------------------------------------------------

enum BackupRestoreKbn : qint16 { kBackupKbn = 1, kRestoreKbn = 2 };

// What the dialog FrmBackupRestore shows and runs.
struct BackupRestoreChoice {
    qint16 mode = kBackupKbn;
    QString source;         // Text1(0)
    QString dest;           // Text1(1)
    bool subDirs = false;   // ChkOpt(0), backup only
    bool clearDir = false;  // ChkOpt(1), backup only
};

// The boxes and options the dialog opens with for the hub's folder szBrPath: a backup archives
// szBrPath into "BackupSaki", a restore restores "RestoreMoto" into szBrPath (QjSystem.ini, section
// "Path"; an empty folder setting means the program's own folder). The options come from "SubDir"
// and "ClearDir" (Val of the text, not 0 = ticked).
BackupRestoreChoice loadBackupRestoreChoice(qint16 mode, const QString& szBrPath);
// After a completed run: a backup writes "BackupSaki", "SubDir", "ClearDir" ("0" or "1") and
// "BackupMoto", a restore "RestoreMoto" and "RestoreSaki".
void saveBackupRestoreChoice(const BackupRestoreChoice& choice);

enum class BackupRestoreOutcome { Completed, CheckFailed, NotCompleted };

// The start button: checks the boxes (source and destination given and existing folders; a failure
// names the box and its text, says whether the folder is missing or the path names no folder, and
// points to the 『参照』 button); refuses, in the same way, a backup of a source with nothing to
// archive (BackupFolderContents), saying where its sub-folders hold files that the sub-folder
// option would take them; asks before starting, runs RunBackup or RunRestore and tells the
// user it completed. The question says what the run replaces: for a backup the options ticked and
// the set already in the destination, with the time it was written; for a restore that the
// destination's files are replaced, naming the files the set does not hold (the first ten, then
// their number), which the restore removes.
BackupRestoreOutcome runBackupRestore(const BackupRestoreChoice& choice);

// With "ClearDir" ticked: refuses a destination that is the source or the program's own folder,
// else asks whether to delete the destination's files first (Yes deletes the files directly in it,
// No goes on without deleting, Cancel stops); then BackupFolder with one volume.
bool RunBackup(const BackupRestoreChoice& choice);
bool RunRestore(const BackupRestoreChoice& choice);

}  // namespace pel
