#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace pel {

class ClsTOMJyokyo;
class Database;
class FactorRowRecord;

// What the area screen shows of the open neighbourhood area (T_JYOKYO), as its save writes it.
// An unselected list gives 0 or the empty text.
struct JyokyoEntry {
    qint32 chiikiKbn = 0;       // F_CHIIKI_KBN, the selected region kind's item data
    QString youtoName;          // F_YOUTO_NAME, the selected use
    qint32 hyojunFugou = 0;     // 標準地の番号: checked, never written by the save
    QString jyokyoKbn;          // F_JYOKYO_KBN
    QString tochiSyurui;        // F_TOCHI_SYURUI
    QString tokucho;            // F_TOKUCHO
    QString saiyoukoHantei;     // F_SAIYOUKO_HANTEI
    QString kinrinHani;         // F_KINRIN_HANI
    QString hyojunShozai;       // F_HYOJUN_SHOZAI
    QString kouboChimoku;       // F_KOUBO_CHIMOKU
    QString genkyouChimoku;     // F_GENKYOU_CHIMOKU
    QString keijyou;            // F_KEIJYOU
    double chiseki = 0;         // F_CHISEKI, in square metres
    bool chisekiCheck = false;  // F_CHISEKI_CHECK
    QString setumenDouro;       // F_SETUMEN_DOURO
    QString setumenHoui;        // F_SETUMEN_HOUI
    double setumenFukuin = 0;   // F_SETUMEN_FUKUIN
    bool setumenFukuinYaku = false;  // F_SETUMEN_FUKUIN_YAKU
    QString setumenHosou;       // F_SETUMEN_HOSOU
    QString setumenSyurui;      // F_SETUMEN_SYURUI
    QString setumenEtc;         // F_SETUMEN_ETC
    QString biko;               // F_BIKO
    QString hyojunShoyu;        // F_HYOJUN_SHOYU
    QString hyojunShoyuAddr;    // F_HYOJUN_SHOYU_ADDR
    QString ruikei;             // F_RUIKEI
    double kotei = 0;           // F_KOTEI
    double sozoku = 0;          // F_SOZOKU
};

// What the area screen shows of a stored area: every column of the entry from the record (a Null
// text as "", a Null number as 0), 標準地の番号 from F_HYOJUN_FUGOU.
JyokyoEntry JyokyoEntryFromRecord(const ClsTOMJyokyo& obRec);

// Why a save of the open area is refused, and the field the screen puts the focus on.
struct JyokyoRefusal {
    enum class Field { None, ChiikiKbn, YoutoName, HyojunFugou };
    QString message;
    Field focus;
};

// The checks of a save, in order: a region kind ("地域が選択されていません。"), a use ("用途が選択
// されていません。"), a number ("標準地の符号が未入力です。入力を行ってください。") and no other area
// (F_CODE other than lnOpenCode) with F_FUGOU equal to the number ("既に同じ符号が登録されてい
// ます。") and every text within its column (TextTooLongRefusal). The first that fails is
// answered; nothing when all pass, or when lnOpenCode is 0 (no stored area is open). Raises a
// failed read.
std::optional<JyokyoRefusal> CheckJyokyo(Database& obDB, qint32 lnOpenCode, const JyokyoEntry& entry);

// The 地積 the standard land's individual factor row 画地条件/地積 holds: square metres, or for
// paddy and upland fields (region kinds 7 and 8) ares, cut to two decimals (1234.56 -> 12.34).
double HyojunChisekiData(qint32 chiikiKbn, double chiseki);

// Puts F_DATA into the owner's factor row of condition and item, through obRow (a record of the
// table): an existing row (found by owner, condition and item) takes the data, or with bKeepExisting
// stays as it is; a missing one is added under the next free F_CODE with the other columns as
// Clear leaves them. False when the write fails; raises a failed look-up.
bool PutFactorData(Database& obDB, FactorRowRecord& obRow, const QVariant& vOwner, const QString& szJyoken,
                   const QString& szKomoku, const QString& szData, bool bKeepExisting);

// Writes the entry into the area record (read before) and the record over its row, then pushes
// the entry's values into the seven factor rows the comparison sheets read (画地条件/地積, 街路条件/
// 幅員 and 系統及び連続性 of the standard land; 環境条件/画地の標準的面積, 街路条件/幅員, 交通・接近
// 条件/幅員 and 街路条件/系統及び連続性 of the area), each found by owner, condition and item and
// given only its F_DATA (its rank and differentials stay), or added when missing. The area's
// number (F_FUGOU, F_HYOJUN_FUGOU) is not written. All in one
// transaction: False, with every row as it was, when a write fails.
bool WriteJyokyo(Database& obDB, ClsTOMJyokyo& obRec, const JyokyoEntry& entry);

}  // namespace pel
