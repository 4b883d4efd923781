#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <span>

namespace pel {

class Database;
class FactorRowRecord;
class Recordset;
class TableRecord;

// What became of one written unit of an import (a comparable with its factor rows).
enum class UnitOutcome {
    Written,  // committed
    Skipped,  // passed over on purpose (no case number, no price date): nothing to write
    Failed,   // refused by the database, or holding a value the listing refused: nothing kept
};

// The folder's file when the folder is given, exists and holds it; "" otherwise.
QString FileInFolder(const QString& szFolder, const QString& szFile);
// The database an open gave; raises error 91 when the open left no handle (a file held
// exclusively elsewhere), so that the run's error handler reports it.
Database& OpenedDatabase(const std::shared_ptr<Database>& obDB);

// Runs one unit in one transaction: write does the unit's writes, each answer of a member that
// answers False instead of raising passed through requireSuccess. Any failure rolls the unit back
// whole, so that a comparable never keeps half of an update, and no factor row lands under the key
// another comparable's failed insert left in the record. When the failure ended the enclosing
// run's transaction as well (a full disk), the run is over: its error is raised.
UnitOutcome writeUnit(Database& obDB, const std::function<void()>& write);

// Runs the units of one import run (units calls writeUnit for each) in one enclosing transaction,
// committed at the end, so that the database file is synchronised once per run instead of once
// per unit; a unit failing inside is still rolled back alone. When the run stops on an
// unexpected error, the units written so far are committed before the error goes on.
// When the run's transaction itself is lost (SQLite ended it, or its commit failed), nothing of
// the run is written: raises the cause's number with its description and, on a line of its own,
// kNothingImported.
void runUnits(Database& obDB, const std::function<void()>& units);
inline const QString kNothingImported = QStringLiteral("この取込のﾃﾞｰﾀは1件も書き込まれていません。");

// Writes the factor rows of one owner within a unit, through obRow. The owner's stored rows are
// read once, when it is made, so that finding each row costs no read of the sheet of its own.
class FactorRowWriter {
public:
    FactorRowWriter(Database& obDB, FactorRowRecord& obRow, const QVariant& vOwner);
    ~FactorRowWriter();
    FactorRowWriter(const FactorRowWriter&) = delete;
    FactorRowWriter& operator=(const FactorRowWriter&) = delete;

    // Writes one factor row of the owner: the row of the owner, condition and item when there is
    // one (the lowest F_CODE when several; its print flag, rank and differentials kept, only
    // F_DATA new), otherwise a new row with print flag 1, szNewRank and differentials 0. Raises
    // when the database refuses the row, for writeUnit.
    void write(const QString& szCondition, const QString& szItem, const QVariant& vData, const QString& szNewRank);

private:
    struct Stored;
    Database& m_db;
    FactorRowRecord& m_row;
    QVariant m_owner;
    std::unique_ptr<Stored> m_stored;
};

// A code table of an import: the word for each code, compared as text. other is the word for
// every other code (also the empty one); nullptr when such a code gives no word at all.
struct CodeWord {
    const char* code;
    const char* word;
};
struct CodeTable {
    std::span<const CodeWord> rows;
    const char* other = nullptr;

    // The word of the code; False (szWord untouched) for a code in no row of a table without other.
    bool lookUp(const QString& szCode, QString& szWord) const;
};

// The answers of the overwrite question (FrmCopyDlg), as its buttons give them.
enum OverwriteAnswer : int {
    kOverwrite = 1,        // overwrite this row
    kOverwriteAll = 2,     // overwrite this and every later duplicate without asking
    kSkip = 3,             // leave this row as it is
    kSkipAll = 4,          // leave every later duplicate, still copying new rows
    kStopCopy = 5,         // stop here; also when the row cannot be found
};

// An import's progress bar: begin with the number of rows, a step per row handled, done before
// the box that ends the run (or the error box).
struct ImportProgress {
    std::function<void(int)> begin;
    std::function<void()> step;
    std::function<void()> done;
};

// What became of the rows of one run; the end message of the run tells the user.
class ImportTally {
public:
    void add(UnitOutcome outcome) {
        switch (outcome) {
        case UnitOutcome::Written: ++m_written; break;
        case UnitOutcome::Skipped: ++m_skipped; break;
        case UnitOutcome::Failed: ++m_failed; break;
        }
    }
    // A ticked row the source no longer has, or that could not be read from it.
    void addUnread() { ++m_unread; }
    int written() const { return m_written; }
    int failed() const { return m_failed; }
    // True when the end message is a warning (nothing written, or a row failed or went unread)
    // rather than an information.
    bool endsWithWarning() const { return m_written == 0 || m_failed > 0 || m_unread > 0; }
    // szDone ("取込が完了しました！" by default) with the number of rows written, or
    // "取り込んだﾃﾞｰﾀはありません。" when none was; then a line for each kind of row not written.
    QString endMessage(const QString& szDone = QStringLiteral("取込が完了しました！")) const;
    // The lines of endMessage for the rows that could not be written or read ("" when none), for
    // a run whose end says no more.
    QString notWrittenLines() const;

private:
    int m_written = 0;
    int m_skipped = 0;
    int m_failed = 0;
    int m_unread = 0;
};

// Shows the end message of the run, a warning when the tally says so.
void ShowEndMessage(const ImportTally& tally, const QString& szDone);

// How the source row of a ticked key was read.
enum class SourceRow {
    Read,     // into the record, every value the import takes over as it stands
    Unread,   // no row has the key (any more), or it could not be read
    Refused,  // a second row has the key too, so which was listed is not known, or a value the
              // import takes over cannot be held as it stands: nothing of it is to be written
};
// Reads the row of the source table whose F_CODE is lnCode into obRecord (ReadSourceValues);
// Refused also when a second row has the key.
SourceRow ReadSourceRow(Database& obSource, TableRecord& obRecord, qint32 lnCode, const QStringList& keyColumns,
                        const QStringList& setByImport);
// The current row of a source recordset into obRecord (RsToObj). True when every value the import
// takes over is one the record's table holds as it stands (fieldHoldsAsIs by the table's
// definition: no text in a number column, no number beyond its column, no fraction in a whole
// number, no text longer than its field, every field readable) and no column of keyColumns is
// Null, which the Null rules would turn into 0 or the empty text. The columns of setByImport are
// the import's own (F_CODE, the owner's key) and are not looked at.
bool ReadSourceValues(Recordset& obRs, TableRecord& obRecord, const QStringList& keyColumns,
                      const QStringList& setByImport);
// True when the row being edited or added stores every column of the record as it stands (by
// its own fields and the Null rules), so that ObjToRs leaves nothing out.
bool RowHoldsRecord(const TableRecord& obRecord, Recordset& obRs);

// Shows an error that ended the listing of a source: "エラー番号：", the number, a blank and
// the description.
void ShowListingError(const std::exception& e);

// A whole-number column of a source row being listed (its key, its region kind), into lnValue.
// False when the value is none the column holds as it stands (a text, a fraction, a number beyond
// it): the row cannot be listed as it is, and is left out and counted (ShowUnlistedRows).
bool ListedWholeNumber(const TableRecord& obRecord, const QString& szColumn, qint32& lnValue);
// Tells, after a listing, how many source rows could not be read and are not in the list; nothing
// when there are none.
void ShowUnlistedRows(qint32 nCount);

}  // namespace pel
