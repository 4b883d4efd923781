#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_HENDO of a case database (Osmira.MDB): the land-price fluctuation rates (変動率) of one
// neighbourhood area (F_JYOKYO_CODE) for one period of the time adjustment (時点修正), from F_FROM
// to F_TO ("YYYYMMDD"), F_NENDO being the year of F_FROM. Seven sources give a rate and its
// reasoning with a print flag each: similar transactions (F_HENDO_RUIJI), published points
// (F_HENDO_KOUJI), benchmark points (F_HENDO_KIJUN), appraisers (F_HENDO_KANTEISHI), a research
// institute (F_HENDO_KENKYU), others (F_HENDO_SHI) and the recognised rate (F_HENDO_NINTEI) that
// the time adjustment uses. F_SAIYO names the adopted one of published points, benchmark points
// and appraisers. Rates are in percent; a source with rate 0 and no reasoning counts as empty.
//
// A period is named by its area, year and start: the periods are rebuilt from the valuation date
// each time, one year each counted back from it, and the oldest may start within the same
// calendar year as the next one; their start keeps the two apart.
class clsTOMHendo : public TableRecord {
public:
    // F_SAIYO: the adopted source.
    static constexpr qint32 kSaiyoNone = 0;
    static constexpr qint32 kSaiyoKouji = 1;      // published points
    static constexpr qint32 kSaiyoKijun = 2;      // benchmark points
    static constexpr qint32 kSaiyoKanteishi = 3;  // appraisers

    clsTOMHendo();
    static const TableDef& definition();

    using TableRecord::ReadPrimary;
    // Reads the row of this record's period: its area, year and start (the lowest F_CODE when
    // several).
    bool ReadOtherKey(Database& obDB) { return readFirst(obDB, periodKey()); }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes every period of the area F_JYOKYO_CODE (only that column need be set); raises any
    // error. What goes with a deleted area.
    bool DeleteParentCode(Database& obDB) {
        deleteWhere(obDB, {QStringLiteral("F_JYOKYO_CODE")});
        return true;
    }
    // Deletes the rows of this record's period (area, year and start); raises any error.
    bool DeleteOtherKey(Database& obDB) {
        deleteWhere(obDB, periodKey());
        return true;
    }

    // Saves this record as the one row of its period: the period's rows are deleted and this
    // record added under a new key, in one transaction. False, with the period's rows as they
    // were, on any error (a value the database refuses, an unset area).
    bool savePeriod(Database& obDB) {
        return inOneTransaction(obDB, [&] {
            DeleteOtherKey(obDB);
            requireSuccess(InsertRec(obDB));
        });
    }

protected:
    // After Clear the appraisers' rate is adopted (F_SAIYO 3).
    void setDefaults() override;

private:
    static QStringList periodKey() {
        return {QStringLiteral("F_JYOKYO_CODE"), QStringLiteral("F_NENDO"), QStringLiteral("F_FROM")};
    }
};

}  // namespace pel
