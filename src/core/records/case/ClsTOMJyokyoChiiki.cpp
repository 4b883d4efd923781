/*
 * Gives the generic factor-row handling of FactorRowRecord its table, through one definition built
 * on first use.
 */
#include "core/records/case/ClsTOMJyokyoChiiki.h"

namespace pel {

const TableDef& ClsTOMJyokyoChiiki::definition() {
    static const TableDef def = FactorRowRecord::caseTable("T_JYOKYO_CHIIKI");
    return def;
}

ClsTOMJyokyoChiiki::ClsTOMJyokyoChiiki() : FactorRowRecord(definition(), 1) {}

}  // namespace pel
