#pragma once

#include "core/records/TableRecord.h"

#include <functional>

namespace pel {

// T_JITENSHUSEICALC of a case database (Osmira.MDB): the input rows of the price-series method of
// time adjustment of one neighbourhood area (F_JYOKYO_CODE). A row is of one kind (F_KBN):
//   0 a published point's price at a date, 1 a benchmark point's price at a date: F_FROM the price
//     date, F_TO "", F_HENDO the price in yen per m², F_JITEN_KBN 0;
//   2 an appraisers' annual fluctuation rate: F_FROM to F_TO the rate's period, F_HENDO the rate
//     in percent, F_JITEN_KBN the interval of the rate table (0 one year, 1 half a year); only
//     the rows of the area's own interval (its F_JITEN_KBN in T_JYOKYO) take effect.
// F_ROW numbers the rows within their kind from 1 in the order of entry. The rows of an area are
// always written together (replaceAreaRows) and read together in the order of F_KBN and F_FROM.
class ClsTOMJitenShuseiCalc : public TableRecord {
public:
    // F_KBN: the row kinds.
    static constexpr qint32 kKouji = 0;      // published-point price
    static constexpr qint32 kKijun = 1;      // benchmark-point price
    static constexpr qint32 kKanteishi = 2;  // appraisers' annual rate

    ClsTOMJitenShuseiCalc();
    static const TableDef& definition();

    using TableRecord::InsertRec;
    using TableRecord::ReadPrimary;
    using TableRecord::UpdateRec;
    // Deletes every row of the area F_JYOKYO_CODE (only that column need be set); raises any
    // error. What goes with a deleted area.
    bool DeleteParentCode(Database& obDB) {
        deleteWhere(obDB, {QStringLiteral("F_JYOKYO_CODE")});
        return true;
    }

    // Saves the rows of the area in this record's F_JYOKYO_CODE by replacement: the area's rows are
    // deleted, then lnCount rows are added, row i filled by fillRow(i, row) on this record cleared,
    // then given the area and a new key. All in one transaction: when anything fails the area's
    // rows stay as they were and the answer is False. Afterwards the record holds the last row.
    bool replaceAreaRows(Database& obDB, qint32 lnCount,
                         const std::function<void(qint32 lnRow, ClsTOMJitenShuseiCalc& row)>& fillRow);
};

}  // namespace pel
