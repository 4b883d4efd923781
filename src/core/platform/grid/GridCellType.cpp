/*
 * Hashes every field that the defaulted equality of GridCellType compares, in two chained steps,
 * so that equal descriptions share one hash.
 */
#include "core/platform/grid/GridCellType.h"

#include <QHash>

namespace pel {

size_t qHash(const GridCellType& t, size_t seed) {
    seed = qHashMulti(seed, int(t.kind), t.maxLength, t.charSet, t.charCase, t.multiLine, t.maxText, t.minText,
                      t.typedMinText, t.typedMaxText, t.decimals, t.money, t.separator, t.wordWrap, t.vAlign, t.centered, t.caption);
    return qHashMulti(seed, t.items, t.editable, t.century, t.dateFormat, t.dateSeparator, t.dateMin, t.dateMax);
}

}  // namespace pel
