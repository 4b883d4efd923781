#pragma once

#include "support/CaseFolder.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace pel {
class Database;
}

namespace pel::test {

// Saves the area's time-adjustment period starting on `from` ("YYYYMMDD") with that accepted rate
// the way the rate sheet saves it (SaveHendoPeriod, with the starts of the periods now in force).
bool saveHendoPeriod(Database& db, qint32 area, const QString& from, double nintei, const QStringList& starts);

// The case the fluctuation-rate sheet is tried on, a CaseFolder of its own:
//   valuation date 1 July 2024 (令和6年7月1日);
//   area A (F_FUGOU 1, 住宅地域 "普通住宅地"): its similar area adopts a transaction case of
//     1 March 2023, which gives the folder two periods of 2023, from 1 July 2023 (12 months) and
//     from 1 March 2023 (4 months); the newer one has a stored row: 公示標準地 1.5 (adopted),
//     認定変動率 2.3 "上昇傾向", the strike-out mark of 日本不動産研究所;
//   area B (F_FUGOU 2, 商業地域 "高度商業地"): its case of 1 January 2024 needs no month of the
//     older period.
// Every area starts its oldest period on the earliest case (F_FIRSTROW_KBN 0).
class HendoCase {
public:
    explicit HendoCase(const QString& path);

    CaseFolder folder;
    qint32 a = 0;
    qint32 b = 0;

    // The stored periods of every area as "from:kouji/nintei/saiyo", by F_FROM.
    QString stored();
    // The time-adjustment rate the similar area of the area holds for its case.
    QVariant jitenritsu(qint32 area);

    // An area whose one similar area adopts a transaction case of that date; answers its F_CODE.
    static qint32 addDatedArea(CaseFolder& folder, qint32 fugou, const QString& number1, qint32 number3,
                               const QString& caseDate);
};

}  // namespace pel::test
