#pragma once

#include <QString>

#include <functional>

namespace pel {

class GridModel;

// The deletion marks and row moves the master editors' lists share: a check-box column that marks
// rows for deletion, its two buttons, the question before deleting, and a row trading places.

// "全てON": every row's mark set.
void markAllRows(GridModel& grid, int markCol);
// "選択切替": every row's mark inverted.
void invertRowMarks(GridModel& grid, int markCol);
bool rowMarked(const GridModel& grid, int markCol, int row);
// Before deleting the marked rows: "削除する行に印を入れてください。" when none is marked, else the
// question "印を入れた…件のﾃﾞｰﾀを削除してもよろしいですか？" (No the default). True on Yes.
bool confirmDeleteMarked(const GridModel& grid, int markCol);
// The same with a sheet's own texts: szNoneMarked when none is marked, else the question the
// number of marked rows gives.
bool confirmDeleteMarked(const GridModel& grid, int markCol, const QString& szNoneMarked,
                         const std::function<QString(int)>& question);
// The texts of every column of the two rows change places; the row headers stay.
void swapRowTexts(GridModel& grid, int row1, int row2);

}  // namespace pel
