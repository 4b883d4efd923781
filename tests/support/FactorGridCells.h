#pragma once

#include "core/factor/ClsYouinAll.h"
#include "core/platform/grid/GridModel.h"

#include <QStringList>

namespace pel::test {

// The cells of a factor grid that take typing (unlocked edit, number, list or date cells) other
// than the contents, ranks and decided differentials of its item rows, as "(col, row) condition/
// item header" — the figures a screen computes, which a figure typed there would not survive.
inline QStringList typedCellsBeyondTheItems(const GridModel& grid, ClsYouinAll& y) {
    QStringList typed;
    for (int c = 1; c <= grid.MaxCols(); ++c)
        for (int r = 1; r <= grid.MaxRows(); ++r) {
            const GridCellKind kind = grid.cellType(c, r).kind;
            const bool takesTyping = kind == GridCellKind::Edit || kind == GridCellKind::Float ||
                                     kind == GridCellKind::Combo || kind == GridCellKind::Date;
            if (!takesTyping || grid.cellLock(c, r))
                continue;
            const bool itemRow = grid.cellText(2, r) == QStringLiteral("1");
            if (itemRow && (y.CheckDataCol(c) || y.CheckRankCol(c) || y.CheckShuseiKakusaCol(c)))
                continue;
            typed << QStringLiteral("(%1, %2) %3/%4 %5")
                         .arg(c)
                         .arg(r)
                         .arg(grid.cellText(3, r), grid.cellText(4, r), grid.cellText(c, 0));
        }
    return typed;
}

}  // namespace pel::test
