#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_SHI of the master database: the municipalities, each under its prefecture by
// F_PARENT_CODE = the prefecture's F_CODE in T_KEN (not its F_DISPCODE; nothing enforces the
// reference). F_DISPCODE is the municipality's code within its prefecture (the last three digits
// of a five-digit code). F_HYOJUN_NAME and F_KIJUN_NAME are the names under which the published
// land-price and the prefectural benchmark surveys list it, empty when they list none. Like
// ClsTKen, the class has no database members.
class ClsTShi : public TableRecord {
public:
    ClsTShi();
    static const TableDef& definition();
};

}  // namespace pel
