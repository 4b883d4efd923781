/*
 * Ties the common comparable columns and rules to T_TORIJIREI, its criteria kind and the deleter
 * of its factor sheets.
 */
#include "core/records/reference/ClsTToriJirei.h"

#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"

namespace pel {

const TableDef& ClsTToriJirei::definition() {
    static const TableDef def = ComparableRecord::table("T_TORIJIREI");
    return def;
}

ClsTToriJirei::ClsTToriJirei()
    : ComparableRecord(definition(), ClsTKijunNintei::kToriJirei, &deleteFactorSheet<ClsTToriJireiHyojun>) {}

}  // namespace pel
