/*
 * Holds one table on a grid between reading it from the database and writing it back, either as a
 * matrix of differentials by rank (kind 2) or as criteria per rank (kind 1). LoadHijun takes ranks
 * and titles from the catalogue, lays the grid out and only then puts the stored child rows over
 * it, so the catalogue decides the shape and those rows only fill cells. SaveHijun reads the cells
 * back and replaces the child rows. m_open gates recalculating and saving, m_keta governs how
 * numbers are cut, and m_kakusaChanged makes a save derive the matrix again.
 */
#include "core/editors/HijunGrid.h"

#include "core/common/MduMain.h"
#include "core/factor/ClsHijunSettei.h"
#include "core/factor/ClsKomokuData.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTHijunJyoken.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"

#include <algorithm>

namespace pel {

namespace {

// Columns count from 1 and row 0 holds the headers. Rank or title number i has its cells in column
// i + kColKakusa: with three ranks the matrix fills columns 3 to 5, and the diagonal cell of row 2
// is in column 4.
constexpr qint32 kColTitle = 1;
constexpr qint32 kColKakusa = 2;
constexpr qint32 kFirstCell = 3;
// kDefaultKeta also replaces a decimal setting of 0 in cell typing, cutting and the range check,
// since setKeta stores whatever it is given.
constexpr qint32 kDefaultKeta = 2;
constexpr qint32 kDefaultHasu = 1;
constexpr qint16 kTruncate = 2;
constexpr quint32 kDisabledBack = RGB(192, 192, 192);

const QString kLoadFailed = QStringLiteral("読み込もうとしたﾃﾞｰﾀは\r\n移動または削除されているため存在しません。");

// The rows of one child table of the item, in the order given.
RecordsetPtr childRows(Database& obDB, const QString& table, qint32 code, const QString& order) {
    // Table and order are pasted into the SQL text because a parameter cannot stand for a name, so
    // callers must pass fixed literals; only the parent code is bound.
    return obDB.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_PARENT_CODE = ? ORDER BY %2").arg(table, order),
                             {code});
}

}  // namespace

const QList<qint32>& HijunGrid::ketaCodes() {
    static const QList<qint32> codes{1, 2, 3};
    return codes;
}

const QList<qint32>& HijunGrid::hasuCodes() {
    static const QList<qint32> codes{1, 2, 6, 7};
    return codes;
}

HijunGrid::HijunGrid(qint32 eKijunHijunKbn) : m_kind(eKijunHijunKbn) {
    // The wrapper is tied to the grid before any layout goes through it. The handler connected
    // next captures this, so the object has to stay where it was built, which the deleted copy
    // operations ensure.
    m_spread.StartObject(m_grid);
    // The matrix follows from the ranks' own differentials: one the user changes leaves it to be
    // derived again.
    QObject::connect(&m_grid, &GridModel::Change, &m_grid, [this](int col, int) {
        if (col == kColKakusa)
            m_kakusaChanged = true;
    });
}

// Turning the flag off does not unlock cells already locked; the next LoadHijun sets the locks
// afresh.
void HijunGrid::setReadOnly(bool bCellLock) {
    m_readOnly = bCellLock;
    if (m_readOnly)
        lockAll();
}

// LoadHijun starts with this, so a failed load leaves no key of the previous table behind.
// Dropping the change flag keeps an abandoned edit from causing a recalculation in the next table.
// The decimal setting and rounding method stay as they were.
void HijunGrid::ClearEditArea() {
    m_key = HijunKey();
    m_open = false;
    m_kakusaChanged = false;
    m_grid.setMaxRows(0);
    m_grid.setMaxCols(0);
}

bool HijunGrid::LoadHijun(Database& obDB, const HijunKey& key) {
    ClearEditArea();
    ClsKomokuData catalogue;
    if (!catalogue.SeekYouinData(key.chiikiKbn, key.youtoName, key.kbn, key.jyokenName, key.komokuName)) {
        MsgBox(kLoadFailed, vbExclamation);
        return false;
    }
    // The earlier redraw state is remembered and put back on both ways out, so a caller that had
    // already switched redrawing off keeps it off.
    const bool redraw = m_grid.redraw();
    m_grid.setRedraw(false);
    try {
        QStringList ranks;
        for (qint32 i = 1; i <= catalogue.RankCnt(); ++i)
            ranks << catalogue.Rank(i);
        if (m_kind == 2)
            layOutKakusa(ranks);
        else
            layOutJyoken(ranks);
        m_key = key;
        m_open = true;

        ClsTHijunMain main;
        key.toRecord(main);
        const bool found = main.ReadOtherKey(obDB);
        // The code 0 is only a filler: child rows are read just when the T_MAIN row was found.
        const qint32 code = found ? CLng(main.COLDATA(QStringLiteral("F_CODE"))) : 0;
        const qint32 keta = found ? CLng(main.COLDATA(QStringLiteral("F_KETA"))) : kDefaultKeta;
        const qint32 hasu = found ? CLng(main.COLDATA(QStringLiteral("F_HASU"))) : kDefaultHasu;
        // A criteria row first written by writeMain carries 0 for both settings, so it comes back
        // here as the defaults.
        m_keta = ketaCodes().contains(keta) ? keta : kDefaultKeta;
        m_hasu = hasuCodes().contains(hasu) ? hasu : kDefaultHasu;

        if (m_kind == 2) {
            SetKetaCellType(m_keta);
            const qint32 n = m_grid.MaxRows();
            // Every cell off the diagonal starts at 0 and the stored rows are laid over that, so a
            // pair of ranks with no T_KAKUSA row shows 0 rather than an empty cell.
            for (qint32 row = 1; row <= n; ++row)
                for (qint32 col = kFirstCell; col <= n + 2; ++col)
                    if (col != row + kColKakusa)
                        m_grid.setCellNumber(col, row, 0);
            if (found) {
                loadMidashi(obDB, code);
                loadKakusa(obDB, code);
            }
        } else {
            // The grid grows by one column per title, after the hidden column 2, so title t lands
            // in column t + 2.
            for (qint32 t = 1; t <= catalogue.JyokenTitleCnt(); ++t) {
                const qint32 col = kColKakusa + t;
                m_grid.setMaxCols(col);
                m_spread.setCellText(col, 0, catalogue.JyokenTitle(t));
                const QString type = catalogue.DataType(t);
                const qint32 length = catalogue.DataLength(t);
                if (type == QStringLiteral("String")) {
                    m_spread.SetupCellTypeEdit(col, -1, 0, length, 0, 1, false);
                    m_spread.setColWidth(col, std::min(length, 120));
                } else if (type == QStringLiteral("Combo")) {
                    m_spread.SetupCellTypeComboBox(col, -1, true);
                    m_spread.setCellCboData(col, -1, catalogue.Combo(t));
                    m_spread.setColWidth(col, length + 3);
                } else {
                    // Any type other than String and Combo is taken as a number, with the limits
                    // and decimal places the catalogue gives.
                    m_spread.SetupCellTypeFloat(col, -1, 1, catalogue.Max(t), catalogue.Min(t), catalogue.Places(t),
                                                false, true);
                }
                // Locks are set cell by cell because a title may apply to some ranks only. This
                // has to come before loadJyoken, which passes over stored values for locked cells.
                for (qint32 row = 1; row <= m_grid.MaxRows(); ++row) {
                    const bool enabled = catalogue.Enable(t, row);
                    m_spread.setCellLock(col, row, !enabled);
                    if (!enabled)
                        m_spread.setCellBackColor(col, row, kDisabledBack);
                }
            }
            if (found)
                loadJyoken(obDB, code);
        }
        // Locking everything comes last: done before loadJyoken, it would make that method skip
        // every stored value and show an empty table.
        if (m_readOnly)
            lockAll();
    } catch (const std::exception&) {
        // A table read only in part is shown as far as it got but not kept open: saving it would
        // write the missing cells over the stored ones.
        m_key = HijunKey();
        m_open = false;
        m_grid.setRedraw(redraw);
        MsgBox(kLoadFailed, vbExclamation);
        return false;
    }
    m_grid.setRedraw(redraw);
    return true;
}

void HijunGrid::layOutKakusa(const QStringList& ranks) {
    const qint32 n = qint32(ranks.size());
    m_grid.setMaxRows(n);
    m_grid.setMaxCols(n + 2);
    m_spread.setCellText(kColTitle, 0, QStringLiteral("見出し"));
    m_spread.setCellText(kColKakusa, 0, QStringLiteral("格差"));
    for (qint32 i = 1; i <= n; ++i) {
        m_spread.setCellText(kColTitle, i, ranks.at(i - 1));
        m_spread.setCellLock(kColTitle, i, true);
        m_spread.setCellText(kColKakusa + i, 0, ranks.at(i - 1));
    }
}

void HijunGrid::layOutJyoken(const QStringList& ranks) {
    const qint32 n = qint32(ranks.size());
    m_grid.setMaxRows(n);
    m_grid.setMaxCols(2);
    m_spread.setCellText(kColTitle, 0, QStringLiteral("見出し"));
    for (qint32 i = 1; i <= n; ++i) {
        m_spread.setCellText(kColTitle, i, ranks.at(i - 1));
        m_spread.setCellLock(kColTitle, i, true);
    }
    // Column 2 has no use in a criteria table but is kept and hidden, so both kinds share the same
    // offset between stored and grid columns.
    m_spread.setCellHidden(kColKakusa, -4, true);
}

void HijunGrid::loadMidashi(Database& obDB, qint32 code) {
    RecordsetPtr rs = childRows(obDB, QStringLiteral("T_MIDASHI"), code, QStringLiteral("F_ROW"));
    for (; !rs->eof(); rs->moveNext()) {
        const qint32 row = CLng(rs->value(QStringLiteral("F_ROW")));
        // F_ROW is the rank's position, not its name, so a row beyond the present number of ranks
        // has no place in the grid.
        if (row < 1 || row > m_grid.MaxRows())
            continue;
        m_grid.setCellNumber(kColKakusa, row, CDbl(rs->value(QStringLiteral("F_KAKUSA"))));
    }
}

void HijunGrid::loadKakusa(Database& obDB, qint32 code) {
    RecordsetPtr rs = childRows(obDB, QStringLiteral("T_KAKUSA"), code, QStringLiteral("F_COL, F_ROW"));
    const qint32 n = m_grid.MaxRows();
    for (; !rs->eof(); rs->moveNext()) {
        const qint32 row = CLng(rs->value(QStringLiteral("F_ROW")));
        const qint32 col = CLng(rs->value(QStringLiteral("F_COL"))) + kColKakusa;
        // The last test drops the diagonal: F_ROW 2 with F_COL 2 maps to column 4, which is row +
        // 2, and that cell must stay empty although writeKakusa stores a 0 for it.
        if (row < 1 || row > n || col < kFirstCell || col > n + 2 || col == row + kColKakusa)
            continue;
        m_grid.setCellNumber(col, row, CDbl(rs->value(QStringLiteral("F_KAKUSA"))));
    }
}

void HijunGrid::loadJyoken(Database& obDB, qint32 code) {
    RecordsetPtr rs = childRows(obDB, QStringLiteral("T_JYOKEN"), code, QStringLiteral("F_ROW, F_COL"));
    for (; !rs->eof(); rs->moveNext()) {
        const qint32 row = CLng(rs->value(QStringLiteral("F_ROW")));
        const qint32 col = CLng(rs->value(QStringLiteral("F_COL"))) + kColKakusa;
        if (row < 1 || row > m_grid.MaxRows() || col < kFirstCell || col > m_grid.MaxCols() ||
            m_grid.cellLock(col, row))
            continue;
        m_spread.setCellValue(col, row, CStr(rs->value(QStringLiteral("F_VALUE"))));
    }
}

// Before a table is open the setting is only remembered, and LoadHijun replaces it with the stored
// one. The criteria table has its cell types from the catalogue, so the setting never re-types it.
void HijunGrid::setKeta(qint32 keta) {
    m_keta = keta;
    if (m_kind == 2 && m_open)
        SetKetaCellType(keta);
}

// Gives column 2 and the matrix the number type, range and decimal places of the setting. Column 2
// can never meet the diagonal test, as row + 2 is at least 3.
void HijunGrid::SetKetaCellType(qint32 keta) {
    if (keta == 0)
        keta = kDefaultKeta;
    const qint32 n = m_grid.MaxRows();
    for (qint32 row = 1; row <= n; ++row) {
        for (qint32 col = kColKakusa; col <= n + 2; ++col) {
            if (col == row + kColKakusa) {
                m_grid.setCellLock(col, row, true);
                m_grid.setCellBackColor(col, row, vbButtonFace);
                m_grid.setCellText(col, row, QString());
                continue;
            }
            m_grid.setCellLock(col, row, false);
            m_spread.SetupCellTypeFloat(col, row, 1, GetKetaMax(keta), GetKetaMin(keta), qint16(GetKetaPlaces(keta)),
                                        false, true);
        }
    }
    // The loop above has just unlocked the number cells, so a read-only table must be locked again
    // here.
    if (m_readOnly)
        lockAll();
}

void HijunGrid::lockAll() {
    for (qint32 row = 1; row <= m_grid.MaxRows(); ++row)
        for (qint32 col = 1; col <= m_grid.MaxCols(); ++col)
            m_grid.setCellLock(col, row, true);
}

double HijunGrid::cutToKeta(qint32 col, qint32 row) const {
    const QString text = m_grid.cellText(col, row);
    const double value = text.trimmed().isEmpty() ? 0.0 : Val(text);
    // Setting 2 passes 1 - 2 = -1 and keeps one decimal place, setting 3 passes -2 and keeps two:
    // 1.29 under setting 2 becomes 1.2, and -1.29 becomes -1.2.
    return RoundValue(value, kTruncate, qint16(1 - (m_keta == 0 ? kDefaultKeta : m_keta)));
}

void HijunGrid::RecalcKakusa() {
    if (m_kind != 2 || !m_open || m_grid.MaxRows() == 0)
        return;
    // Cleared before the work, so SaveHijun does not derive the matrix a second time, even when
    // some results are refused below.
    m_kakusaChanged = false;
    const qint32 n = m_grid.MaxRows();
    const qint32 keta = m_keta == 0 ? kDefaultKeta : m_keta;
    const double lowest = Val(GetKetaMin(keta));
    const double highest = Val(GetKetaMax(keta));
    // The ranks' own differentials are cut once, before any cell is written, so the matrix is
    // derived from the same numbers that writeMidashi stores. The list counts from 0, hence the r
    // - 1 and c - 1 below.
    QList<double> own;
    for (qint32 row = 1; row <= n; ++row)
        own << cutToKeta(kColKakusa, row);
    QStringList refused;
    for (qint32 c = 1; c <= n; ++c) {
        for (qint32 r = 1; r <= n; ++r) {
            const double base = 100 + own.at(r - 1);
            if (r == c || base == 0)
                continue;
            // The column's rank is divided by the row's. With 5 for the column, -5 for the row,
            // setting 2 and method 1, 105 / 95 gives 10.526… and the cell gets 10.5; the mirrored
            // cell gets 95 / 105, about -9.52, so -9.5.
            const double d = roundKakusa(((100 + own.at(c - 1)) / base - 1) * 100, m_keta, m_hasu);
            // The cell would be emptied and saved as 0: it keeps what it held, and the user is told.
            if (d < lowest || d > highest) {
                refused << QStringLiteral("「%1」の行・「%2」の列：%3")
                               .arg(m_grid.cellText(kColTitle, r), m_grid.cellText(c + kColKakusa, 0),
                                    Format(d, QStringLiteral("#,") + GetKetaFormat(keta)));
                continue;
            }
            m_grid.setCellNumber(c + kColKakusa, r, d);
        }
    }
    if (refused.isEmpty())
        return;
    // The box names ten cells at most and counts the rest: 13 refused cells give ten lines and
    // then "ほか3ｾﾙ".
    constexpr int kNamed = 10;
    QString text = QStringLiteral("再計算の結果が格差の範囲（%1～%2）を超えるため、次のｾﾙは元の値のままです。")
                       .arg(GetKetaMin(keta), GetKetaMax(keta));
    text += QStringLiteral("\r\n\r\n") + QStringList(refused.mid(0, kNamed)).join(QStringLiteral("\r\n"));
    if (refused.size() > kNamed)
        text += QStringLiteral("\r\nほか%1ｾﾙ").arg(refused.size() - kNamed);
    MsgBox(text, vbExclamation);
}

bool HijunGrid::SaveHijun(Database& obDB) {
    if (!m_open || m_readOnly)
        return true;
    // Never the new differentials beside the matrix of the old ones.
    if (m_kind == 2 && m_kakusaChanged)
        RecalcKakusa();
    // The recalculation, which may show its own warning, is done before the transaction begins. An
    // exception before commit keeps the main row, ranks and cells from being stored in part.
    try {
        Transaction transaction(obDB);
        const qint32 code = writeMain(obDB);
        if (m_kind == 2) {
            writeMidashi(obDB, code);
            writeKakusa(obDB, code);
        } else {
            writeJyoken(obDB, code);
        }
        transaction.commit();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
    return true;
}

// Finds or creates the T_MAIN row and returns its F_CODE, which the child rows carry as
// F_PARENT_CODE; it therefore has to run first. A new row takes its code from the record after
// InsertRec.
qint32 HijunGrid::writeMain(Database& obDB) {
    ClsTHijunMain main;
    m_key.toRecord(main);
    if (!main.ReadOtherKey(obDB)) {
        main.ReadTableArea(obDB);
        main.setCOLDATA(QStringLiteral("F_SEQ"), 0);
        main.setCOLDATA(QStringLiteral("F_KETA"), 0);
        main.setCOLDATA(QStringLiteral("F_HASU"), 0);
        requireSuccess(main.InsertRec(obDB));
    }
    // Only a comparison table stores the two settings; an existing criteria row is left untouched.
    if (m_kind == 2) {
        main.setCOLDATA(QStringLiteral("F_KETA"), m_keta);
        main.setCOLDATA(QStringLiteral("F_HASU"), m_hasu);
        requireSuccess(main.UpdateRec(obDB));
    }
    return CLng(main.COLDATA(QStringLiteral("F_CODE")));
}

// Old rows are deleted by parent code and not updated, so ranks that loadMidashi passed over
// disappear with the first save. Clear before each insert keeps values of the previous row out of
// the next.
void HijunGrid::writeMidashi(Database& obDB, qint32 code) {
    ClsTHijunMidashi midashi;
    midashi.Clear();
    midashi.setCOLDATA(QStringLiteral("F_PARENT_CODE"), code);
    requireSuccess(midashi.DeleteParentCode(obDB));
    for (qint32 row = 1; row <= m_grid.MaxRows(); ++row) {
        midashi.Clear();
        midashi.setCOLDATA(QStringLiteral("F_PARENT_CODE"), code);
        midashi.setCOLDATA(QStringLiteral("F_ROW"), row);
        midashi.setCOLDATA(QStringLiteral("F_ROW_TITLE"), m_grid.cellText(kColTitle, row));
        midashi.setCOLDATA(QStringLiteral("F_KAKUSA"), cutToKeta(kColKakusa, row));
        requireSuccess(midashi.InsertRec(obDB));
    }
}

void HijunGrid::writeKakusa(Database& obDB, qint32 code) {
    ClsTHijunKakusa kakusa;
    kakusa.Clear();
    kakusa.setCOLDATA(QStringLiteral("F_PARENT_CODE"), code);
    requireSuccess(kakusa.DeleteParentCode(obDB));
    const qint32 n = m_grid.MaxRows();
    for (qint32 row = 1; row <= n; ++row) {
        for (qint32 c = 1; c <= n; ++c) {
            kakusa.Clear();
            kakusa.setCOLDATA(QStringLiteral("F_PARENT_CODE"), code);
            kakusa.setCOLDATA(QStringLiteral("F_ROW"), row);
            kakusa.setCOLDATA(QStringLiteral("F_COL"), c);
            kakusa.setCOLDATA(QStringLiteral("F_COL_TITLE"), m_grid.cellText(c + kColKakusa, 0));
            kakusa.setCOLDATA(QStringLiteral("F_ROW_TITLE"), m_grid.cellText(kColTitle, row));
            // The diagonal needs no case of its own: its cell is empty, and cutToKeta turns empty
            // text into 0. Three ranks give nine rows, three of them diagonal.
            kakusa.setCOLDATA(QStringLiteral("F_KAKUSA"), cutToKeta(c + kColKakusa, row));
            requireSuccess(kakusa.InsertRec(obDB));
        }
    }
}

void HijunGrid::writeJyoken(Database& obDB, qint32 code) {
    ClsTHijunJyoken jyoken;
    jyoken.Clear();
    jyoken.setCOLDATA(QStringLiteral("F_PARENT_CODE"), code);
    requireSuccess(jyoken.DeleteParentCode(obDB));
    for (qint32 row = 1; row <= m_grid.MaxRows(); ++row) {
        for (qint32 col = kFirstCell; col <= m_grid.MaxCols(); ++col) {
            jyoken.Clear();
            jyoken.setCOLDATA(QStringLiteral("F_PARENT_CODE"), code);
            jyoken.setCOLDATA(QStringLiteral("F_ROW"), row);
            // Takes off the offset that loadJyoken adds: grid column 3 is stored as F_COL 1.
            // Disabled cells get a row too, but loading skips it while they stay locked.
            jyoken.setCOLDATA(QStringLiteral("F_COL"), col - kColKakusa);
            jyoken.setCOLDATA(QStringLiteral("F_VALUE"), CStr(m_spread.CellValue(col, row)));
            requireSuccess(jyoken.InsertRec(obDB));
        }
    }
}

// Both ranks are looked up by the names shown in the grid, so a table must be loaded first; each
// search stops at its first match.
bool HijunGrid::MarkCell(const QString& szRowRank, const QString& szColRank) {
    if (szRowRank.isEmpty() || szColRank.isEmpty() || m_kind != 2)
        return false;
    qint32 row = 0;
    qint32 col = 0;
    for (qint32 r = 1; r <= m_grid.MaxRows() && row == 0; ++r)
        if (m_grid.cellText(kColTitle, r) == szRowRank)
            row = r;
    for (qint32 c = kFirstCell; c <= m_grid.MaxCols() && col == 0; ++c)
        if (m_grid.cellText(c, 0) == szColRank)
            col = c;
    if (row == 0 || col == 0)
        return false;
    m_grid.setActiveCell(col, row);
    m_grid.setCellForeColor(col, row, vbWhite);
    m_grid.setCellBackColor(col, row, vbRed);
    return true;
}

}  // namespace pel
