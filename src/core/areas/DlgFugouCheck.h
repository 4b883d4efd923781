#pragma once

#include <QString>
#include <optional>

namespace pel {

class Database;

// What the area number dialog holds when OK is pressed.
struct DlgFugouEntry {
    qint32 fugou = 0;       // 標準地の番号
    qint32 chiikiKbn = 0;   // selected region kind, 0 none
    QString youtoName;      // selected use, "" none
};

// Why OK is refused, and where the focus goes.
struct DlgFugouRefusal {
    enum class Field { None, Fugou, ChiikiKbn, YoutoName };
    QString message;
    Field focus;
};

// The dialog's checks in order: "符号が未入力です。" (number 0), "地域名が未選択です。",
// "用途名が未選択です。", and "既に同じ番号で登録されています。" when a T_JYOKYO row has the number as
// its F_FUGOU (other than the row lnCode; lnCode 0, a new area, excludes none). Raises a failed read.
std::optional<DlgFugouRefusal> CheckDlgFugou(Database& obDB, qint32 lnCode, const DlgFugouEntry& entry);

// The number as a letter: 1 to 26 "A" to "Z", anything else "".
QString FugouLetter(qint32 fugou);

}  // namespace pel
