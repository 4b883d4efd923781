#pragma once

#include "core/platform/db/Database.h"

#include <QString>
#include <memory>
#include <optional>

namespace pel {

class ClsYouinAll;
struct ZanchiBunFactors;

// What the breakdown of an acquired parcel puts into a row of the remaining-land compensation
// sheet, and the save then into the remaining parcel's compensation record.
struct KakuchiKakusaRow {
    double chiseki = 0;       // 取得前の地積: the data of the region kind's area item (0 without one)
    bool hasAreaItem = true;  // False (宅地見込地, 林地): the user types the area
    double kakusa = 0;        // 取得に係る画地の格差率: 100 + the total decided differential
    double kakaku = 0;        // 買収価格: the acquisition price the model works out
    QString list;             // the conditions and items that differ, joined by "、" CR LF
    QString breakdown;        // "（name）value/100" joined by "×"
};

// The differential breakdown of the acquired parcels of one neighbourhood area against its
// standard land, from the factor data stored in the case: the model is loaded once, when the
// object is made, and serves every row of the area alike. The entries, and the item that gives
// the area, are those of the differential sheet's remaining-land summary for the area's region
// kind and use; a condition's value is the model's text unchanged.
//
//     KakuchiKakusaBun bun(caseFolder, osmira, area);
//     if (auto row = bun.SetKakuchiKakusaBun(acquired)) …
class KakuchiKakusaBun {
public:
    // Loads the area lnJyokyoCode of the case folder (its case database obDB, kept open by the
    // caller) into the model: the standard land against its acquired parcels. Nothing is loaded
    // for an area that does not exist or a region kind outside 1 to 8. Errors reach the caller.
    KakuchiKakusaBun(const QString& szPath, Database& obDB, qint32 lnJyokyoCode);
    ~KakuchiKakusaBun();
    KakuchiKakusaBun(const KakuchiKakusaBun&) = delete;
    KakuchiKakusaBun& operator=(const KakuchiKakusaBun&) = delete;

    // The breakdown of the acquired parcel lnCode; none when nothing is loaded or no parcel has
    // that code (the row keeps what it shows). A parcel the model does not hold among the area's
    // acquired parcels gives empty texts and 0s.
    std::optional<KakuchiKakusaRow> SetKakuchiKakusaBun(qint32 lnCode);

private:
    Database& m_db;
    std::unique_ptr<ClsYouinAll> m_youin;
    const ZanchiBunFactors* m_factors = nullptr;
};

}  // namespace pel
