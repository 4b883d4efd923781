#pragma once

#include "core/common/ClaSpread.h"
#include "core/platform/db/Database.h"
#include "core/platform/grid/GridModel.h"

#include <QString>

#include <array>

namespace pel {

class TableRecord;

// ---- The rows ------------------------------------------------------------------------------------

// One row of the standard-land sheet (標準地評価調書, form 2): its header, its cell, who may edit
// it, the T_JYOKYO column it shows and the column a save writes it to.
struct HyojunKakakuRow {
    enum class Cell { Number, Text, Check };
    enum class Edit {
        Locked,       // blue on light blue, never typed into
        Editable,     // black on white
        FirstColumn,  // typed into column 1 only; the other columns copy it
        Valuation,    // black on pale red; a change re-prices the area's parcels
    };
    qint32 row;
    const char* header;
    Cell cell;
    Edit edit;
    const char* shown;  // the area's column shown; nullptr when the sheet derives the value
    const char* saved;  // the area's column a save writes; nullptr when none
};

// The 21 rows in order (row n at index n − 1).
const std::array<HyojunKakakuRow, 21>& HyojunKakakuRows();

// The rows the sheet works on by number.
namespace hyojunrow {
constexpr qint32 Code = 1;         // F_CODE of the column's area (hidden)
constexpr qint32 Mark = 2;         // a check box, never read (hidden)
constexpr qint32 HyojunFugou = 5;  // the standard-land number, full-width
constexpr qint32 Kouji = 9;        // the published point's number and its comparison price
constexpr qint32 KoujiKakaku = 10;
constexpr qint32 Kijun = 11;  // the benchmark point's number and its comparison price
constexpr qint32 KijunKakaku = 12;
constexpr qint32 KanteiA = 13;  // the appraisal institutions, one for the whole case
constexpr qint32 KanteiB = 15;
constexpr qint32 Hyoka = 19;    // the valuation 評価格
constexpr qint32 Saikou = 20;   // highest and lowest acquisition price of the area's parcels
constexpr qint32 Saitei = 21;
}  // namespace hyojunrow

// The number of a published or benchmark point as the sheet shows it: number 1, then number 2
// unless it is 0, 13 or 20, then "-" and number 3, run together ("千代田5-3"; "千代田-3" for 13).
QString HyojunPointText(const QString& szNo1, qint32 lnNo2, qint32 lnNo3);

// ---- The sheet -------------------------------------------------------------------------------------

// The standard-land sheet without its widgets: the case's databases, the grid of 21 rows with
// one column per neighbourhood area (in the order of F_FUGOU), and the remarks of the whole case
// (F_CHOSHO_SONOTA of the title row). The screen shows the grid and the remarks and forwards the
// user's acts.
//
//     HyojunKakakuSheet sheet;
//     if (!sheet.Open(caseFolder)) return;       // refused: the screen closes, nothing written
//     sheet.Load();                              // the remarks, then BuildGrid
//     sheet.grid().userSetCellText(col, hyojunrow::Hyoka, "52000");
//     sheet.Spd_Change(col, hyojunrow::Hyoka);   // saves, re-prices the area's parcels
//     sheet.SaveSheet();
//
// What a column shows (BuildGrid):
// - rows 1 to 8, 14 and 16 to 19 the area's own columns (row 5 in full-width characters);
// - rows 9 to 12 the published (benchmark) point of the area's first similar area by F_GYO that
//   adopts one, priced afresh against the open comparables database (ReCalcKakaku) and shown
//   cut by magnitude (KoujiKakaku, KijunKakaku); empty without such a similar area;
// - rows 13 and 15 the first area's institutions, in every column;
// - rows 20 and 21 the highest and lowest acquisition price of the area's parcels other than its
//   remaining parcels (F_ZAN_KBN 2), 0 without any.
// Rows 6, 9 to 12 are shown only: no save writes them. Numbers accept −99999999 to 99999999.
//
// Messages go through the prompt service: a failed read of the title row warns
// "読み込みに失敗しました。"; a failed read while building the grid shows "エラー番号：" + number +
// " " + description (critical), the columns built so far staying; a failed save shows the
// unexpected-error box and answers False.
class HyojunKakakuSheet {
public:
    HyojunKakakuSheet();
    ~HyojunKakakuSheet();
    HyojunKakakuSheet(const HyojunKakakuSheet&) = delete;
    HyojunKakakuSheet& operator=(const HyojunKakakuSheet&) = delete;

    // ---- Life cycle ------------------------------------------------------------------------------

    // Keeps the folder and opens its Osmira.MDB and Hikaku.MDB shared, with the ownership check
    // and its message. False, with nothing left open, when either does not open or is not the
    // program's: the sheet has nothing it could show or save.
    bool Open(const QString& szPath);
    // The remarks from the title row (F_CODE 1; none when it is missing), then BuildGrid.
    void Load();
    void Close();

    const QString& path() const { return m_szPath; }
    Database& db() const { return *m_db; }
    const DatabasePtr& dbPtr() const { return m_db; }
    GridModel& grid() { return m_grid; }
    ClaSpread& spd() { return m_spd; }

    // The remarks box "その他特記事項" (lines joined by CR LF).
    const QString& remarks() const { return m_remarks; }
    void setRemarks(const QString& szRemarks) { m_remarks = szRemarks; }

    // ---- The grid --------------------------------------------------------------------------------

    // Empties the grid and fills one column per neighbourhood area.
    void BuildGrid();
    // The area of a column (row 1); 0 when the cell holds none.
    qint32 areaCode(qint32 lnCol) const;
    // A cell the user changed: column 1's institution (rows 13, 15) is copied into every other
    // column; a valuation (row 19) re-prices its area (RepriceArea). Errors of the factor engine
    // reach the caller.
    void Spd_Change(qint32 lnCol, qint32 lnRow);

    // ---- Saving ----------------------------------------------------------------------------------

    // The remarks into the title row (nothing when the row is missing, or when its remarks could
    // not be read when the sheet opened), then every column into its area (SavePrices), in one
    // transaction. False after the unexpected-error box, nothing then written.
    bool SaveSheet();
    // Every column into its area: rows 7, 8, 14, 16 to 21 into their columns, column 1's rows 13
    // and 15 (right-trimmed) into every area. A column whose area has gone is passed over. Raises.
    void SavePrices();
    // Saves the sheet; when that succeeded, re-prices the acquired parcels of the column's area
    // from its saved valuation (the factor engine in mode 1: trial and acquisition prices, the
    // area's highest and lowest) and shows the new range in rows 20 and 21. Nothing for a column
    // without an area. The sheet and the prices are one commit of the case and comparables
    // databases: a re-pricing that raises leaves the sheet unsaved too.
    void RepriceArea(qint32 lnCol);

private:
    void setUpRows();
    void addColumn(const TableRecord& area);
    // Rows 9 to 12 of a column: the point of the first similar area that adopts one.
    void fillPoint(qint32 lnCol, qint32 lnJyokyoCode, bool bKouji);
    // Rows 20 and 21 of a column; a failed read is shown and leaves them as they were.
    void fillParcelRange(qint32 lnCol, qint32 lnJyokyoCode);
    void setNumber(qint32 lnCol, qint32 lnRow, double dValue);
    double number(qint32 lnCol, qint32 lnRow) const;

    QString m_szPath;
    DatabasePtr m_db;
    DatabasePtr m_hikaku;
    GridModel m_grid;
    ClaSpread m_spd;
    QString m_remarks;
    bool m_remarksRead = false;
};

}  // namespace pel
