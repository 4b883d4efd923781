#pragma once

#include "core/imports/ImportUnit.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace pel {

class ClaSpread;
class ComparableRecord;
class Database;
class FactorRowRecord;
class UniFmtBase;

// The case files of the unified exchange format that the comparables import reads.
enum class CaseFileKind {
    ToriJirei,      // JIREI10.TXT, first generation: transaction cases into T_TORIJIREI
    ToriJirei2011,  // JIREI10.TXT, second generation (平成23年形式)
    Shueki,         // JIREI31.TXT, first generation: income cases into T_SHUEKI
};

// Imports the records of a case file, one written unit per record: the case with its factor
// rows, into the comparables database given. A case stored under the same case numbers
// (F_NUMBER1, F_NUMBER3, with F_NUMBER2 0 and F_JITEN "") is updated in place, its factor rows
// keeping the user's ranks and differentials; any other becomes a new case.
//
// The mappings, factor rows and code tables of the three kinds are data (CaseFileImport.cpp), the
// second generation of JIREI10 written as its differences from the first.
//
//     CaseFileImport import(db, CaseFileKind::ToriJirei2011);
//     for (each ticked row) {
//         import.record().setCOLDATA(k, cell text of layout column k) …;
//         tally.add(import.importRecord(row refused a value));
//     }
class CaseFileImport {
public:
    CaseFileImport(Database& obDB, CaseFileKind eKind);
    ~CaseFileImport();
    CaseFileImport(const CaseFileImport&) = delete;
    CaseFileImport& operator=(const CaseFileImport&) = delete;

    // The exchange object a row is put into: the layout of the kind's file for basis 2, read by
    // long name. Its values are taken as texts, as the listing's cells hold them.
    UniFmtBase& record() { return *m_record; }

    // Copies the cells of a listing row into the record: layout column k from cell(k).
    void setRecordCells(const std::function<QString(qint32 k)>& cell);
    // Copies row lnRow of the listing grid into the record: layout column k from grid column
    // k + 3 (behind the tick, the row number and the delete check). False when a number column's
    // cell is empty: the listing writes every number, so the grid refused it (out of its range),
    // and the row must not be written with 0 in its place (importRecord with bRefused).
    bool setRecordFromGrid(ClaSpread& obSpd, qint32 lnRow);

    // Writes the record as one unit. Skipped (nothing written) when its case number 1 is empty;
    // Failed, with nothing written, when bRefused (the listing refused one of its values, which
    // would otherwise arrive as 0) or the database refuses a value.
    UnitOutcome importRecord(bool bRefused = false);

    // The comparable record of the last unit, as written (its F_CODE given when it was new).
    const ComparableRecord& caseRecord() const { return *m_case; }

private:
    // The value of the column the long name finds, as COLDATA answers it, and its text.
    QVariant value(const char* szLongName) const;
    QString text(const char* szLongName) const;
    void fillCase();
    // Sets a column as read; raises when a whole-number column would cut the value.
    void setAsRead(const QString& szColumn, const QVariant& vValue);
    void writeFactorRows(const QVariant& vOwner);

    Database& m_db;
    CaseFileKind m_kind;
    std::unique_ptr<UniFmtBase> m_record;
    std::unique_ptr<ComparableRecord> m_case;
    std::unique_ptr<FactorRowRecord> m_factor;
    // The layout column each long name of the import's tables finds (0: none, looked up by name
    // each time), by where the name lies: every case reads the same few dozen names.
    mutable QHash<const char*, qint32> m_columns;
    // For each layout column, the key setCOLDATA finds it by with the least work: its long name
    // where that finds it, else its number.
    std::vector<QVariant> m_cellKeys;
};

}  // namespace pel
