#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace pel {

class GridModel;

// Saved parcel criteria patterns: a parcel criteria grid typed once, kept under a name for its use
// and read back into the grid of another area of the same use. All patterns live in kakuchi.ini of
// the card folder, shared by every case, one section per pattern named use + "_" + pattern name
// (the use name exactly; the pattern name may hold "_" itself, only the first one separates):
//
//     [混在住宅地域_駅前_A]
//     間口狭小_FLG=0          one flag per generated row: "1" typed by hand, "0" generated
//     奥行逓減_FLG=1
//     奥行短小_FLG=0
//     奥行長大_FLG=0
//     地積_1=100              the first 地積 line: each of columns 3, 5 … 21 that is white or
//     地積_2=500              kKijunColor (typed and mirrored bounds), n counted from 1
//     地積_2_1=               the second 地積 line right below it
//     奥行逓減_1=15.0          every other row: its caption (column 1, trimmed) and the n-th
//     方位_1=南                unlocked cell among columns 3, 5 … 21
//
// Header rows and generated rows are locked and give no cell: a generated row is regenerated from
// the standard frontage and depth of the area that takes the pattern. Column 2 is not part of a
// pattern. Saving writes its keys one by one over the section, so keys an earlier save under the
// name wrote and this one does not stay.
//
// The grid is the editor's: rows 1 to MaxRows, the caption in column 1, the values in columns
// 3, 5 … 21, locks and colours as KijunGrid and the row generators leave them.

// The hand-typed states of 間口狭小, 奥行逓減, 奥行短小 and 奥行長大 (KakuchiGenItems' order).
using KijunPatternFlags = std::array<bool, 4>;

// The card folder's kakuchi.ini.
QString KijunPatternFile();

// The pattern names saved for the use, in the file's order: of each section name holding "_"
// whose part before the first "_" is the use exactly, the part after it. Empty without a file.
QStringList KijunPatternNames(const QString& szYoutoName);

// Writes the pattern (flags, then the grid's cells) and shows "登録しました。". Saving under an
// existing name asks nothing. Raises when the file cannot be written (a name holding "]", a
// read-only folder), after the keys written so far.
void SaveKijunPattern(const QString& szYoutoName, const QString& szName, const KijunPatternFlags& flags,
                      const GridModel& grid);

// Reads the pattern back. Without the file or the section (its name compared exactly) shows
// "パターン登録がされてませんでした！" and answers False, the grid unchanged. Otherwise hands the
// pattern's flags to applyFlags, where the editor sets its buttons and flags and runs each row's
// generator (a generated row locked and regenerated, a hand-typed one unlocked in white); then
// fills every cell of the walk from its key, a missing key emptying the cell (texts cut to 254
// bytes, as they have always been read); shows "取得しました。" and answers True.
bool LoadKijunPattern(const QString& szYoutoName, const QString& szName, GridModel& grid,
                      const std::function<void(const KijunPatternFlags&)>& applyFlags);

// Removes the pattern's section, whether or not it was there, and shows "削除しました。". Raises
// when the file cannot be written.
void DeleteKijunPattern(const QString& szYoutoName, const QString& szName);

}  // namespace pel
