#pragma once

#include "core/platform/db/Database.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace pel {

class ClsTOMJyokyo;
class ClsTOMRuiji;
class ClsTOMTitle;
class ComparableRecord;
class TableRecord;

// What both time-adjustment calculators load from a case folder: the title page, every
// neighbourhood area of Osmira.MDB with its similar areas, and the comparables of Hikaku.MDB that
// their slots adopt; and how an index per comparable goes back into those slots.

// The comparable kinds of the case lists.
namespace casekind {
constexpr qint32 kKouji = 3;      // published point
constexpr qint32 kKijun = 4;      // benchmark point
constexpr qint32 kToriJirei = 5;  // transaction case
constexpr qint32 kShueki = 7;     // income case
}  // namespace casekind

struct LinkedCase {
    std::shared_ptr<ComparableRecord> record;
    qint32 kind = 0;
};

struct SimilarAreaCases {
    std::shared_ptr<ClsTOMRuiji> record;
    std::vector<LinkedCase> cases;
};

struct AreaCases {
    std::shared_ptr<ClsTOMJyokyo> record;
    std::vector<LinkedCase> cases;
    std::vector<SimilarAreaCases> similar;
};

// Opens the folder's Osmira.MDB and Hikaku.MDB shared, with the ownership check, each unless its
// handle is open already (OpenOwnedDatabase). Nothing is said here: a file that is not opened
// (missing, damaged or noted as such, held by another program, another program's) is closed again
// and its handle left empty, and why is kept in its failure, for the load that needs the file to
// raise (RequireDatabase), so that the user's act says it once.
void OpenCaseFolderDatabases(const QString& szPath, DatabasePtr& obOsmira, DatabasePtr& obHikaku,
                             std::exception_ptr& osmiraFailure, std::exception_ptr& hikakuFailure);

// The handle; when it is empty, the error that kept its file from opening, or error 91 without one.
Database& RequireDatabase(const DatabasePtr& obDB, const std::exception_ptr& failure = nullptr);

// The title page (F_CODE 1); cleared (today's valuation date) when the folder has none.
std::unique_ptr<ClsTOMTitle> LoadCaseTitle(Database& obOsmira);

// The valuation date "yyyymmdd" of the title page: its era with F_JITEN_YEAR, F_JITEN_MONTH and
// F_JITEN_DAY as an era date; "" when there is no era or the parts give no six-digit era date.
QString TitleKakakuJiten(const ClsTOMTitle& obTitle);

// The areas in F_FUGOU order with their similar areas (F_GYO order) and the comparables of each,
// in slot order (transaction 1–5, published point, benchmark point, income 1–5), each a record of
// its own; a slot whose comparable Hikaku.MDB lacks is left out. Raises database errors.
std::vector<AreaCases> LoadAreaCases(Database& obOsmira, Database& obHikaku);

// The date "yyyymmdd" of a comparable's era date (F_JIREI_JITEN_ERA, _YY, _MM, _DD); "" when the
// era is empty, a part is 0 or the date is no calendar date.
QString EraCaseDate(const TableRecord& obCase);
// The price date "yyyymmdd" of a published or benchmark point as its F_JITEN holds it; "" when
// that is no calendar date.
QString PointPriceDate(const TableRecord& obPoint);

// The earliest date caseDate gives the area's comparables (its similar areas' first) into
// szEarliest when earlier than it or it is ""; "" dates are skipped.
using CaseDateOf = std::function<QString(const LinkedCase&)>;
void TakeEarliestCaseDate(QString& szEarliest, const AreaCases& area, const CaseDateOf& caseDate);

// Gives the records the comparables database their reference-price recalculation needs, puts
// indexOf(case) into every slot naming the case, of the similar areas and then of the area, and
// with bUpdate writes the similar-area rows and the area row (the area re-read first, so its
// stored row is what gets written) on obOsmira; a row that is not written raises. The caller
// holds the transaction.
using CaseIndexOf = std::function<double(const LinkedCase&)>;
void StoreAreaIndexes(Database& obOsmira, Database* obHikaku, AreaCases& area, bool bUpdate,
                      const CaseIndexOf& indexOf);

// Detaches the held records from the comparables database before it closes.
void DetachAreaCases(AreaCases& area);

// The entry lnIndex (1-based) of a list; error 9 outside it.
[[noreturn]] void RaiseSubscriptOutOfRange();
template <class List>
const auto& ItemAt(const List& list, qint32 lnIndex) {
    if (lnIndex < 1 || lnIndex > qint32(list.size()))
        RaiseSubscriptOutOfRange();
    return list[size_t(lnIndex - 1)];
}

// The first area whose record has the F_CODE of obTFmt; error 9 when none has.
double AreaCode(const TableRecord& obTFmt);
template <class Area>
const Area& AreaWithCode(const std::vector<Area>& areas, const TableRecord& obTFmt) {
    const double code = AreaCode(obTFmt);
    for (const Area& area : areas)
        if (AreaCode(*area.record) == code)
            return area;
    RaiseSubscriptOutOfRange();
}

// What a calculator over the linked cases of a case folder holds and hands out: the folder, its
// two databases, its title page, and the held area, similar-area and comparable records of the
// area an area record names (positions 1-based, error 9 outside). The databases close with it.
class CaseFolderCases {
public:
    CaseFolderCases(const CaseFolderCases&) = delete;
    CaseFolderCases& operator=(const CaseFolderCases&) = delete;

    // The valuation date "yyyymmdd" of the loaded title page; "" before loading or without one.
    QString KakakuJiten() const;

    qint32 RuijiTreeCnt(const TableRecord& obTFmt) const;
    std::shared_ptr<ClsTOMRuiji> RuijiObj(const TableRecord& obTFmt, qint32 lnRuijiIndex) const;
    qint32 HikakuCnt(const TableRecord& obTFmt, qint32 lnRuijiIndex) const;
    qint32 DataKbn(const TableRecord& obTFmt, qint32 lnRuijiIndex, qint32 lnHikakuIndex) const;
    std::shared_ptr<ComparableRecord> HikakuDataObj(const TableRecord& obTFmt, qint32 lnRuijiIndex,
                                                    qint32 lnHikakuIndex) const;
    qint32 KinrinHikakuCnt(const TableRecord& obTFmt) const;
    qint32 KinrinDataKbn(const TableRecord& obTFmt, qint32 lnHikakuIndex) const;
    std::shared_ptr<ComparableRecord> KinrinHikakuDataObj(const TableRecord& obTFmt, qint32 lnHikakuIndex) const;

protected:
    CaseFolderCases();
    ~CaseFolderCases();

    // Keeps the folder and opens its databases (OpenCaseFolderDatabases).
    void openFolder(const QString& szPath);
    Database& osmira() const { return RequireDatabase(m_osmira, m_osmiraFailure); }
    Database& hikaku() const { return RequireDatabase(m_hikaku, m_hikakuFailure); }
    // The held area obTFmt names.
    virtual const AreaCases& areaCases(const TableRecord& obTFmt) const = 0;

    QString m_path;
    DatabasePtr m_osmira;
    DatabasePtr m_hikaku;
    // Why a file did not open, raised where it is needed.
    std::exception_ptr m_osmiraFailure;
    std::exception_ptr m_hikakuFailure;
    std::unique_ptr<ClsTOMTitle> m_title;
};

}  // namespace pel
