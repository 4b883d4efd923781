/*
 * Keeps the deletion marks as the cell text "1" in a column the caller chooses, so the marks live
 * in the grid alone and no database is used here. rowMarked is the one test of a mark, shared by
 * the inversion and the count before the question.
 */
#include "core/editors/MarkedRows.h"

#include "core/platform/grid/GridModel.h"
#include "core/platform/prompt/Prompter.h"

namespace pel {

void markAllRows(GridModel& grid, int markCol) {
    for (int row = 1; row <= grid.MaxRows(); ++row)
        grid.setCellText(markCol, row, QStringLiteral("1"));
}

void invertRowMarks(GridModel& grid, int markCol) {
    // A cell with any text other than "1", a blank one included, counts as unmarked and becomes
    // "1".
    for (int row = 1; row <= grid.MaxRows(); ++row)
        grid.setCellText(markCol, row, rowMarked(grid, markCol, row) ? QStringLiteral("0") : QStringLiteral("1"));
}

bool rowMarked(const GridModel& grid, int markCol, int row) {
    return grid.cellText(markCol, row) == QStringLiteral("1");
}

bool confirmDeleteMarked(const GridModel& grid, int markCol) {
    return confirmDeleteMarked(grid, markCol, QStringLiteral("削除する行に印を入れてください。"), [](int count) {
        return QStringLiteral("印を入れた%1件のﾃﾞｰﾀを削除してもよろしいですか？").arg(count);
    });
}

// Asks only; deleting is left to the caller, as in MstGrid::DeleteMarked.
bool confirmDeleteMarked(const GridModel& grid, int markCol, const QString& szNoneMarked,
                         const std::function<QString(int)>& question) {
    int count = 0;
    for (int row = 1; row <= grid.MaxRows(); ++row)
        count += rowMarked(grid, markCol, row) ? 1 : 0;
    if (count == 0) {
        MsgBox(szNoneMarked, vbExclamation);
        return false;
    }
    return MsgBox(question(count), vbYesNo | vbQuestion | vbDefaultButton2) == vbYes;
}

void swapRowTexts(GridModel& grid, int row1, int row2) {
    // Hidden columns are swapped too, so a record code kept in one travels with its row.
    for (int col = 1; col <= grid.MaxCols(); ++col) {
        const QString text = grid.cellText(col, row1);
        grid.setCellText(col, row1, grid.cellText(col, row2));
        grid.setCellText(col, row2, text);
    }
}

}  // namespace pel
