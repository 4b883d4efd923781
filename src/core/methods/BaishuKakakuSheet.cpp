/*
 * Keeps a grid of one area's acquired parcels in step with T_TAISHO and builds the print pages for
 * a list of areas. The factor model from LoadModel goes into Fill, which appends the rows and has
 * showFigures work out the price columns. Column 1 carries each row's key and ties the rest
 * together: Save, DeleteMarked and MoveActiveRow read it through rowCode, and 0 there means that
 * no parcel is stored yet. The grid position is the stored order, so F_GYO is rewritten from row
 * numbers. After a Save that added parcels, ShowAddedParcels fills in their figures from the pairs
 * kept in m_added.
 */
#include "core/methods/BaishuKakakuSheet.h"

#include "core/areas/HijunKakakuSheet.h"
#include "core/common/CoRpt.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/differential/KakusaSheet.h"
#include "core/editors/MarkedRows.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTaisho.h"

#include <QScopeGuard>

#include <utility>

namespace pel {

namespace {

constexpr quint32 kSheetBack = 0xFEEBD8;  // RGB(216, 235, 254)
constexpr quint32 kYellow = 0x00FFFF;
const QString kPriceMax = QStringLiteral("9999999999");

struct ColumnDef {
    const char* title;
    double width;
};
// Entry n - 1 describes column n, so the entries must stay in the order of the Column enum.
const ColumnDef kColumnDefs[BaishuKakakuSheet::kColumns] = {
    {"", 0},
    {"印", 5},
    {"買収地番号", 50},
    {"買収地の所在", 7},
    {"摘　　　要", 30},
    {"補正内容は別紙のとおり", 10},
    {"〃", 10},
    {"標準地価格", 15},
    {"標準地からの比準価格[買収価格] (円/㎡)", 15},
    {"個別要因の比較", 7},
    {"試算価格(円/㎡)", 15},
};

double number(const TableRecord& record, const char* column) {
    return NzVal(record.COLDATA(QLatin1String(column)));
}

QString text(Recordset& rs, const char* column) {
    return CStr(Nz(rs.value(QLatin1String(column)), QString()));
}

}  // namespace

BaishuKakakuSheet::BaishuKakakuSheet() {
    // The grid has to be attached first, because LayOut sets cell types, colours and locks through
    // m_spd.
    m_spd.StartObject(m_grid);
    LayOut();
}

BaishuKakakuSheet::~BaishuKakakuSheet() = default;

void BaishuKakakuSheet::LayOut() {
    const bool redraw = m_grid.redraw();
    m_grid.setRedraw(false);
    // The guard puts the caller's redraw setting back even when a layout call raises.
    const auto restore = qScopeGuard([this, redraw] { m_grid.setRedraw(redraw); });
    m_grid.setMaxRows(0);
    m_grid.setMaxCols(kColumns);
    m_grid.setRowHeight(0, 50);
    // Row -1 stands for the whole column here and below. The grid has no rows at this point, so
    // these formats are what rows appended later take on.
    m_grid.setRowHeight(-1, 40);
    for (int col = 1; col <= kColumns; ++col) {
        m_grid.setCellText(col, 0, QString::fromUtf8(kColumnDefs[col - 1].title));
        m_grid.setColWidth(col, kColumnDefs[col - 1].width);
    }
    m_spd.SetupCellTypeEdit(ColFugou, -1, 0, 150, 6, 1, false);
    m_spd.SetupCellTypeEdit(ColShozai, -1, 0, 200, 6, 1, false);
    m_spd.SetupCellTypeEdit(ColBikou, -1, 0, 82, 6, 1, true);
    m_spd.SetupCellTypeCheck(ColMark, -1, true);
    m_spd.SetupCellTypeButton(ColBunsho, -1, true, QStringLiteral("文書代入"));
    m_spd.SetupCellTypeButton(ColOnaji, -1, true, QStringLiteral("〃代入"));
    for (int col : {ColHyoka, ColBaishu, ColShisan})
        m_spd.SetupCellTypeFloat(col, -1, 1, kPriceMax, QLatin1Char('-') + kPriceMax, 0, false, true);
    m_spd.SetupCellTypeFloat(ColHikaku, -1, 1, GetKetaMax(3), GetKetaMin(3), qint16(GetKetaPlaces(3)), false, true);
    // The colours for the whole sheet come first and the exceptions after them; in the other order
    // the sheet-wide call would paint over the exceptions.
    m_spd.setCellForeColor(-1, -1, vbBlue);
    m_spd.setCellBackColor(-1, -1, kSheetBack);
    for (int col : {ColFugou, ColBikou})
        m_spd.setCellForeColor(col, -1, vbBlack);
    for (int col : {ColMark, ColFugou, ColBikou})
        m_spd.setCellBackColor(col, -1, vbWhite);
    // These four columns are filled by showFigures and never read back by Save, so the user can't
    // type in them.
    for (int col : {ColHyoka, ColBaishu, ColHikaku, ColShisan})
        m_spd.setCellLock(col, -1, true);
    m_grid.setColHidden(ColCode, true);
    m_grid.setColHidden(ColShozai, true);
    // Counts the hidden code column too: what stays in view while scrolling is the mark and the
    // parcel number.
    m_grid.setColsFrozen(3);
    // Enter moves the cursor to the right (to the next row's first cell at the end of a row).
    m_grid.setEditEnterAction(5);
}

std::unique_ptr<ClsYouinAll> BaishuKakakuSheet::LoadModel(const QString& szPath, Database& obDB,
                                                          const ClsTOMJyokyo& obArea) {
    auto model = std::make_unique<ClsYouinAll>();
    // The options are set before LoadData, which reads the area under them.
    model->setTree(true);
    model->DBPath(szPath);
    model->setYouinKbn(1);
    model->setHyojunHikakuKbn(1);
    model->setDBObj(obDB);
    model->setSanteiKbn(1);
    model->setLoadHijunCalc(false);
    model->LoadData(obArea);
    return model;
}

double BaishuKakakuSheet::ShisanKakaku(double dHyoka, double dHikaku) {
    // The product becomes a Currency before the cut, so the cut works on a fixed-point amount and
    // not on the binary tail of a double. Example: 50350 at 97 gives 48839.5, shown as 48839.
    return RoundCurrency(Currency::fromDouble(dHyoka * dHikaku / 100), 1, 2).toDouble();
}

void BaishuKakakuSheet::Fill(Database& obDB, ClsYouinAll& obModel, const ClsTOMJyokyo& obArea) {
    LayOut();
    // Pending pairs hold row numbers of the previous contents, which mean nothing once the grid is
    // filled again.
    m_added.clear();
    // Runs on leaving by an exception too, so rows filled before a failure still get their page
    // colours.
    const auto marks = qScopeGuard([this] { MarkPageRows(); });
    const double hyoka = number(obArea, "F_HYOKA_KAKAKU");
    // The IS NULL branch is needed because in SQL a Null F_ZAN_KBN compared with 2 is not true,
    // and the parcel would drop out of the list.
    RecordsetPtr rs = obDB.openSnapshot(QStringLiteral("SELECT * FROM T_TAISHO WHERE ((F_JYOKYO_CODE = ?) AND "
                                                       "(F_ZAN_KBN <> 2 OR F_ZAN_KBN IS NULL)) ORDER BY F_GYO"),
                                        {obArea.COLDATA(QStringLiteral("F_CODE"))});
    for (; !rs->eof(); rs->moveNext()) {
        const int row = m_grid.MaxRows() + 1;
        m_grid.setMaxRows(row);
        const qint32 code = CLng(rs->value(QStringLiteral("F_CODE")));
        m_grid.setCellText(ColCode, row, QString::number(code));
        m_grid.setCellText(ColFugou, row, text(*rs, "F_FUGOU"));
        m_grid.setCellText(ColBikou, row, text(*rs, "F_BIKOU"));
        showFigures(row, code, hyoka, NzVal(rs->value(QStringLiteral("F_BAISHU_KAKAKU"))), obModel);
    }
}

void BaishuKakakuSheet::showFigures(int row, qint32 code, double hyoka, double baishu, ClsYouinAll& obModel) {
    m_grid.setCellNumber(ColHyoka, row, hyoka);
    m_grid.setCellNumber(ColBaishu, row, baishu);
    const qint32 index = obModel.TreeIndex(code);
    const qint32 keta = qint32(obModel.TotalKetaFromTreeIndex(index));
    // The column takes the digit setting of the parcel shown last.
    m_spd.SetupCellTypeFloat(ColHikaku, -1, 1, GetKetaMax(keta), GetKetaMin(keta), qint16(GetKetaPlaces(keta)), false,
                             true);
    // The differential is a signed distance from 100: a total of -3 gives 97, and a standard price
    // of 50350 then gives 48839 in the last column.
    const double hikaku = 100 + obModel.TotalShuseiKakusaFromTreeIndex(index);
    m_grid.setCellNumber(ColHikaku, row, hikaku);
    m_grid.setCellNumber(ColShisan, row, ShisanKakaku(hyoka, hikaku));
}

void BaishuKakakuSheet::ShowAddedParcels(const QString& szPath, Database& obDB, qint32 lnJyokyoCode) {
    // The list is emptied before anything can raise, so each added parcel is tried once; a later
    // call doesn't take it up again.
    const QList<std::pair<int, qint32>> added = std::exchange(m_added, {});
    ClsTOMJyokyo area;
    if (added.isEmpty() || !ReadHijunKakakuArea(obDB, lnJyokyoCode, area))
        return;
    const std::unique_ptr<ClsYouinAll> model = LoadModel(szPath, obDB, area);
    const double hyoka = number(area, "F_HYOKA_KAKAKU");
    // A pair counts only while its row still holds that key. Rows deleted or moved since the save
    // would otherwise receive another parcel's figures.
    for (const auto& [row, code] : added)
        if (row <= m_grid.MaxRows() && rowCode(row) == code)
            // A new parcel has no acquisition price yet: 0, as it is stored.
            showFigures(row, code, hyoka, 0, *model);
}

qint32 BaishuKakakuSheet::rowCode(int row) const {
    // An empty cell reads as 0, so a row just appended and a row with code 0 are treated alike.
    return CLng(Val(m_grid.cellText(ColCode, row)));
}

bool BaishuKakakuSheet::Save(Database& obDB, qint32 lnJyokyoCode) {
    ClsTOMJyokyo area;
    if (!ReadHijunKakakuArea(obDB, lnJyokyoCode, area))
        return true;
    // Collected apart from m_added, so that a rolled-back transaction leaves no trace in the
    // sheet.
    QList<std::pair<int, qint32>> added;
    const bool written = inOneTransaction(obDB, [&] {
        for (int row = 1; row <= m_grid.MaxRows(); ++row) {
            // A row passed over still counts in the numbering: with row 2 empty, rows 1 and 3 get
            // F_GYO 1 and 3. A stored parcel whose number was blanked keeps its old values; it is
            // not deleted.
            if (m_grid.cellText(ColFugou, row).isEmpty())
                continue;
            const QString fugou = RTrim(m_grid.cellText(ColFugou, row));
            const QString bikou = RTrim(m_grid.cellText(ColBikou, row));
            const qint32 code = rowCode(row);
            RecordsetPtr rs = obDB.openDynaset(QStringLiteral("SELECT * FROM T_TAISHO WHERE ((F_CODE = ?))"), {code});
            // A row whose parcel has vanished from the table in the meantime falls through and is
            // added again under a new code.
            if (code != 0 && !rs->eof()) {
                rs->edit();
                rs->setValue(QStringLiteral("F_GYO"), row);
                rs->setValue(QStringLiteral("F_FUGOU"), fugou);
                rs->setValue(QStringLiteral("F_BIKOU"), bikou);
                rs->update();
                continue;
            }
            ClsTOMTaisho parcel;
            parcel.Clear();
            // Asked afresh for each new row, after the one before has been written by update(), so
            // that two new rows in one save don't get the same code.
            const qint32 newCode = NextFreeCode(obDB, parcel.TableName());
            parcel.setCOLDATA(QStringLiteral("F_CODE"), newCode);
            parcel.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), lnJyokyoCode);
            parcel.setCOLDATA(QStringLiteral("F_GYO"), row);
            parcel.setCOLDATA(QStringLiteral("F_FUGOU"), fugou);
            parcel.setCOLDATA(QStringLiteral("F_BIKOU"), bikou);
            RecordsetPtr table = obDB.openTable(parcel.TableName());
            table->addNew();
            parcel.ObjToRs(*table);
            table->update();
            added << std::pair{row, newCode};
        }
    });
    if (!written)
        return false;
    // Only a committed save gives the rows their keys: after a failure they still add their parcels.
    for (const auto& [row, code] : added)
        m_grid.setCellText(ColCode, row, QString::number(code));
    // Appended, not assigned: parcels from an earlier save may still be waiting for
    // ShowAddedParcels.
    m_added += added;
    return true;
}

void BaishuKakakuSheet::AppendRow() {
    m_grid.setMaxRows(m_grid.MaxRows() + 1);
    // The new row may open a page: row 15 gets the yellow cell, row 16 a white one.
    MarkPageRows();
}

bool BaishuKakakuSheet::DeleteMarked(Database& obDB) {
    if (!confirmDeleteMarked(m_grid, ColMark, QStringLiteral("削除対象の行の印にﾁｪｯｸを入れてください。"),
                             [](int count) { return QString::number(count) + QStringLiteral("件のﾃﾞｰﾀを削除します。よろしいですか？"); }))
        return false;
    // Removing rows shifts those below, so the page colours are redone, also when a deletion
    // raises after earlier rows have gone.
    const auto marks = qScopeGuard([this] { MarkPageRows(); });
    int row = 1;
    // The row number stays put after a removal, because the next row moves up into it. With rows 2
    // and 3 ticked, removing row 2 makes the old row 3 the next one looked at.
    while (row <= m_grid.MaxRows()) {
        if (!rowMarked(m_grid, ColMark, row)) {
            ++row;
            continue;
        }
        ClsTOMTaisho parcel;
        parcel.setCOLDATA(QStringLiteral("F_CODE"), rowCode(row));
        // A row never saved has nothing in the database and leaves the grid only. No transaction
        // spans the loop, so parcels deleted before a failure stay deleted.
        if (rowCode(row) != 0 && !parcel.DeletePrimary(obDB))
            throw VbError(dberr::Generic, QStringLiteral("ﾃﾞｰﾀの削除に失敗しました。"));
        m_grid.removeRowsAt(row);
    }
    return true;
}

bool BaishuKakakuSheet::MoveActiveRow(Database& obDB, int step) {
    const int row = m_grid.activeRow();
    const int other = row + step;
    if (m_grid.MaxRows() == 0 || row < 1 || row > m_grid.MaxRows() || other < 1 || other > m_grid.MaxRows())
        return true;
    const int col = m_grid.activeCol();
    // Swapped before the write, since the update below takes its keys from the rows in their new
    // places.
    swapRowTexts(m_grid, row, other);
    const bool written = inOneTransaction(obDB, [this, &obDB] {
        // Every row is numbered, not just the two that moved: after deletions or appended rows the
        // stored F_GYO values may no longer match the grid positions. Rows without a parcel are
        // skipped but keep their place in the count.
        for (int r = 1; r <= m_grid.MaxRows(); ++r)
            if (const qint32 code = rowCode(r); code != 0)
                obDB.execute(QStringLiteral("UPDATE T_TAISHO SET F_GYO = ? WHERE F_CODE = ?"), {r, code});
    });
    if (!written) {
        // Swapping the same two rows a second time undoes the first swap.
        swapRowTexts(m_grid, row, other);
        return false;
    }
    m_grid.setActiveCell(col, other);
    // The yellow cell belongs to the position, not to the parcel that moved.
    MarkPageRows();
    return true;
}

void BaishuKakakuSheet::ClickButton(int col, int row) {
    if (row < 1 || row > m_grid.MaxRows())
        return;
    // Only the grid changes here; the remark reaches F_BIKOU with the next Save and replaces what
    // was typed in the cell.
    if (col == ColBunsho)
        m_grid.setCellText(ColBikou, row, QStringLiteral("　補正内容は別紙のとおり"));
    else if (col == ColOnaji)
        m_grid.setCellText(ColBikou, row, QStringLiteral("　　　　　　〃　　　　　"));
}

void BaishuKakakuSheet::MarkPageRows() {
    // White is written as well as yellow, because a row that opened a page before a deletion may
    // now stand in the middle of one.
    for (int row = 1; row <= m_grid.MaxRows(); ++row)
        m_spd.setCellBackColor(ColBikou, row, IsPageRow(row) ? kYellow : vbWhite);
}

// ---- Printing -----------------------------------------------------------------------------------

const std::array<BaishuKakakuPrintTool, 6>& BaishuKakakuPrintTools() {
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference.
    static const std::array<BaishuKakakuPrintTool, 6> tools{{
        {QStringLiteral("ID_FILE_EXCEL"), QStringLiteral("[９-１号]各画地の内訳書"), BaishuKakakuForm::Form9_1, 3},
        {QStringLiteral("ID_FILE_EXCEL_9_2"), QStringLiteral("[９-２号] 比準の内訳"), BaishuKakakuForm::Form9_2, 3},
        {QStringLiteral("ID_FILE_PRINT"), QStringLiteral("[第９号-１] 標準地価格から各画地への比準の内訳書(&P)..."),
         BaishuKakakuForm::Form9_1, 0},
        {QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("[第９号-１] 標準地価格から各画地への比準の内訳書"),
         BaishuKakakuForm::Form9_1, 1},
        {QStringLiteral("ID_FILE_PRINT_9_2"), QStringLiteral("[第９号-２] 比準の内訳"), BaishuKakakuForm::Form9_2, 0},
        {QStringLiteral("ID_FILE_PREVIEW_9_2"), QStringLiteral("[第９号-２] 比準の内訳"), BaishuKakakuForm::Form9_2, 1},
    }};
    return tools;
}

QString AddBaishuKakakuPages(CoRpt& obRpt, Database& obDB, const QString& szPath, BaishuKakakuForm eForm,
                             const QList<qint32>& codes, qint32 ePrintMode) {
    // Form 9-1 has one fixed stem, returned even when no area could be read; the other form starts
    // empty and takes its stem from the areas printed.
    QString stem = eForm == BaishuKakakuForm::Form9_1 ? QStringLiteral("様式第９号－１") : QString();
    ClsTOMJyokyo area;
    for (qint32 code : codes) {
        if (!ReadHijunKakakuArea(obDB, code, area))
            continue;
        if (eForm == BaishuKakakuForm::Form9_1) {
            obRpt.Print14(area, szPath, ePrintMode);
            continue;
        }
        const qint32 chiikiKbn = CLng(number(area, "F_CHIIKI_KBN"));
        obRpt.Print15Single(area, szPath, chiikiKbn, ePrintMode);
        // Overwritten for each area, so with mixed region kinds the last one printed names the
        // workbook; an area passed over leaves the stem as it was.
        stem = KakusaFormPrefix(KakusaForm::Uchiwake9, chiikiKbn,
                                CStr(Nz(area.COLDATA(QStringLiteral("F_YOUTO_NAME")), QString())), stem);
    }
    return stem;
}

}  // namespace pel
