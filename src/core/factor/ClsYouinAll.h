#pragma once

#include "core/platform/db/Database.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace pel {

class ClaSpread;
class ClsHijun;
class ClsHijunRows;
class ClsHijunSettei;
class ClsKomokuData;
class ClsTHijunMain;
class FactorRowRecord;
class GridModel;
class Recordset;
class TableRecord;
struct YouinCellPlan;

// The factor data (要因) of one standard row and the comparable rows set against it, for one factor
// kind at a time: the content, rank, decided differential (決定格差) and table differential (比準格差)
// of every factor item of every row, each row's condition and total differentials (two
// ClsHijunSettei per row), and in calculation mode 1 the parcels' trial and purchase prices. The
// differential sheet, the comparison cards and the reports each own one:
//
//     ClsYouinAll youin;
//     youin.DBPath(caseFolder);             // Hijun.MDB and Hikaku.MDB of the folder
//     youin.setDBObj(osmira);               // the case database, kept open by the caller
//     youin.setTree(true);
//     youin.setYouinKbn(1);
//     youin.setHyojunHikakuKbn(1);
//     youin.setSanteiKbn(4);
//     youin.LoadData(area);                 // ChiikiKbn comes from the record
//     youin.setRankValue(1, "街路条件", "幅員", "優る");   // every comparable's 幅員 is recomputed
//     youin.SaveData();
//
// Tree. Row 1 is the standard row, rows 2 .. TreeCnt the comparables in load order; indexes are
// 1-based throughout. What the rows are depends on SanteiKbn:
//   1  a neighbourhood area (T_JYOKYO) against its subject parcels (T_TAISHO; only the remaining
//      parcels while AppContext's zanchiMode is on, only the others when it is off);
//   2  a similar area (T_RUIJI) against the comparables of its case slots (Hikaku.MDB);
//   3  a neighbourhood area against its similar areas, regional factors;
//   4  a neighbourhood area against the comparables of its case slots.
// Row kinds (DataKbn): 1 近隣地域, 2 類似地域, 3 公示地, 4 基準地, 5 取引事例, 6 買収地, 7 収益事例.
//
// Items. Every row carries both item lists (YouinTemplate.h), identical in every row, so a
// position names the same item in every row. An item is addressed by its exact condition and item
// name, the first match winning, on the list of the current YouinKbn. An item takes part for the
// region kind only when the catalogue (ClsKomokuData) has it for the tree's use name: a disabled
// item's table differential is never recomputed and it takes no part in its condition.
//
// Grid columns. Columns 1 to 7 are the title columns (hidden 3 and 4 hold each grid row's
// condition and item name); from column 8 each tree row owns six columns: auxiliary, content,
// unit, rank, decided, table differential. Row n owns 8 + 6(n − 1) .. 13 + 6(n − 1).
//
// Recalculation is synchronous and driven by writes: a rank write recomputes the item's table
// differential (a rank of row 1 in every comparable), a differential write recomputes its
// condition, which recomputes the row's totals and, in mode 1, the parcel prices and the highest
// and lowest purchase price. A content write derives dependent contents (ChangeData for each) and,
// in mode 4, the rank from the comparison table's criteria (ChangeRank). Signals are delivered
// directly: the handler runs, and may read the model, before the model goes on.
//
// Rounding is that of the calculation settings (ClsHijunSettei): values enter the four-decimal
// fixed-point type, are cut by RoundCurrency, and "R(x) − 100" is taken on the fixed-point value.
//
// Comparison tables are read from Hijun.MDB once per key and object and kept for the object's
// life; a key that finds no table is tried again at its next use.
//
// Failures. Getters answer an empty text, 0, False or nullptr on any error of their own; setters
// then change nothing. DBPath, HijunName, YoutoName, the six column getters, JyokenCntFromIndex,
// JyokenNameFromIndex, DataKbnStringFromIndex, DataKbnShortStringFromIndex and CheckKakusa raise
// VbError 9 on an empty tree or a tree index out of range. LoadData and SaveData catch nothing.
//
// Set-ups that no screen reaches are not carried: HyojunHikakuKbn 2 (LoadData then loads
// nothing), the regional form-6 loader, GetRank and the unused item getters.
class ClsYouinAll : public QObject {
    Q_OBJECT

public:
    ClsYouinAll();
    ~ClsYouinAll() override;
    ClsYouinAll(const ClsYouinAll&) = delete;
    ClsYouinAll& operator=(const ClsYouinAll&) = delete;

    // ---- Loading and saving ----------------------------------------------------------------------

    // Rebuilds the tree from the standard row's record (ClsTOMJyokyo in modes 1, 3, 4, ClsTOMRuiji
    // in mode 2), which is copied, not kept. Mode 2 first reads the similar area's neighbourhood
    // area; without it nothing happens and the previous tree stays. With LoadHijunCalc every
    // enabled item's table differential is then computed. With Tree False only row 1 is loaded,
    // from its own individual-factor table, and nothing is computed.
    void LoadData(const TableRecord& obTFmt);
    // The tree of the form-6 pages: row 1 a copy of the similar area passed (a T_RUIJI record),
    // then one row per similar area of its neighbourhood area (at most 12, by F_GYO) holding the
    // comparable that similar area adopted; the adopted links are written into row 1's copy.
    void LoadDataRuijiPrt(const TableRecord& obTFmt);
    // Writes every row's items as its factor rows (replacing the owner's stored ones) and the
    // summary columns of each row's record: in mode 1 the parcels' totals and prices and the
    // area's highest and lowest purchase price, in modes 2 and 4 each comparable's totals into
    // the case slot naming it (the first when two do), in mode 3 the similar areas' regional
    // totals (their records repricing) and the area's reference prices. One commit of the case
    // and comparables databases (TransactionAcross), nesting in the caller's when it has one: on
    // any error, or a kill at any moment, both databases stay as they were; the error reaches
    // the caller.
    void SaveData();
    // SaveData writing only what differs from what is stored: a factor sheet whose stored rows
    // already are, in order, the rows SaveData would write (their keys aside) stays as it is, and
    // so does a record whose row holds every column as SaveData would write it. What is stored
    // afterwards is what SaveData would have stored, but for the keys of the factor rows left
    // alone; nothing is written when nothing differs.
    void SaveChangedData();
    // Calculation mode 1: the highest and lowest purchase price of the standard row's parcels, as
    // SaveData stores them in the area (0 without parcels).
    double SaikouKakaku() const;
    double SaiteiKakaku() const;

    // Mode 4 only: the rank of the item from its content and the criteria cells of its cached
    // comparison table, written through setRankValue and announced by ChangeRank. Nothing happens
    // when the catalogue derives no rank for the item, its table is not cached, or no rank row
    // fits. For criteria by difference to the standard row, a call on row 1 rates every comparable.
    void DataLinkRank(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    // Replaces the headings and cells of the cached comparison table of that key by a fresh read;
    // nothing for a key not cached, and the old table stays when the read finds none.
    void HijunReload(const ClsTHijunMain& obTFmt);
    // Copies the row's individual contents into its regional items by the copy table of the
    // region kind, with derived data and rank from data; sets the copied content cells of the
    // attached grid too. Raises no ChangeData.
    void CopyKobetsuToChiiki(qint32 lnTBLIndex);

    // ---- Set-up --------------------------------------------------------------------------------

    // Opens the folder's Hijun.MDB and Hikaku.MDB, each only while it is not yet open, with the
    // ownership check and its message. A file that does not open, or belongs to another program,
    // is closed and left unset: the load then fails on its first query.
    void DBPath(const QString& szPath);
    // Hands over the folder's Hijun.MDB already opened as DBPath opens it, so that DBPath leaves
    // it as it is; while one is held the given one is closed, as DBPath would not open another.
    void setHijunDatabase(DatabasePtr obHijun);
    // The comparison-table name of the standard row: F_HYOJUN_HIJUN_NAME of row 1's record for
    // factor kind 1, F_CHIIKI_HIJUN_NAME for kind 2 (empty, and no effect, for another kind).
    QString HijunName() const;
    void setHijunName(const QString& szHijunName);
    // The case database (Osmira.MDB); the caller keeps it open while the object uses it.
    void setDBObj(Database& obDB) { m_db = &obDB; }
    // The comparables database DBPath opened, which SaveData writes with the case database;
    // nullptr when none is open.
    Database* comparablesDatabase() const { return m_dbHikaku.get(); }
    void setLoadHijunCalc(bool bLoadHijunCalc) { m_loadHijunCalc = bLoadHijunCalc; }
    void setHyojunHikakuKbn(qint32 e) { m_hyojunHikakuKbn = e; }
    void setSanteiKbn(qint32 e) { m_santeiKbn = e; }
    void setHikakuKbn(qint32 e) { m_hikakuKbn = e; }
    qint32 YouinKbn() const { return m_youinKbn; }
    void setYouinKbn(qint32 e) { m_youinKbn = e; }
    qint32 ChiikiKbn() const { return m_chiikiKbn; }
    void setChiikiKbn(qint32 e) { m_chiikiKbn = e; }
    void setTree(bool bTree) { m_tree = bTree; }

    // ---- Rows ------------------------------------------------------------------------------------

    qint32 TreeCnt() const { return qint32(m_rows.size()); }
    // Row 1's use name; raises on an empty tree.
    QString YoutoName() const;
    // The first row 2 .. TreeCnt whose record's F_CODE is lnCode; 0 when none (row 1 never).
    qint32 TreeIndex(qint32 lnCode) const;
    // The row's six grid columns (row 1: 8 .. 13); raise on a bad index.
    qint32 HojyoColFromIndex(qint32 lnTBLIndex) const;
    qint32 DataColFromIndex(qint32 lnTBLIndex) const;
    qint32 UnitColFromIndex(qint32 lnTBLIndex) const;
    qint32 RankColFromIndex(qint32 lnTBLIndex) const;
    qint32 ShuseiKakusaColFromIndex(qint32 lnTBLIndex) const;
    qint32 CalcKakusaColFromIndex(qint32 lnTBLIndex) const;
    // The number of conditions of the row's settings of the current factor kind, as decimal text
    // (empty for another kind), and the name of the lnIndex-th; raise on a bad row index.
    QString JyokenCntFromIndex(qint32 lnTBLIndex) const;
    QString JyokenNameFromIndex(qint32 lnTBLIndex, qint32 lnIndex) const;
    // The row kind's name ("近隣地域" …; empty for another kind) and its first two characters;
    // raise on a bad index.
    QString DataKbnStringFromIndex(qint32 lnTBLIndex) const;
    QString DataKbnShortStringFromIndex(qint32 lnTBLIndex) const;
    // The row's number text: "標準地" and the symbol for an area, the parcel's symbol, or a
    // comparable's numbers from row 1's case slots (transaction and income cases by position:
    // row n reads slot n − 1).
    QString FugouStringFromIndex(qint32 lnTBLIndex) const;
    // The row's symbol for the reports; a case's slot is found by comparing its numbers.
    QString PrintFugouFromIndex(qint32 lnTBLIndex) const;

    // ---- Items by row, condition and item name ----------------------------------------------------

    QString DataValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    // Stores the content, then derives what follows from it and, in mode 4, its rank.
    void setDataValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                      const QString& szData);
    QString RankValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    // Stores the rank, then recomputes the item's table differential (of every comparable for
    // row 1).
    void setRankValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                      const QString& szData);
    double ShuseiKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    // Stores the decided differential, then recomputes the item's condition and the row's totals.
    void setShuseiKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName, double dData);
    double CalcKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    void setCalcKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName, double dData);
    // The decided differential formatted "##0.0"; "－  " instead when lnKBN is 1, the text reads
    // as 0 and szRank is blank. Empty when the item is missing.
    QString ShuseiKakusaString(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                               qint16 lnKBN, const QString& szRank);
    // The report form: (100 + decided) / 100 formatted "##0.00"; "－  " when lnKBN is 1, the text
    // reads as 0 or 1 and szRank is blank.
    QString ShuseiKakusaString2(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                                qint16 lnKBN, const QString& szRank);
    // 100 + the condition's (the row's total) decided differential in the row's total format
    // (TotalKeta decimals − 1: "##0", "##0.0" … "##0.0000"; "##0.0" for another setting).
    QString JyokenShuseiKakusaString(qint32 lnTreeIndex, const QString& szJyokenName);
    QString TotalShuseiKakusaString(qint32 lnTreeIndex);

    // ---- Items by grid cell (the attached grid's hidden columns 3 and 4 name the item) ------------
    // Reads accept any of the row's six columns; writes act only on their own column.

    QString DataValueRow(qint32 lnCol, qint32 lnRow);
    void setDataValueRow(qint32 lnCol, qint32 lnRow, const QString& szData);
    QString RankValueRow(qint32 lnCol, qint32 lnRow);
    void setRankValueRow(qint32 lnCol, qint32 lnRow, const QString& szData);
    double ShuseiKakusaRow(qint32 lnCol, qint32 lnRow);
    void setShuseiKakusaRow(qint32 lnCol, qint32 lnRow, double dData);
    // The read recomputes the item's condition and the row's totals, as the write does.
    double CalcKakusaRow(qint32 lnCol, qint32 lnRow);
    void setCalcKakusaRow(qint32 lnCol, qint32 lnRow, double dData);

    // ---- Conditions and totals -------------------------------------------------------------------

    // 100 + the condition's decided (table) differential of the row owning lnCol; 0 when none.
    double JyokenShuseiKakusa(qint32 lnCol, const QString& szJyokenName);
    double JyokenCalcKakusa(qint32 lnCol, const QString& szJyokenName);
    // ± totals of the row owning lnCol; 0 when none.
    double TotalShuseiKakusa(qint32 lnCol);
    double TotalCalcKakusa(qint32 lnCol);
    double TotalShuseiKakusaFromTreeIndex(qint32 lnTreeIndex);
    // The digit setting (1 to 5) of the row's totals.
    double TotalKetaFromTreeIndex(qint32 lnTreeIndex);
    // ± decided differential of the row's lnIndex-th condition.
    double JyokenShuseiKakusaFromTreeIndex(qint32 lnTreeIndex, qint32 lnIndex);

    // ---- Grid positions --------------------------------------------------------------------------

    // The condition and item name in hidden grid columns 3 and 4 of the grid row.
    QString JyokenName(qint32 lnRow);
    QString KomokuName(qint32 lnRow);
    // The tree row owning the grid column; 0 left of column 8 or right of the last row's.
    qint32 TBLIndex(qint32 lnCol);
    QString DataKbnStringFromCol(qint32 lnCol);
    QString Fugou(qint32 lnCol);
    bool CheckDataCol(qint32 lnCol);
    bool CheckRankCol(qint32 lnCol);
    bool CheckShuseiKakusaCol(qint32 lnCol);
    bool CheckCalcKakusaCol(qint32 lnCol);

    // ---- Prices and records ----------------------------------------------------------------------

    // Factor kind 1 only: row 1's F_HYOKA_KAKAKU (F_BAISHU_KAKAKU), a parcel's trial (purchase)
    // price; 0 otherwise.
    double ShuseiKakaku(qint32 lnTreeIndex);
    double BaishuKakaku(qint32 lnTreeIndex);
    // The row's record itself (not a copy); nullptr for a bad index.
    TableRecord* DataObj(qint32 lnTBLIndex);
    qint32 DataKbn(qint32 lnTBLIndex);
    // F_CODE of row 1's record; 0 on an empty tree.
    qint32 TopCode();
    // The comparison price of an area row's record: the price of its first adopted transaction
    // case, else its published point, benchmark point, first income case; else 0.
    double ChiikiHikakuKingaku(qint32 lnTBLIndex);
    // Over the area rows: the mean of their first transaction-case prices (half up to a whole
    // number), the last published point's and benchmark point's price (cut by MarumeKakaku).
    double ChiikiJireiAveKakaku();
    double ChiikiJireiKoujiKakaku();
    double ChiikiJireiKijunKakaku();
    // True when every item enabled for the region kind has equal decided and table differentials
    // (True for a factor kind other than 1 and 2); raises on a bad index (False for index 0).
    bool CheckKakusa(qint32 lnTreeIndex);

signals:
    // A derived content was written (row, condition, item); the owner rewrites that content cell.
    void ChangeData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    // A rank was derived from content; the owner rewrites that rank cell.
    void ChangeRank(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);

    // ---- Grid layout: title columns and rows (ClsYouinAllTitle.cpp) -------------------------------
public:
    // Lays out the fixed left part of the factor grid on an emptied grid: seven title columns
    // (1 to 4 hidden: content-entry flag, item-row flag, condition key, item key; 5 "条件", 6
    // "要因項目名", 7 "項目詳細") and one row per item key of ChiikiKbn and YouinKbn for the use name of
    // tree row 1 (YouinTitleRows.h), grouped by condition, a solid line under the last item row
    // of every block but the last block. With Tree a yellow total row (key "合計", caption the
    // condition and "合計", flags "0", a solid line under it) follows each block, the last one
    // ending the grid. Every title cell is locked, by the sheet's lock, which also holds for the
    // columns added later until they are opened. A new grid wrapper on obSpd replaces the
    // previous one; the grid-cell members read it from then on. A region kind outside 1 to 8, or
    // a factor kind other than 1 and 2, leaves the title columns without rows. Raises VbError 9
    // when tree row 1 is not loaded and a table is to be read.
    void SetSpdYouinTitle(GridModel& obSpd);

protected:
    // The rank of the standard row's individual item when it has none: "無" for the exact key
    // "危険施設・処理施設等の有無", "普通" for any other.
    static QString DefaultHyojunRank(const QString& szKomokuName);

private:
    // The last item position found from the template's positions by kind and names: the same
    // item is mostly sought for every row of the tree in turn.
    struct TemplatePositionSeen {
        bool known = false;
        qint32 kind = 0;
        QString jyoken;
        QString komoku;
        qint32 position = 0;
    };
    mutable TemplatePositionSeen m_templatePositionSeen;

    // The calculation always runs at the default settings; tests reach a row's settings object
    // through this to see how the screens follow another digit setting.
    friend struct YouinSetteiAccess;

    void attachSpd(GridModel& obSpd);
    // Fills grid row lnRow as the total row of the condition.
    void setSpdTotalRow(qint32 lnRow, const QString& szJyokenName);
    // ---- end of the title layout --------------------------------------------------------------

private:
    // One factor item of a row.
    struct YouinItem {
        QString JyokenName;       // condition, first half of the key
        QString KomokuName;       // item, second half
        QString Data;             // content
        QString Hojyo;            // caption before the content
        QString Rank;             // rank word; empty = not rated
        QString Unit;             // text after the content
        double ShuseiKakusa = 0;  // decided differential, ± percentage points
        double CalcKakusa = 0;    // table differential
        // Flag k: the item takes part for region kind k (index 0 unused).
        std::array<bool, 9> Enable{};
    };
    using ItemList = std::vector<YouinItem>;

    // What loading read of a stored factor sheet (StoredSheet in ClsYouinAllLoad.cpp).
    struct StoredSheet;

    // One tree row.
    struct YouinRow {
        YouinRow();
        ~YouinRow();
        std::unique_ptr<TableRecord> DataObj;  // the row's own copy of its record
        QString YoutoName;                     // the tree's use name, in every row
        qint32 DataKbn = 0;
        qint32 HojyoCol = 0, DataCol = 0, UnitCol = 0, RankCol = 0, ShuseiKakusaCol = 0, CalcKakusaCol = 0;
        std::unique_ptr<ClsHijunSettei> KobetsuHijunSettei;
        std::unique_ptr<ClsHijunSettei> ChiikiHijunSettei;
        ItemList KobetsuItem;
        ItemList ChiikiItem;
        double ShuseiKakaku = 0;  // trial price of a parcel (mode 1)
        double BaishuKakaku = 0;  // purchase price of a parcel (mode 1)
        double SaikouKakaku = 0;  // row 1: highest and lowest purchase price (mode 1)
        double SaiteiKakaku = 0;
        // The stored factor sheet of each kind (1, 2) as loading read it, for a close to compare
        // with while its file has not changed.
        std::array<std::unique_ptr<StoredSheet>, 2> Stored;
    };

    // ---- Rows and items (ClsYouinAll.cpp) ----
    YouinRow& rowAt(qint32 lnTBLIndex) const;  // raises 9
    YouinRow* rowOrNull(qint32 lnTBLIndex) const;
    ItemList* itemList(YouinRow& row, qint32 eYouinKbn) const;
    ClsHijunSettei* settei(YouinRow& row, qint32 eYouinKbn) const;
    ClsHijunSettei* setteiOfCol(qint32 lnCol);
    ClsHijunSettei* setteiOfIndex(qint32 lnTreeIndex);
    bool enabled(const YouinItem& item) const;
    // 1-based position of the item in the row's list of the kind (0: YouinKbn); 0 when none.
    qint32 SeekKomokuIndex(qint32 lnTBLIndex, qint32 eYouinKbn, const QString& szJyokenName,
                           const QString& szKomokuName) const;
    YouinItem* seekItem(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    YouinItem* seekItemByCell(qint32 lnCol, qint32 lnRow, qint32& lnTBLIndex);
    // The item position of a grid cell when lnCol is the row's column of that kind, else 0.
    qint32 positionOfCell(qint32 lnCol, qint32 lnRow, qint32 YouinRow::*column, qint32& lnTBLIndex);
    bool isColumnOf(qint32 lnCol, qint32 YouinRow::*column) const;
    qint32 TBLIndexFromCol(qint32 lnCol) const;
    qint32 SeekSpdRow(const QString& szJyokenName, const QString& szKomokuName) const;
    QString GetKobetsuData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const;
    QString spdText(qint32 lnCol, qint32 lnRow) const;
    static QString totalFormat(const ClsHijunSettei& obSettei);
    QString hijunNameColumn() const;
    double lastPointPrice(const QString& szPrefix);
    // Equality of two stored values: texts as texts, anything else as numbers.
    static bool sameStoredValue(const QVariant& a, const QVariant& b);
    void saveData(bool bChangedOnly);
    // Whether the owner's stored factor sheet already holds, in key order, exactly the rows a
    // replacement with the items would write (their keys aside).
    static bool storedSheetMatches(Database& obDB, FactorRowRecord& rows, const QVariant& owner,
                                   const ItemList& items);
    // Whether the rows from the current one on hold, in order, exactly what the replacement
    // writes for the items, the print flag as the cleared record gives it.
    static bool rowsStoreItems(Recordset& rs, const FactorRowRecord& rows, const QVariant& owner,
                               const ItemList& items);
    // The same answer as storedSheetMatches from what loading read of the sheet while its file
    // provably has not changed since; otherwise read back.
    bool sheetUnchanged(YouinRow& row, Database& obDB, FactorRowRecord& rows, const QVariant& owner,
                        const ItemList& items) const;
    void writeData(qint32 lnTBLIndex, qint32 lnPosition, const QString& szData);
    void writeRank(qint32 lnTBLIndex, qint32 lnPosition, const QString& szRank);
    void writeDifferential(qint32 lnTBLIndex, qint32 lnPosition, double dValue, bool bDecided);

    // ---- Loading and saving (ClsYouinAllLoad.cpp) ----
    void ReleaseTree();
    YouinRow& appendRow(qint32 lnDataKbn, std::unique_ptr<TableRecord> obRecord);
    void prepareItemTemplates(const QString& szYoutoName);
    void CreateRowSettei(YouinRow& row) const;
    // Lays the stored factor rows of the owner onto the row's list of the factor kind (flags:
    // contents only, 面大増価 mirrored, 方位-スギ from the standard row).
    void loadFactorRows(YouinRow& row, Database& obDB, const QString& szTable, qint32 lnParentCode, qint32 eYouinKbn,
                        int flags);
    void calcRowConditions(qint32 lnTBLIndex);
    void LoadTaishoTree();
    void LoadCaseSlotTree(const QString& szStandardTable);
    void LoadChiikiTree();
    void LoadRuijiPrtTree(const TableRecord& obTFmt);
    void calcAllTableDifferentials();
    Database& hikaku() const;
    Database& osmira() const;
    void writeSummary(qint32 lnTBLIndex);

    // ---- Calculation (ClsYouinAll.cpp) ----
    ClsHijun* SeekHijunIndex(const ClsTHijunMain& obKey) const;
    ClsHijun* hijunFor(const ClsTHijunMain& obKey);
    std::unique_ptr<ClsTHijunMain> hijunKey(const QString& szJyokenName, const QString& szKomokuName) const;
    QString hijunKomokuName(qint32 lnIndex) const;
    void CalcHijunKakusa(qint32 lnTBLIndex, qint32 lnIndex);
    void CalcJyokenKakusa(qint32 lnTBLIndex, QString& szJyokenName, qint32 lnIndex);
    void CalcSaikouSaiteiKakaku();
    qint32 GetJinkouRank(const ClsHijun& obHijun, double dDiff) const;
    void CalcLinkData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    void writeDerived(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName, double dValue);

    Database* m_db = nullptr;
    DatabasePtr m_dbHijun;
    DatabasePtr m_dbHikaku;
    qint32 m_santeiKbn = 0;
    qint32 m_youinKbn = 0;
    qint32 m_chiikiKbn = 0;
    qint32 m_hyojunHikakuKbn = 0;
    qint32 m_hikakuKbn = 0;
    bool m_tree = false;
    bool m_loadHijunCalc = true;
    // While every differential of the table is computed, the conditions they belong to, by row,
    // in the order first met: combined once afterwards instead of after each differential.
    struct DeferredConditions {
        std::vector<std::pair<qint32, QString>> order;
        QSet<std::pair<qint32, QString>> met;
    };
    DeferredConditions* m_deferredConditions = nullptr;

    std::vector<std::unique_ptr<YouinRow>> m_rows;
    std::unique_ptr<ClaSpread> m_spd;
    std::unique_ptr<ClsKomokuData> m_komoku;
    std::vector<std::unique_ptr<ClsHijun>> m_hijun;
    // The item lists of one load, captions, units and Enable flags set, copied into every row.
    std::unique_ptr<ItemList> m_kobetsuTemplate;
    std::unique_ptr<ItemList> m_chiikiTemplate;
    // The comparison tables' main rows, headings and cells, read once for the tables a load looks up.
    std::unique_ptr<ClsHijunRows> m_hijunRows;
    // The texts of one load's factor rows, each decoded once however many sheets repeat it.
    std::shared_ptr<TextPool> m_textPool;
    // The query of a factor table's rows, kept with the token of the fields it was made of: one
    // without and one with the columns a kept sheet compares.
    struct FactorQuery {
        std::shared_ptr<const void> fieldsToken;
        QString table;
        QString sql;
        qsizetype fieldCount = 0;
    };
    FactorQuery m_factorQueries[2];

    // ---- Grid layout: column groups and cell types (ClsYouinAllLayout.cpp) ----
public:
    // Turns the titled grid (SetSpdYouinTitle) into the working factor grid: one group of six
    // columns per tree row (auxiliary, content, unit, rank, decided, table differential) with
    // headers, widths, number formats, cell types, locks and colours, filled from the tree; then
    // the locks of the factor kind, the calculation mode and each comparable's row kind. Nothing
    // when ChiikiKbn is 0. On a grid already laid out for this tree it only refills the values
    // and applies the locks again.
    //
    // Two writes reach the model: an individual item of the standard row without a rank gets its
    // default rank ("普通"; "無" for 危険施設・処理施設等の有無), and three regional items of the
    // standard row are rated "ほぼ同じ" (which recomputes their table differentials).
    //
    // Cells: the standard row's columns are set up once and copied to every comparable. Decided
    // cells are open and table cells locked, both grey and emptied where the item is not rated
    // for the region kind; a differential of 0 shows as an empty cell. Item rows of 画地条件
    // (and in region kind 5 those of more conditions, by mode) decide in whole numbers. The
    // standard row's differential columns and every auxiliary column are hidden. In mode 4 the
    // content cells keep the grid's default type and lock, and the rank cells take the lists of
    // the other modes. A comparable's 袋地 rank cell is a "計算表" button with individual factors
    // outside mode 2. Without Tree only the auxiliary, content and unit columns exist.
    void SetSpdFromLoadData();

private:
    void SetSpdYouinCol();
    // The content and rank cells of one item row of the standard row in mode 1, 2 or 3
    // (YouinCellTypes.h).
    void SetSpdDataTypeTaisho(qint32 lnCol, qint32 lnRow);
    void SetSpdDataTypeRuiji(qint32 lnCol, qint32 lnRow);
    void SetSpdDataTypeChiiki(qint32 lnCol, qint32 lnRow);
    void setSpdDataType(qint32 eSanteiKbn, qint32 lnCol, qint32 lnRow);
    // Mode 4: only the rank cell of the item row, the same list as modes 1 to 3 (an item without
    // ranks keeps its cell).
    void setSpdRankList(qint32 lnCol, qint32 lnRow);
    // What the catalogue and the built-in tables decide for the item row of the standard row's
    // content column lnCol in the mode.
    YouinCellPlan cellPlan(qint32 eSanteiKbn, qint32 lnCol, qint32 lnRow);
    // The rank cell becomes a drop-down of the Tab-joined ranks, nothing else typed, open.
    void setRankList(qint32 lnCol, qint32 lnRow, const QString& szRanks);
    void fillSpdFromTree();
    void writeDifferentialCell(qint32 lnCol, qint32 lnRow, double dValue);
    void lockKobetsu();
    void lockChiiki();
    // Locks the cell with its treatment (ClsYouinAllLayout.cpp: fixed light blue, greyed, or
    // blanked grey and emptied, the unit cell beside it too where the rule says so); nothing on a
    // column the grid lacks.
    void treatCell(qint32 lnCol, qint32 lnRow, int treat);
    bool spdHasCol(qint32 lnCol) const;
    void setupDifferentialFormat(qint32 lnCol, qint32 lnRow, const char* szMax, const char* szMin, qint16 nPlaces);
};

}  // namespace pel
