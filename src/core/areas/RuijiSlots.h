#pragma once

#include <QString>
#include <array>

namespace pel {

class ClsTOMRuiji;
class Database;

// The three case slots (ア)ａ, (イ)ｂ, (ウ)ｃ of a neighbourhood area on the similar-area screen,
// each one T_RUIJI row of the area (F_GYO 1, 2, 3) naming one comparable in slot 01.

// The comparable kinds a slot can name, as F_TSAIYO01 and the number dialog count them.
enum class RuijiJireiKbn : qint32 { None = 0, Kouji = 1, Kijun = 2, ToriJirei = 3 };

// "公示地" 1, "基準地" 2, "取引事例" 3; any other text (compared as it is, untrimmed) None.
RuijiJireiKbn RuijiJireiKbnFromText(const QString& kindText);
// The kind's text; "" for None and anything else.
QString RuijiJireiKbnText(RuijiJireiKbn kind);

// One slot row as the screen shows it.
struct RuijiSlot {
    QString kindText;   // 事例区分
    QString number1;    // 番号１
    qint32 number2 = 0; // 番号２ (a transaction case's is not stored: 0 after loading)
    qint32 number3 = 0; // 番号３
    QString jiten;      // the price date (empty for a transaction case)
    QString fugou;      // 番号, the case's symbol
    qint32 code = 0;    // F_CODE of the slot's T_RUIJI row, 0 while it has none
};
using RuijiSlots = std::array<RuijiSlot, 3>;

// Sets the slot's columns of a T_RUIJI row: F_GYO (lnRow + 1), F_HYOJUN_FUGOU (the area's
// standard-land number), F_TSAIYO01, and the case columns of its kind (公示地 F_KOUJI_NO1..3,
// _JITEN, _FUGOU; 基準地 the same F_KIJUN_ five; 取引事例 F_TJIREI_01_NO1 := 番号１, F_TJIREI_01_NO2
// := 番号３, F_TJIREI_01_FUGOU), emptying those of the other kinds, all thirteen for a kind text
// that names none. F_TJIREI_01_JITEN and every other column keep their values.
void SetRuijiSlotColumns(ClsTOMRuiji& obRec, const RuijiSlot& slot, qint32 lnRow, qint32 lnHyojunFugou);

// The area's slots from its T_RUIJI rows of F_GYO 1 to 3 (rows of other F_GYO are not slots).
// Raises a failed read.
RuijiSlots LoadSlots(Database& obDB, qint32 lnJyokyoCode);

// Writes the slots: a slot with a record code updates its row (when that row is gone, or the slot
// has none but a kind and a 番号１, a row is added from a cleared record under the next free
// F_CODE, which the slot receives); a slot without a code, a kind or a 番号１ writes nothing.
// Raises a failed write; rows written before it stay written.
void SaveSlots(Database& obDB, qint32 lnJyokyoCode, qint32 lnHyojunFugou, RuijiSlots& slotRows);

// The symbol "新規作成" proposes for a new case of the kind in row lnRow (0 (ア)ａ … 2 (ウ)ｃ): "公－" or
// "基－" + the standard-land number in full-width digits; for a transaction case "取－" + that
// number + "－イ", "－ロ" or "－ハ" by row. A number of 0 gives the prefix alone (with the row's
// suffix). Another kind gives "".
QString ProposeRuijiFugou(RuijiJireiKbn kind, qint32 lnHyojunFugou, qint32 lnRow);

// The one-point rule: when row lnRow's kind text (trimmed) is "公示地" or "基準地" and two or more of
// the three rows hold it, the refusal text (the kind + "は一個のみを作ってください！"); else "".
// Transaction cases may stand in any number of rows.
QString RuijiKindRefusal(const RuijiSlots& slotRows, qint32 lnRow);

// Exchanges the cases of two slots (kind, numbers, date, symbol); each slot keeps its record
// code, so each T_RUIJI row keeps its similar-area data and takes the other case at the next save.
void SwapSlotCases(RuijiSlots& slotRows, qint32 lnFrom, qint32 lnTo);

// After "削除" of the case `deleted` shows (whose rows are gone from every area): empties every
// slot showing that case, as the delete matched the rows (the kind, 番号１, a point's 番号２, 番号３
// and the price date), so that no slot keeps it on screen and adds it back at the next save.
void ClearSlotsHoldingCase(RuijiSlots& slotRows, const RuijiSlot& deleted);

}  // namespace pel
