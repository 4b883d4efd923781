#pragma once

#include <QString>

namespace pel {

// One entry of a list or combo box as a filler adds it: the text shown and the number kept with
// it (its item data).
struct ListEntry {
    QString text;
    qint32 code = 0;
};

}  // namespace pel
