#pragma once

#include "core/common/ClaSpread.h"
#include "core/editors/HijunKey.h"
#include "core/platform/grid/GridModel.h"

#include <QList>
#include <QString>

namespace pel {

class Database;

// The one table open in the comparison-table editor, on a grid: laid out from the item catalogue
// (ClsKomokuData), loaded from and saved to a comparison-table database (Hijun.MDB). The editor's
// form shows grid() and forwards the decimal setting, the rounding method and 再計算 here.
//
// Two table kinds (eKijunHijunKbn):
//   2 comparison table (比準表), n = the item's number of ranks, n rows and n + 2 columns:
//     column 1 the rank names (locked), column 2 "格差" the rank's own differential (T_MIDASHI),
//     column 2 + c the differential of a comparable of rank c against a standard land of the
//     row's rank (T_KAKUSA); the diagonal cell is locked, empty and button-face coloured.
//   1 criteria table (基準表), n rows: column 1 the rank names, column 2 hidden, column 2 + t the
//     criterion of the row's rank under the item's criteria title t (T_JYOKEN), typed by the
//     catalogue; a cell the catalogue disables for the rank is locked and grey.
//
//     HijunGrid table(2);
//     if (table.LoadHijun(db, key)) { table.setKeta(3); table.RecalcKakusa(); table.SaveHijun(db); }
//
// Numbers. A differential is cut toward zero to the decimal setting's places (KETA 1 none, 2 one,
// 3 two) whenever it is used or saved; only 再計算 rounds, with the rounding method (HASU 1 四捨五入,
// 2 切り捨て, 6 切り上げ, 7 丸め計算), through roundKakusa.
//
// Read-only (bCellLock): every cell stays locked and SaveHijun writes nothing.
class HijunGrid {
public:
    // The decimal settings and rounding methods a table may carry, in list order; a stored code
    // outside them is shown as the first default (2 and 1).
    static const QList<qint32>& ketaCodes();
    static const QList<qint32>& hasuCodes();

    explicit HijunGrid(qint32 eKijunHijunKbn);
    HijunGrid(const HijunGrid&) = delete;
    HijunGrid& operator=(const HijunGrid&) = delete;

    qint32 kijunHijunKbn() const { return m_kind; }
    GridModel& grid() { return m_grid; }
    ClaSpread& spread() { return m_spread; }

    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool bCellLock);

    // Whether a table is open, and its key (the editor's only record of an open table).
    bool isOpen() const { return m_open; }
    const HijunKey& key() const { return m_key; }
    // Closes the table without saving it: no key, an empty grid.
    void ClearEditArea();

    // Lays out and fills the grid for the key's item. An item the catalogue does not know is not
    // opened: the box "読み込もうとしたﾃﾞｰﾀは…存在しません。" and False, with no table open (so
    // nothing is ever saved over it). Without a T_MAIN row the grid shows the catalogue's ranks,
    // zeros and the settings 小数点１桁 and 四捨五入. Stored child rows that fall outside the grid
    // (a rank or title the catalogue no longer has) are passed over. A database error gives the
    // same box and False, the grid as far as it got and no table open.
    bool LoadHijun(Database& obDB, const HijunKey& key);

    // The decimal setting (CboKeta): setting it re-types the number cells (no value changes).
    qint32 keta() const { return m_keta; }
    void setKeta(qint32 keta);
    // The rounding method (CboHasu); used by 再計算 and stored by SaveHijun.
    qint32 hasu() const { return m_hasu; }
    void setHasu(qint32 hasu) { m_hasu = hasu; }

    // 再計算 of a comparison table: every off-diagonal cell from the ranks' own differentials,
    // ((100 + K(c)) / (100 + K(r)) − 1) × 100 rounded with the decimal setting and rounding
    // method. A standard-land rank whose own differential is −100 (nothing to divide by) keeps
    // its row as it is. A result outside the decimal setting's range (a rank near −100) leaves
    // its cell as it was, and one warning names every such cell with the value it could not
    // take. Nothing on a criteria table or an empty grid.
    void RecalcKakusa();

    // Writes the open table in one transaction: the T_MAIN row (inserted when missing, with the
    // area columns of the table it joins, ClsTHijunMain::ReadTableArea), its decimal setting and rounding method,
    // then its ranks (n T_MIDASHI rows) and cells (n × n T_KAKUSA rows, the diagonal 0), or its
    // criteria (T_JYOKEN, one row per rank and title), all with new keys. True when nothing is
    // open, read-only or written; on any error the unexpected-error box, every row as it was, and
    // False. A comparison table whose ranks' own differentials the user changed since it was
    // opened or last recalculated is recalculated first (RecalcKakusa), so that what is stored
    // agrees with itself; cells typed into the matrix of unchanged differentials are kept.
    bool SaveHijun(Database& obDB);

    // Single-table mode: the cell of standard-land rank szRowRank (column 1) and comparable rank
    // szColRank (column headers from 3) becomes the active cell, white on red. False, nothing
    // marked, when either is empty or not found (a criteria table has no rank headers).
    bool MarkCell(const QString& szRowRank, const QString& szColRank);

    // The number of ranks (grid rows) of the open table.
    qint32 rankCount() const { return m_grid.MaxRows(); }

private:
    void layOutKakusa(const QStringList& ranks);
    void layOutJyoken(const QStringList& ranks);
    void loadMidashi(Database& obDB, qint32 code);
    void loadKakusa(Database& obDB, qint32 code);
    void loadJyoken(Database& obDB, qint32 code);
    void SetKetaCellType(qint32 keta);
    void lockAll();
    // A cell's number cut toward zero to the decimal setting (an empty cell is 0).
    double cutToKeta(qint32 col, qint32 row) const;
    qint32 writeMain(Database& obDB);
    void writeMidashi(Database& obDB, qint32 code);
    void writeKakusa(Database& obDB, qint32 code);
    void writeJyoken(Database& obDB, qint32 code);

    qint32 m_kind;
    GridModel m_grid;
    ClaSpread m_spread;
    HijunKey m_key;
    bool m_open = false;
    bool m_readOnly = false;
    bool m_kakusaChanged = false;  // a rank's own differential typed since the matrix was derived
    qint32 m_keta = 2;
    qint32 m_hasu = 1;
};

}  // namespace pel
