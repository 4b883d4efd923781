#pragma once

#include "core/records/worksheets/RecalculatingWorksheet.h"

namespace pel {

// T_SHUEKICHOKU of a case database (Osmira.MDB): the direct income-approach worksheet
// (収益価格算出表(直接)) of one neighbourhood area, joined by F_JYOKYO_CODE = the area's F_CODE. It
// values the land by the land-residual method: the building of best effective use on the standard
// land (F_YOUTO_NAME_YUKO …), its rent from up to three rental cases (F_JIREIn_NO1 … F_SHISANSHIHARAIn)
// and a rent table of seven floor rows with their totals in row 8 (F_KUBUNn … F_KENRIn), the
// expenses, the return on the building, the income-free period and the capitalisation, ending in
// the land's income price per m² (F_TOCHI_SHUEKIM2). One row per area.
//
// Recalculation. Storing a value that differs from the column's (Empty equals 0 and the empty
// text; a value compared with Null counts as different) recomputes, while CalcEnable is on, every
// column that depends on it, rule group by rule group, depth first: each recomputed column is
// stored (which recomputes what depends on it when it changed) and then announced by ChangeData.
// Rules compute in double precision; their roundings are "yen" (RoundCurrency digit 1, half up),
// "0.1" (digit 2), "4 decimals" (digit 5), "3 figures" (RoundValue mode 3) and the building tax's
// cut to hundreds (RoundValue mode 2, digit 2). Guarded divisions give 0; an unguarded one
// (F_ALPHA with F_R −100), an overflow, a power that cannot be taken or a text in a column a rule
// reads ends that column's recalculation only: what it stored stays, nothing is reported, and the
// recalculation that stored the column goes on.
class ClsTOMShuekiChoku : public RecalculatingWorksheet {
    Q_OBJECT

public:
    ClsTOMShuekiChoku();
    static const TableDef& definition();

    // Whether a changed value recomputes its dependants; on after creation. The screen turns it
    // off while it loads or clears an area.
    void setCalcEnable(bool bEnable) { m_calcEnable = bEnable; }
    // Whether a change in a floor row reruns the totals row (row 8); on after creation.
    void setAutoCalcShuekiTotal(bool bAuto) { m_autoCalcShuekiTotal = bAuto; }

    // Recomputes the totals row from floor rows 1 to 7: a "駐車" row counts not at all, a "一括" row
    // once, a row whose lower floor F_SHITAn is below its upper floor F_UEn (both non-zero) once
    // per floor, any other row once. Stores and announces F_YUKAM2_8, F_YUKOUM2_8, F_SHIHARAI_8,
    // F_HOSHO8, F_KENRI8 and F_YUKOU8 (0.1; 0 when an area is 0), then recomputes the building
    // cost as if F_TOUSHI_M2 had changed, since the parking rows' floor area enters it and no
    // trigger covers that. Runs whatever the switches say; an error reaches the caller.
    void ExecShuekiTotal();

    // The explanation of a computed column: in words, naming each column by its title (GuideJP),
    // and the same with the current values (GuideNum). Lines are joined by "\r\n". The empty text
    // for an input column, a key, a name that is no column, and on any error while it is built.
    QString GuideJP(const QString& szFieldName) const;
    QString GuideNum(const QString& szFieldName) const;
    // Always 0.
    double GuideResult(const QString& szFieldName) const;

protected:
    // After Clear the corrections of the three rental cases are neutral: 100 for circumstances,
    // time, standardisation, building, regional factors and standard floor, 0 for the struck-out
    // flag of the regional comparison (F_CHIIKISLASHn).
    void setDefaults() override;
    void columnAssigned(qint32 lnIndex, const QVariant& vPrevious) override;

private:
    // Runs the rule group of the column (see the .cpp's table). Errors reach the caller.
    void CalcField(const QString& szFieldName);
    // The floor area of the parking rows, each counted once.
    double GetChushaYukaM2() const;
    QString guideText(const QString& szFieldName, bool bValues) const;

    static const RuleTable<ClsTOMShuekiChoku>& rules();

    bool m_calcEnable = true;
    bool m_autoCalcShuekiTotal = true;
};

}  // namespace pel
