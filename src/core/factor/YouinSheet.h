#pragma once

#include "core/common/ClaSpread.h"
#include "core/platform/grid/GridModel.h"

#include <QString>
#include <memory>

namespace pel {

class ClsYouinAll;

// What every screen over a factor grid shares, without its widgets: the factor model
// pr_obYouin, the grid it lays out (through ClaSpread), and the handling common to the
// differential sheet and the comparison card.
//
// Grid. Rows 1 to 3 are the screen's header rows, factor rows start at row 4; columns 3 and 4
// hold each row's condition and item key, column 6 the item's caption. Each tree row n of the
// model owns six columns from 8 + 6(n − 1): auxiliary, content, unit, rank, decided and table
// differential. A condition's total row has the key "合計" in column 4.
//
// The model's events are connected to pr_obYouin_ChangeData and pr_obYouin_ChangeRank.
class YouinSheet {
public:
    YouinSheet();
    virtual ~YouinSheet();
    YouinSheet(const YouinSheet&) = delete;
    YouinSheet& operator=(const YouinSheet&) = delete;

    ClsYouinAll& youin() const { return *pr_obYouin; }
    GridModel& grid() { return m_grid; }
    const GridModel& grid() const { return m_grid; }
    ClaSpread& spd() { return m_spd; }

    // The first grid row of the item (names compared right-trimmed); 0 when none or a name is empty.
    qint32 FindItemRow(const QString& szJyokenName, const QString& szKomokuName) const;
    // Rewrites the table differentials of grid row lnRow (when lnCol is a rank column and
    // lnRow > 0: a 0 as an empty cell), the total row of the condition (that of lnRow when
    // szJyokenName is empty; it is set to it) and row 3's 100-based totals, for the tree row
    // owning lnCol (every comparable for tree row 1); then the screen's prices (SetSpdPrices).
    void SetSpdKakusa(qint32 lnCol, QString& szJyokenName, qint32 lnRow);
    void SetSpdKakusa(qint32 lnCol, qint32 lnRow) {
        QString szJyokenName;
        SetSpdKakusa(lnCol, szJyokenName, lnRow);
    }
    // Copies a tree row's table differentials into its decided differentials in the rows whose
    // rank cell is a list; every row's decided differential then goes to the model.
    void CopySpdCol(qint32 lnColFrom, qint32 lnColTo);
    // The first row of the item that grid row lnRow belongs to (the row whose column 6 names it).
    qint32 GetKomokuTopRow(qint32 lnRow) const;

    // The model's events. A derived content: the access items of 交通・接近条件 are rewritten and
    // handed to AccessDataChanged, the frontage and depth items of 画地条件 only rewritten. A
    // derived rank: its cell rewritten and the differentials refreshed. Errors are ignored.
    void pr_obYouin_ChangeData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    void pr_obYouin_ChangeRank(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);

protected:
    // The screen's own work after a differential refresh of tree rows first .. last (prices).
    virtual void SetSpdPrices(qint32 first, qint32 last);
    // A derived access content has been written into (lnCol, lnRow).
    virtual void AccessDataChanged(qint32 lnCol, qint32 lnRow) = 0;
    // The frame's status bar; nowhere unless the screen says.
    virtual void setStatus(const QString& szText) const;

    // The 複写 button (row 2 of a comparable's decided column): after its question, the tree row's
    // table differentials into its decided ones (CopySpdCol). False for any other cell.
    bool CopyButtonClicked(qint32 lnCol, qint32 lnRow);

    // A rank, decided or table cell into the model (an empty or non-numeric differential as 0).
    void storeCellIntoModel(qint32 lnCol, qint32 lnRow);
    // Rows 4 .. MaxRows of a column as a selected block while a Yes/No question (No as default)
    // is asked; True for Yes.
    bool askOverColumn(qint32 lnCol, const QString& szQuestion);

    // ---- Header rows ----
    // Inserts the three header rows, every cell an edit cell of up to 255 characters.
    void InsertTitleRows();
    // Rows 1 to 3 of tree row n's six columns in the colours given.
    void ColourTitleRows(qint32 n, quint32 back, quint32 fore);
    // Row 3 of tree row n's decided and table columns: number cells bounded by the row's total
    // digit setting (TotalKetaFromTreeIndex), the decided one white on red.
    void SetupTotalCells(qint32 n);
    // Unlocks every button of the header rows.
    void UnlockTitleButtons();

    // The cursor moved to (lnNewCol, lnNewRow): the row's condition and item keys, the tree row's
    // kind and number, or for a row without keys that kind and number with the row's location.
    QString CellStatusText(qint32 lnNewCol, qint32 lnNewRow);
    // The item caption and column 7 of the old factor row turn black, those of the new one red.
    void MarkItemRow(qint32 lnRow, qint32 lnNewRow);
    // True in a list cell of a content column (the input method opens there).
    bool ImeOpenAt(qint32 lnCol, qint32 lnRow);

    std::unique_ptr<ClsYouinAll> pr_obYouin;
    GridModel m_grid;
    ClaSpread m_spd;
};

}  // namespace pel
