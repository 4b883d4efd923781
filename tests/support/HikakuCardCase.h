#pragma once

#include "support/CaseFolder.h"
#include "support/HijunFixture.h"

#include <QString>

namespace pel::test {

// A case for the comparison card, built on CaseFolder: one neighbourhood area of the region kind
// and use (its comparison-table skeleton in Hijun.MDB), whose similar areas (ア)ａ, (イ)ｂ, (ウ)ｃ
// adopt the published point 千代田 5-3 (symbol 公－１), the benchmark point 港(都) 1-2 (基－１) and the
// transaction case 取－１ -1 (取－１), all with the table's name. An income case 収－１ -2 is in
// Hikaku.MDB too, adopted by no slot. Every comparable is CaseFolder's (region kind 1, price
// 100,000, one 街路条件 / 幅員 row of 6.0), the points priced on 2024-01-01, the
// transaction case dealt on 令和5年6月1日.
//
//     HikakuCardCase kase(app.path("Case"));
//     HikakuCard card({kase.folder.path(), 1, 0, "千代田", 5, 3, "20240101", kase.ruijiKouji, 0, kase.youto});
class HikakuCardCase {
public:
    static inline const QString kJiten = QStringLiteral("20240101");

    explicit HikakuCardCase(const QString& path, qint32 chiikiKbn = 1,
                            const QString& youtoName = QStringLiteral("標準住宅地域"));

    CaseFolder folder;
    HijunFixture hijun;
    QString youto;
    qint32 area = 0;
    qint32 kouji = 0, kijun = 0, tori = 0, shueki = 0;                 // comparables' F_CODE
    qint32 ruijiKouji = 0, ruijiKijun = 0, ruijiTori = 0;              // T_RUIJI rows' F_CODE

    // A column of a comparable's row, of a similar-area row.
    QVariant comparable(const QString& table, qint32 code, const QString& column);
    QVariant ruiji(qint32 code, const QString& column);
};

}  // namespace pel::test
