/*
 * Checks the number dialog's entry before it is accepted. The three missing inputs are refused
 * first, so the database is asked for a duplicate number only once the entry is complete; an empty
 * optional means no objection.
 */
#include "core/areas/DlgFugouCheck.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"

namespace pel {

std::optional<DlgFugouRefusal> CheckDlgFugou(Database& obDB, qint32 lnCode, const DlgFugouEntry& entry) {
    using Field = DlgFugouRefusal::Field;
    if (entry.fugou == 0)
        return DlgFugouRefusal{QStringLiteral("符号が未入力です。"), Field::Fugou};
    if (entry.chiikiKbn == 0)
        return DlgFugouRefusal{QStringLiteral("地域名が未選択です。"), Field::ChiikiKbn};
    if (entry.youtoName.isEmpty())
        return DlgFugouRefusal{QStringLiteral("用途名が未選択です。"), Field::YoutoName};
    // Leaving out the area's own row lets it keep its number when it is edited.
    const RecordsetPtr rs = obDB.openSnapshot(QStringLiteral("SELECT F_CODE FROM T_JYOKYO WHERE F_FUGOU = ? AND F_CODE <> ?"),
                                              {entry.fugou, lnCode});
    if (!rs->eof())
        return DlgFugouRefusal{QStringLiteral("既に同じ番号で登録されています。"), Field::None};
    return std::nullopt;
}

QString FugouLetter(qint32 fugou) {
    // 1 gives 'A' + 0 = "A" and 26 gives 'A' + 25 = "Z".
    return fugou >= 1 && fugou <= 26 ? QString(QChar(u'A' + (fugou - 1))) : QString();
}

}  // namespace pel
