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
// region kind and use, without differential cells unless a test adds them. The compensation
// records carry the standard land's price (50,000), as the remaining-land screen stores it. The
// folder has a ZanchiRitu.MDB whose sale-loss table (kind 1) has two urgency rows, "急を要する"
// and "相当'急を要する", and the ranges [0, 10), [10, 15), [15, 20), [20, 100): the cell of row r
// (1, 2) and range c (1 … 4) holds r × 10 + c.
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
    DatabasePtr zanchiRitu;  // the folder's ZanchiRitu.MDB, held open

    static QString urgent() { return QStringLiteral("急を要する"); }
    static QString quotedUrgent() { return QStringLiteral("相当'急を要する"); }

    // A further neighbourhood area of the region kind and use (skeleton tables added), standard
    // land priced at hyoka; answers its F_CODE.
    qint32 addArea(qint32 chiikiKbn, const QString& youtoName, double hyoka = 50000);
    // A column of the compensation record of the parcel.
    QVariant zanchi(qint32 taishoCode, const QString& column);

private:
    void addRateTable();
};

}  // namespace pel::test
