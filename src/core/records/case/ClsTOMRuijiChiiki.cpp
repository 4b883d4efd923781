/*
 * Supplies the table definition for FactorRowRecord and leaves the base constructor's second
 * argument at its default.
 */
#include "core/records/case/ClsTOMRuijiChiiki.h"

namespace pel {

const TableDef& ClsTOMRuijiChiiki::definition() {
    static const TableDef def = FactorRowRecord::caseTable("T_RUIJI_CHIIKI");
    return def;
}

ClsTOMRuijiChiiki::ClsTOMRuijiChiiki() : FactorRowRecord(definition()) {}

}  // namespace pel
