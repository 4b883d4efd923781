#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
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
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"
#include "core/records/reference/ClsTVer.h"
#include "core/records/reference/ClsTZanchiRitu.h"
#include "core/records/reference/ClsTZanchiRituKakusa.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

using namespace pel;

namespace {

// What every table of the program must do through its record class. A new record class is added
// to the list at the end.
template <class Record>
class RecordTable : public pel::test::AppTest {};

struct TableNames {
    template <class Record>
    static std::string GetName(int) {
        return Record::definition().name().toStdString();
    }
};

TYPED_TEST_SUITE_P(RecordTable);

TYPED_TEST_P(RecordTable, IsCreatedFromItsRecord) {
    DatabasePtr db = Database::create(this->app.path(QStringLiteral("New.MDB")));
    TypeParam::definition().createTable(*db);
    test::expectTableAsDefined(*db, TypeParam::definition());
    TypeParam record;
    EXPECT_EQ(record.TableName(), TypeParam::definition().name());
    EXPECT_EQ(record.ColName(1), QStringLiteral("F_CODE"));
    EXPECT_EQ(record.ColType(1), QStringLiteral("Long"));
}

TYPED_TEST_P(RecordTable, ARowRoundTrips) {
    test::expectRowRoundTrips<TypeParam>(this->app.path(QStringLiteral("RoundTrip.MDB")));
}

TYPED_TEST_P(RecordTable, SynchroTableAddsOnlyWhatIsMissing) {
    TypeParam record;
    test::expectSynchroTableAddsOnlyWhatIsMissing(record, this->app.path(QStringLiteral("Old.MDB")));
}

REGISTER_TYPED_TEST_SUITE_P(RecordTable, IsCreatedFromItsRecord, ARowRoundTrips, SynchroTableAddsOnlyWhatIsMissing);

using ReferenceTables =
    ::testing::Types<ClsTVer, ClsTKen, ClsTShi, ClsTHijunMain, ClsTHijunMidashi, ClsTHijunKakusa, ClsTHijunJyoken,
                     ClsTHijunSettei, ClsTZanchiRitu, ClsTZanchiRituKakusa, ClsTKouji, ClsTKijun, ClsTToriJirei,
                     ClsTShueki, ClsTKoujiHyojun, ClsTKijunHyojun, ClsTToriJireiHyojun, ClsTShuekiHyojun,
                     ClsTKijunNintei>;
INSTANTIATE_TYPED_TEST_SUITE_P(Reference, RecordTable, ReferenceTables, TableNames);

using AreaTables = ::testing::Types<ClsTOMJyokyo, ClsTOMRuiji>;
INSTANTIATE_TYPED_TEST_SUITE_P(Area, RecordTable, AreaTables, TableNames);

}  // namespace
