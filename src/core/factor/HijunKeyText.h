#pragma once

#include <QString>

namespace pel {

class ClsTHijunMain;

// The warning for a comparison-table key that Hijun.MDB does not hold: each column of the key on
// a line of its own ("区分：個別的要因", "近隣・類似区分：", "符号" + the symbol column szFugouColumn,
// "地域名：", "用途名：", "比準表名：", "条件名：", "項目名："), an empty line, then "この基準表"
// (eKijunHijunKbn 1) or "この比準表" (2) + "は登録されていません。"; every line ends in CR LF.
QString HijunKeyMissingText(const ClsTHijunMain& obKey, qint32 eKijunHijunKbn, const QString& szFugouColumn);

}  // namespace pel
