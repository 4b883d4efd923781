#include <gtest/gtest.h>

#include "core/common/MduDBCom.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/ProgramTemplates.h"
#include "support/CaseFolder.h"
#include "support/Form6Fixtures.h"
#include "support/ReadOnlyPlace.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

using namespace pel;
using namespace pel::test;

namespace {

// A case copied onto a place that cannot be written (a CD, a write-protected stick) prints forms 1
// and 2 with the figures a writable copy of it prints, and leaves its files as they were.
class ReadOnlyCasePrintTest : public AppTest {
protected:
    void SetUp() override {
        QString message;
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
        CaseFolder folder(app.path(QStringLiteral("Made")));
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        for (int n : {1, 2}) {
            const qint32 code = folder.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", n},
                                                                 {"F_CHIIKI_KBN", 1},
                                                                 {"F_YOUTO_NAME", QStringLiteral("標準住宅地域")},
                                                                 {"F_HYOJUN_HIJUN_NAME", QStringLiteral("七次改訂")},
                                                                 {"F_JYOKYO_KBN", QStringLiteral("A-%1").arg(n)},
                                                                 {"F_TOKUCHO", QStringLiteral("住宅地%1").arg(n)},
                                                                 {"F_HYOJUN_FUGOU", 10 + n},
                                                                 {"F_HYOKA_KAKAKU", 120500 * n},
                                                                 // stale: printing form 2 computes them
                                                                 {"F_TOUGAI_SAIKOU_KAKAKU", 0},
                                                                 {"F_TOUGAI_SAITEI_KAKAKU", 0}});
            folder.addParcel(code, QStringLiteral("1"));
        }
        folder.close();
        ASSERT_TRUE(copyFolder(folder.path(), writable()));
        ASSERT_TRUE(copyFolder(folder.path(), readOnly()));
    }
    QString writable() const { return app.path(QStringLiteral("Writable")); }
    QString readOnly() const { return app.path(QStringLiteral("ReadOnly")); }

    // Forms 1 and 2 of the case in the folder, as a screen's job makes them: the case database
    // opened with the ownership check, the rest by DBPath (the folder's Hijun.MDB standing for
    // the masters and the rate tables, which these forms do not read).
    static QList<PageRecord> printForms(const QString& folder) {
        DatabasePtr osmira;
        DatabasePtr hijun;
        EXPECT_TRUE(OpenCheckedDatabase(osmira, folder + QStringLiteral("/Osmira.MDB"), false, false, true));
        EXPECT_TRUE(OpenCheckedDatabase(hijun, folder + QStringLiteral("/Hijun.MDB"), false, false, true));
        QList<PageRecord> pages;
        {
            ClsRpt_CoRpt job;
            job.setDBOsmira(osmira);
            job.setDBMst(hijun);
            job.setDBZanchiRitu(hijun);
            job.setDBPath(folder);
            EXPECT_TRUE(job.Print01(0));
            EXPECT_TRUE(job.Print02(0));
            pages = recordPages(*job.excelJob().obOutBook);
        }
        CloseDatabase(osmira);
        CloseDatabase(hijun);
        return pages;
    }
};

TEST_F(ReadOnlyCasePrintTest, FormsOneAndTwoPrintTheFiguresOfAWritableCopy) {
    const QList<PageRecord> expected = printForms(writable());
    ASSERT_EQ(expected.size(), 2);
    // Form 2 prints each area's highest and lowest parcel price, computed as it prints.
    EXPECT_EQ(expected[1].values.value(QStringLiteral("F_HYOKA_KAKAKUTOP_1")), QStringLiteral("120,500"));
    EXPECT_EQ(expected[1].values.value(QStringLiteral("F_HYOKA_KAKAKULOW_2")), QStringLiteral("241,000"));

    const QByteArray before = readFile(readOnly() + QStringLiteral("/Osmira.MDB"));
    ReadOnlyPlace place(readOnly());
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    const QList<PageRecord> printed = printForms(readOnly());
    ASSERT_EQ(printed.size(), expected.size());
    for (qsizetype i = 0; i < printed.size(); ++i) {
        EXPECT_EQ(printed[i].sheet, expected[i].sheet);
        EXPECT_EQ(printed[i].values, expected[i].values) << "page " << i + 1;
    }
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    place.release();
    EXPECT_EQ(readFile(readOnly() + QStringLiteral("/Osmira.MDB")), before);
}

}  // namespace
