#pragma once

#include "core/records/case/ClsTOMTaisho.h"
#include "support/CaseFolder.h"

#include <QString>

namespace pel::test {

// A subject parcel as the acquisition and reconciliation sheets read it: its row in the area, land
// category, acquisition unit price (yen per m²), area (m²), symbol and location, and whether it is
// a remaining parcel (F_ZAN_KBN 2). Answers its F_CODE.
inline qint32 addPricedParcel(CaseFolder& folder, qint32 jyokyo, qint32 gyo, const QString& chimoku, double baishu,
                              double chiseki, const QString& fugou, const QString& shozai = QString(),
                              qint32 zanKbn = 0) {
    return folder.addCaseRow<ClsTOMTaisho>({{"F_JYOKYO_CODE", jyokyo},
                                            {"F_GYO", gyo},
                                            {"F_FUGOU", fugou},
                                            {"F_SHOZAI", shozai},
                                            {"F_CHIMOKU", chimoku},
                                            {"F_BAISHU_KAKAKU", baishu},
                                            {"F_CHISEKI", chiseki},
                                            {"F_ZAN_KBN", zanKbn}});
}

}  // namespace pel::test
