#pragma once

#include "core/areas/RuijiSlots.h"

#include <QString>

namespace pel {

// The texts the similar-area screen asks and names with.

// The questions before clearing a slot (" ａ の 公示地：「公－１」" … " をクリアしてもよいですか？ ") and
// before deleting its case, the second one when other similar areas adopt the case too (its
// number 1, then "-" number 2 and "-" number 3 where not 0). Kind, symbol and number 1 trimmed.
QString RuijiClearQuestion(qint32 lnRow, const RuijiSlot& slot);
QString RuijiDeleteQuestion(qint32 lnRow, const RuijiSlot& slot);
QString RuijiSharedDeleteQuestion(qint32 lnRow, const RuijiSlot& slot);

// The workbook name part of a form-6 sheet (sheet 1 or 2) of a region kind 1 to 8 ("様式第６号－１"
// … "様式第６号－３２"); "" for any other kind or sheet.
QString Form6BookStem(qint32 chiikiKbn, qint32 sheet);

}  // namespace pel
