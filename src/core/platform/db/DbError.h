#pragma once

#include "core/platform/VbError.h"

#include <QString>
#include <exception>

struct sqlite3;

namespace pel {

// Error numbers of the database layer. The program's handlers tell a few of them apart
// (a damaged or foreign file, a file held exclusively); the rest reach the error box.
namespace dberr {
constexpr long Generic = 3000;
constexpr long TableExists = 3010;
constexpr long NoCurrentIndex = 3019;
constexpr long UpdateWithoutEdit = 3020;
constexpr long NoTransaction = 3034;
constexpr long NoCurrentRecord = 3021;
constexpr long DuplicateKey = 3022;
constexpr long FileNotFound = 3024;
constexpr long DiskFull = 3026;
constexpr long ReadOnly = 3027;
constexpr long DiskIo = 3043;
constexpr long CannotOpen = 3049;  // not a database, or damaged
constexpr long ReadStopped = 3059;  // a statement on a file opened read-only went past its bounds
constexpr long UnknownColumn = 3061;
constexpr long SyntaxError = 3075;
constexpr long NoSuchTable = 3078;
constexpr long FieldTooSmall = 3163;
constexpr long RecordDeleted = 3167;
constexpr long DuplicateField = 3191;
constexpr long DatabaseExists = 3204;
constexpr long Locked = 3260;
constexpr long ItemNotFound = 3265;
constexpr long UnrecognisedFormat = 3343;
constexpr long NumericOverflow = 3349;
constexpr long OpenedExclusively = 3356;
constexpr long ObjectInvalid = 3420;
// A write cut off left a journal that could not be shown to be the file's own: it was not played
// back, and the file and the journal are as they were.
constexpr long JournalRefused = 3428;
constexpr long ConversionError = 3421;
constexpr long CriteriaTypeMismatch = 3464;
}  // namespace dberr

// The description the layer gives an error number; %1 is filled with the detail.
QString dbErrorText(long number, const QString& detail = QString());
VbError dbError(long number, const QString& detail = QString());
[[noreturn]] void throwDbError(long number, const QString& detail = QString());
// ReadOnly for a file whose journal is to be played back in a place that cannot be written (a
// CD, a write-protected stick): nothing of it can be read until the folder is copied elsewhere.
VbError journalInReadOnlyPlaceError(const QString& path);
// A write cut off left a journal that a read-only opening (one that never writes) cannot play
// back, in a place that can be written: opening the file's folder puts it right.
VbError journalLeftForItsFolderError(const QString& path);
// The hub's words for the same, for a file its search does not open.
QString journalLeftForItsFolderText(const QString& path);
// JournalRefused, saying why: the journal was not shown to be the file's own, or, played into a
// copy, it did not leave the file whole (failedItsCheck).
VbError journalRefusedError(const QString& path, bool failedItsCheck);
// The file is damaged as it stands, and its journal, played into a copy, does not mend it: the
// damage is the file's, not the journal's, so the journal stays beside it (CannotOpen).
VbError damagedBesideJournalError(const QString& path);
// What stands at the name of the database's journal cannot be read as one (DiskIo, naming the
// journal and why), and the file is not opened until it is put right: no journal is judged,
// played or set aside through it. A link (SQLite never opens a journal through one: the journal it
// leads to is to be put in its place); what is no file at all (`kind`: a folder, a named pipe,
// which is never opened); or a file the user may not read (another user's).
VbError journalIsALinkError(const QString& path, const QString& journal);
VbError journalNotAFileError(const QString& path, const QString& journal, const QString& kind);
VbError journalNotReadableError(const QString& path, const QString& journal);
// Another connection, of this program or another, holds the file and did not let it go in the
// time an opening waits (OpenedExclusively: the file cannot be opened now).
VbError fileInUseError(const QString& path);
// The path no longer names the file the opening (or a read of an open connection) holds: the file,
// or its folder, was moved or renamed, or another file put in its place, meanwhile (FileNotFound).
// Nothing more is read through it. Said of an opening whose first read began to play a journal back
// into the file it held (`journalPlayed`), what that wrote is said; else nothing was written, and a
// journal judged for it stays beside it, unplayed.
VbError movedWhileOpenError(const QString& path, bool journalPlayed = false);
// A journal not shown to be the file's own stands beside the database and cannot be set aside
// (ReadOnly): the file is not opened, so that the journal is never played into it.
VbError foreignJournalStuckError(const QString& path);
// The copies on which a journal is tried before it is played back could not be made in the
// temporary folder (DiskFull; temporaryFolder empty when there is none): the journal is not played
// back, and the file is not opened.
VbError trialNotMadeError(const QString& path, const QString& temporaryFolder);
// Maps an SQLite result on the connection to the layer's error; `context` names the file for
// the errors of the file itself (full, read-only, missing, damaged).
VbError sqliteError(sqlite3* db, int rc, const QString& context = QString());
[[noreturn]] void throwSqliteError(sqlite3* db, int rc, const QString& context = QString());

// Why the last write that answers False instead of raising failed. Such a write (a record's
// InsertRec, inOneTransaction, inOneTransactionAcross) notes the error it caught, and clears the
// note as it starts and when it succeeds, so that its caller can raise the real cause (a full
// disk, with its file) rather than a bare failure. Per thread; taking it clears it.
void noteWriteFailure(std::exception_ptr error);
void clearWriteFailure();
std::exception_ptr takeWriteFailure();

}  // namespace pel
