#pragma once

#include "core/platform/db/Database.h"
#include "core/timeadjust/LinkedCases.h"
#include "core/timeadjust/PriceSeries.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pel {

class ClsTOMJyokyo;
class ClsTOMRuiji;
class ClsTOMTitle;
class ComparableRecord;
class TableRecord;

// The price-series time-adjustment calculator (時点修正率) of one case folder. For every
// neighbourhood area it keeps three series running from the area's earliest case date E to the
// valuation date V, derives their totals with formula texts, and gives each comparable of the area
// and of its similar areas the 100-based index of the series the area's F_SAIYO chooses (1
// published points, 2 benchmark points, 3 appraiser periods), which SaveData stores into the
// _JITENRITSU columns of T_JYOKYO and T_RUIJI:
//   - published points (公示標準地): one entry a calendar year, a price each, rates from prices;
//   - benchmark points (地価調査地): one entry a year from 1 July, a price each, rates from prices;
//   - appraiser periods (不動産鑑定士等): a year each back from V, a rate each (F_FIRSTROW_KBN 1:
//     the oldest is a full year); F_JITEN_KBN 1 takes them in pairs, F_LASTROW_KBN 1 reads the
//     newest rate as one up to V. No V or no E: no periods.
// The arithmetic is PriceSeries.h's. E is the earliest case date of the area's comparables: a
// point's price date F_JITEN, a case's era date; a date that is no calendar date counts as none.
//
// Calling order: DBPath, LoadData once, then the per-area members, each given an area record of
// the same case (obTFmt; the first loaded area with its F_CODE is meant, none raises error 9).
// Positions are 1-based; one out of range raises error 9 (StartYYMMKanteishi answers "").
//
// Events are delivered directly from the setters (also when no entry matched), each with the
// record the setter was given; loading applies the stored T_JITENSHUSEICALC rows through the same
// setters, so it raises them too.
class ClsJitenShusei : public QObject, public CaseFolderCases {
    Q_OBJECT
public:
    ClsJitenShusei();
    // Closes both databases; records handed out stay valid, detached from the comparables database.
    ~ClsJitenShusei() override;

    // Keeps the folder and opens its Osmira.MDB and Hikaku.MDB shared, with the ownership check,
    // each unless one is open already, saying nothing (OpenCaseFolderDatabases): LoadData raises
    // why a file was not opened (its noted problem, the ownership warning or the open's error).
    void DBPath(const QString& szPath);

    // Adds the title, the areas with their similar areas and comparables (LinkedCases.h), builds
    // every area's series and applies its stored T_JITENSHUSEICALC rows in F_KBN and F_FROM order:
    // a price to the entry starting on F_FROM, an appraiser rate of the area's own F_JITEN_KBN (0 or
    // 1) to the period running F_FROM to F_TO; a row matching nothing is ignored. Clears nothing.
    // Raises database errors.
    void LoadData();
    // Computes the index of every comparable of every similar area (with its area's series) and of
    // every area and stores it into each slot naming the comparable (0 for one without a case date).
    // With bUpdateFlg the similar-area rows and the area rows (the area re-read first, so its own
    // comparables take its stored settings) are written in one transaction of the case database:
    // any failure raises with every row as it was. Without it only the held records change.
    void SaveData(bool bUpdateFlg);

    // ---- Settings: copied from obTFmt into the held area record ------------------------------
    // F_JITEN_KBN; rebuilds the appraiser periods (rates back to 0); ChangeJitenKbn.
    void setJitenKbn(const ClsTOMJyokyo& obTFmt);
    // F_FIRSTROW_KBN; rebuilds the periods and the appraiser total; ChangeJitenKbn, ChangeKanteishiHendo.
    void setFirstRowKbn(const ClsTOMJyokyo& obTFmt);
    // F_LASTROW_KBN; recomputes the appraiser total; ChangeKanteishiHendo.
    void setLastRowKbn(const ClsTOMJyokyo& obTFmt);
    // F_SAIYO; rebuilds the appraiser periods; no event.
    void setSaiyoKbn(const ClsTOMJyokyo& obTFmt);

    // ---- Series ----------------------------------------------------------------------------------
    qint32 KoujiCnt(const TableRecord& obTFmt) const;
    qint32 KijunCnt(const TableRecord& obTFmt) const;
    qint32 KanteishiCnt(const TableRecord& obTFmt) const;
    QString StartYYMMKouji(const TableRecord& obTFmt, qint32 lnIndex) const;
    QString EndYYMMKouji(const TableRecord& obTFmt, qint32 lnIndex) const;
    QString StartYYMMKijun(const TableRecord& obTFmt, qint32 lnIndex) const;
    QString EndYYMMKijun(const TableRecord& obTFmt, qint32 lnIndex) const;
    QString StartYYMMKanteishi(const TableRecord& obTFmt, qint32 lnIndex) const;
    QString EndYYMMKanteishi(const TableRecord& obTFmt, qint32 lnIndex) const;

    // By the entry's start szDate; 0 when no entry starts then.
    double KoujiHendo(const TableRecord& obTFmt, const QString& szDate) const;
    double KijunHendo(const TableRecord& obTFmt, const QString& szDate) const;
    double KoujiKakaku(const TableRecord& obTFmt, const QString& szDate) const;
    double KijunKakaku(const TableRecord& obTFmt, const QString& szDate) const;
    double KanteishiHendoRitsu(const TableRecord& obTFmt, const QString& szDate) const;

    // The setters: the first entry starting on szDate takes the value (none: nothing stored); the
    // series' rates and total are recomputed and its event raised all the same. The appraiser total
    // follows obTFmt's F_JITEN_KBN (0 or 1; another keeps the total as it was) and F_LASTROW_KBN.
    void setKoujiKakaku(const ClsTOMJyokyo& obTFmt, const QString& szDate, double dKakaku);
    void setKijunKakaku(const ClsTOMJyokyo& obTFmt, const QString& szDate, double dKakaku);
    void setKanteishiHendoRitsu(const ClsTOMJyokyo& obTFmt, const QString& szDate, double dHendoRitsu);

    // Totals (per cent) and formula texts; 0 and "" until a value of the series is set.
    double KoujiTotalHendo(const TableRecord& obTFmt) const;
    double KijunTotalHendo(const TableRecord& obTFmt) const;
    double KanteishiTotalHendo(const TableRecord& obTFmt) const;
    QString KoujiBun(const TableRecord& obTFmt) const;
    QString KijunBun(const TableRecord& obTFmt) const;
    QString KanteishiBun(const TableRecord& obTFmt) const;

    // ---- Index and period table -------------------------------------------------------------------
    // The index of the case date in the area by its F_SAIYO, F_JITEN_KBN and F_LASTROW_KBN; 0 when
    // the date is "", no entry holds it or the settings are none of those.
    double Index(const QString& szJitenDate, const TableRecord& obTFmt) const;
    // The period table holds the entries of the series F_SAIYO chooses, each with the rate its
    // factor uses (published points: the next entry's; the last its own) cut to one decimal, its
    // Mo1 months, its factor 1 + rate ÷ 100 × months ÷ 12 and that factor as a rate; rebuilt by
    // GetHendoTBL (which answers the row count), GetJitenShuseiBunsho (which answers the product
    // of the factors as a text) and GetJitenShuseiHendoArrayCnt.
    qint32 GetHendoTBL(const QString& szJitenDate, const TableRecord& obTFmt);
    QString GetJitenShuseiBunsho(const QString& szJitenDate, const TableRecord& obTFmt);
    qint32 GetJitenShuseiHendoArrayCnt(const TableRecord& obTFmt);
    qint32 GetJitenShuseiHendoStartDate(qint32 lnIndex) const;
    qint32 GetJitenShuseiHendoEndDate(qint32 lnIndex) const;
    double GetJitenShuseiHendoRitsu(qint32 lnIndex) const;
    qint32 GetHendoTBLJitenMonthCnt(qint32 lnIndex) const;
    double GetHendoTBLdJitenRitu(qint32 lnIndex) const;
    double GetHendoTBLdHendoRitu(qint32 lnIndex) const;
    qint32 GetHendoTBLlnTotalMonth() const { return m_table.totalMonths; }

    // KakakuJiten and the held area, similar-area and comparable records: CaseFolderCases.

    // A comparable's case date "yyyymmdd": a point's F_JITEN, a case's era date; "" when it is
    // none of the calendar.
    static QString caseDate(const LinkedCase& obCase);

signals:
    void ChangeJitenKbn(const pel::ClsTOMJyokyo& obTFmt);
    void ChangeFirstRowKbn(const pel::ClsTOMJyokyo& obTFmt);  // never raised
    void ChangeLastRowKbn(const pel::ClsTOMJyokyo& obTFmt);   // never raised
    void ChangeKoujiHendo(const pel::ClsTOMJyokyo& obTFmt);
    void ChangeKijunHendo(const pel::ClsTOMJyokyo& obTFmt);
    void ChangeKanteishiHendo(const pel::ClsTOMJyokyo& obTFmt);

private:
    struct Series {
        QStringList starts;
        QStringList ends;
        std::vector<double> prices;  // published and benchmark points
        std::vector<double> rates;
        SeriesTotal total;
    };
    struct AreaEntry : AreaCases {
        QString earliest;
        Series kouji;
        Series kijun;
        Series kanteishi;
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
    };

    const AreaCases& areaCases(const TableRecord& obTFmt) const override { return area(obTFmt); }
    const AreaEntry& area(const TableRecord& obTFmt) const;
    AreaEntry& area(const TableRecord& obTFmt);
    void buildSeries(AreaEntry& area) const;
    void buildPeriods(AreaEntry& area) const;
    void applyStoredRows(AreaEntry& area);
    void recalcKanteishi(AreaEntry& area, const TableRecord& obTFmt) const;
    double index(const QString& szDate, const AreaEntry& area) const;
    void buildTable(const AreaEntry& area);
    const TableRow& tableRow(qint32 lnIndex) const;

    std::vector<AreaEntry> m_areas;
    PeriodTable m_table;
};

}  // namespace pel
