/*
 * Turns the areas in T_JYOKYO into list items with a key and five column texts. LoadAreaList fills
 * the columns in the order that the headers and widths are given in, so the three must change
 * together. The key made for each item can be turned back into the area's code when the item is
 * picked.
 */
#include "core/areas/AreaList.h"

#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"

namespace pel {

const QStringList& AreaListHeaders() {
    static const QStringList headers{QStringLiteral("近隣地域符号"), QStringLiteral("番号"), QStringLiteral("区分"),
                                     QStringLiteral("地域名"), QStringLiteral("用途名")};
    return headers;
}

const QList<qint32>& AreaListWidths() {
    static const QList<qint32> widths{0, 500, 700, 2000, 6000};
    return widths;
}

QString AreaListKey(qint32 code) {
    return QString::number(code) + QLatin1Char('K');
}

qint32 AreaCodeFromKey(const QString& key) {
    // Removes every K wherever it stands, so "12K" gives 12; "K" alone leaves an empty text, which
    // counts as 0.
    QString digits = key;
    digits.remove(QLatin1Char('K'));
    return CLng(Val(digits));
}

QList<AreaListItem> LoadAreaList(Database& obDB, QList<AreaListItem>* itemsRead) {
    QList<AreaListItem> local;
    // Rows go straight into the caller's list when there is one, so those read before an exception
    // stay with the caller. The returned list is then a copy.
    QList<AreaListItem>& items = itemsRead ? *itemsRead : local;
    items.clear();
    const RecordsetPtr rs = obDB.openSnapshot(QStringLiteral(
        "SELECT F_CODE, F_FUGOU, F_HYOJUN_FUGOU, F_JYOKYO_KBN, F_CHIIKI_KBN, F_YOUTO_NAME FROM T_JYOKYO ORDER BY F_FUGOU"));
    for (; !rs->eof(); rs->moveNext()) {
        AreaListItem item;
        item.code = CLng(NzVal(rs->value(QStringLiteral("F_CODE"))));
        item.key = AreaListKey(item.code);
        item.columns << CStr(NzVal(rs->value(QStringLiteral("F_FUGOU"))))
                     << CStr(NzVal(rs->value(QStringLiteral("F_HYOJUN_FUGOU"))))
                     << NzStr(rs->value(QStringLiteral("F_JYOKYO_KBN"))).toString()
                     << GetChiikiKbnName(qint16(NzVal(rs->value(QStringLiteral("F_CHIIKI_KBN")))))
                     << NzStr(rs->value(QStringLiteral("F_YOUTO_NAME"))).toString();
        items << item;
    }
    return items;
}

}  // namespace pel
