#pragma once

#include "core/areas/RuijiSlots.h"

#include <QString>
#include <memory>
#include <optional>

namespace pel {

class ComparableRecord;
class Database;

// A comparable as the slots of T_RUIJI name it (a point by number 1, 2, 3 and price date; a
// transaction case by number 1, number 3 and its date, number 2 not stored), with the symbol the
// slots show for it.
struct RuijiCase {
    RuijiJireiKbn kind = RuijiJireiKbn::None;
    QString number1;
    qint32 number2 = 0;
    qint32 number3 = 0;
    QString jiten;
    QString fugou;
};

// A new record of the kind's comparables table (ClsTKouji, ClsTKijun, ClsTToriJirei); none for None.
std::unique_ptr<ComparableRecord> NewRuijiComparable(RuijiJireiKbn kind);

// The T_RUIJI rows of every area of the case whose slot holds the case, other than the row
// lnExceptCode (0: none excepted): whether another similar area still adopts it. Raises.
bool RuijiCaseHeldElsewhere(Database& obOsmira, const RuijiCase& held, qint32 lnExceptCode);

// Renumbers or deletes a case in every T_RUIJI row of the case database (all areas) whose slot
// holds it:
// - renamed given: the slot's numbers, date and symbol take the renamed values (a transaction
//   slot F_TJIREI_01_NO1, _NO2 := number 3, _JITEN and _FUGOU);
// - renamed empty: the rows are deleted, each with its factor rows (T_RUIJI_HYOJUN,
//   T_RUIJI_CHIIKI).
// In one transaction of obOsmira: raises on any failure, every row as it was. Answers the number
// of rows changed or deleted. A kind None holds nothing: answers 0.
int UpdateRuijiCase(Database& obOsmira, const RuijiCase& held, const std::optional<RuijiCase>& renamed);

// Renumbers a comparable: obRec, read from obHikaku and given its new numbers and date, is written
// over its row (it keeps its F_CODE), and every slot of the case that held it as held takes the
// new numbers, date and newFugou. Both databases change in one commit or neither does: False,
// with every row as it was and obRec given its held numbers and date back, on any failure.
bool RenumberRuijiCase(Database& obHikaku, Database& obOsmira, ComparableRecord& obRec, const RuijiCase& held,
                       const QString& newFugou);

// Deletes a case from the case: the comparable of its number and date from obHikaku, when given
// and found (with its factor and criteria rows), then every T_RUIJI row holding it with their
// factor rows, in one commit of both databases. True when the slot rows went; False, with both
// databases as they were (the comparable included), when they could not go. A comparable that is
// missing or cannot be deleted does not stop the slot rows' deletion.
bool DeleteRuijiCase(Database* obHikaku, Database& obOsmira, const RuijiCase& held);

// Registers the comparable a "新規作成" named: when obHikaku has no row of the kind's table with its
// F_NUMBER1, F_NUMBER2, F_NUMBER3 and F_JITEN, obRec is added under the next free F_CODE with
// F_CHIIKI_KBN := lnChiikiKbn; an existing comparable is left untouched. True when a row was
// added; raises a failed read or write.
bool RegisterRuijiComparable(Database& obHikaku, ComparableRecord& obRec, qint32 lnChiikiKbn);

// Clears a slot: its T_RUIJI row (when it has one) goes with its factor rows, then the slot is
// emptied. False, with the slot and its row as they were, when the row could not be deleted.
bool ClearRuijiSlot(Database& obOsmira, RuijiSlot& slot);

}  // namespace pel
