/*
 * Loads an area's parcels and prices each before and after reconciliation, with the totals kept
 * ready for reading. Both SetData and setTouitsuTanka end in recompute, which fills the price
 * lists and announces the figures through ChangeData. setDBObj has to come before SetData. The
 * parcels and the two price lists run in parallel, so they grow and empty together.
 */
#include "core/methods/ClsTouitsuTanka.h"

#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTaisho.h"

namespace pel {

namespace {

// Cut toward zero to the whole yen; to one decimal.
constexpr qint16 kCut = 2;
constexpr qint16 kWholeYen = 0;
constexpr qint16 kOneDecimal = -1;

}  // namespace

ClsTouitsuTanka::ClsTouitsuTanka() = default;

// Defined here, where the record classes are complete, because the unique_ptr members cannot
// delete a class that is only declared.
ClsTouitsuTanka::~ClsTouitsuTanka() = default;

void ClsTouitsuTanka::Clear() {
    m_parcels.clear();
    m_maeKakaku.clear();
    m_atoKakaku.clear();
    m_area.reset();
}

void ClsTouitsuTanka::SetData(const ClsTOMJyokyo& obTFmtJyokyo, const QString& szChimoku) {
    Clear();
    m_area = std::make_unique<ClsTOMJyokyo>();
    m_area->CopyData(obTFmtJyokyo);

    QString sql = QStringLiteral("SELECT * FROM T_TAISHO WHERE F_JYOKYO_CODE = ?");
    QVariantList params{m_area->COLDATA(QStringLiteral("F_CODE"))};
    if (!szChimoku.isEmpty()) {
        sql += QStringLiteral(" AND F_CHIMOKU = ?");
        params << szChimoku;
    }
    sql += QStringLiteral(" ORDER BY F_GYO");
    if (!m_db)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("データベースが設定されていません。"));
    RecordsetPtr rs = m_db->openSnapshot(sql, params);
    for (; !rs->eof(); rs->moveNext()) {
        auto parcel = std::make_unique<ClsTOMTaisho>();
        parcel->RsToObj(*rs);
        m_parcels.push_back(std::move(parcel));
        m_maeKakaku.push_back(0);
        m_atoKakaku.push_back(0);
    }
    // The snapshot is let go before recompute emits signals, whose receivers run their own code.
    rs.reset();
    recompute();
}

void ClsTouitsuTanka::setTouitsuTanka(qint32 lnTouitsuTanka) {
    m_touitsuTanka = lnTouitsuTanka;
    recompute();
}

void ClsTouitsuTanka::recompute() {
    double mae = 0, ato = 0, chiseki = 0;
    for (qint32 i = 1; i <= TaishoCnt(); ++i) {
        const ClsTOMTaisho& parcel = *m_parcels[size_t(i - 1)];
        const double area = CDbl(parcel.COLDATA(QStringLiteral("F_CHISEKI")));
        // A unit price of 33,333 times 100.55 m² is 3,351,633.15 and is cut to 3,351,633.
        m_maeKakaku[size_t(i - 1)] =
            RoundValue(CDbl(parcel.COLDATA(QStringLiteral("F_BAISHU_KAKAKU"))) * area, kCut, kWholeYen);
        // Announced once the price is stored, so that a receiver calling MaeKakaku(i) gets the new
        // one; the totals are still the former ones then.
        emit ChangeData(i, QStringLiteral("F_MAEKAKAKU"));
        mae += m_maeKakaku[size_t(i - 1)];
        m_atoKakaku[size_t(i - 1)] = RoundValue(m_touitsuTanka * area, kCut, kWholeYen);
        emit ChangeData(i, QStringLiteral("F_ATOKAKAKU"));
        ato += m_atoKakaku[size_t(i - 1)];
        chiseki += area;
    }
    m_totalAtoKakaku = ato;
    m_totalChiseki = chiseki;
    m_totalMaeKakaku = mae;
    m_aveTanka = chiseki != 0 ? RoundValue(mae / chiseki, kCut, kWholeYen) : 0;
    // Without a price before, the ratio is 0 instead of a division by zero, as is the average
    // without any area. 2,000,000 after against 3,000,000 before gives 66.66… and is cut to 66.6.
    m_wariai = mae != 0 ? RoundValue(ato / mae * 100, kCut, kOneDecimal) : 0;
    for (const char* total : {"F_TOTAL_MAEKAKAKU", "F_TOTAL_ATOKAKAKU", "F_TOTAL_CHISEKI", "F_AVE_KAKAKU", "F_WARIAI"})
        emit ChangeData(0, QLatin1String(total));
}

QVariant ClsTouitsuTanka::COLDATA(qint32 lnIndex, const QString& szFieldName) const {
    if (!holds(lnIndex))
        return {};
    // A name no column has raises in the record; here it becomes Empty.
    try {
        return m_parcels[size_t(lnIndex - 1)]->COLDATA(szFieldName);
    } catch (const std::exception&) {
        return {};
    }
}

QVariant ClsTouitsuTanka::JyokyoColData(const QString& szFieldName) const {
    if (!m_area)
        return {};
    try {
        return m_area->COLDATA(szFieldName);
    } catch (const std::exception&) {
        return {};
    }
}

double ClsTouitsuTanka::MaeKakaku(qint32 lnIndex) const {
    return holds(lnIndex) ? m_maeKakaku[size_t(lnIndex - 1)] : 0;
}

double ClsTouitsuTanka::AtoKakaku(qint32 lnIndex) const {
    return holds(lnIndex) ? m_atoKakaku[size_t(lnIndex - 1)] : 0;
}

}  // namespace pel
