#pragma once

#include "core/common/ClaSpread.h"
#include "core/factor/ClsHijunSettei.h"
#include "core/platform/grid/GridModel.h"

#include <QList>
#include <QString>

#include <optional>

namespace pel {

class Database;

// One group of the calculation settings: the comparison tables of a folder that share factor kind
// (F_KBN), region kind (F_CHIIKI_KBN) and use (F_YOUTO_NAME), whatever their names. The fields
// are kept as values, so a use name holding "\" still names its own group.
struct HijunSetteiGroup {
    qint32 chiikiKbn = 0;
    qint32 kbn = 0;
    QString youtoName;

    // The settings pane's title: "個別的要因－住宅地域－標準住宅地域".
    QString title() const;
    bool operator==(const HijunSetteiGroup&) const = default;
};

// The calculation-settings editor (FrmHijunSettei) without its window: the groups of a folder's
// Hijun.MDB, and the settings of the open group in a ClsHijunSettei with its conditions in grid().
//
// What a group shows is always the settings object's own list (SetData): the rows a save writes
// into T_HIJUNSETTEI are not read back, so reopening a group shows the defaults again.
//
// Grid: one row per condition; column 1 "条件名" locked on light blue, 2 "和・積区分", 3 "端数計算方法"
// and 4 "格差計算方法(格差計算の基準を選択)" drop-down lists. Column 4 is locked and grey in a row
// that adds (和), its rounding base then not counting.
//
// A save replaces the group's rows in one transaction: one totals row (F_JYOKEN_NAME "") and one
// row per condition, each with the totals' F_KETA; a failure leaves the rows as they were.
class HijunSetteiEditor {
public:
    enum Column { ColJyoken = 1, ColWaSeki = 2, ColCalcType = 3, ColCalcKijun = 4 };

    // The region box's entries after "(全ての地域)": the region kinds present in T_MAIN, in order.
    static QList<qint32> ChiikiKbns(Database& obDB);
    // "表示開始(&G)": one entry per group passing the filters (0: none), ordered by region kind,
    // factor kind and the use's place among its region kind's uses (uses outside the list first,
    // by name). Raises any database error.
    static QList<HijunSetteiGroup> ReadGroups(Database& obDB, qint32 kbn, qint32 chiikiKbn);
    // The example beside the rounding base of the totals: code 0, 1, or "" for none (-1).
    static QString kijunExample(qint32 code);

    // The folder's comparison-table database, which the editor writes into (not owned).
    explicit HijunSetteiEditor(Database* obDB);
    HijunSetteiEditor(const HijunSetteiEditor&) = delete;
    HijunSetteiEditor& operator=(const HijunSetteiEditor&) = delete;

    GridModel& grid() { return m_grid; }
    ClsHijunSettei& settings() { return m_settei; }
    const ClsHijunSettei& settings() const { return m_settei; }
    const std::optional<HijunSetteiGroup>& openGroup() const { return m_open; }

    // "開く(&O)": saves the open group, then lays the group out from SetData. False, the group
    // open before staying open, when the save fails (after its error box) or the group cannot be
    // read (after the warning "読み込もうとしたﾃﾞｰﾀは…存在しません。").
    bool Open(const HijunSetteiGroup& group);
    // The user chose a cell's entry in column 2, 3 or 4: the row's condition takes it; a change of
    // column 2 applies the lock rule of column 4 again.
    void CellChanged(int col, int row);

    // Writes the open group's rows (nothing without one). False after the unexpected-error box
    // when the write failed, the rows then as they were.
    bool Save();

private:
    void layOut();
    void applyKijunLock();

    Database* m_db;
    ClsHijunSettei m_settei;
    GridModel m_grid;
    ClaSpread m_spd;
    std::optional<HijunSetteiGroup> m_open;
};

}  // namespace pel
