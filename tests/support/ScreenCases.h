#pragma once

#include "core/common/MduDBCom.h"
#include "support/HendoCase.h"
#include "support/HikakuCardCase.h"
#include "support/KakusaCase.h"
#include "support/PricedParcels.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace pel::test {

// Cases the tests of every screen open a screen on: each builds the case in the folder, closes its
// databases (the screen opens them itself), keeps what it built in `kept`, and answers the screen's
// arguments.

// The fluctuation-rate sheet's case.
inline QVariantList hendoScreenCase(const QString& folder, std::shared_ptr<void>& kept) {
    auto kase = std::make_shared<HendoCase>(folder);
    kase->folder.close();
    kept = kase;
    return QVariantList();
}

// The comparison card's case, with a differential decided for its factor 幅員 and a second area:
// the area differentials' sheet of the first area.
inline QVariantList areaKakusaScreenCase(const QString& folder, std::shared_ptr<void>& kept) {
    auto kase = std::make_shared<HikakuCardCase>(folder);
    kase->hijun.setKakusa({1, 1, kase->youto, QStringLiteral("街路条件"), QStringLiteral("幅員")},
                          QStringLiteral("普通"), QStringLiteral("優る"), 2.5);
    kase->folder.addArea(2, 1, kase->youto);
    kase->folder.close();
    kept = kase;
    return QVariantList{3, 0, 0};
}

// The differential sheet's case, with a second area.
inline QVariantList kakusaScreenCase(const QString& folder, std::shared_ptr<void>& kept) {
    auto kase = std::make_shared<KakusaCase>(folder);
    kase->hijun.setKakusa({1, 1, KakusaCase::youto(), QStringLiteral("街路条件"), QStringLiteral("幅員")},
                          QStringLiteral("普通"), QStringLiteral("優る"), 2.5);
    kase->addArea(1, KakusaCase::youto());
    kase->folder.close();
    CloseDatabase(kase->zanchiRitu);
    kept = kase;
    return QVariantList();
}

// A case with its title and one residential area holding a parcel with its prices.
inline QVariantList pricedAreaScreenCase(const QString& folder, std::shared_ptr<void>& kept) {
    auto kase = std::make_shared<CaseFolder>(folder);
    kase->addTitle(QStringLiteral("令和"), 6, 4, 1);
    const qint32 area = kase->addArea(1, 1, QStringLiteral("標準住宅地域"));
    addPricedParcel(*kase, area, 1, QStringLiteral("宅地"), 10000, 123.45, QStringLiteral("1-1"));
    kase->close();
    kept = kase;
    return QVariantList();
}

}  // namespace pel::test
