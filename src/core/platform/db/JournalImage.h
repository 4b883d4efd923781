#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace pel {

// Whose a rollback journal is, told from its bytes and the file's.
//
// SQLite cannot tell whose journal stands beside a file: a journal left by another file's killed
// write (a folder copied over one that still held it, an older copy of the same case put back) is
// played into whatever file stands there, and the file silently becomes part the other one. These
// are the cheap tests, from the files alone, that come before a journal is tried on a copy of the
// file (JournalTrial.h); they refuse what cannot be the file's own, and let through what may be.
//
// A write transaction journals page 1 before it changes it: its commit bumps the file change
// counter there (offset 24), and a write that grows the file rewrites the page count there (offset
// 28). So for a journal that is the file's own, either the file's page 1 is still byte for byte
// the journal's image of it (the write was cut off before the file was written), or its counter is
// the image's plus one and the header fields a write never changes (the magic text, page size,
// reserved bytes, text encoding, application id) are the image's; and the image's page count
// (valid while offset 92 equals offset 24) is the journal header's page count before the write.
//
// Every write of the program journals page 1 first (DbConnection::beginWriteTransaction), so every
// journal it leaves of a file that had pages holds an image of page 1. One without it is not the
// program's (another program's write, or an older save's made before the program wrote page 1
// first, which its page size and count alone could not tell from the file's own at any age): it is
// never played.
//
// A journal whose page count before is 0 is a new file's: it plays back as a file of 0 bytes, and
// belongs only to a file no write had finished before (its change counter at most 1).
//
// With synchronous=FULL, which every connection of the program sets (Database.cpp), SQLite syncs a
// segment's records before its header counts them, so no kill or power cut leaves a counted record
// missing or failing its checksum: a journal that has one was cut or damaged since its write, and
// would play back only part of it. It is no journal to play.
//
// A copy exactly one save newer or older than the file cannot be told apart from the file itself:
// that is a known limit, left to the trial on a copy.

// The eight bytes every journal header starts with.
const QByteArray& journalMagic();

// The image of page 1 a journal would play back, read as SQLite reads a hot journal: segment by
// segment, each header giving its record count and checksum seed, records in order until one whose
// checksum fails, whose page number ends the journal, or that runs past the end. None when the
// journal plays back no page 1 (or cannot be read as a journal). pageSize: the page size to read
// with when the header gives 0 (SQLite then takes the file's).
std::optional<QByteArray> journalImageOfPage1(const QByteArray& journal, int pageSize = 0);

enum class JournalOwner {
    Unknown,  // the journal holds no image of page 1
    Own,      // its image of page 1 is the file's page 1, before or after the write
    Other,    // another file's, or an older copy's: never to be played into the file
};
// Whose the journal is by its image of page 1, given the file's first page (as many bytes as the
// file has, up to the page size; a shorter file is read as if padded with zeros).
JournalOwner journalOwner(const QByteArray& journal, const QByteArray& filePage1);
// The page size a journal's first header gives; 0 when it gives none SQLite would take.
int journalPageSize(const QByteArray& journal);
// The page size SQLite plays the journal back with, beside a file whose first bytes are given:
// the header's, or the file's when the header gives 0; 0 when it plays nothing back.
int journalPlayPageSize(const QByteArray& journal, const QByteArray& fileHead);
// The file's size in pages before the write, from the journal's first header; none when the
// journal has no header SQLite would read.
std::optional<quint32> journalPagesBefore(const QByteArray& journal);

// The super-journal a journal names at its end, as SQLite writes it there (the name, its length, a
// checksum and the journal's magic); empty when it names none. `tail` is the journal's end (at
// least its last 16 bytes and the name before them); `journalSize` its whole size.
QByteArray superJournalNameIn(const QByteArray& tail, qint64 journalSize);
// True for a file name shaped as SQLite names super-journals ("-mj", six hexadecimal digits, "9"
// and two more): the only names read from a journal that are ever opened, tested or deleted.
bool isSuperJournalName(const QString& fileName);
// True for a file name shaped as a rollback journal's ("-journal" at its end).
bool isRollbackJournalName(const QString& fileName);
// What SQLite puts after a database's name to name its rollback journal ("-journal").
const QString& journalSuffix();
// The path of the rollback journal of the database at the path.
QString journalPathOf(const QString& databasePath);
// Whether a journal that starts with the bytes (its first, or more) holds a write SQLite would
// play back, as far as its bytes tell: its header written (SQLite zeroes it when a write ends).
bool isJournalHeaderWritten(const QByteArray& journalStart);

// What the cheap tests say of a journal beside a file.
enum class JournalFit {
    MayBeOwn,    // nothing in the files refuses it: the trial on a copy decides
    NotAJournal, // SQLite would play nothing of it back (no header it reads), or only part of the
                 // write (a counted record cut short or failing its checksum)
    NotTheFiles, // it cannot be the file's own (it has no image of page 1 and the file had pages,
                 // or its image of page 1 is not the file's)
};
// The cheap tests, given the journal, the file's first page (or more) and the file's size (which
// no rule needs since every journal of the program holds page 1).
JournalFit journalFit(const QByteArray& journal, const QByteArray& fileHead, qint64 fileSize);

}  // namespace pel
