#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <span>

namespace pel {

class Database;
class FactorRowRecord;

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

// The units of one run that could not be written; the end message of the run tells the user.
class ImportTally {
public:
    void add(UnitOutcome outcome) {
        if (outcome == UnitOutcome::Failed)
            ++m_failed;
    }
    int failed() const { return m_failed; }
    // True when the end message is a warning (some unit failed) rather than an information.
    bool endsWithWarning() const { return m_failed > 0; }
    // "取込が完了しました！", and when units failed, on a second line how many.
    QString endMessage() const;

private:
    int m_failed = 0;
};

}  // namespace pel
