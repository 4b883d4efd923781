#pragma once

#include "core/platform/db/Database.h"
#include "core/records/TableRecord.h"

namespace pel {

// T_ZANCHIHOSHO of a case database (Osmira.MDB): the worksheet of the compensation for the loss in
// value of one remaining parcel (残地補償), joined by F_TAISHO_CODE = the parcel's F_CODE in
// T_TAISHO (F_JYOKYO_CODE stays 0). It holds the parcel's description, the rates of the
// differential sheet and of the user, the sale-loss rate, and every price of the three calculation
// sheets: form 10-2-1 without leasehold rights, form 10-2-2 (F_S2_…) with a leasehold, form 10-2-3
// (F_S3_…) with a leasehold that is no reasonable relocation site; F_SHAKUTI_KBN (0, 1, 2) names
// the sheet in use. One row per remaining parcel.
class ClsTOMZanchi : public TableRecord {
public:
    ClsTOMZanchi();
    static const TableDef& definition();

    using TableRecord::ReadPrimary;
    // Reads the worksheet of the parcel F_TAISHO_CODE (the lowest F_CODE when several).
    bool ReadOtherKey(Database& obDB) { return readFirst(obDB, {QStringLiteral("F_TAISHO_CODE")}); }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes every worksheet of the parcel F_TAISHO_CODE (only that column need be set); raises
    // any error. What goes with a deleted parcel.
    bool DeleteParentCode(Database& obDB) {
        deleteWhere(obDB, {QStringLiteral("F_TAISHO_CODE")});
        return true;
    }
    // Deletes the row with this record's F_CODE. False on any error.
    bool DeletePrimary(Database& obDB) {
        return inOneTransaction(obDB, [&] { TableRecord::DeletePrimary(obDB); });
    }

    // The remaining-land rate database (ZanchiRitu.MDB) the sale-loss rate is looked up in; unset
    // until a caller sets it. The caller keeps it open while the record uses it.
    const DatabasePtr& DBZanchiRituObj() const { return m_dbZanchiRitu; }
    void setDBZanchiRituObj(DatabasePtr obDB) { m_dbZanchiRitu = std::move(obDB); }

protected:
    // After Clear the sheet in use is form 10-2-1 (F_SHAKUTI_KBN 0) and the rates of the standard
    // land, the acquired parcel and the remaining land are neutral: F_HYOJUN_KAKUSA,
    // F_KAKUCHI_KAKUSA, F_ZANCHI_HOSEI and F_ZANCHI_HOSEI_KAKUTI 100.
    void setDefaults() override;

private:
    DatabasePtr m_dbZanchiRitu;
};

}  // namespace pel
