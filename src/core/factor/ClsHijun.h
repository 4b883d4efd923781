#pragma once

#include <QString>
#include <memory>

namespace pel {

class ClsTHijunMain;
class Database;
class ClsHijunRows;

// One comparison table (比準表) of one factor item, read from a comparison-table database
// (Hijun.MDB): the item's main row (T_MAIN, ClsTHijunMain), its rank headings (T_MIDASHI), its
// rank-by-rank differential cells (T_KAKUSA) and its rank-criteria cells (T_JYOKEN). The factor
// engine keeps one object per table it needs and asks it for the differential of a pair of ranks
// (GetKakusa) and for criteria cells (JyokenTitle). The object only reads.
//
//     ClsHijun table;
//     table.DBObj(&hijunDb);
//     ClsTHijunMain key;            // F_KBN, F_CHIIKI_KBN, F_HIJUN_NAME, F_YOUTO_NAME,
//     key.setCOLDATA(…);            // F_JYOKEN_NAME, F_KOMOKU_NAME
//     if (table.LoadData(key))
//         double d = table.GetKakusa("普通", "やや優る");   // base rated 普通, compared rated やや優る
//
// What is held, each list a copy of the rows read, in this order:
//   headings           the T_MIDASHI rows with F_ROW above 0, by F_ROW
//   differential cells the T_KAKUSA rows with F_ROW above 0, by F_COL, then F_ROW
//   criteria cells     every T_JYOKEN row (F_ROW 0 too), by F_COL, then F_ROW
// Rows of equal order keep the order of their F_CODE.
//
// Before a successful LoadData every getter answers 0 or the empty text (Midashi and Kakusa
// raise, as they do for any position outside the list).
class ClsHijun {
public:
    ClsHijun();
    ~ClsHijun();
    ClsHijun(ClsHijun&&) noexcept;
    ClsHijun& operator=(ClsHijun&&) noexcept;

    // Reads the table of obTFmt's six key columns: F_KBN, F_CHIIKI_KBN, F_HIJUN_NAME,
    // F_YOUTO_NAME, F_JYOKEN_NAME, F_KOMOKU_NAME, each bound as a parameter (a name with an
    // apostrophe is a name like any other). Of several main rows with that key (an area's table
    // saved under a general table's name) the one with the lowest F_CODE is taken. True when the
    // main row was found and its children read; the main row, headings and cells then replace
    // whatever the object held, so a second load of a changed table shows the table as it is now.
    // False, reading nothing and keeping what the object held, without a database (DBObj), with
    // an unset key column (F_KBN or F_CHIIKI_KBN 0, or an empty name) or when no main row has the
    // key; a database error while the main row is looked up counts as no row. A database error
    // while the children are read raises to the caller, and the object keeps what it held.
    bool LoadData(const ClsTHijunMain& obTFmt);
    // The same load, the main row and its headings and cells taken from obRows where it holds
    // them: for many tables of one kind, region kind, table name and use read in a row.
    bool LoadData(const ClsTHijunMain& obTFmt, ClsHijunRows& obRows);

    // The differential, in ± percentage points, of a compared property rated szColTitle against
    // a base property rated szRowTitle. 0 for two equal titles (a rank against itself, whatever
    // the table holds for the pair) and when no cell has that pair. Titles compare exactly, with
    // letter case; a cell whose row or column title is empty never matches, so an unrated side
    // gives 0. Of several cells with the pair the last in list order wins.
    double GetKakusa(const QString& szRowTitle, const QString& szColTitle) const;

    // The database to read, the caller's and kept open by it while the object reads; never
    // closed here. nullptr detaches.
    void DBObj(Database* obDB);

    // The main row's columns: F_KBN, F_CHIIKI_KBN, F_JR_KBN, F_JYOKYO_FUGOU, F_RUIJI_FUGOU,
    // F_YOUTO_NAME, F_HIJUN_NAME, F_JYOKEN_NAME, F_KOMOKU_NAME.
    qint32 Kbn() const;
    qint32 ChiikiKbn() const;
    qint32 JRKbn() const;
    qint32 JyokyoFugou() const;
    QString RuijiFugou() const;
    QString YoutoName() const;
    QString HijunName() const;
    QString JyokenName() const;
    QString KomokuName() const;

    // F_ROW_TITLE and F_KAKUSA of the lnRow-th heading of the list (a position from 1, not an
    // F_ROW value). Raise VbError 9 for a position outside the list.
    QString Midashi(qint32 lnRow) const;
    double Kakusa(qint32 lnRow) const;
    // F_KAKUSA of the first differential cell with F_COL = lnCol and F_ROW = lnRow; 0 when none.
    double HijunKakusa(qint32 lnCol, qint32 lnRow) const;
    // F_VALUE of the first criteria cell with F_COL = lnCol and F_ROW = lnRow; "" when none.
    QString JyokenTitle(qint32 lnCol, qint32 lnRow) const;

private:
    struct Contents;
    bool load(const ClsTHijunMain& obTFmt, ClsHijunRows* obRows);
    std::unique_ptr<Contents> m_contents;
    Database* m_db = nullptr;
};

// The main rows, headings, differential cells and criteria cells of every table whose main row
// shares a kind, region kind, table name and use, read together once and handed to each load of
// such a table (ClsHijun::LoadData) while the file stays as it was when they were read; read again
// once anything may have been written. Where the rows cannot be told apart as the per-table
// queries tell them (a code that is not a whole number of the Long range, a repeated F_CODE, a
// name with Latin letters or trailing blanks, which the column's collation may compare loosely, a
// name that does not read back as written), or the read fails, each load reads its own rows as it
// would alone.
class ClsHijunRows {
public:
    ClsHijunRows();
    ~ClsHijunRows();
    ClsHijunRows(const ClsHijunRows&) = delete;
    ClsHijunRows& operator=(const ClsHijunRows&) = delete;

private:
    friend class ClsHijun;
    struct Held;
    std::unique_ptr<Held> m_held;
};

}  // namespace pel
