#pragma once

#include "core/differential/KijunGrid.h"
#include "core/differential/KijunKakuchiLayouts.h"
#include "core/platform/db/Database.h"
#include "core/platform/grid/GridModel.h"

#include <QString>
#include <array>
#include <functional>

namespace pel {

class ClsTOMJyokyo;

// The parcel criteria table (画地の格差認定基準表) of one neighbourhood area, without its window:
// the grid chosen by region kind and use, the table T_KIJUN_NINTEI_KAKUCHI read into it and
// written back, the standard parcel's data beside each item, the 地積 mirror, the four rows
// generated from the standard frontage M and depth D with their hand-typed flags in T_JYOKYO,
// and the saved patterns of kakuchi.ini. FrmKijun_Nintei_Kakuchi shows it.
//
//     KijunKakuchiEditor ed(db, grid, 1, area, "標準住宅地域", 12.0, 18.0);
//     ed.ReadKijunFlags();          // T_JYOKYO → flags
//     ed.Setup();                   // grid, then the table, then the flagged rows opened
//     ... the user types ...        ed.CellChanged(col, row);
//     ed.SwitchRow(KijunKakuchiEditor::Maguchi, false);
//     ed.SaveKijun(true);           // back to generated saves the whole grid
//     ed.SaveKijun(false);          // on every close, then
//     ed.WriteKijunFlags();
//
// Grid rows are the table's F_ROW; columns are 1 the item, 2 the standard parcel's data and, for
// rank k (1 to 5), 4k−1 the lower bound or description and 4k+1 the upper bound (the columns
// between hold unit captions). A row reading "比較項目" in column 1 is a rank-header row.
//
// Region kind 6, and a use the region kind has no grid for, give an empty grid: nothing is
// loaded or saved, only the flags are read and written.
class KijunKakuchiEditor {
public:
    // The four generated rows, in the order of their flags and tools.
    enum GenItem { Maguchi = 0, Teigen = 1, Tanshou = 2, Choudai = 3 };
    static constexpr int kGenItems = 4;
    // "間口狭小", "奥行逓減", "奥行短小", "奥行長大".
    static QString genItemName(int item);
    // The tool that switches the row: "ID_[間口狭小]手入力する" …
    static QString genToolId(int item);

    // db: the case database, grid: the grid the editor lays out and works on; both held by the
    // caller for the editor's life.
    KijunKakuchiEditor(Database& db, GridModel& grid, qint32 lnChiikiKbn, qint32 lnParentCode, const QString& szYoutoName,
                       double dMaguchi, double dOkuyuki);
    KijunKakuchiEditor(const KijunKakuchiEditor&) = delete;
    KijunKakuchiEditor& operator=(const KijunKakuchiEditor&) = delete;

    qint32 chiikiKbn() const { return m_chiikiKbn; }
    qint32 parentCode() const { return m_parentCode; }
    const QString& youtoName() const { return m_youtoName; }
    double maguchi() const { return m_maguchi; }
    double okuyuki() const { return m_okuyuki; }

    GridModel& grid() { return m_grid; }
    const GridModel& grid() const { return m_grid; }
    // The panel of the chosen grid (1 to 13), 0 when the region kind and use choose none.
    int panel() const { return m_def.panel; }
    bool hasGrid() const { return m_def.panel != 0; }
    // The chosen grid's name ("Spd_Den" …), empty without one.
    QString gridName() const { return m_def.layout.name; }
    // Where the keyboard runs in the grid: columns 3 to 22, from the last row back to row 1.
    KijunWrap wrap() const { return m_def.wrap; }
    // Whether a mouse press in the grid makes the next leave-cell do nothing (Spd_Den, Spd_Hatake,
    // Spd_Takumi_Dai and Spd_Takumi_Sho).
    bool mousePressSkipsMove() const { return m_def.mousePressSkipsLeave; }

    // ---- Flags ------------------------------------------------------------------------------------
    // 1: the row is typed by hand; 0: it is generated from M and D.
    qint16 flag(int item) const { return m_flags.at(std::size_t(item)); }
    qint16 Maguchiflg() const { return flag(Maguchi); }
    qint16 Teigenflg() const { return flag(Teigen); }
    qint16 Tanshouflg() const { return flag(Tanshou); }
    qint16 Choudaiflg() const { return flag(Choudai); }
    // The flags the editor starts from (all 0 unless set), in the order of GenItem.
    void setFlags(const std::array<qint16, kGenItems>& flags) { m_flags = flags; }
    // The flags from the area's T_JYOKYO row (Null or empty reads 0). False, the flags unchanged,
    // when the row is missing or cannot be read.
    bool ReadKijunFlags();
    // The flags into the area's T_JYOKYO row. False when the row is missing or the write fails.
    bool WriteKijunFlags();
    // Whether the window shows the row's tool: all four for the residential, farm-village and
    // commercial grids, the three depth tools for the suburban-roadside grid, none otherwise.
    bool toolShown(int item) const;

    // ---- Loading and saving -----------------------------------------------------------------------
    // Lays the chosen grid out, loads the table (LoadKijun) and opens the rows whose flag is 1 for
    // typing, keeping their values. Rows whose flag is 0 keep the stored values: nothing is
    // generated on opening. Without a grid the grid is emptied. Raises database errors.
    void Setup();
    // The area's rows of its region kind (of any use) into the grid by F_ROW: the stored bounds
    // into the cells that hold data (labels keep their captions), column 2 from the standard
    // parcel's data (GetHyoujunText), or for 障害物による障害度 and 管理の程度 of region kind 7
    // what the user typed there (F_HYOUJUN_DATA). Rank-header rows are never read back: their
    // captions come from the layout. Rows beyond the grid are passed over. Raises database errors.
    void LoadKijun();
    // Every grid row into the table under the area, region kind, use and F_ROW, updating the row
    // found or inserting it, all in one transaction. Item rows store their unlocked cells (locked
    // ones as ""), except that the four generated rows keep what the table held in locked cells
    // unless bAllCells, and the 地積 rows also store their mirrored cells. False when anything
    // failed: the table is then as it was before.
    bool SaveKijun(bool bAllCells);
    // The text column 2 shows for an item: the standard parcel's 画地条件 data of the item (or of
    // the item it follows: 間口 for 間口狭小, 奥行 for 奥行逓減 and 奥行短小, D ÷ M for 奥行長大,
    // 接面道路との関係-方路, 価格水準が低い地域 for 管理の程度, the distance and the word for 高い or
    // 低い of 高低) with its unit ("㎡", "ｱｰﾙ" for 地積 of region kinds 7 and 8, "ｍ", "度");
    // "" when the row is missing or the value is "" or "0" (an angle of 0 shows).
    QString GetHyoujunText(const QString& szKomokuName) const;

    // ---- What the user does -----------------------------------------------------------------------
    // A cell the user changed: a bound of the two-line 地積 block is copied into the locked cell
    // that bounds the neighbouring rank.
    void CellChanged(int col, int row);
    // The row's generator: its generated cells locked in the criteria colour (bLock) or unlocked
    // in white; with bLock and not bNoCalc, their bounds written from M, D or R = D ÷ M. Nothing
    // for a use the generator does not serve.
    void SetGenRow(int item, bool bLock, bool bNoCalc);
    // The row's tool: to hand entry (cells opened, values kept) or back to generated (cells locked
    // and regenerated); the flag follows. Nothing is saved: back to generated, the caller saves the
    // whole grid at once with every value cell (SaveKijun(true)).
    void SwitchRow(int item, bool bManual);

    // ---- Saved patterns (kakuchi.ini of the card folder, KijunPattern) -----------------------------
    // The flags and the typed cells under the use name and the pattern name; "登録しました。".
    void SavePattern(const QString& szPatternName) const;
    // The flags of the pattern, each row regenerated from this area's M and D or opened for
    // typing, then its cells; "取得しました。". False, nothing changed, after "パターン登録がされて
    // ませんでした！" when the use has no such pattern.
    bool LoadPattern(const QString& szPatternName);
    // Removes the pattern; "削除しました。".
    void DeletePattern(const QString& szPatternName) const;

private:
    // The cell kind the layout gives (Label for cells it leaves empty).
    KijunCell layoutKind(int col, int row) const;
    // Runs work on the area's T_JYOKYO record; False when the row is missing, work answers False
    // or anything raises.
    bool withArea(const std::function<bool(ClsTOMJyokyo&)>& work) const;

    Database& m_db;
    qint32 m_chiikiKbn;
    qint32 m_parentCode;
    QString m_youtoName;
    double m_maguchi;
    double m_okuyuki;
    KijunKakuchiGrid m_def;  // panel 0 without a grid
    GridModel& m_grid;
    std::array<qint16, kGenItems> m_flags{};
};

}  // namespace pel
