/*
 * Sets up one area with three similar areas, each adopting a comparable of another kind, for tests
 * of the comparison card. The constructor makes the comparison tables, the area, the comparables
 * and then the similar areas, which need the area's F_CODE. The two readers fetch single columns,
 * so a test can check what the card wrote.
 */
#include "support/HikakuCardCase.h"

#include "core/records/case/ClsTOMJyokyo.h"

namespace pel::test {

// hijun borrows the database folder holds, so folder must stay declared before it.
HikakuCardCase::HikakuCardCase(const QString& path, qint32 chiikiKbn, const QString& youtoName)
    : folder(path), hijun(folder.hijun()), youto(youtoName) {
    hijun.addTables(chiikiKbn, youtoName);
    // The transaction is on Osmira.MDB alone; the comparables' rows in Hikaku.MDB are outside it.
    Transaction rows(folder.osmira());
    area = folder.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", 1},
                                            {"F_HYOJUN_FUGOU", 1},
                                            {"F_CHIIKI_KBN", chiikiKbn},
                                            {"F_YOUTO_NAME", youtoName},
                                            {"F_HYOJUN_HIJUN_NAME", hijun.hijunName()}});
    kouji = folder.addComparable(CaseFolder::kKouji, QStringLiteral("千代田"), 5, 3, kJiten);
    kijun = folder.addComparable(CaseFolder::kKijun, QStringLiteral("港(都)"), 1, 2, kJiten);
    tori = folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("取－１"), 0, 1, QString());
    shueki = folder.addComparable(CaseFolder::kShueki, QStringLiteral("収－１"), 0, 2, QString());
    // Symbol, numbers and date repeat those given to addComparable; a difference would leave the
    // similar area without its comparable.
    ruijiKouji = folder.addSimilarArea(area, 1, CaseFolder::kKouji, QStringLiteral("千代田"), 5, 3, kJiten);
    ruijiKijun = folder.addSimilarArea(area, 2, CaseFolder::kKijun, QStringLiteral("港(都)"), 1, 2, kJiten);
    ruijiTori = folder.addSimilarArea(area, 3, CaseFolder::kToriJirei, QStringLiteral("取－１"), 0, 1, QString());
    // Without a WHERE, the three rows each receive all three symbols, whichever comparable they
    // adopt.
    folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_KOUJI_FUGOU = '公－１', F_KIJUN_FUGOU = '基－１', "
                                           "F_TJIREI_01_FUGOU = '取－１', F_HYOJUN_HIJUN_NAME = ?"),
                            {hijun.hijunName()});
    // The case's transaction date is complete.
    folder.hikaku().execute(QStringLiteral("UPDATE T_TORIJIREI SET F_JIREI_JITEN_ERA = '令和', F_JIREI_JITEN_YY = 5, "
                                           "F_JIREI_JITEN_MM = 6, F_JIREI_JITEN_DD = 1"));
    rows.commit();
}

QVariant HikakuCardCase::comparable(const QString& table, qint32 code, const QString& column) {
    // SQL cannot bind table or column names, so they are put into the text and must be plain
    // identifiers; the code is bound.
    return folder.hikaku().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE F_CODE = ?").arg(column, table), {code});
}

QVariant HikakuCardCase::ruiji(qint32 code, const QString& column) {
    return folder.osmira().scalar(QStringLiteral("SELECT %1 FROM T_RUIJI WHERE F_CODE = ?").arg(column), {code});
}

}  // namespace pel::test
