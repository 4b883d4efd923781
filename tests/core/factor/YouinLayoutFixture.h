#pragma once

#include "core/factor/ClsYouinAll.h"

#include "support/CaseFolder.h"
#include "support/TestApp.h"

#include "core/platform/grid/GridModel.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace pel::test {

// A case folder with the comparables a factor grid sets against its standard row, and engines
// laid out on a grid the way the differential sheet and the comparison cards do it.
//
// Every configuration loads without comparison tables (no table differential is computed), so
// what the layout decides stays apart from what the calculation would write.
class YouinLayoutTest : public AppTest {
protected:
    CaseFolder folder{app.path(QStringLiteral("Case"))};
    GridModel grid;

    YouinLayoutTest() {
        folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
        folder.addComparable(CaseFolder::kKijun, QStringLiteral("B"), 0, 1, QStringLiteral("20240101"));
        folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("T"), 0, 11, QString());
        folder.addComparable(CaseFolder::kShueki, QStringLiteral("S"), 0, 4, QString());
    }

    qint32 addArea(qint32 chiikiKbn, const QString& youto) {
        return folder.addCaseRow<ClsTOMJyokyo>({{"F_CHIIKI_KBN", chiikiKbn},
                                                {"F_YOUTO_NAME", youto},
                                                {"F_HYOJUN_HIJUN_NAME", QStringLiteral("七次改訂")},
                                                {"F_CHIIKI_HIJUN_NAME", QStringLiteral("七次改訂")}});
    }
    // The record adopts the folder's published point, benchmark point, transaction case (slot 1)
    // and income case (slot 1): rows of kinds 5, 3, 4 and 7, in that order.
    void adoptComparables(const QString& table, qint32 code) {
        folder.osmira().execute(
            QStringLiteral("UPDATE %1 SET F_TJIREI_01_NO1 = 'T', F_TJIREI_01_NO2 = 11, "
                           "F_KOUJI_NO1 = 'K', F_KOUJI_NO2 = 0, F_KOUJI_NO3 = 1, F_KOUJI_JITEN = '20240101', "
                           "F_KIJUN_NO1 = 'B', F_KIJUN_NO2 = 0, F_KIJUN_NO3 = 1, F_KIJUN_JITEN = '20240101', "
                           "F_SJIREI_01_NO1 = 'S', F_SJIREI_01_NO2 = 4 WHERE F_CODE = ?")
                .arg(table),
            {code});
    }

    // The standard row of the mode for a new area of the region kind and use, with one comparable
    // of each row kind the mode loads: mode 1 one parcel; modes 2 and 4 the four comparables
    // (mode 2 through a similar area of the area); mode 3 one similar area.
    std::unique_ptr<TableRecord> standardRow(qint32 santeiKbn, qint32 chiikiKbn, const QString& youto) {
        const qint32 area = addArea(chiikiKbn, youto);
        switch (santeiKbn) {
        case 1: folder.addParcel(area, QStringLiteral("1")); break;
        case 4: adoptComparables(QStringLiteral("T_JYOKYO"), area); break;
        case 3: folder.addSimilarArea(area, 1, CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101")); break;
        case 2: {
            const qint32 similar =
                folder.addSimilarArea(area, 1, CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
            adoptComparables(QStringLiteral("T_RUIJI"), similar);
            return read<ClsTOMRuiji>(similar);
        }
        }
        return read<ClsTOMJyokyo>(area);
    }
    template <class Record>
    std::unique_ptr<TableRecord> read(qint32 code) {
        auto record = std::make_unique<Record>();
        record->setCOLDATA(QStringLiteral("F_CODE"), code);
        EXPECT_TRUE(record->ReadPrimary(folder.osmira()));
        return record;
    }

    std::unique_ptr<ClsYouinAll> loaded(qint32 santeiKbn, const TableRecord& standard, bool tree = true) {
        auto youin = std::make_unique<ClsYouinAll>();
        youin->DBPath(folder.path());
        youin->setDBObj(folder.osmira());
        youin->setTree(tree);
        youin->setYouinKbn(santeiKbn == 3 ? 2 : 1);
        youin->setHyojunHikakuKbn(1);
        youin->setSanteiKbn(santeiKbn);
        youin->setLoadHijunCalc(false);
        youin->LoadData(standard);
        return youin;
    }
    // A new area of the region kind and use with its comparables, loaded and laid out on `grid`.
    std::unique_ptr<ClsYouinAll> laidOut(qint32 santeiKbn, qint32 chiikiKbn, const QString& youto, bool tree = true) {
        return laidOut(santeiKbn, *standardRow(santeiKbn, chiikiKbn, youto), tree);
    }
    // The standard row loaded and laid out on an emptied `grid`, as the screens do it.
    std::unique_ptr<ClsYouinAll> laidOut(qint32 santeiKbn, const TableRecord& standard, bool tree = true) {
        auto youin = loaded(santeiKbn, standard, tree);
        grid.setMaxRows(0);
        grid.setMaxCols(0);
        youin->SetSpdYouinTitle(grid);
        youin->SetSpdFromLoadData();
        return youin;
    }

    // The grid row of the keys; 0 when none.
    int rowOf(const QString& jyoken, const QString& komoku) const {
        for (int r = 1; r <= grid.MaxRows(); ++r)
            if (grid.cellText(3, r) == jyoken && grid.cellText(4, r) == komoku)
                return r;
        return 0;
    }
};

}  // namespace pel::test
