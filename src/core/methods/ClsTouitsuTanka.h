#pragma once

#include "core/platform/db/Database.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace pel {

class ClsTOMJyokyo;
class ClsTOMTaisho;

// The worksheet behind the price reconciliation (土地価格調整内訳表) of one neighbourhood area: its
// subject parcels (remaining parcels included), optionally those of one land category only, each
// priced before reconciliation (its acquisition unit price F_BAISHU_KAKAKU times its area
// F_CHISEKI) and after (the uniform unit price TouitsuTanka times its area), both cut down to the
// whole yen, with the totals, the average unit price before and the ratio after / before in per
// cent cut to one decimal. It reads the case database and never writes it.
//
// SetData and every TouitsuTanka assignment recompute everything and announce, through ChangeData,
// each parcel's "F_MAEKAKAKU" and "F_ATOKAKAKU" (with its index, from 1) in parcel order, then the
// totals with index 0: "F_TOTAL_MAEKAKAKU", "F_TOTAL_ATOKAKAKU", "F_TOTAL_CHISEKI",
// "F_AVE_KAKAKU", "F_WARIAI". The totals add up the cut prices, so they equal the sums shown.
class ClsTouitsuTanka : public QObject {
    Q_OBJECT

public:
    ClsTouitsuTanka();
    ~ClsTouitsuTanka() override;

    // The case database SetData reads.
    void setDBObj(DatabasePtr obDB) { m_db = std::move(obDB); }

    // Takes a copy of the area and the parcels of the area in F_GYO order (only those whose land
    // category F_CHIMOKU is szChimoku exactly, unless it is empty), then recomputes at the unit
    // price last set. A failing read raises to the caller.
    void SetData(const ClsTOMJyokyo& obTFmtJyokyo, const QString& szChimoku);
    // Lets go of the parcels and the area; prices, totals and the unit price stay.
    void Clear();

    qint32 TouitsuTanka() const { return qint32(m_touitsuTanka); }
    void setTouitsuTanka(qint32 lnTouitsuTanka);

    qint32 TaishoCnt() const { return qint32(m_parcels.size()); }
    double TotalChiseki() const { return m_totalChiseki; }
    double TotalMaeKakaku() const { return m_totalMaeKakaku; }
    double TotalAtoKakaku() const { return m_totalAtoKakaku; }
    double AveTanka() const { return m_aveTanka; }
    double Wariai() const { return m_wariai; }

    // A column of parcel lnIndex (1 … TaishoCnt); Empty outside or for a name no column has.
    QVariant COLDATA(qint32 lnIndex, const QString& szFieldName) const;
    // A column of the area; Empty without an area or for a name no column has.
    QVariant JyokyoColData(const QString& szFieldName) const;
    // The prices of parcel lnIndex; 0 outside 1 … TaishoCnt.
    double MaeKakaku(qint32 lnIndex) const;
    double AtoKakaku(qint32 lnIndex) const;

signals:
    void ChangeData(qint32 lnIndex, const QString& szFieldName);

private:
    void recompute();
    bool holds(qint32 lnIndex) const { return lnIndex >= 1 && lnIndex <= TaishoCnt(); }

    DatabasePtr m_db;
    std::unique_ptr<ClsTOMJyokyo> m_area;
    std::vector<std::unique_ptr<ClsTOMTaisho>> m_parcels;
    std::vector<double> m_maeKakaku;
    std::vector<double> m_atoKakaku;
    double m_touitsuTanka = 0;
    double m_totalChiseki = 0;
    double m_totalMaeKakaku = 0;
    double m_totalAtoKakaku = 0;
    double m_aveTanka = 0;
    double m_wariai = 0;
};

}  // namespace pel
