#pragma once

#include <QString>
#include <QByteArray>
#include <QList>
#include <QStringList>

#include <utility>

namespace pel::archive {

// Archives of files and folders: the archive inside a backup set, and packed lists the program
// receives. The program writes ZIP, its entry names in UTF-8 (flagged as such, so that any reader
// shows Japanese names whole). Reading tells the format from the content: ZIP and LZH, the format
// older sets and packed lists were made in. Names that carry no UTF-8 flag are read as CP932, the
// code page Windows' archivers wrote them in.
//
// Inside an archive, names are relative paths with "/" between their parts ("a.txt",
// "sub/b.txt"). Every routine answers whether it succeeded and never throws; on failure `message`
// says why (the archive library's words, or which entry was refused).
//
//     QString why;
//     if (!archive::writeZip(zipPath, sourceFolder, {"Osmira.MDB", "sub/", "sub/a.txt"}, why))
//         ...
//     if (!archive::extractAll(zipPath, newEmptyFolder, why))
//         ... // discard newEmptyFolder: it may hold part of the archive

// Writes a ZIP archive at archivePath of the entries named relative to rootFolder; a name ending
// in "/" is a folder entry (so that an empty folder comes back), any other a file, stored
// compressed with its modification time. The archive is written beside its place and put there
// only once complete, replacing an older file: a failure leaves no archive, or the older one.
bool writeZip(const QString& archivePath, const QString& rootFolder, const QStringList& entries, QString& message);

// Writes a ZIP archive at archivePath of files given by name and contents, stored as writeZip
// stores them, straight from memory: no unpacked copy of them is ever on disk.
bool writeZipData(const QString& archivePath, const QList<std::pair<QString, QByteArray>>& files, QString& message);

// How much one extraction may write: a few kilobytes of archive can unpack to gigabytes, so
// every extraction is capped. The defaults lie far above any case folder (its databases hold one
// case's records and stay far below 2 GB).
struct Limits {
    qint64 entryBytes = qint64(2) << 30;    // one file
    qint64 archiveBytes = qint64(8) << 30;  // all files together
};

// Extracts every entry of the archive into the existing folder, making sub-folders as the names
// ask; a file of the same name is replaced, and files keep the archive's modification time.
// Refused, and failing the whole extraction: a name that is absolute ("/x", "\x", "C:x") or climbs
// out with a ".." part, any entry that is not a plain file or folder (symbolic and hard links,
// devices, pipes), and a file that would unpack beyond the limits (counted as written, whatever
// the archive claims). A damaged archive (a bad checksum, a cut-off file) fails as well. Entries
// are written as they are read, so on failure the folder may hold part of the archive: extract
// into a new folder and move the files into place once this succeeds.
bool extractAll(const QString& archivePath, const QString& folder, QString& message, const Limits& limits = {});

// The names of the archive's files as extractAll places them (relative, "/" between their parts),
// in the archive's order; folders are left out. Reads the entries' headers only. False, with the
// reason, for what extractAll would refuse before writing: an unreadable or damaged header, a
// name that is absolute or climbs out, a link or a special file.
bool listFiles(const QString& archivePath, QStringList& names, QString& message);

}  // namespace pel::archive
