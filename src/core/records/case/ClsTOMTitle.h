#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_TITLE of a case database (Osmira.MDB): the title page (表紙) of the case, its only row the one
// with F_CODE 1. It holds the works office, route, location and number, the valuation date
// (価格時点), the author and address, the attached documents (F_TENPU01 … F_TENPU10), the
// price-rounding settings (F_KAMI3, F_MARUME_KBN, F_M1 … F_M7), three print options with their
// replacement captions, the sketch map's file name and a free text for the standard-land record.
//
// The valuation date is an era date: the era's name as T_ERA names it (F_JITEN_ERA), the year
// within the era (1 for the first), month and day. It is present when the era is not empty and
// year, month and day are not 0 (hasKakakuJiten). Readers join year, month and day formatted
// "00" into the era date "YYMMDD" (kakakuJitenWareki) and convert it with the era.
class ClsTOMTitle : public TableRecord {
public:
    ClsTOMTitle();
    static const TableDef& definition();

    // The valuation date is entered: F_JITEN_ERA not empty, F_JITEN_YEAR, F_JITEN_MONTH and
    // F_JITEN_DAY not 0.
    bool hasKakakuJiten() const;
    // The valuation date's era date "YYMMDD": year, month and day, each formatted "00".
    QString kakakuJitenWareki() const;

    // The title page is addressed with F_CODE 1.
    using TableRecord::ReadPrimary;
    using TableRecord::UpdateRec;

protected:
    // After Clear (F_CODE stays 0; callers set 1): the valuation date is today in the era
    // calendar of the master database, the era date's two-character parts ("01", "05", "08")
    // standing in year, month and day until the row is written; the author and address are the
    // company settings; the first five attached documents are the usual ones; prices are rounded
    // to their top three digits (F_KAMI3 1).
    void setDefaults() override;

private:
    void setTodaysKakakuJiten();
};

}  // namespace pel
