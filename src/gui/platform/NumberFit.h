#pragma once

#include <QString>

#include <algorithm>

namespace pel {

// A number never shows in part: one too wide for its cell shows as a row of "#" filling the cell,
// as spreadsheets show it. The grid on screen and the printed pages follow the same rule.
//
// Where a number `width` wide goes in a cell whose text room (the cell less its margins) is `room`
// wide and whose inside (up to its lines) is `inside` wide: in the room, over the margins, or
// nowhere, the marks standing for it.
enum class NumberFit { Room, Inside, Marks };

inline NumberFit numberFit(double width, double room, double inside) {
    if (width <= room)
        return NumberFit::Room;
    return width <= inside ? NumberFit::Inside : NumberFit::Marks;
}

// The marks: as many "#" as `room` holds at `markWidth` each, at least one.
inline QString numberMarks(double room, double markWidth) {
    const int count = markWidth > 0 ? int(room / markWidth) : 1;
    return QString(std::max(1, count), QLatin1Char('#'));
}

}  // namespace pel
