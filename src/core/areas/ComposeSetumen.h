#pragma once

#include <QString>

namespace pel {

// The parts from which the area screen composes the frontage-road text (接面道路) of the standard
// land: direction, width with its "approximately" flag, paving, road kind and anything else.
struct SetumenParts {
    QString houi;      // 方位
    double fukuin = 0; // 幅員 in metres, 0 = not given
    bool yaku = false; // 約
    QString hosou;     // 舗装
    QString syurui;    // 道路種類
    QString etc;       // その他
};

// The width as the width input shows it, and so as the composed text reads it: "6", "4.5".
QString SetumenFukuinText(double fukuin);

// The frontage-road text, one part a line, lines joined by CR LF:
//   houi + "接面";  "幅員" (or "幅員約") + the width + "ｍ";  hosou (trimmed) followed on the
//   same line by syurui;  etc.
// Parts that are empty (a width of 0) give no line; all empty gives "".
QString ComposeSetumen(const SetumenParts& parts);

}  // namespace pel
