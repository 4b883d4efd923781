#pragma once

#include "core/imports/ImportUnit.h"

#include <QString>
#include <functional>
#include <memory>

namespace pel {

class ClaSpread;
class ClsBrenvikKouki;
class ComparableRecord;
class Database;
class FactorRowRecord;

// Imports the points of a public land-price file, one written unit per point: a published point
// (kind 1) into T_KOUJI with its factor rows in T_KOUJI_HYOJUN, a benchmark point (kind 2) into
// T_KIJUN with T_KIJUN_HYOJUN. A point stored under the same numbers and price date is updated in
// place, its factor rows keeping the user's ranks and differentials; any other becomes a new point.
// The mapping, the factor rows and the zoning table are data (LandPriceImport.cpp).
//
//     LandPriceImport import(db, 1);
//     for (each ticked row) {
//         import.setRecordCells(… cell text of file column c …);
//         tally.add(import.importRecord(row refused a value));
//     }
class LandPriceImport {
public:
    // eHikakuKbn: 1 published points, 2 benchmark points.
    LandPriceImport(Database& obDB, qint32 eHikakuKbn);
    ~LandPriceImport();
    LandPriceImport(const LandPriceImport&) = delete;
    LandPriceImport& operator=(const LandPriceImport&) = delete;

    // The line of the file a row is put into (its 49 columns).
    ClsBrenvikKouki& record() { return *m_record; }
    // Copies the cells of a listing row into the record: column c from cell(c).
    void setRecordCells(const std::function<QString(qint32 c)>& cell);
    // Copies row lnRow of the listing grid into the record: column c from grid column c + 1
    // (behind the tick). False when a number column's cell is empty: the listing writes every
    // number, so the grid refused it, and the row must not be written with 0 in its place.
    bool setRecordFromGrid(ClaSpread& obSpd, qint32 lnRow);

    // Writes the record as one unit. Skipped (nothing written) when its price date is empty or no
    // date; Failed, with nothing written, when bRefused (the listing refused one of its values) or
    // the database refuses a value.
    UnitOutcome importRecord(bool bRefused = false);

    // The comparable record of the last unit, as written.
    const ComparableRecord& pointRecord() const { return *m_point; }

private:
    QString text(const char* szColumn) const;

    Database& m_db;
    std::unique_ptr<ClsBrenvikKouki> m_record;
    std::unique_ptr<ComparableRecord> m_point;
    std::unique_ptr<FactorRowRecord> m_factor;
};

}  // namespace pel
