#pragma once

#include "core/platform/db/Database.h"

#include <QString>

namespace pel {
class ClsTHijunMain;
}

namespace pel::test {

// One item of a comparison table: factor kind (1 individual, 2 regional), region kind, use,
// condition and item name. The table's name is the fixture's.
struct HijunItem {
    qint32 kbn;
    qint32 chiikiKbn;
    QString youtoName;
    QString jyokenName;
    QString komokuName;
};

// A comparison-table database (Hijun.MDB) with the skeletons the program itself makes from the
// item catalogue (MakeHijunFromKomokuData): for each region kind and use asked, both factor kinds,
// every item (T_MAIN) with its ranks (T_MIDASHI) under one table name, and no cells; then the
// few differential (T_KAKUSA) and criteria (T_JYOKEN) cells a test sets.
//
//     HijunFixture hijun(app.path("Hijun.MDB"));          // a new file, or HijunFixture(folder.hijun())
//     hijun.addTables(1, "標準住宅地域");
//     const HijunItem haba{1, 1, "標準住宅地域", "街路条件", "幅員"};
//     hijun.setKakusa(haba, "普通", "優る", 2.5);           // base rated 普通, compared rated 優る
//     hijun.setJyoken(haba, 1, 1, "6.0");
//     ClsTHijunMain key;
//     hijun.fillKey(key, haba);                           // the six key columns a reader looks up
//
// Failures (an item or rank the skeleton lacks, a write the database refuses) fail the test.
class HijunFixture {
public:
    // The table name the skeletons are written under unless another is given.
    static QString defaultHijunName();

    // A new database file at path with the five tables of a comparison-table database, held open
    // (shared) until the fixture goes.
    explicit HijunFixture(const QString& path, const QString& hijunName = defaultHijunName());
    // Works on the caller's open database, whose tables exist (a CaseFolder's hijun()).
    explicit HijunFixture(Database& db, const QString& hijunName = defaultHijunName());
    HijunFixture(const HijunFixture&) = delete;
    HijunFixture& operator=(const HijunFixture&) = delete;

    Database& db() { return *m_db; }
    const QString& hijunName() const { return m_hijunName; }

    // The skeleton of one region kind and use, both factor kinds; owned by an area when jrKbn is
    // 1 (the neighbourhood area's symbol jyokyoFugou) or 2 (the similar area's ruijiFugou).
    void addTables(qint32 chiikiKbn, const QString& youtoName, qint32 jrKbn = 0, qint32 jyokyoFugou = 0,
                   const QString& ruijiFugou = QString());
    // The skeletons of every region kind and every use of it: the full database a card folder
    // carries. Into a database without comparison tables they are copied from a set made once
    // per process (a benchmark, a test filling several databases).
    void addAllTables();

    // F_CODE of the item's T_MAIN row (lowest first); 0, failing the test, when there is none.
    qint32 itemCode(const HijunItem& item);
    // The differential cell of the item for a base rated szRowTitle and a compared property rated
    // szColTitle, numbered (F_ROW, F_COL) as the ranks in T_MIDASHI: written when missing,
    // rewritten when there.
    void setKakusa(const HijunItem& item, const QString& szRowTitle, const QString& szColTitle, double dKakusa);
    // The criteria cell (F_ROW rank row, F_COL criteria column) of the item: written when
    // missing, rewritten when there.
    void setJyoken(const HijunItem& item, qint32 lnRow, qint32 lnCol, const QString& szValue);
    // Sets the six key columns of obKey (after Clear) to the item of this fixture's table.
    void fillKey(ClsTHijunMain& obKey, const HijunItem& item) const;

private:
    void makeAllTables();
    // The rank number (F_ROW of T_MIDASHI) of a rank word of the item; 0, failing the test, when
    // the item has no such rank.
    qint32 rankRow(qint32 lnParentCode, const QString& szTitle);

    DatabasePtr m_owned;
    Database* m_db;
    QString m_hijunName;
};

}  // namespace pel::test
