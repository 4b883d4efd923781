#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// One comparable of a comparables database (Hikaku.MDB): a published land-price point (公示地,
// T_KOUJI), a prefectural benchmark point (基準地, T_KIJUN), a transaction case (取引事例,
// T_TORIJIREI) or an income case (収益事例, T_SHUEKI). The four tables share their columns (T_SHUEKI
// lacks six of them) and their behaviour, kept here once; each record class names its table, its
// comparable kind and its factor-row class, and publishes the members its table has.
//
// Identity. The rest of the program knows a comparable by its number and price date, not by its
// key: the area records keep them in their case slots and find the row again with ReadNo.
//   - Points: F_NUMBER1 the designation text (a municipality's name, for benchmark points usually
//     followed by a mark such as "(県)"), F_NUMBER2 the sub-number, F_NUMBER3 the serial, F_JITEN
//     the price date "YYYYMMDD"; one row per point and price date.
//   - Cases: F_NUMBER1 a free series text, F_NUMBER2 always 0, F_NUMBER3 the serial, F_JITEN "".
// Nothing keeps two rows from sharing a number and date; ReadNo then takes the lowest F_CODE and
// DeleteOtherKey removes them all. The tables are indexed on the number and date.
//
// Every comparable's date is also kept in era form (F_JIREI_JITEN_ERA, _YY, _MM, _DD): the
// transaction date of a case, the price date of a point; the time adjustment reads it there.
//
// A comparable owns its factor sheet (rows of its kind's factor-row table, F_PARENT_CODE = its
// F_CODE) and its criteria rows (T_KIJUN_NINTEI, by its kind and F_CODE); deleting it deletes
// both, in one transaction with its own row.
class ComparableRecord : public TableRecord {
public:
    using TableRecord::ReadPrimary;
    // Reads the row with this record's F_NUMBER1, F_NUMBER2, F_NUMBER3 and F_JITEN (the lowest
    // F_CODE when several). False when none, the record unchanged: a caller reusing one record
    // for several look-ups keeps, after a miss, what the other columns held. A number part that
    // holds no number makes the read False.
    bool ReadNo(Database& obDB) { return readFirst(obDB, numberAndDate()); }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes the row with this record's F_CODE with its factor sheet and its criteria rows of
    // every region kind, in one transaction. True when it ran to the end, also when no row had the
    // key; False, with every row as it was, on any error. The record then holds the row deleted.
    bool DeletePrimary(Database& obDB);

protected:
    // Deletes the factor sheet of one owner (deleteFactorSheet<ClsTKoujiHyojun> …); raises.
    using FactorSheetDelete = void (*)(Database& obDB, const QVariant& vOwner);
    // lnHikakuKbn: the comparable kind under which its criteria rows are kept (ClsTKijunNintei).
    ComparableRecord(const TableDef& def, qint32 lnHikakuKbn, FactorSheetDelete deleteFactorSheet);

    // The 47 columns of the points' and transaction cases' tables.
    static TableDef table(const char* tableName);
    // The 41 columns of T_SHUEKI: the same without the frontage road's direction, width, kind,
    // remarks and approximate flag, and without the area's decimals flag.
    static TableDef incomeCaseTable();

    // ReadNo without the price date: the first row of the number, whatever its date.
    bool ReadNoOnly(Database& obDB) {
        return readFirst(obDB, {QStringLiteral("F_NUMBER1"), QStringLiteral("F_NUMBER2"), QStringLiteral("F_NUMBER3")});
    }
    // Deletes every row with this record's number and date as DeletePrimary does, all in one
    // transaction. True when it ran to the end; False, with every row as it was, on any error.
    bool DeleteOtherKey(Database& obDB);
    // ReadPrimary and ReadNo without an answer, raising any error to the caller.
    void GetRecFromCode(Database& obDB) { readFirstOrRaise(obDB, {QStringLiteral("F_CODE")}); }
    void GetRecFromNo(Database& obDB) { readFirstOrRaise(obDB, numberAndDate()); }

    // After Clear: no building-on-land reduction (F_JIREI_TATE_KBN 1, F_JIREI_TATE_HOSEI 0) and
    // no circumstances correction (F_JIREI_JIJYO_HOSEI 100).
    void setDefaults() override;

private:
    static QStringList numberAndDate();
    // Deletes the factor sheet and the criteria rows of the comparable loaded in this record.
    void deleteChildren(Database& obDB);

    qint32 m_hikakuKbn;
    FactorSheetDelete m_deleteFactorSheet;
};

}  // namespace pel
