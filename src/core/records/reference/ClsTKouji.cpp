/*
 * Ties the common comparable columns and rules to T_KOUJI, its criteria kind and the deleter of
 * its factor sheets.
 */
#include "core/records/reference/ClsTKouji.h"

#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTKoujiHyojun.h"

namespace pel {

const TableDef& ClsTKouji::definition() {
    static const TableDef def = ComparableRecord::table("T_KOUJI");
    return def;
}

ClsTKouji::ClsTKouji()
    : ComparableRecord(definition(), ClsTKijunNintei::kKouji, &deleteFactorSheet<ClsTKoujiHyojun>) {}

}  // namespace pel
