/*
 * Looks up the dialog sizes for a sentence kind in a fixed table and trims the text typed into the
 * entry dialog.
 */
#include "core/editors/BunshoToroku.h"

#include "core/platform/vb/VbString.h"

#include <array>

namespace pel {

namespace {

// The remaining-land note (kind 22) is one short line: a small box that takes ten characters.
const std::array<BunshoKindSize, 7> kSizes = {{
    {1, 8, {6580, 1460}, {6610, 3030}, {6500, 1460}, -1, 1300, 3370, 0},
    {9, 9, {2500, 1980}, {3930, 3650}, {2280, 1980}, 850, 30, 2100, 0},
    {10, 10, {4350, 2200}, {4270, 3810}, {4150, 2200}, -1, 100, 2170, 0},
    {11, 11, {11425, 2145}, {11340, 3810}, {11225, 2145}, -1, 3860, 5930, 0},
    {19, 19, {4350, 1755}, {4270, 3365}, {4150, 1755}, -1, 100, 2170, 0},
    {20, 20, {4350, 1455}, {4270, 3065}, {4150, 1455}, -1, 100, 2170, 0},
    {22, 22, {}, {4270, 3065}, {1560, 345}, -1, 100, 2170, 10},
}};

}  // namespace

const BunshoKindSize* bunshoKindSize(qint32 eBunKbn) {
    // Both ends of a range belong to it: kind 5 gets the 1 to 8 row, while kind 14 gets nullptr.
    // The pointer leads into the constant table, so callers must not free it.
    for (const BunshoKindSize& row : kSizes)
        if (eBunKbn >= row.firstKind && eBunKbn <= row.lastKind)
            return &row;
    return nullptr;
}

QString bunshoTorokuText(const QString& typed) {
    // Only the end is cut; leading spaces stay as typed.
    return RTrim(typed);
}

}  // namespace pel
