/*
 * Fills a case folder with one area that has comparables, similar areas and stored prices, and one
 * left bare. The constructor does all of it, keeping the codes that the accessors return.
 */
#include "support/PriceSeriesFolder.h"

#include "core/records/case/ClsTOMJitenShuseiCalc.h"
#include "support/MstFixtures.h"

namespace pel::test {

PriceSeriesFolder::PriceSeriesFolder(const QString& path, const QString& cardFolder) : CaseFolder(path) {
    loadMstCaches(cardFolder);
    addTitle(QString::fromUtf8("令和"), 2, 4, 1);
    m_area1 = addArea(1);
    m_area2 = addArea(2);
    // Only area 1 is updated. A rate still at 9.9 or a text still 保存済み shows that nothing has
    // rewritten the row.
    osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_SAIYO = 1, F_CHIIKI_KBN = 1, F_YOUTO_NAME = ?, "
                                    "F_MEMOCALC_KOUJI = ?, F_HENDO_KOUJI = 9.9, F_HENDO_NINTEI = 9.9 WHERE F_CODE = ?"),
                     {QString::fromUtf8("住宅地"), QString::fromUtf8("保存済み"), m_area1});
    const QString number1 = QString::fromUtf8("千代田");
    // The similar areas below repeat the kind, name, numbers and date of these comparables; change
    // both together.
    addComparable(kKouji, number1, 1, 1, QStringLiteral("20180101"));
    addComparable(kKouji, number1, 2, 1, QStringLiteral("20170910"));
    m_ruiji2018 = addSimilarArea(m_area1, 1, kKouji, number1, 1, 1, QStringLiteral("20180101"));
    addSimilarArea(m_area1, 2, kKouji, number1, 2, 1, QStringLiteral("20170910"));
    for (const auto& [from, price] : {std::pair{"20180101", 100000}, std::pair{"20190101", 103000}})
        addCaseRow<ClsTOMJitenShuseiCalc>({{"F_JYOKYO_CODE", m_area1},
                                           {"F_KBN", ClsTOMJitenShuseiCalc::kKouji},
                                           {"F_FROM", QLatin1String(from)},
                                           {"F_HENDO", price}});
}

}  // namespace pel::test
