#pragma once

#include "core/platform/db/Database.h"
#include "core/records/MduPelvaro.h"
#include "core/timeadjust/LinkedCases.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

namespace pel {

class ClsTOMJyokyo;
class ClsTOMRuiji;
class ClsTOMTitle;
class ComparableRecord;
class TableRecord;

// The time-adjustment calculator (時点修正) of one case folder. It loads every neighbourhood area
// of Osmira.MDB with the comparables its own slots and its similar areas' slots adopt from
// Hikaku.MDB, builds the area's yearly fluctuation-rate periods back from the valuation date with
// their rates from T_HENDO, and turns the recognised rates (認定変動率) into each comparable's
// 100-based time-adjustment index, which SaveData stores into the _JITENRITSU columns of T_JYOKYO
// and T_RUIJI.
//
// Calling order: DBPath, LoadData once, then the per-area members, each given an area record of
// the same case (obTFmt; the first loaded area with its F_CODE is meant, none raises error 9).
// Positions are 1-based; one out of range raises error 9.
//
// Periods (YearlyPeriodsBack). V is the valuation date of the title page, E the earliest case date of
// the whole folder (a comparable without a complete era date, or one that is no calendar date, has
// none). Period 1 runs from V one year back; each next one a year further, until a year back
// reaches E: that last period starts a full year back when the area's F_FIRSTROW_KBN is 1, else on
// E. 29 February one year back is 28 February. No V or no E: no periods.
// Rates: each period reads its T_HENDO row as HendoPeriodRows.h says, so two periods of one year
// keep their own rows; the rate setters match a period's year and, when given, its start.
//
// Index of a case date d in an area (CalcHendoTBL): the first period i with start ≤ d < end holds
// it (none: index 0). With f = 1 + recognised rate ÷ 100, b = CountMonths(d, end_i), c = 12, or the
// period's own months when F_LASTROW_KBN is 1, r = f_i − 1 as a Currency amount:
//   F_i = 1 + r when b = 12, else 1 + r × b ÷ c (1 when c = 0), cut to 4 decimals;
//   newer periods k: f_k when their months are 12, else 1 + (f_k − 1) × months ÷ 12, cut to 4;
//   index = F_1 × … × F_i × 100, cut to 2 decimals.
// "Cut" is RoundValue mode 2. Rate 2.3 over a year and −1.5 for 6 months: 1.023 × 0.9925 → 101.53.
//
// Events, delivered directly from the rate setters (also when no period matched), each with the
// area record the setter was given.
class ClsJitenShuseiT : public QObject, public JitenShuseiCalculator, public CaseFolderCases {
    Q_OBJECT
public:
    // The comparable kinds of the case lists.
    static constexpr qint32 kKouji = casekind::kKouji;      // published point
    static constexpr qint32 kKijun = casekind::kKijun;      // benchmark point
    static constexpr qint32 kToriJirei = casekind::kToriJirei;  // transaction case
    static constexpr qint32 kShueki = casekind::kShueki;     // income case

    ClsJitenShuseiT();
    // Closes both databases; records handed out stay valid, detached from the comparables database.
    ~ClsJitenShuseiT() override;

    // Keeps the folder and opens its Osmira.MDB and Hikaku.MDB shared, with the ownership check,
    // each unless one is open already (also when szPath names another folder), saying nothing
    // (OpenCaseFolderDatabases): the calculator then holds no database of a kind not opened, and
    // LoadData raises why (its noted problem, the ownership warning or the open's error).
    void DBPath(const QString& szPath);
    void setDBPath(const QString& szPath) override { DBPath(szPath); }

    // Adds the title, the areas in F_FUGOU order with their similar areas (F_GYO order) and their
    // comparables in slot order (transaction 1–5, published point, benchmark point, income 1–5; a
    // slot whose comparable Hikaku.MDB lacks is left out), the periods and their rates. Clears
    // nothing. Raises database errors.
    void LoadData() override;
    // Computes the index of every comparable of every similar area (with its area's periods) and
    // of every area and stores it into each slot of the record that names the comparable (0 for a
    // comparable without a case date). With bUpdateFlg the similar-area rows and the area rows (the
    // area re-read first, so its stored row is what is written) are written in one transaction of
    // the case database: any failure, a row that could not be written included, raises with every
    // row as it was. Without it nothing is written; the held records carry the indexes.
    void SaveData(bool bUpdateFlg) override;

    // ---- Periods -------------------------------------------------------------------------------
    qint32 KanteishiCnt(const TableRecord& obTFmt) const;
    // "" for 0 or a position above the count.
    QString StartYYMMKanteishi(const TableRecord& obTFmt, qint32 lnIndex) const;
    QString StartNendoKanteishi(const TableRecord& obTFmt, qint32 lnIndex) const;
    QString EndYYMMKanteishi(const TableRecord& obTFmt, qint32 lnIndex) const;

    // The rate setters: the first period of the year szNendo (and, when szFrom is given, with that
    // start) takes the rate; then the setter's event is raised.
    void setKoujiHendo(const ClsTOMJyokyo& obTFmt, const QString& szNendo, double dHendoRitsu,
                       const QString& szFrom = QString());
    void setKijunHendo(const ClsTOMJyokyo& obTFmt, const QString& szNendo, double dHendoRitsu,
                       const QString& szFrom = QString());
    void setKanteishiHendoRitsu(const ClsTOMJyokyo& obTFmt, const QString& szNendo, double dHendoRitsu,
                                const QString& szFrom = QString());
    void setNinteiHendo(const ClsTOMJyokyo& obTFmt, const QString& szNendo, double dHendoRitsu,
                        const QString& szFrom = QString());

    // ---- Index and period table ----------------------------------------------------------------
    // Computes the index of the case date into the period table; answers the area's period count.
    qint32 GetHendoTBL(const QString& szJitenDate, const TableRecord& obTFmt);
    qint32 GetJitenShuseiHendoArrayCnt(const TableRecord& obTFmt) const;
    qint32 GetJitenShuseiHendoStartDate(qint32 lnIndex) const;
    qint32 GetJitenShuseiHendoEndDate(qint32 lnIndex) const;
    double GetJitenShuseiHendoRitsu(qint32 lnIndex) const;
    qint32 GetHendoTBLJitenMonthCnt(qint32 lnIndex) const;
    double GetHendoTBLdJitenRitu(qint32 lnIndex) const;
    qint32 GetHendoTBLlnTotalMonth() const { return m_table.totalMonths; }
    double GetHendoTBLdTotalJiten() const { return m_table.index; }

    // The months of the stretch StartDate–EndDate that the area's comparables need: from the
    // area's earliest case date (or StartDate when later) to EndDate (or the valuation date when
    // earlier); 0 when that earliest date is on or after EndDate.
    qint32 GetKikanMonthCntKinrin(const TableRecord& obTFmt, const QString& StartDate, const QString& EndDate) const;

    // KakakuJiten and the held area, similar-area and comparable records: CaseFolderCases.

    // The case date "yyyymmdd" of a comparable from its era date (F_JIREI_JITEN_ERA, _YY, _MM,
    // _DD); "" when the era is empty, a part is 0 or the date is no calendar date. A published or
    // benchmark point without an era date is dated by its price date F_JITEN: the land-price
    // import stores only that, where the comparison card stores both from one date.
    static QString caseDate(const LinkedCase& obCase);

signals:
    void ChangeKoujiHendo(const pel::ClsTOMJyokyo& obTFmt);
    void ChangeKijunHendo(const pel::ClsTOMJyokyo& obTFmt);
    void ChangeKanteishiHendo(const pel::ClsTOMJyokyo& obTFmt);
    void ChangeNinteiHendo(const pel::ClsTOMJyokyo& obTFmt);

private:
    struct PeriodRow {
        QString nendo;
        QString start;
        QString end;
        double kouji = 0;
        double kijun = 0;
        double kanteishi = 0;
        double nintei = 0;
    };
    struct AreaEntry : AreaCases {
        std::vector<PeriodRow> periods;
    };
    struct TableRow {
        QString start;
        QString end;
        double rate = 0;
        qint32 months = 0;
        double factor = 0;
    };
    struct PeriodTable {
        std::vector<TableRow> rows;
        qint32 totalMonths = 0;
        double index = 0;
    };
    using RateField = double PeriodRow::*;

    const AreaCases& areaCases(const TableRecord& obTFmt) const override { return area(obTFmt); }
    void buildPeriods(AreaEntry& area, const QString& szKakakuJiten, const QString& szEarliest) const;
    // The earliest case date of the area's comparables (its similar areas' first) into szEarliest
    // when earlier than it or it is "".
    static void takeEarliest(QString& szEarliest, const AreaEntry& area);
    QString earliestCaseDate() const;
    void loadRates(AreaEntry& area);
    double calcHendoTBL(const QString& szDate, const AreaEntry& area);

    const AreaEntry& area(const TableRecord& obTFmt) const;
    AreaEntry& area(const TableRecord& obTFmt);
    const PeriodRow& period(const TableRecord& obTFmt, qint32 lnIndex) const;
    const TableRow& tableRow(qint32 lnIndex) const;
    void setRate(const ClsTOMJyokyo& obTFmt, const QString& szNendo, const QString& szFrom, RateField field,
                 double dHendoRitsu);

    std::vector<AreaEntry> m_areas;
    PeriodTable m_table;
};

}  // namespace pel
