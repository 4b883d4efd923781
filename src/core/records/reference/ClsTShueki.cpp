/*
 * Ties the income-case variant of the comparable columns to its criteria kind and the deleter of
 * its factor sheets.
 */
#include "core/records/reference/ClsTShueki.h"

#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTShuekiHyojun.h"

namespace pel {

const TableDef& ClsTShueki::definition() {
    static const TableDef def = ComparableRecord::incomeCaseTable();
    return def;
}

ClsTShueki::ClsTShueki()
    : ComparableRecord(definition(), ClsTKijunNintei::kShueki, &deleteFactorSheet<ClsTShuekiHyojun>) {}

}  // namespace pel
