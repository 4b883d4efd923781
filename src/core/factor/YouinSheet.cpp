/*
 * Keeps the factor grid and its model, ClsYouinAll, in step. storeCellIntoModel carries rank and
 * differential cells into the model, and the model's change events bring derived contents and
 * ranks back to their cells. SetSpdKakusa then refreshes what depends on them: the row's
 * calculated differentials, the condition's total row and the grand totals in row 3. The model
 * computes those totals, so it must hold a new value before SetSpdKakusa runs. Rows 1 to 3 are
 * title rows and item rows start at 4.
 */
#include "core/factor/YouinSheet.h"

#include "core/factor/ClsYouinAll.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/TableRecord.h"

namespace pel {

namespace {

// Column 4 text that marks a condition's total row; column 3 of the same row names the condition.
const QString kTotalKey = QStringLiteral("合計");
// Compared with what CellType answers. In a rank column this type tells a rank list from a cell
// without ranks.
constexpr qint16 kComboType = 8;
constexpr qint16 kButtonType = 7;

}  // namespace

YouinSheet::YouinSheet() : pr_obYouin(std::make_unique<ClsYouinAll>()) {
    m_spd.StartObject(m_grid);
    // The model is also the context object of both connections, so they end with it and the
    // captured this is not used after the model is gone.
    QObject::connect(pr_obYouin.get(), &ClsYouinAll::ChangeData, pr_obYouin.get(),
                     [this](qint32 n, const QString& j, const QString& k) { pr_obYouin_ChangeData(n, j, k); });
    QObject::connect(pr_obYouin.get(), &ClsYouinAll::ChangeRank, pr_obYouin.get(),
                     [this](qint32 n, const QString& j, const QString& k) { pr_obYouin_ChangeRank(n, j, k); });
}

YouinSheet::~YouinSheet() {
    m_spd.EndObject();
    // Dropped here and not left to member destruction, so that no model event can reach m_grid or
    // m_spd while they are being destroyed.
    pr_obYouin.reset();
}

qint32 YouinSheet::FindItemRow(const QString& szJyokenName, const QString& szKomokuName) const {
    const QString jyoken = RTrim(szJyokenName);
    const QString komoku = RTrim(szKomokuName);
    // Without this test two empty names would match the first row whose key cells are blank. 0 is
    // free to mean not found because grid rows count from 1.
    if (jyoken.isEmpty() || komoku.isEmpty())
        return 0;
    for (qint32 r = 1; r <= m_grid.MaxRows(); ++r)
        if (RTrim(m_grid.cellText(3, r)) == jyoken && RTrim(m_grid.cellText(4, r)) == komoku)
            return r;
    return 0;
}

void YouinSheet::SetSpdKakusa(qint32 lnCol, QString& szJyokenName, qint32 lnRow) {
    ClsYouinAll& y = *pr_obYouin;
    const qint32 n = y.TBLIndex(lnCol);
    if (n == 0)
        return;
    // Index 1 is the standard, against which the others are compared, so a change there refreshes
    // every index from 2 up; a change elsewhere refreshes its own index only. With TreeCnt 4, a
    // column of index 1 gives 2 to 4 and a column of index 3 gives 3 to 3.
    const qint32 first = n == 1 ? 2 : n;
    const qint32 last = n == 1 ? y.TreeCnt() : n;
    // Only a rank changes the calculated differential. For a decided column, or with lnRow 0, this
    // part is skipped and just the totals are renewed.
    if (y.CheckRankCol(lnCol) && lnRow > 0) {
        const QString jyoken = y.JyokenName(lnRow);
        const QString komoku = y.KomokuName(lnRow);
        for (qint32 m = first; m <= last; ++m) {
            const double calc = y.CalcKakusa(m, jyoken, komoku);
            const qint32 col = y.CalcKakusaColFromIndex(m);
            // A differential of zero is shown as an empty cell, not as 0.
            if (calc != 0)
                m_grid.setCellNumber(col, lnRow, calc);
            else
                m_grid.setCellText(col, lnRow, QString());
        }
    }
    // Fills the caller's variable as well, since the name is passed by reference.
    if (szJyokenName.isEmpty() && lnRow > 0)
        szJyokenName = y.JyokenName(lnRow);
    qint32 total = 0;
    for (qint32 r = 4; r <= m_grid.MaxRows() && total == 0; ++r)
        if (m_grid.cellText(4, r) == kTotalKey && m_grid.cellText(3, r) == szJyokenName)
            total = r;
    for (qint32 m = first; m <= last; ++m) {
        const qint32 decided = y.ShuseiKakusaColFromIndex(m);
        const qint32 calc = y.CalcKakusaColFromIndex(m);
        // A condition without a total row skips its own totals, but the grand totals below are
        // still written.
        if (total > 0) {
            m_grid.setCellNumber(decided, total, y.JyokenShuseiKakusa(decided, szJyokenName));
            m_grid.setCellNumber(calc, total, y.JyokenCalcKakusa(calc, szJyokenName));
        }
        // Row 3 shows the sum as an index around 100: decided differentials adding up to -5 give
        // 95.
        m_grid.setCellNumber(decided, 3, 100 + y.TotalShuseiKakusa(decided));
        m_grid.setCellNumber(calc, 3, 100 + y.TotalCalcKakusa(calc));
    }
    SetSpdPrices(first, last);
}

void YouinSheet::SetSpdPrices(qint32, qint32) {}

void YouinSheet::setStatus(const QString&) const {}

bool YouinSheet::CopyButtonClicked(qint32 lnCol, qint32 lnRow) {
    ClsYouinAll& y = *pr_obYouin;
    const qint32 n = y.TBLIndex(lnCol);
    // False tells the caller that the click was not on a copy button, which sits in row 2 of a
    // decided column. Once it was, the answer is True even if the user declines the copy.
    if (n == 0 || lnRow != 2 || !y.CheckShuseiKakusaCol(lnCol))
        return false;
    if (!askOverColumn(lnCol, QStringLiteral("計算格差を決定格差へコピーします。よろしいですか？")))
        return true;
    setStatus(QStringLiteral("複写中です・・・・"));
    CopySpdCol(y.CalcKakusaColFromIndex(n), lnCol);
    setStatus(QString());
    return true;
}

void YouinSheet::CopySpdCol(qint32 lnColFrom, qint32 lnColTo) {
    ClsYouinAll& y = *pr_obYouin;
    const qint32 rank = y.RankColFromIndex(y.TBLIndex(lnColFrom));
    for (qint32 r = 4; r <= m_grid.MaxRows(); ++r) {
        // Only rows with a rank list take the table's differential; the others keep theirs.
        if (m_spd.CellType(rank, r) == kComboType)
            m_spd.setCellValue(lnColTo, r, m_spd.CellValue(lnColFrom, r));
        // The store has to precede SetSpdKakusa, which asks the model for the totals and would
        // otherwise sum the old differential.
        storeCellIntoModel(lnColTo, r);
        SetSpdKakusa(lnColTo, r);
    }
}

qint32 YouinSheet::GetKomokuTopRow(qint32 lnRow) const {
    // Column 6 carries text only in the first row of a group, so the search goes upwards. With
    // text in row 5 and none in rows 6 and 7, row 7 answers 5. If nothing is found down to row 4,
    // the row itself is returned.
    for (qint32 r = lnRow; r >= 4; --r)
        if (!m_grid.cellText(6, r).isEmpty())
            return r;
    return lnRow;
}

void YouinSheet::storeCellIntoModel(qint32 lnCol, qint32 lnRow) {
    ClsYouinAll& y = *pr_obYouin;
    const QVariant value = m_spd.CellValue(lnCol, lnRow);
    // Text that is not a number, an empty cell included, is stored as a differential of 0. Columns
    // other than rank, decided and calculated differential are not stored at all.
    const double number = IsNumeric(value) ? CDbl(value) : 0;
    if (y.CheckRankCol(lnCol))
        y.setRankValueRow(lnCol, lnRow, value.toString());
    else if (y.CheckShuseiKakusaCol(lnCol))
        y.setShuseiKakusaRow(lnCol, lnRow, number);
    else if (y.CheckCalcKakusaCol(lnCol))
        y.setCalcKakusaRow(lnCol, lnRow, number);
}

bool YouinSheet::askOverColumn(qint32 lnCol, const QString& szQuestion) {
    // Marks the column in question while the box is open; a grid with title rows only has nothing
    // to mark. The second button, No, is the default, so Enter alone overwrites nothing.
    if (m_grid.MaxRows() >= 4)
        m_grid.setSelection(lnCol, 4, lnCol, m_grid.MaxRows());
    const MsgResult answer = MsgBox(szQuestion, vbYesNo | vbQuestion | vbDefaultButton2);
    m_grid.clearSelection();
    return answer == vbYes;
}

// ---- The model's events --------------------------------------------------------------------------

void YouinSheet::pr_obYouin_ChangeData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) {
    try {
        // Index 0 stands for no column set and is treated like an item that is not in the grid:
        // the event is ignored.
        const qint32 r = lnTBLIndex == 0 ? 0 : FindItemRow(szJyokenName, szKomokuName);
        if (r == 0)
            return;
        ClsYouinAll& y = *pr_obYouin;
        const qint32 c = y.DataColFromIndex(lnTBLIndex);
        static const QStringList kAccess{QStringLiteral("公共施設等の接近性"), QStringLiteral("幼稚園・学校・病院等")};
        static const QStringList kShown{QStringLiteral("奥行/間口"), QStringLiteral("間口狭小"),
                                        QStringLiteral("奥行逓減"), QStringLiteral("奥行短小"),
                                        QStringLiteral("奥行長大")};
        // Only the listed items are written back. Those in kAccess go on to AccessDataChanged,
        // which runs after the cell has its new content.
        if (szJyokenName == QStringLiteral("交通・接近条件") && kAccess.contains(szKomokuName)) {
            m_spd.setCellValue(c, r, y.DataValueRow(c, r));
            AccessDataChanged(c, r);
        } else if (szJyokenName == QStringLiteral("画地条件") && kShown.contains(szKomokuName)) {
            m_spd.setCellValue(c, r, y.DataValueRow(c, r));
        }
    } catch (const std::exception&) {
        // A derived content that cannot be shown leaves its cell as it was.
    }
}

void YouinSheet::pr_obYouin_ChangeRank(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) {
    try {
        const qint32 r = lnTBLIndex == 0 ? 0 : FindItemRow(szJyokenName, szKomokuName);
        if (r == 0)
            return;
        ClsYouinAll& y = *pr_obYouin;
        const qint32 c = y.RankColFromIndex(lnTBLIndex);
        m_spd.setCellValue(c, r, y.RankValue(lnTBLIndex, szJyokenName, szKomokuName));
        // Since c is a rank column, this recalculates the row's differentials before the totals,
        // and for index 1 it does so for every comparable.
        SetSpdKakusa(c, r);
    } catch (const std::exception&) {
        // As above.
    }
}

// ---- Header rows ---------------------------------------------------------------------------------

void YouinSheet::InsertTitleRows() {
    // In one step: each insertion moves every cell of the sheet, a hundred parcels' columns wide.
    m_grid.insertRowsAt(1, 3);
    // The insertion moves the first item row to 4, where the loops over item rows begin, so row
    // numbers taken earlier no longer fit.
    for (qint32 r = 1; r <= 3; ++r)
        for (qint32 c = 1; c <= m_grid.MaxCols(); ++c)
            m_spd.SetupCellTypeEdit(c, r, 0, 255, 6, 1, false);
}

void YouinSheet::ColourTitleRows(qint32 n, quint32 back, quint32 fore) {
    ClsYouinAll& y = *pr_obYouin;
    // Relies on the columns of one index lying side by side, from the HojyoColFromIndex column to
    // the CalcKakusaColFromIndex column.
    for (qint32 c = y.HojyoColFromIndex(n); c <= y.CalcKakusaColFromIndex(n); ++c)
        for (qint32 r = 1; r <= 3; ++r) {
            m_spd.setCellBackColor(c, r, back);
            m_spd.setCellForeColor(c, r, fore);
        }
}

void YouinSheet::SetupTotalCells(qint32 n) {
    ClsYouinAll& y = *pr_obYouin;
    const qint32 decided = y.ShuseiKakusaColFromIndex(n);
    // One keta value per index yields the maximum, minimum and decimals of both row 3 cells, so
    // decided and calculated totals are shown alike.
    const qint32 keta = qint32(y.TotalKetaFromTreeIndex(n));
    for (const qint32 c : {decided, y.CalcKakusaColFromIndex(n)})
        m_spd.SetupCellTypeFloat(c, 3, 1, GetKetaMax(keta), GetKetaMin(keta), qint16(GetKetaPlaces(keta)), false,
                                 true);
    m_spd.setCellForeColor(decided, 3, vbWhite);
    m_spd.setCellBackColor(decided, 3, RGB(255, 0, 0));
}

void YouinSheet::UnlockTitleButtons() {
    for (qint32 c = 1; c <= m_grid.MaxCols(); ++c)
        for (qint32 r = 1; r <= 3; ++r)
            if (m_spd.CellType(c, r) == kButtonType)
                m_spd.setCellLock(c, r, false);
}

// ---- Cell entry ----------------------------------------------------------------------------------

QString YouinSheet::CellStatusText(qint32 lnNewCol, qint32 lnNewRow) {
    ClsYouinAll& y = *pr_obYouin;
    const QString jyoken = y.JyokenName(lnNewRow);
    const QString komoku = y.KomokuName(lnNewRow);
    const QString fugou = y.Fugou(lnNewCol);
    QString status;
    if (!jyoken.isEmpty() || !komoku.isEmpty())
        status = jyoken + QStringLiteral("：") + komoku;
    // A column without a fugou gives the row's names alone. With both, the text reads
    // condition：item (kind：fugou); the record's location is added only when the row has no names.
    if (fugou.isEmpty())
        return status;
    const QString kind = y.DataKbnStringFromCol(lnNewCol);
    if (!status.isEmpty())
        return status + QStringLiteral(" (") + kind + QStringLiteral("：") + fugou + QStringLiteral(")");
    status = kind + QStringLiteral("：") + fugou;
    const qint32 n = y.TBLIndex(lnNewCol);
    // Index 0 has no record and adds nothing. DataKbn 1 reads its location from F_HYOJUN_SHOZAI,
    // the rest from F_SHOZAI, and a Null becomes empty text.
    if (const TableRecord* record = n ? y.DataObj(n) : nullptr)
        status += QStringLiteral("：") +
                  CStr(Nz(record->COLDATA(y.DataKbn(n) == 1 ? QStringLiteral("F_HYOJUN_SHOZAI")
                                                            : QStringLiteral("F_SHOZAI")),
                          QString()));
    return status;
}

void YouinSheet::MarkItemRow(qint32 lnRow, qint32 lnNewRow) {
    // The row being left must be blackened before the new one is reddened, because both can share
    // one top row. Going from row 5 to row 6 of a group that starts at 5, column 6 of row 5 turns
    // black and then red; the other way round it would end black.
    if (lnRow > 3 && lnRow <= m_grid.MaxRows()) {
        m_spd.setCellForeColor(6, GetKomokuTopRow(lnRow), vbBlack);
        m_spd.setCellForeColor(7, lnRow, vbBlack);
    }
    if (lnNewRow > 3 && lnNewRow <= m_grid.MaxRows()) {
        m_spd.setCellForeColor(6, GetKomokuTopRow(lnNewRow), vbRed);
        m_spd.setCellForeColor(7, lnNewRow, vbRed);
    }
}

bool YouinSheet::ImeOpenAt(qint32 lnCol, qint32 lnRow) {
    // The row bounds are checked before CellType is asked, so a row outside the grid answers False
    // without a cell lookup.
    return pr_obYouin->CheckDataCol(lnCol) && lnRow >= 1 && lnRow <= m_grid.MaxRows() &&
           m_spd.CellType(lnCol, lnRow) == kComboType;
}

}  // namespace pel
