/*
 * Ties the common comparable columns and rules to T_KIJUN, its criteria kind and the deleter of
 * its factor sheets.
 */
#include "core/records/reference/ClsTKijun.h"

#include "core/records/reference/ClsTKijunHyojun.h"
#include "core/records/reference/ClsTKijunNintei.h"

namespace pel {

const TableDef& ClsTKijun::definition() {
    static const TableDef def = ComparableRecord::table("T_KIJUN");
    return def;
}

ClsTKijun::ClsTKijun()
    : ComparableRecord(definition(), ClsTKijunNintei::kKijun, &deleteFactorSheet<ClsTKijunHyojun>) {}

}  // namespace pel
