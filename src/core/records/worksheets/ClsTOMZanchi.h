#pragma once

#include "core/platform/db/Database.h"
#include "core/records/worksheets/RecalculatingWorksheet.h"

#include <optional>

namespace pel {

// T_ZANCHIHOSHO of a case database (Osmira.MDB): the worksheet of the compensation for the loss in
// value of one remaining parcel (残地補償), joined by F_TAISHO_CODE = the parcel's F_CODE in
// T_TAISHO (F_JYOKYO_CODE stays 0). It holds the parcel's description, the rates of the
// differential sheet and of the user, the sale-loss rate, and every price of the three calculation
// sheets: form 10-2-1 without leasehold rights, form 10-2-2 (F_S2_…) with a leasehold, form 10-2-3
// (F_S3_…) with a leasehold that is no reasonable relocation site; F_SHAKUTI_KBN (0, 1, 2) names
// the sheet in use. One row per remaining parcel; ReadOtherKey and DeleteParentCode go by
// F_TAISHO_CODE.
//
// Recalculation. While CalcEnable and DirtyEvent are on, storing a value that differs from the
// column's (Empty equals 0 and the empty text; Null on either side counts as no change) runs one
// pass over every result, in this order: the remaining land's total rate F_ZANCHI_HOSEI_T, the
// sale-loss rate F_BAIKYAKU_HOSEI from the rate database (kind 1, 0 without one), the prices of the
// acquired parcel and of the remaining land, the sale price, the compensation per m² (the acquired
// parcel's price less the sale price; 0 while the remaining land's price is 0, the acquired
// parcel's whole price at a sale loss of 100 %) and in all, then forms 10-2-2 and 10-2-3. Each
// result is stored and then announced by ChangeData, once per pass. A rate of 0 counts as 100
// where a price is worked out from the standard land's; the roundings are RoundCurrency's cut to
// the yen, MarumeKakakuCur's price cut, RoundValue's cut to hundreds and RoundCurrency's half-up
// to 0.01. An error (Null or a text in a column the pass reads, a failing
// rate lookup) ends the pass: results stored before it stay, the later ones keep their values. A
// store into a name no column has stores nothing and runs nothing, as for every record.
class ClsTOMZanchi : public RecalculatingWorksheet {
    Q_OBJECT

public:
    ClsTOMZanchi();
    static const TableDef& definition();

    // Deletes the row with this record's F_CODE. False on any error.
    bool DeletePrimary(Database& obDB) {
        return inOneTransaction(obDB, [&] { TableRecord::DeletePrimary(obDB); });
    }

    // Loads the worksheet of the remaining parcel lnTaishoCode (a cleared one with F_CODE 0 when it
    // has none) with obDBZanchiRitu as its rate database, and recalculates it: the acquired
    // parcel's rate F_KAKUCHI_KAKUSA becomes 100 + the decided differential of the parcel it was
    // cut from (kept when it has none), the standard land's F_HYOJUN_KAKUSA 100, and the standard
    // land's price F_HYOJUNCHI_KAKAKU, the region kind and the use come from the parcel's area. A
    // parcel or area that is not found reads as cleared. An error shows "エラー番号：" with its
    // number and description (critical) and answers False. CalcEnable is on afterwards.
    bool LoadData(Database& obDB, DatabasePtr obDBZanchiRitu, qint32 lnTaishoCode);
    // One pass of the recalculation (nothing while DirtyEvent is off); errors reach the caller.
    void ReCalc() { recalculate(); }
    void CalcKingaku() { recalculate(); }

    // The calculation sheet an F_SHAKUTI_KBN value chooses: 1 form 10-2-2, 2 form 10-2-3, any
    // other value (or none) form 10-2-1. The sheets are in the order of their F_SHAKUTI_KBN.
    enum class CalcSheet { NoLeasehold, Leasehold, LeaseholdNoRelocation };
    static CalcSheet SheetOf(const QVariant& vShakutiKbn);
    CalcSheet SheetInUse() const { return SheetOf(COLDATA(QStringLiteral("F_SHAKUTI_KBN"))); }
    // The sheet's title as the remaining-land screen heads it: "様式第10号－２－１" and so on.
    static QString SheetTitle(CalcSheet eSheet);
    // The compensation of the remaining land in yen, and its figure per m², as the sheet in use
    // computes them: form 10-2-1's F_HOSHOGAKU and F_HOSHOGAKU_TANKA; form 10-2-2's ⑧ and ⑦
    // (F_S2_8_KAKAKU, F_S2_7_KAKAKU); form 10-2-3's leasehold and ownership compensations together
    // (F_S3_62_KAKAKU + F_S3_8_KAKAKU) and their figures ⑥ + ⑦ (F_S3_6_KAKAKU + F_S3_7_KAKAKU).
    // Null reads as 0.
    double Compensation() const;
    double CompensationPerSquareMetre() const;

    // Whether a changing store recalculates; on after creation. Off where given values must be
    // stored as they are.
    bool CalcEnable() const { return m_calcEnable; }
    void setCalcEnable(bool bCalcEnable) { m_calcEnable = bCalcEnable; }

    // The remaining-land rate database (ZanchiRitu.MDB) the sale-loss rate is looked up in; unset
    // until a caller sets it. The caller keeps it open while the record uses it.
    const DatabasePtr& DBZanchiRituObj() const { return m_dbZanchiRitu; }
    void setDBZanchiRituObj(DatabasePtr obDB) { m_dbZanchiRitu = std::move(obDB); }

protected:
    // After Clear the sheet in use is form 10-2-1 (F_SHAKUTI_KBN 0) and the rates of the standard
    // land, the acquired parcel and the remaining land are neutral: F_HYOJUN_KAKUSA,
    // F_KAKUCHI_KAKUSA, F_ZANCHI_HOSEI and F_ZANCHI_HOSEI_KAKUTI 100.
    void setDefaults() override;
    void columnAssigned(qint32 lnIndex, const QVariant& vPrevious) override;

private:
    void recalculate();
    // A rate read for a price: 0 counts as 100.
    double rateOrHundred(const QString& szColumn) const;
    static const RuleTable<ClsTOMZanchi>& rules();

    DatabasePtr m_dbZanchiRitu;
    bool m_calcEnable = true;
    // The sale-loss rate of the rate database: the last lookup is kept, with the database's mark
    // taken before it, and answers the same row title and rate again while nothing is written to
    // the database since (a save recalculates every remaining parcel at the same rates).
    double saleLossRate(const QString& szRowTitle, double dRitu) const;
    struct KeptRate {
        const Database* db = nullptr;
        QString rowTitle;
        double rate = 0;
        double kakusa = 0;
        ContentMark mark;
    };
    mutable std::optional<KeptRate> m_keptRate;
};

}  // namespace pel
