/*
 * Checks which report calls a sheet's print methods make, in which order, and how the workbook is
 * named. The fixture installs a factory whose reports append their calls to one shared list, and
 * job() replaces the folder and time stamp so that whole lists can be compared. A sheet is opened
 * without loading an area, because the print methods receive the area codes as arguments.
 */
#include "core/differential/KakusaSheet.h"

#include "support/KakusaCase.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace pel {
namespace {

using test::KakusaCase;

// Uchiwake9 needs the use name as well as the kind: in kind 5 小規模開発地域 gives －８, but with （標準住宅地域）
// behind it －７. Where no number fits, as for kind 0, the prefix passed in last comes back, here
// 前の.
TEST(KakusaFormPrefixTest, EachFormTakesItsNumberFromTheRegionKindAndTheWholeUseName) {
    struct Case {
        KakusaForm form;
        qint32 chiikiKbn;
        const char* youto;
        const char* prefix;
    };
    const Case cases[] = {
        {KakusaForm::Santei61, 1, "", "様式第６号－１"},
        {KakusaForm::Santei63, 3, "", "様式第６号－１２"},
        {KakusaForm::Nintei62, 4, "", "様式第６号－１６"},
        {KakusaForm::Nintei64, 8, "", "様式第６号－３４"},
        {KakusaForm::Uchiwake9, 1, "", "様式第９号－２"},
        {KakusaForm::Uchiwake9, 3, "郊外路線商業地域", "様式第９号－５"},
        {KakusaForm::Uchiwake9, 3, "普通商業地域", "様式第９号－４"},
        {KakusaForm::Uchiwake9, 5, "小規模開発地域", "様式第９号－８"},
        {KakusaForm::Uchiwake9, 5, "小規模開発地域（標準住宅地域）", "様式第９号－７"},
        {KakusaForm::Uchiwake9, 7, "", "様式第９号－１０"},
        {KakusaForm::Kakuchi103, 0, "", "様式第１０号－３"},
        {KakusaForm::Uchiwake9, 0, "", "前の"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KakusaFormPrefix(c.form, c.chiikiKbn, QString::fromUtf8(c.youto), QStringLiteral("前の")),
                  QString::fromUtf8(c.prefix))
            << c.prefix;
}

// A report that saves an (empty) workbook where Print_exec is told to, as the report layer does
// in print mode 3.
struct SavingReport : test::RecordingReport {
    using RecordingReport::RecordingReport;
    // The call is recorded before the file is made, so the list shows it even if the file cannot
    // be opened.
    void Print_exec(qint32 ePrintMode, const QString& szSavePath) override {
        RecordingReport::Print_exec(ePrintMode, szSavePath);
        if (ePrintMode == 3) {
            QFile file(szSavePath);
            // Opening for writing is enough to create the empty file; QFile closes it when the
            // block ends.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
};

class KakusaSheetPrintTest : public test::AppTest {
protected:
    KakusaCase kase{app.path(QStringLiteral("Case"))};
    QStringList calls;

    KakusaSheetPrintTest() {
        // Each report gets the fixture's own list, so several reports in one print form a single
        // sequence. The lambda holds this and must not run once the fixture is gone.
        app.context().setReportFactory([this] { return std::make_unique<SavingReport>(calls); });
    }
    std::unique_ptr<KakusaSheet> sheet(qint32 mode) {
        auto s = std::make_unique<KakusaSheet>();
        EXPECT_TRUE(s->Open(kase.folder.path(), mode));
        return s;
    }
    // The calls with the case folder and the time stamp of the output name shown as <dir> and
    // <stamp>.
    QStringList job() const {
        QStringList lines;
        for (QString line : calls) {
            line.replace(kase.folder.path(), QStringLiteral("<dir>"));
            // A name part like _20240101_093000 becomes _<stamp>, which keeps the expected lists
            // independent of the clock.
            line.replace(QRegularExpression(QStringLiteral("_\\d{8}_\\d{6}")), QStringLiteral("_<stamp>"));
            lines << line;
        }
        return lines;
    }
};

TEST_F(KakusaSheetPrintTest, EachRoutineAddsItsFormsAndNamesTheWorkbookAfterTheLastArea) {
    const qint32 shogyo = kase.addArea(3, QStringLiteral("郊外路線商業地域"));
    auto s = sheet(1);
    // Code 999 belongs to no area: it adds no Print15Single call and does not stop the run. The
    // file name follows the last area, so kind 3 with 郊外路線商業地域 gives 様式第９号－５ although a kind 1
    // area was printed first.
    const QString saved = s->PrintHijunUchiwake({kase.area, 999, shogyo}, 3);
    EXPECT_EQ(job(), (QStringList{QStringLiteral("DBOsmira open"), QStringLiteral("DBPath <dir>"),
                                  QStringLiteral("Print15Single <dir> 1 3"), QStringLiteral("Print15Single <dir> 3 3"),
                                  QStringLiteral("Print_exec 3 <dir>/様式第９号－５_<stamp>.xlsx")}));
    // Compared with the raw call, because the path in job() has its folder and stamp replaced.
    EXPECT_EQ(saved, calls.last().mid(QStringLiteral("Print_exec 3 ").size())) << "the workbook to open";

    struct Case {
        const char* name;
        qint32 mode;
        std::function<QString(KakusaSheet&)> print;
        QStringList expected;
    };
    const QList<Case> cases{
        {"form 6-1 from a loaded model",
         1,
         [&](KakusaSheet& k) { return k.PrintSanteiHyo({kase.area}, 1); },
         {"DBOsmira open", "Print08Single 1 1", "Print_exec 1 <dir>/様式第６号－１_<stamp>.xlsx"}},
        {"form 6-2 gets a model too",
         1,
         [&](KakusaSheet& k) { return k.PrintNinteiKijun({kase.area}, 0); },
         {"DBOsmira open", "DBPath <dir>", "Print09Single 1 " + kase.hijun.hijunName() + " 標準住宅地域 1 0",
          "Print_exec 0 <dir>/様式第６号－２_<stamp>.xlsx"}},
        {"form 6-4 in the regional mode",
         3,
         [&](KakusaSheet& k) { return k.PrintNinteiKijun({kase.area}, 3); },
         {"DBOsmira open", "DBPath <dir>", "Print11Single 3", "Print_exec 3 <dir>/様式第６号－４_<stamp>.xlsx"}},
        {"form 10-3",
         1,
         [&](KakusaSheet& k) { return k.PrintKakuchiKijun({kase.area}, 3); },
         {"DBOsmira open", "DBPath <dir>", "Print18 3", "Print_exec 3 <dir>/様式第１０号－３_<stamp>.xlsx"}},
        {"nothing selected: no form part",
         1,
         [&](KakusaSheet& k) { return k.PrintSanteiHyo({}, 1); },
         {"DBOsmira open", "Print_exec 1 <dir>/_<stamp>.xlsx"}},
    };
    for (const Case& c : cases) {
        // The list keeps growing across prints, so it is emptied to let each expected list begin
        // at DBOsmira open.
        calls.clear();
        auto k = sheet(c.mode);
        const QString file = c.print(*k);
        EXPECT_EQ(job(), c.expected) << c.name;
        // Print mode 3 is the one that saves a workbook, so a path is returned exactly when the
        // last call is a Print_exec in mode 3. Modes 0 and 1 return an empty string.
        EXPECT_EQ(file.isEmpty(), !calls.last().startsWith(QStringLiteral("Print_exec 3"))) << c.name;
    }
}

TEST_F(KakusaSheetPrintTest, WithoutAReportLayerThePrintStopsWithItsMessage) {
    app.context().setReportFactory({});
    auto s = sheet(1);
    // The answer is queued beforehand, because the message box appears inside the print call.
    app.prompter().answer(vbOK);
    EXPECT_EQ(s->PrintKakuchiKijun({kase.area}, 3), QString());
    EXPECT_EQ(app.prompter().boxes().last().text, QStringLiteral("印刷中にエラーが発生しました。処理を中断します。"));
}

}  // namespace
}  // namespace pel
