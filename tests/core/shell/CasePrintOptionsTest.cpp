/*
 * Checks that print options survive the trip between a case's T_TITLE row and CasePrintOptions.
 * Each test loads the options, changes a few fields, saves them and reads the row back with plain
 * SQL, so a mistake in loading cannot hide one in saving. One test starts without a row, the other
 * with a row already filled in.
 */
#include "core/common/MduMain.h"
#include "core/shell/CasePrintOptions.h"
#include "support/CaseFolder.h"
#include "support/TestApp.h"

using namespace pel;
using pel::test::CaseFolder;

namespace {

class CasePrintOptionsTest : public pel::test::AppTest {
protected:
    // The column name is put into the SQL text because a bound parameter can stand only for a
    // value. It reads row 1, so the tests call it once that row exists.
    QVariant column(const char* name) {
        return folder.osmira().scalar(QStringLiteral("SELECT %1 FROM T_TITLE WHERE F_CODE = 1").arg(QLatin1String(name)));
    }
    // The base class is built before this member, so app is ready to give the path.
    CaseFolder folder{app.path(QStringLiteral("Case"))};
};

TEST_F(CasePrintOptionsTest, ACaseWithoutTitleReadsAsClearedAndSavingMakesTheNewTitle) {
    const CasePrintOptions read = CasePrintOptions::LoadOptions(folder.osmira());
    EXPECT_EQ(read.nOption[0], 0);
    EXPECT_EQ(read.nOption[1], 0);
    EXPECT_EQ(read.nOption[2], 0);
    EXPECT_EQ(read.szPrint02Title1, QString());
    EXPECT_EQ(folder.count(QStringLiteral("T_TITLE")), 0) << "reading writes nothing";

    CasePrintOptions options = read;
    options.nOption[0] = 1;
    options.szPrint03Title1 = QStringLiteral("バス停");
    options.SaveOptions(folder.osmira());
    EXPECT_EQ(folder.count(QStringLiteral("T_TITLE")), 1);
    EXPECT_EQ(column("F_OPTION_PRINT01").toInt(), 1);
    EXPECT_EQ(column("F_OPTION_PRINT02").toInt(), 0);
    EXPECT_EQ(column("F_PRINT03_TITLE1").toString(), QStringLiteral("バス停"));
    EXPECT_EQ(column("F_KAMI3").toInt(), 1) << "the defaults of a new title";
    EXPECT_FALSE(column("F_TENPU01").toString().isEmpty());
}

TEST_F(CasePrintOptionsTest, SavingKeepsEveryOtherColumnAndUnchosenOptions) {
    folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    // F_KAMI3 is set to 0 because a new title gets 1: a save that rebuilt the row from defaults
    // would show.
    folder.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_JIMUSHO_NAME = ?, F_KAMI3 = 0, F_MARUME_KBN = 2, "
                                           "F_RYAKUZU_NAME = ?, F_OPTION_PRINT01 = 2, F_OPTION_PRINT02 = 1, "
                                           "F_PRINT02_TITLE1 = ? WHERE F_CODE = 1"),
                            {QStringLiteral("一般国道１号改築工事"), QStringLiteral("略図.jpg"), QStringLiteral("墓　地")});

    CasePrintOptions options = CasePrintOptions::LoadOptions(folder.osmira());
    EXPECT_EQ(options.nOption[0], CasePrintOptions::kNone) << "a value other than 0 and 1 chooses neither";
    EXPECT_EQ(options.nOption[1], 1);
    EXPECT_EQ(options.nOption[2], 0);
    EXPECT_EQ(options.szPrint02Title1, QStringLiteral("墓　地"));

    // Titles are kept even where their option says not to use them.
    options.nOption[1] = 0;
    options.szPrint02Title2 = QStringLiteral("－－－");
    options.SaveOptions(folder.osmira());
    // Option 0 was loaded as kNone from a stored 2 and not touched since, so saving must leave the
    // 2, not turn it into 0 or 1.
    EXPECT_EQ(column("F_OPTION_PRINT01").toInt(), 2);
    EXPECT_EQ(column("F_OPTION_PRINT02").toInt(), 0);
    EXPECT_EQ(column("F_PRINT02_TITLE1").toString(), QStringLiteral("墓　地"));
    EXPECT_EQ(column("F_PRINT02_TITLE2").toString(), QStringLiteral("－－－"));
    EXPECT_EQ(column("F_JIMUSHO_NAME").toString(), QStringLiteral("一般国道１号改築工事"));
    EXPECT_EQ(column("F_JITEN_ERA").toString(), QStringLiteral("令和"));
    EXPECT_EQ(column("F_JITEN_MONTH").toInt(), 4);
    EXPECT_EQ(column("F_KAMI3").toInt(), 0);
    EXPECT_EQ(column("F_MARUME_KBN").toInt(), 2);
    EXPECT_EQ(column("F_RYAKUZU_NAME").toString(), QStringLiteral("略図.jpg"));
}

}  // namespace
