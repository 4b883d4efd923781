/*
 * Checks which print calls the pages of form 6 make for a list of areas and which file stem comes
 * back. The fixture stores areas with and without similar areas, and a recording report turns the
 * printing into a list of texts. The pages follow the order of the areas given, and areas with
 * nothing to print are passed over without an error.
 */
#include "core/areas/RuijiForm6.h"

#include "core/records/case/ClsTOMJyokyo.h"
#include "support/CaseFolder.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;
using pel::test::CaseFolder;

namespace {

// Three areas: a commercial area with two similar areas (its first by F_GYO named "表A"), an
// area without any, and a paddy-field area with one.
class RuijiForm6Test : public test::AppTest {
protected:
    // For the commercial area the row with F_GYO 2 is inserted before the one with F_GYO 1. The
    // name 表A in the output therefore shows that F_GYO, not the order of insertion, decides which
    // is first.
    void SetUp() override {
        folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 5, 1, QStringLiteral("20240101"));
        folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("T"), 0, 1, QString());
        shops = area(3, QStringLiteral("近隣商業地域"));
        const qint32 second = folder.addSimilarArea(shops, 2, CaseFolder::kToriJirei, QStringLiteral("T"), 0, 1, QString());
        const qint32 first = folder.addSimilarArea(shops, 1, CaseFolder::kKouji, QStringLiteral("K"), 5, 1, QStringLiteral("20240101"));
        name(first, QStringLiteral("表A"));
        name(second, QStringLiteral("表B"));
        empty = area(1, QStringLiteral("標準住宅地域"));
        paddies = area(7, QStringLiteral("田地地域"));
        name(folder.addSimilarArea(paddies, 1, CaseFolder::kToriJirei, QStringLiteral("T"), 0, 1, QString()),
             QStringLiteral("表C"));
    }
    qint32 area(qint32 chiikiKbn, const QString& youto) {
        return folder.addCaseRow<ClsTOMJyokyo>({{"F_CHIIKI_KBN", chiikiKbn}, {"F_YOUTO_NAME", youto}});
    }
    void name(qint32 ruiji, const QString& hijunName) {
        folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_HYOJUN_HIJUN_NAME = ? WHERE F_CODE = ?"),
                                {hijunName, ruiji});
    }
    QString pages(qint32 sheet, const QList<qint32>& areas) {
        // The list is shared by the cases of a test, so it is emptied before each run; otherwise
        // earlier calls would be counted again.
        calls.clear();
        test::RecordingReport report(calls);
        return AddRuijiForm6Pages(report, folder.osmira(), folder.path(), areas, sheet, 3);
    }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    QStringList calls;
    qint32 shops = 0;
    qint32 empty = 0;
    qint32 paddies = 0;
};

TEST_F(RuijiForm6Test, EachAreaWithSimilarAreasAddsItsPagesAndTheLastOneNamesTheBook) {
    struct Case {
        qint32 sheet;
        QList<qint32> areas;
        QStringList calls;
        const char* stem;
    };
    // Sheet 2 prints the area's kind, the name of its first similar area and its use, as in "7 表C
    // 田地地域". The code 999 belongs to no stored area. With nothing printed the stem is empty, which
    // tells the caller that there is no book.
    const QList<Case> cases = {
        {1, {shops, empty, paddies}, {"Print08Single 2 3", "Print08Single 2 3"}, "様式第６号－２７"},
        {2, {paddies, shops}, {"Print09Single 7 表C 田地地域 2 3", "Print09Single 3 表A 近隣商業地域 2 3"}, "様式第６号－１１"},
        // An area without similar areas, or one that is gone, adds nothing and names nothing.
        {2, {shops, empty, 999}, {"Print09Single 3 表A 近隣商業地域 2 3"}, "様式第６号－１１"},
        {1, {empty, 999}, {}, ""},
        {1, {}, {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pages(c.sheet, c.areas), QString::fromUtf8(c.stem)) << c.sheet << " " << c.areas.size();
        EXPECT_EQ(calls, c.calls) << c.sheet << " " << c.areas.size();
    }
}

}  // namespace
