/*
 * Reads and writes the outline texts of similar areas directly by SQL, without the record classes.
 * The list gives the codes to choose from, ReadRuijiGaiyo fetches one row with its neighbourhood
 * area for the guide line, and SaveRuijiGaiyo compares the texts with the stored ones before it
 * writes. Nulls are turned into empty text or 0 as they are read.
 */
#include "core/areas/RuijiGaiyo.h"

#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"

namespace pel {

const QStringList& RuijiGaiyoListHeaders() {
    static const QStringList headers{QStringLiteral("類似地域符号")};
    return headers;
}

const QList<qint32>& RuijiGaiyoListWidths() {
    static const QList<qint32> widths{2000};
    return widths;
}

QList<AreaListItem> LoadRuijiGaiyoList(Database& obDB, QList<AreaListItem>* itemsRead) {
    QList<AreaListItem> local;
    // With itemsRead given, items is the caller's own list, so rows appended before a failing read
    // stay with the caller; the returned list is a copy of it.
    QList<AreaListItem>& items = itemsRead ? *itemsRead : local;
    items.clear();
    const RecordsetPtr rs = obDB.openSnapshot(QStringLiteral("SELECT F_CODE, F_FUGOU FROM T_RUIJI ORDER BY F_FUGOU"));
    for (; !rs->eof(); rs->moveNext()) {
        AreaListItem item;
        item.code = CLng(NzVal(rs->value(QStringLiteral("F_CODE"))));
        // The letter in front makes the key a text that is not a number: code 12 gives "K12".
        item.key = QLatin1Char('K') + QString::number(item.code);
        item.columns << NzStr(rs->value(QStringLiteral("F_FUGOU"))).toString();
        items << item;
    }
    return items;
}

QString RuijiGaiyoGuide(const QString& szRuijiFugou, qint32 lnJyokyoFugou, qint32 lnChiikiKbn,
                        const QString& szYoutoName) {
    // The kind is narrowed to 16 bits for GetChiikiKbnName, so it has to fit that range.
    return QStringLiteral("類似地域：") + szRuijiFugou + QStringLiteral("(近隣地域符号") + QString::number(lnJyokyoFugou) +
           QStringLiteral(")『") + GetChiikiKbnName(qint16(lnChiikiKbn), false) + QStringLiteral("：") + szYoutoName +
           QStringLiteral("』");
}

std::optional<RuijiGaiyoEntry> ReadRuijiGaiyo(Database& obDB, qint32 lnCode) {
    const RecordsetPtr ruiji = obDB.openSnapshot(
        QStringLiteral("SELECT F_JYOKYO_CODE, F_FUGOU, F_TOKUCHO, F_TEKIYO FROM T_RUIJI WHERE F_CODE = ?"), {lnCode});
    if (ruiji->eof())
        return std::nullopt;
    const auto text = [](Recordset& rs, const char* column) { return NzStr(rs.value(QLatin1String(column))).toString(); };
    const auto number = [](Recordset& rs, const char* column) { return CLng(NzVal(rs.value(QLatin1String(column)))); };
    RuijiGaiyoEntry entry;
    entry.tokucho = text(*ruiji, "F_TOKUCHO");
    entry.tekiyo = text(*ruiji, "F_TEKIYO");
    const RecordsetPtr area =
        obDB.openSnapshot(QStringLiteral("SELECT F_FUGOU, F_CHIIKI_KBN, F_YOUTO_NAME FROM T_JYOKYO WHERE F_CODE = ?"),
                          {number(*ruiji, "F_JYOKYO_CODE")});
    // Tested once, then each value is read only when the area exists, since an empty recordset has
    // no current row to read from.
    const bool found = !area->eof();
    entry.guide = RuijiGaiyoGuide(text(*ruiji, "F_FUGOU"), found ? number(*area, "F_FUGOU") : 0,
                                  found ? number(*area, "F_CHIIKI_KBN") : 0,
                                  found ? text(*area, "F_YOUTO_NAME") : QString());
    return entry;
}

void SaveRuijiGaiyo(Database& obDB, qint32 lnCode, const QString& szTokucho, const QString& szTekiyo) {
    // Texts as stored are not written again: leaving the screen unchanged writes nothing, also
    // where the case cannot be written. Compared exactly, as the column's own comparison ignores
    // the case of letters.
    const RecordsetPtr rs =
        obDB.openSnapshot(QStringLiteral("SELECT F_TOKUCHO, F_TEKIYO FROM T_RUIJI WHERE F_CODE = ?"), {lnCode});
    // The values are read by position, so 0 and 1 depend on the column order of the SELECT above.
    // A missing row ends here before any value is read.
    if (rs->eof() || (NzStr(rs->value(0)).toString() == szTokucho && NzStr(rs->value(1)).toString() == szTekiyo))
        return;
    // Only the two texts: the row's prices stay exactly as the similar-area screen stored them.
    obDB.execute(QStringLiteral("UPDATE T_RUIJI SET F_TOKUCHO = ?, F_TEKIYO = ? WHERE F_CODE = ?"),
                 {szTokucho, szTekiyo, lnCode});
}

}  // namespace pel
