/*
 * Shows the prices of each neighbourhood area as one grid column and writes the edited ones back
 * to T_JYOKYO, together with the case's remarks. One table of rows drives formatting, filling and
 * saving, so a row's behaviour is changed there first. Open has to succeed before Load, which
 * reads the remarks and builds the columns; the hidden code in row 1 then ties a column to its
 * area. Edits stay in the grid until a save. A changed valuation saves the whole sheet at once,
 * because the re-pricing starts from the area's stored record.
 */
#include "core/areas/HyojunKakakuSheet.h"

#include "core/areas/AreaList.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/db/TransactionAcross.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTitle.h"

namespace pel {

namespace {

using Cell = HyojunKakakuRow::Cell;
using Edit = HyojunKakakuRow::Edit;

// Colour values carry blue in the high byte and red in the low one, as in VB: 0xFFF3E8 is blue
// 255, green 243, red 232.
constexpr quint32 kLockedBack = 0xFFF3E8;     // light blue
constexpr quint32 kValuationBack = 0xCECEFF;  // pale red
constexpr double kColumnWidth = 16;
constexpr qint32 kTextLength = 255;
// Eight digits stay well inside a qint32, so a number typed within these bounds passes through
// CLng in SavePrices without overflow.
const QString kMaxNumber = QStringLiteral("99999999");
const QString kMinNumber = QStringLiteral("-99999999");

// Every save of the sheet meets this when a row it read will not take its values: the write's own
// cause where it noted one (a case on a place that cannot be written, a full disk, with its file),
// so that the user is told what stopped it.
[[noreturn]] void writeFailed(const TableRecord& rec) {
    if (const std::exception_ptr cause = takeWriteFailure())
        std::rethrow_exception(cause);
    throw VbError(dberr::Generic, QStringLiteral("%1 の書き込みに失敗しました。").arg(rec.TableName()));
}

}  // namespace

// A row without a shown column is passed over by addColumn's loop, one without a saved column by
// SavePrices. The two need not match: row 1 is read as the key but not written, while rows 20 and
// 21 are computed from the parcels and still written. Row numbers must agree with the hyojunrow
// constants, since both address the same grid.
const std::array<HyojunKakakuRow, 21>& HyojunKakakuRows() {
    static const std::array<HyojunKakakuRow, 21> rows{{
        {1, "コード", Cell::Number, Edit::Locked, "F_CODE", nullptr},
        {2, "印", Cell::Check, Edit::Locked, nullptr, nullptr},
        {3, "同一状況地域の区分", Cell::Text, Edit::Locked, "F_JYOKYO_KBN", nullptr},
        {4, "土地の種別", Cell::Text, Edit::Locked, "F_TOCHI_SYURUI", nullptr},
        {5, "標準地の番号", Cell::Text, Edit::Locked, "F_HYOJUN_FUGOU", nullptr},
        {6, "取引事例からの比準価格", Cell::Number, Edit::Locked, "F_HIJUN_KAKAKU", nullptr},
        {7, "収益還元価格", Cell::Number, Edit::Editable, "F_SHUEKI_KAKAKU", "F_SHUEKI_KAKAKU"},
        {8, "積算価格", Cell::Number, Edit::Editable, "F_SEKISAN_KAKAKU", "F_SEKISAN_KAKAKU"},
        {9, "地価公示", Cell::Text, Edit::Locked, nullptr, nullptr},
        {10, "地価公示からの比準価格", Cell::Number, Edit::Locked, nullptr, nullptr},
        {11, "地価調査", Cell::Text, Edit::Locked, nullptr, nullptr},
        {12, "地価調査からの比準価格", Cell::Number, Edit::Locked, nullptr, nullptr},
        {13, "鑑定評価機関1", Cell::Text, Edit::FirstColumn, "F_KANTEI_A", "F_KANTEI_A"},
        {14, "鑑定評価格1", Cell::Number, Edit::Editable, "F_KANTEI_KAKAKU_A", "F_KANTEI_KAKAKU_A"},
        {15, "鑑定評価機関2", Cell::Text, Edit::FirstColumn, "F_KANTEI_B", "F_KANTEI_B"},
        {16, "鑑定評価格2", Cell::Number, Edit::Editable, "F_KANTEI_KAKAKU_B", "F_KANTEI_KAKAKU_B"},
        {17, "前買収価格からの比準価格", Cell::Number, Edit::Editable, "F_SUITEI_KAKAKU", "F_SUITEI_KAKAKU"},
        {18, "前年度評価格×時点修正率", Cell::Number, Edit::Editable, "F_ZEN_JITEN_KAKAKU", "F_ZEN_JITEN_KAKAKU"},
        {19, "評 価 格 (円/㎡)", Cell::Number, Edit::Valuation, "F_HYOKA_KAKAKU", "F_HYOKA_KAKAKU"},
        {20, "当該地区内の最高価格", Cell::Number, Edit::Locked, nullptr, "F_TOUGAI_SAIKOU_KAKAKU"},
        {21, "当該地区内の最低価格", Cell::Number, Edit::Locked, nullptr, "F_TOUGAI_SAITEI_KAKAKU"},
    }};
    return rows;
}

// Number 3 is appended whatever its value: ("中央", 5, 12) gives "中央5-12" and ("中央", 20, 0) gives
// "中央-0".
QString HyojunPointText(const QString& szNo1, qint32 lnNo2, qint32 lnNo3) {
    QString text = szNo1;
    if (lnNo2 != 0 && lnNo2 != 13 && lnNo2 != 20)
        text += QString::number(lnNo2);
    return text + QLatin1Char('-') + QString::number(lnNo3);
}

// The wrapper is attached to the grid first, because setUpRows formats cells through it.
HyojunKakakuSheet::HyojunKakakuSheet() {
    m_spd.StartObject(m_grid);
    setUpRows();
}

HyojunKakakuSheet::~HyojunKakakuSheet() {
    m_spd.EndObject();
    Close();
}

// ---- Life cycle ----------------------------------------------------------------------------------

bool HyojunKakakuSheet::Open(const QString& szPath) {
    m_szPath = szPath;
    const QString folder = AddBackslash(szPath);
    // The second file is tried only when the first has opened. If the second is refused,
    // Osmira.MDB is already open and the Close below releases it.
    if (OpenCheckedDatabase(m_db, folder + QStringLiteral("Osmira.MDB"), false, false, true) &&
        OpenCheckedDatabase(m_hikaku, folder + QStringLiteral("Hikaku.MDB"), false, false, true))
        return true;
    Close();
    return false;
}

// Also runs after a refused Open and from the destructor, so it can meet databases that are closed
// already.
void HyojunKakakuSheet::Close() {
    CloseDatabase(m_hikaku);
    CloseDatabase(m_db);
}

void HyojunKakakuSheet::Load() {
    // Both are reset first, so a second Load that fails does not keep the remarks or the flag of
    // the one before.
    m_remarks.clear();
    m_remarksRead = false;
    try {
        const RecordsetPtr rs = m_db->openSnapshot(QStringLiteral("SELECT * FROM T_TITLE WHERE F_CODE = 1"));
        if (!rs->eof()) {
            ClsTOMTitle title;
            title.RsToObj(*rs);
            m_remarks = NzStr(title.COLDATA(QStringLiteral("F_CHOSHO_SONOTA"))).toString();
        }
        // Set for a missing title row too, since no read failed then. An exception jumps past it,
        // and SaveSheet then leaves the stored remarks alone.
        m_remarksRead = true;
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("読み込みに失敗しました。\r\n"), vbExclamation);
    }
    BuildGrid();
}

// ---- The grid ------------------------------------------------------------------------------------

void HyojunKakakuSheet::setUpRows() {
    m_grid.setMaxRows(qint32(HyojunKakakuRows().size()));
    m_grid.setMaxCols(0);
    // Enter goes down the column, from one price to the next of the same area.
    m_grid.setEditEnterAction(2);
    // The row headers hold the longest caption, "前買収価格からの比準価格", whole.
    m_grid.setColWidth(0, 26);
    // Column -1 addresses the whole row. The formats are set while the grid has no columns, and
    // the columns addColumn appends later take them over.
    for (const HyojunKakakuRow& r : HyojunKakakuRows()) {
        m_grid.setCellText(0, r.row, QString::fromUtf8(r.header));
        switch (r.cell) {
        case Cell::Number: m_spd.SetupCellTypeFloat(-1, r.row, 1, kMaxNumber, kMinNumber, 0, false, true); break;
        case Cell::Text: m_spd.SetupCellTypeEdit(-1, r.row, 0, kTextLength, 0, 1, false); break;
        case Cell::Check: m_spd.SetupCellTypeCheck(-1, r.row, true); break;
        }
        // The institution rows start out locked across the sheet; addColumn opens them again in
        // column 1.
        const bool locked = r.edit == Edit::Locked || r.edit == Edit::FirstColumn;
        m_spd.setCellLock(-1, r.row, locked);
        m_spd.setCellForeColor(-1, r.row, locked ? vbBlue : vbBlack);
        m_spd.setCellBackColor(-1, r.row, locked ? kLockedBack : r.edit == Edit::Valuation ? kValuationBack : vbWhite);
    }
    m_grid.setRowHidden(hyojunrow::Code, true);
    m_grid.setRowHidden(hyojunrow::Mark, true);
}

void HyojunKakakuSheet::BuildGrid() {
    m_grid.setRedraw(false);
    m_grid.setMaxCols(0);
    try {
        // The first area by F_FUGOU becomes column 1, and so supplies the institutions that the
        // whole sheet shows.
        const RecordsetPtr rs = m_db->openSnapshot(QStringLiteral("SELECT * FROM T_JYOKYO ORDER BY F_FUGOU"));
        for (; !rs->eof(); rs->moveNext()) {
            ClsTOMJyokyo area;
            area.RsToObj(*rs);
            addColumn(area);
        }
    } catch (const std::exception& e) {
        // The return skips the normal place where redrawing is turned on again, so it is done
        // here, before the message.
        m_grid.setRedraw(true);
        MsgBox(ErrorNumberText(e), vbCritical);
        return;
    }
    m_grid.setRedraw(true);
}

void HyojunKakakuSheet::addColumn(const TableRecord& area) {
    const qint32 col = m_grid.MaxCols() + 1;
    m_grid.setMaxCols(col);
    m_grid.setColWidth(col, kColumnWidth);
    for (const HyojunKakakuRow& r : HyojunKakakuRows()) {
        if (!r.shown)
            continue;
        const QVariant value = area.COLDATA(QLatin1String(r.shown));
        // Row 5 has its own branch because its cell is text but its value a number: 12 becomes
        // "１２". Institution cells after column 1 copy that column instead of their own record, so
        // areas with differing records still show one name.
        if (r.row == hyojunrow::HyojunFugou)
            m_spd.setCellText(col, r.row, toWide(CStr(NzVal(value))));
        else if (r.cell == Cell::Number)
            setNumber(col, r.row, NzVal(value));
        else if (r.edit == Edit::FirstColumn && col > 1)
            m_spd.setCellText(col, r.row, m_spd.CellText(1, r.row));
        else
            m_spd.setCellText(col, r.row, NzStr(value));
    }
    m_spd.setCellValue(col, hyojunrow::Mark, 0);
    if (col == 1) {
        for (qint32 row : {hyojunrow::KanteiA, hyojunrow::KanteiB}) {
            m_spd.setCellLock(col, row, false);
            m_spd.setCellForeColor(col, row, vbBlack);
            m_spd.setCellBackColor(col, row, vbWhite);
        }
    }
    const qint32 code = CLng(NzVal(area.COLDATA(QStringLiteral("F_CODE"))));
    fillPoint(col, code, true);
    fillPoint(col, code, false);
    fillParcelRange(col, code);
}

void HyojunKakakuSheet::fillPoint(qint32 lnCol, qint32 lnJyokyoCode, bool bKouji) {
    const QString prefix = bKouji ? QStringLiteral("F_KOUJI") : QStringLiteral("F_KIJUN");
    // Only the column prefix, one of two fixed strings, is put into the SQL text; the area code is
    // bound. The <> '' test also drops rows with Null there, as a comparison with Null is not
    // true.
    const RecordsetPtr rs = m_db->openSnapshot(
        QStringLiteral("SELECT * FROM T_RUIJI WHERE F_JYOKYO_CODE = ? AND (%1_NO1 <> '') ORDER BY F_GYO").arg(prefix),
        {lnJyokyoCode});
    // The price cell is addressed as textRow + 1, so each price row must stay directly below its
    // point's row: 10 below 9, 12 below 11.
    const qint32 textRow = bKouji ? hyojunrow::Kouji : hyojunrow::Kijun;
    if (rs->eof()) {
        m_spd.setCellText(lnCol, textRow, QString());
        m_spd.setCellText(lnCol, textRow + 1, QString());
        return;
    }
    ClsTOMRuiji ruiji;
    ruiji.RsToObj(*rs);
    // The comparables database has to be handed over before ReCalcKakaku, and the price is read
    // only after it.
    ruiji.DBHikakuObj(m_hikaku.get());
    ruiji.ReCalcKakaku();
    m_spd.setCellText(lnCol, textRow,
                      HyojunPointText(NzStr(ruiji.COLDATA(prefix + QStringLiteral("_NO1"))).toString(),
                                      CLng(NzVal(ruiji.COLDATA(prefix + QStringLiteral("_NO2")))),
                                      CLng(NzVal(ruiji.COLDATA(prefix + QStringLiteral("_NO3"))))));
    setNumber(lnCol, textRow + 1, bKouji ? ruiji.KoujiKakaku() : ruiji.KijunKakaku());
}

void HyojunKakakuSheet::fillParcelRange(qint32 lnCol, qint32 lnJyokyoCode) {
    try {
        // An aggregate without GROUP BY returns one row even when no parcel matches, with Null in
        // both fields, which NzVal turns into 0; hence no eof test. The IS NULL part keeps parcels
        // without an F_ZAN_KBN, which <> 2 alone would drop. Prices 48000, 52000 and 60000, the
        // last with F_ZAN_KBN 2, give 52000 and 48000.
        const RecordsetPtr rs = m_db->openSnapshot(QStringLiteral("SELECT "
                                                                  "       MAX(F_BAISHU_KAKAKU) AS AF_MAX "
                                                                  "     , MIN(F_BAISHU_KAKAKU) AS AF_MIN "
                                                                  "FROM T_TAISHO "
                                                                  "WHERE F_JYOKYO_CODE = ? AND "
                                                                  "     (F_ZAN_KBN <> 2 OR F_ZAN_KBN IS NULL)"),
                                                   {lnJyokyoCode});
        setNumber(lnCol, hyojunrow::Saikou, NzVal(rs->value(QStringLiteral("AF_MAX"))));
        setNumber(lnCol, hyojunrow::Saitei, NzVal(rs->value(QStringLiteral("AF_MIN"))));
    } catch (const std::exception& e) {
        // Caught here, so BuildGrid goes on with the next area instead of ending in its own
        // handler.
        MsgBox(ErrorNumberText(e), vbCritical);
    }
}

void HyojunKakakuSheet::setNumber(qint32 lnCol, qint32 lnRow, double dValue) {
    m_spd.setCellText(lnCol, lnRow, CStr(dValue));
}

double HyojunKakakuSheet::number(qint32 lnCol, qint32 lnRow) const {
    return NzVal(m_spd.CellText(lnCol, lnRow));
}

qint32 HyojunKakakuSheet::areaCode(qint32 lnCol) const {
    return CLng(number(lnCol, hyojunrow::Code));
}

void HyojunKakakuSheet::Spd_Change(qint32 lnCol, qint32 lnRow) {
    if ((lnRow == hyojunrow::KanteiA || lnRow == hyojunrow::KanteiB) && lnCol == 1) {
        // The copy keeps the view in step with SavePrices, which takes the institutions from
        // column 1 for every area.
        const QVariant name = m_spd.CellText(1, lnRow);
        for (qint32 col = 2; col <= m_grid.MaxCols(); ++col)
            m_spd.setCellText(col, lnRow, name);
    } else if (lnRow == hyojunrow::Hyoka) {
        RepriceArea(lnCol);
    }
}

// ---- Saving --------------------------------------------------------------------------------------

bool HyojunKakakuSheet::SaveSheet() {
    try {
        // An exception before the commit drops remarks and prices together. Under RepriceArea this
        // transaction lies inside the one across both files and becomes final only with it.
        Transaction writes(*m_db);
        ClsTOMTitle title;
        title.setCOLDATA(QStringLiteral("F_CODE"), 1);
        // Remarks that never reached the box are not written over with its empty text.
        if (m_remarksRead && title.ReadPrimary(*m_db)) {
            title.setCOLDATA(QStringLiteral("F_CHOSHO_SONOTA"), m_remarks);
            if (!title.UpdateRec(*m_db))
                writeFailed(title);
        }
        SavePrices();
        writes.commit();
        return true;
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
}

void HyojunKakakuSheet::SavePrices() {
    for (qint32 col = 1; col <= m_grid.MaxCols(); ++col) {
        ClsTOMJyokyo area;
        // The key is set before ReadPrimary, which looks the record up by it.
        area.setCOLDATA(QStringLiteral("F_CODE"), areaCode(col));
        if (!area.ReadPrimary(*m_db))
            continue;
        for (const HyojunKakakuRow& r : HyojunKakakuRows()) {
            if (!r.saved)
                continue;
            // In column 3, row 13 is taken from column 1 but row 14 from column 3. The other
            // branch stores whole numbers, which fits because the remaining saved rows are
            // numeric; a further saved text row would need its own branch.
            if (r.edit == Edit::FirstColumn)
                area.setCOLDATA(QLatin1String(r.saved), RTrim(m_spd.CellText(1, r.row).toString()));
            else
                area.setCOLDATA(QLatin1String(r.saved), CLng(number(col, r.row)));
        }
        if (!area.UpdateRec(*m_db))
            writeFailed(area);
    }
}

void HyojunKakakuSheet::RepriceArea(qint32 lnCol) {
    // Declared before the transaction so that it outlives it, as the transaction works on its
    // comparables database.
    ClsYouinAll youin;
    youin.setTree(true);
    youin.DBPath(m_szPath);
    // The sheet and the area's prices recomputed from it are one commit of both files.
    TransactionAcross both(*m_db, youin.comparablesDatabase());
    // SaveSheet has already shown its message; returning here leaves the outer transaction
    // uncommitted.
    if (!SaveSheet())
        return;
    const qint32 code = areaCode(lnCol);
    // There is nothing to re-price without an area, but the sheet just saved still has to be
    // committed.
    if (code == 0) {
        both.commit();
        return;
    }
    ClsTOMJyokyo area;
    area.setCOLDATA(QStringLiteral("F_CODE"), code);
    // Read after the save, so the record carries the new valuation. An exception from the engine
    // leaves before the commit below.
    if (area.ReadPrimary(*m_db)) {
        youin.setYouinKbn(1);
        youin.setHyojunHikakuKbn(1);
        youin.setDBObj(*m_db);
        youin.setSanteiKbn(1);
        youin.LoadData(area);
        youin.SaveData();
    }
    both.commit();
    // SavePrices writes these cells back, so a stale range would replace the engine's on the next
    // save.
    fillParcelRange(lnCol, code);
}

}  // namespace pel
