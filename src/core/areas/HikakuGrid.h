#pragma once

#include "core/factor/YouinSheet.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace pel {

class Database;

// The card fields whose value the comparable's factor data takes over (the card-to-grid copy).
enum class HikakuCardField { Fukuin, Chiseki, Keijyou, Houi, DouroSyurui };

// Where a card field's value goes in the factor grid: the item of the comparable (tree row 2) and
// the value its content cell takes.
struct HikakuCardTarget {
    QString jyoken;
    QString komoku;
    QString value;
};
// The item and content of a card field for the region kind: 幅員 goes to 街路条件 / 幅員 (区分 2:
// 接面道路の系統構造等の状態; 7, 8: 交通・接近条件 / 幅員) as a number, 地積 to 画地条件 / 地積 (7, 8: in
// ares, cut to two decimals), 形状, 方位 and 道路種類 as their texts.
HikakuCardTarget HikakuCardTargetOf(HikakuCardField eField, qint32 lnChiikiKbn, const QVariant& vValue);

// The factor grid of the comparison card (事例地の登録) without its widgets: the factor model
// pr_obYouin of the similar area against its comparable, the grid (through ClaSpread) with the
// card's three header rows, the criteria column and the automatic 普通 rating. The card shows
// grid() and forwards the user's acts to the Spd_ members.
//
//     HikakuGrid pane;
//     pane.setUp(caseFolder, osmira, hikaku, eHikakuKbn, GetFolderHijunName(caseFolder));
//     pane.setComparableCode(comparableCode);      // the criteria rows' owner
//     if (pane.LoadRuiji(lnRuijiCode)) guide += pane.guideSuffix(szYoutoName);
//     pane.grid().userSetCellText(col, row, text);  // the view; then
//     pane.Spd_CellChanged(col, row);
//     pane.youin().SaveData();                     // the card's save
//
// Grid. Rows 1 to 3 are the header rows (kinds and numbers, the クリア / 全普通 / 複写 buttons, the
// 100-based totals); factor rows start at row 4. Tree row 1 is the similar area (columns 8 to 13),
// tree row 2 the card's comparable (14 to 19). Column 9, the similar area's content, is the
// criteria column "認定基準表": locked, filled from the comparable's criteria table.
//
// Cells written by code reach the model only through the handlers here, as the card's events do.
// Messages go through the prompt service.
class HikakuGrid : public YouinSheet {
public:
    HikakuGrid() = default;

    // ---- Set-up ---------------------------------------------------------------------------------

    // The case folder (the model opens its Hijun.MDB and Hikaku.MDB), the open case database, the
    // card's comparables database (the criteria table; may be unset: no criteria are shown), the
    // comparable kind 1 to 4 and the folder's comparison-table name (GetFolderHijunName), which a
    // similar area without one takes. Both databases stay the caller's and must outlive the grid.
    void setUp(const QString& szPath, Database& obOsmira, Database* obHikaku, qint32 eHikakuKbn,
               const QString& szFolderHijunName);
    // F_CODE of the card's comparable: whose criteria rows the criteria column shows.
    void setComparableCode(qint32 lnCode) { m_comparableCode = lnCode; }
    qint32 comparableCode() const { return m_comparableCode; }
    // The frame's status bar ("読み込み中です・・・", the cell under the cursor…); unset: nowhere.
    void setStatusBar(std::function<void(const QString&)> setText) { m_status = std::move(setText); }

    // ---- Reading the similar area -----------------------------------------------------------------

    // Reads the T_RUIJI row and its neighbourhood area, loads the model (mode 2) and lays the grid
    // out: the model's title and columns, the header rows, the condition totals, the criteria
    // column. Can be called again (after a renumbering) and rebuilds everything. False after the
    // warning "読み込もうとした類似地域符号は…存在しません。" when the row or its area is missing or the
    // load fails: tag() is then empty and the grid stays as far as it got.
    bool LoadRuiji(qint32 lnRuijiCode);
    // The similar-area row's F_CODE as text once it was read (the lower pane's tag); empty before.
    const QString& tag() const { return m_tag; }
    // The region kind of the similar area's neighbourhood area (0 until read).
    qint32 chiikiKbn() const { return m_chiikiKbn; }
    // The comparable's symbol read from the row: F_KOUJI_FUGOU (kind 1), F_KIJUN_FUGOU (2),
    // F_TJIREI_01_FUGOU (3); empty for kind 4 and before a read.
    const QString& comparableSymbol() const { return m_symbol; }
    // The guide line's tail: "『" + region-kind name + "：" + use name + "』"; empty before a read.
    QString guideSuffix(const QString& szYoutoName) const;
    // The symbol alone, read from the similar-area row without loading anything (so the card's
    // first guide line can show it); empty when the row is missing or the kind has none.
    static QString ReadComparableSymbol(Database& obOsmira, qint32 lnRuijiCode, qint32 eHikakuKbn);

    // ---- The grid's events ------------------------------------------------------------------------

    // The user changed a cell: content, rank or differential into the model (the comparable's
    // content also through the automatic rating), then the differentials are refreshed.
    void Spd_CellChanged(qint32 lnCol, qint32 lnRow);
    // A header button: 複写 (decided column, row 2), クリア (rank column, row 2), 全普通 (rank column,
    // row 3), each after its Yes/No question.
    void Spd_ButtonClicked(qint32 lnCol, qint32 lnRow);
    // The cursor moved from row lnRow to (lnNewCol, lnNewRow): the status text and the red mark on
    // the new row's item. True when the input method should be open (a list cell of a content
    // column).
    bool Spd_LeaveCell(qint32 lnRow, qint32 lnNewCol, qint32 lnNewRow);
    // True when a right click at the cell pops up the 表示 menu (ID_VIEW): a list cell of a rank
    // column.
    bool RankMenuAt(qint32 lnCol, qint32 lnRow);

    // The card-to-grid copy: the field's value into the comparable's content cell of its item
    // (HikakuCardTargetOf), handled as a user's change. Nothing before a read or when the grid
    // has no such item. The card does not call it while it is copying its record onto the fields.
    void CardToGrid(HikakuCardField eField, const QVariant& vValue);

    // The model's events are those of YouinSheet; a derived school or facility distance goes
    // through the automatic rating.

    // ---- The criteria column ---------------------------------------------------------------------

    // Refills column 9 from the comparable's criteria table and rates the comparable's items that
    // lie within it; run after the layout and after the criteria-table editor has closed.
    void FillKijunColumn();
    // The automatic rating of grid row lnRow with the comparable's content szData: the rank
    // becomes "普通" where the content meets the row's criteria.
    void SetFutsuRank(const QString& szData, qint32 lnRow);

protected:
    void AccessDataChanged(qint32 lnCol, qint32 lnRow) override;

private:
    void setStatus(const QString& szText) const override;
    void SetSpdTitle();
    void SetRankCol(qint32 lnCol, const QString& szRank);
    QString dataCellText(qint32 lnRow) const;
    void setKijunAndRate(qint32 lnRow, const QString& szKijun);
    void rateRank(qint32 lnRankCol, qint32 lnRow, bool bFutsu);

    QString m_szPath;
    Database* m_db = nullptr;
    Database* m_dbHikaku = nullptr;
    qint32 m_hikakuKbn = 0;
    qint32 m_comparableCode = 0;
    qint32 m_chiikiKbn = 0;
    QString m_folderHijunName;
    QString m_symbol;
    QString m_tag;
    std::function<void(const QString&)> m_status;
};

}  // namespace pel
