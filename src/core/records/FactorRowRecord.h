#pragma once

#include "core/records/TableRecord.h"

#include <functional>

namespace pel {

// One factor row: one rated factor (要因) of one owner (a comparable, an area, a parcel), joined to
// it by F_PARENT_CODE = the owner's F_CODE. For a condition (F_JYOKEN_NAME) and an item
// (F_KOMOKU_NAME) of the comparison tables it holds the factor data observed at the owner
// (F_DATA, numbers as their text), the rank given against the standard land (F_RANK, "" when not
// rated), the decided and the table differential (F_SHUSEI_KAKUSA, F_CALC_KAKUSA, signed on a base
// of 100) and a print flag (F_PRINT_KBN) that is stored and copied but selects nothing. The rows
// of an owner together are its factor sheet; row order carries no meaning.
//
// Every owner kind has a table of its own with the same nine columns; its record class derives
// from this one and declares only its table:
//
//     const TableDef& ClsTKoujiHyojun::definition() {
//         static const TableDef def = FactorRowRecord::table("T_KOUJI_HYOJUN");
//         return def;
//     }
//
// Owner, condition and item together name a row, but nothing in the table enforces it: writers
// keep them unique by saving a whole sheet by replacement (replaceParentRows) or by looking a row
// up before writing it (ReadOtherKey, then UpdateRec or InsertRec). The tables are indexed on
// F_PARENT_CODE, by which sheets are read and deleted.
class FactorRowRecord : public TableRecord {
public:
    // The nine columns of a factor-row table of that name, and its index on F_PARENT_CODE.
    static TableDef table(const char* tableName);
    // The same for a table of the case database (Osmira.MDB), whose F_PARENT_CODE has the title
    // "ﾒｼﾞｬｰ".
    static TableDef caseTable(const char* tableName);

    using TableRecord::ReadPrimary;
    // Reads the row of this record's owner, condition and item (the lowest F_CODE when several).
    bool ReadOtherKey(Database& obDB) {
        return readFirst(obDB, {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_JYOKEN_NAME"),
                                QStringLiteral("F_KOMOKU_NAME")});
    }
    // Reads the rows of this record's owner (F_PARENT_CODE), lowest F_CODE first, each in turn
    // into this record cleared and given the owner, as ReadOtherKey leaves it when it finds that
    // row, and hands it to eachRow with its condition and item as stored (Null where the field
    // holds none). For a writer that looks up many rows of one owner: one read of the sheet
    // instead of one per row. Raises any error (an unset owner included).
    void readParentRows(Database& obDB,
                        const std::function<void(const QVariant& vCondition, const QVariant& vItem)>& eachRow);
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes the owner's whole sheet (only F_PARENT_CODE need be set); raises any error.
    using TableRecord::DeleteParentCode;
    // Deletes the row with this record's F_CODE; raises any error.
    using TableRecord::DeletePrimary;

    // Saves the sheet of the owner in this record's F_PARENT_CODE by replacement, as every writer
    // of a whole sheet must: the owner's rows are deleted, then lnCount rows are added, row i
    // filled by fillRow(i, row) on this record cleared, then given the owner and a new key.
    // All in one transaction: when anything fails (a value the database refuses, an unset owner)
    // the owner's rows stay as they were and the answer is False. Afterwards the record holds the
    // last row added.
    bool replaceParentRows(Database& obDB, qint32 lnCount,
                           const std::function<void(qint32 lnRow, FactorRowRecord& row)>& fillRow);

protected:
    // lnPrintKbn: the print flag F_PRINT_KBN after Clear (0, or 1 in some case tables).
    explicit FactorRowRecord(const TableDef& def, qint32 lnPrintKbn = 0) : TableRecord(def), m_printKbn(lnPrintKbn) {}

    void setDefaults() override;

private:
    qint32 m_printKbn;
};

// Deletes the factor sheet of one owner through the owner kind's record class; raises as
// DeleteParentCode does. For the cascades of the owners.
template <class FactorRows>
void deleteFactorSheet(Database& obDB, const QVariant& vOwner) {
    FactorRows rows;
    rows.setCOLDATA(QStringLiteral("F_PARENT_CODE"), vOwner);
    rows.DeleteParentCode(obDB);
}

}  // namespace pel
