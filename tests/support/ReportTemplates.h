#pragma once

#include "core/platform/workbook/Workbook.h"

#include <QString>

namespace pel::test {

// A small form template as the report templates are made: one sheet "3" with
//   F_FUGOU_1 → B2 (text "符号"), F_KAKAKU_1 → C3, F_BIKO_1 → B5:D5 (merged), workbook-scoped names;
//   shapes "Maru_1" (an ellipse, shown) and "Maru_2" (a rectangle, hidden).
Workbook sampleTemplate();

// Writes sampleTemplate() as programFolder + "Xls/" + fileName (the folder made when missing);
// answers the path.
QString writeSampleTemplate(const QString& programFolder, const QString& fileName);

}  // namespace pel::test
