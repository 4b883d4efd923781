#pragma once

#include "core/records/case/AreaRecord.h"

#include <QList>
#include <functional>

namespace pel {

// T_RUIJI of the case database (Osmira.MDB): the similar areas (類似地域) of a neighbourhood area
// (F_JYOKYO_CODE), ordered by F_GYO. A row describes the similar area's standard land, the
// comparables taken from it (case slots, AreaRecord; the similar-area screen keeps one per row,
// its kind in F_TSAIYO01), the similar area's regional differential against the neighbourhood
// area, and the comparables' differentials, rates and standardised prices.
//
// Every price of a similar-area row includes the row's regional differential, the cases' too.
//
// Rows are added by the similar-area screen itself (AddNew, ObjToRs, Update under a key from
// NextFreeCode): the class has no InsertRec.
class ClsTOMRuiji : public AreaRecord {
public:
    ClsTOMRuiji();
    static const TableDef& definition();

    using TableRecord::ReadPrimary;
    using TableRecord::UpdateRec;

    // The published point's and the benchmark point's standardised prices as the sheets and
    // reports show them, cut by MarumeKakaku; the columns keep their values.
    double KoujiKakaku() const;
    double KijunKakaku() const;

    // Deletes the row with this record's F_CODE, its factor rows (T_RUIJI_HYOJUN, T_RUIJI_CHIIKI)
    // and its landlocked-land worksheet (T_FUKUROCHI, kind 2) in one transaction. Its adopted comparable stays in Hikaku.MDB. True
    // when it ran to its end (also when no row had the key); False, with every row as it was, on
    // any error.
    bool DeletePrimary(Database& obDB);
    // Deletes every similar-area row of the neighbourhood area F_JYOKYO_CODE with its factor rows
    // and landlocked-land worksheet,
    // then, from the comparables database (attached, or opened from DBPath as DBPath does), the
    // comparables those rows adopted in transaction slot 1 and the two point slots that no slot
    // of any area or similar area still adopts: all in one commit of both files. True when
    // everything went; False, with every row of both files as it was, on any error (a comparable
    // that cannot be deleted included). Without a comparables database no comparable is deleted.
    bool DeleteParentCode(Database& obDB);

    // The steps of DeleteParentCode, for an owner deleting several tables in the same commit:
    // deleteRows deletes the owner's rows, among them those of this table through
    // deleteRowsOfArea (which gathers their adopted comparables into `adopted`), raising on
    // error; then the gathered comparables no slot of T_JYOKYO or T_RUIJI in obDB still adopts go
    // from the attached comparables database. Both files commit together; False, with both as
    // they were, on any error.
    bool deleteAcrossFiles(Database& obDB, QList<AdoptedComparable>& adopted, const std::function<void()>& deleteRows);
    void deleteRowsOfArea(Database& obDB, QList<AdoptedComparable>& adopted);

protected:
    // After Clear: no building-on-land reduction (F_TATE_KBN 1, F_TATE_HOSEI 0).
    void setDefaults() override;

private:
    // Deletes the gathered comparables no slot still adopts; raises when one cannot be deleted.
    void deleteUnadopted(Database& obDB, const QList<AdoptedComparable>& adopted);
    // The factor rows and the landlocked-land worksheet of the row loaded in this record; raises.
    void deleteFactorSheets(Database& obDB);
};

}  // namespace pel
