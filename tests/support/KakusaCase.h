#pragma once

#include "support/CaseFolder.h"
#include "support/HijunFixture.h"

#include <QString>

namespace pel::test {

// A case for the differential sheet, built on CaseFolder: a residential neighbourhood area
// (標準住宅地域, its standard land priced at 50,000, the comparison table of HijunFixture's name)
// with two acquired parcels; the first has two remaining parcels (F_ZAN_KBN 2, F_ZAN_OYA_CODE the
// acquired parcel). Every parcel has its compensation record (T_ZANCHIHOSHO) and CaseFolder's two
// 画地条件 rows; the first acquired parcel also rates 環境条件 and 画地条件 items, so that its
// remaining parcels can take them over. The comparison table's skeleton is there for the area's
// region kind and use, without differential cells unless a test adds them.
//
//     KakusaCase kase(app.path("Case"));
//     kase.hijun.setKakusa({1, 1, "標準住宅地域", "街路条件", "幅員"}, "普通", "優る", 2.5);
//     KakusaSheet sheet;
//     sheet.Open(kase.folder.path(), 1);
class KakusaCase {
public:
    static QString youto() { return QStringLiteral("標準住宅地域"); }

    explicit KakusaCase(const QString& path);

    CaseFolder folder;
    HijunFixture hijun;
    qint32 area = 0;
    qint32 acquired1 = 0;
    qint32 acquired2 = 0;
    qint32 remaining1 = 0;
    qint32 remaining2 = 0;

    // A further neighbourhood area of the region kind and use (skeleton tables added), standard
    // land priced at hyoka; answers its F_CODE.
    qint32 addArea(qint32 chiikiKbn, const QString& youtoName, double hyoka = 50000);
    // A column of the compensation record of the parcel.
    QVariant zanchi(qint32 taishoCode, const QString& column);
};

}  // namespace pel::test
