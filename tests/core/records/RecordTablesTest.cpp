/*
 * Runs the same three checks over the record classes listed at the end: creating the table,
 * writing and reading back a row, and upgrading an older table. Each class provides a static
 * definition() that describes its table, and the created database is compared against it. The
 * suite is declared without types and instantiated twice, once for reference tables and once for
 * case tables, so the checks are written once. Each check works on its own database file below the
 * test's application folder.
 */
#include "core/records/case/ClsTKijunNintei_Chiiki.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "core/records/case/ClsTKobetsuSettei.h"
#include "core/records/case/ClsTOMFukurochi.h"
#include "core/records/case/ClsTOMJitenShuseiCalc.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoChiiki.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMOpt02.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMRuijiChiiki.h"
#include "core/records/case/ClsTOMRuijiHyojun.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/records/reference/ClsTBunsho.h"
#include "core/records/reference/ClsTEra.h"
#include "core/records/reference/ClsTHijunJyoken.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"
#include "core/records/reference/ClsTHijunSettei.h"
#include "core/records/reference/ClsTKen.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunHyojun.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "core/records/reference/ClsTShi.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTShuekiHyojun.h"
#include "core/records/reference/ClsTTochiYouto.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"
#include "core/records/reference/ClsTVer.h"
#include "core/records/reference/ClsTYoutoChiiki.h"
#include "core/records/reference/ClsTZanchiRitu.h"
#include "core/records/reference/ClsTZanchiRituKakusa.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/records/worksheets/ClsTOMShuekiKan.h"
#include "core/records/worksheets/ClsTOMZanchi.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

using namespace pel;

namespace {

// What every table of the program must do through its record class. A new record class is added
// to the list at the end.
template <class Record>
class RecordTable : public pel::test::AppTest {};

// Name generator for googletest: the test names carry the table's name where a running number
// would otherwise stand, so a failure shows which table is affected. The index argument is not
// needed.
struct TableNames {
    template <class Record>
    static std::string GetName(int) {
        return Record::definition().name().toStdString();
    }
};

TYPED_TEST_SUITE_P(RecordTable);

// Compares the table that createTable makes with the definition it was made from, then checks the
// lookups on a record object. Columns count from 1, and the first one has to be F_CODE of type
// Long in each listed table.
TYPED_TEST_P(RecordTable, IsCreatedFromItsRecord) {
    // The base class depends on the template parameter, so app is found only through this->.
    DatabasePtr db = Database::create(this->app.path(QStringLiteral("New.MDB")));
    TypeParam::definition().createTable(*db);
    test::expectTableAsDefined(*db, TypeParam::definition());
    TypeParam record;
    EXPECT_EQ(record.TableName(), TypeParam::definition().name());
    EXPECT_EQ(record.ColName(1), QStringLiteral("F_CODE"));
    EXPECT_EQ(record.ColType(1), QStringLiteral("Long"));
}

// The helper gets the record class as a template argument and a path for its file; it creates what
// it needs itself, so the class must be usable without further setup here.
TYPED_TEST_P(RecordTable, ARowRoundTrips) {
    test::expectRowRoundTrips<TypeParam>(this->app.path(QStringLiteral("RoundTrip.MDB")));
}

// Takes a record object, not just the class as in the round trip, because the check goes through
// an instance.
TYPED_TEST_P(RecordTable, SynchroTableAddsOnlyWhatIsMissing) {
    TypeParam record;
    test::expectSynchroTableAddsOnlyWhatIsMissing(record, this->app.path(QStringLiteral("Old.MDB")));
}

// A new TYPED_TEST_P must be added to this list as well; googletest reports a test of the suite
// that is defined but not registered.
REGISTER_TYPED_TEST_SUITE_P(RecordTable, IsCreatedFromItsRecord, ARowRoundTrips, SynchroTableAddsOnlyWhatIsMissing);

using ReferenceTables =
    ::testing::Types<ClsTVer, ClsTKen, ClsTShi, ClsTYoutoChiiki, ClsTTochiYouto, ClsTBunsho, ClsTEra, ClsTHijunMain,
                     ClsTHijunMidashi, ClsTHijunKakusa, ClsTHijunJyoken, ClsTHijunSettei, ClsTZanchiRitu,
                     ClsTZanchiRituKakusa, ClsTKouji, ClsTKijun, ClsTToriJirei, ClsTShueki, ClsTKoujiHyojun,
                     ClsTKijunHyojun, ClsTToriJireiHyojun, ClsTShuekiHyojun, ClsTKijunNintei>;
INSTANTIATE_TYPED_TEST_SUITE_P(Reference, RecordTable, ReferenceTables, TableNames);

// The tables of a case database (Osmira.MDB).
using CaseTables =
    ::testing::Types<ClsTOMTitle, ClsTOMJyokyo, ClsTOMRuiji, ClsTOMTaisho, clsTOMHendo, ClsTOMJitenShuseiCalc,
                     ClsTOMFukurochi, ClsTOMOpt02, ClsTKobetsuSettei, ClsTOMJyokyoHyojun, ClsTOMJyokyoChiiki,
                     ClsTOMRuijiHyojun, ClsTOMRuijiChiiki, ClsTOMTaishoHyojun,
                     ClsTKijunNintei_Chiiki, ClsTKijunNintei_Kakuchi, ClsTOMShuekiChoku, ClsTOMShuekiKan, ClsTOMSekisan,
                     ClsTOMZanchi>;
// The worksheet records are tested in this group too, as their tables belong to the case database.
// A class left out of both type lists still compiles but gets none of the checks.
INSTANTIATE_TYPED_TEST_SUITE_P(Case, RecordTable, CaseTables, TableNames);

}  // namespace
