/*
 * Exercises the report job itself: opening templates, gathering pages in an output workbook,
 * keeping print switches, opening the case databases and ending in a preview, a print or a saved
 * file. The fixture installs a recording output and writes a sample template into the program
 * folder, so tests can compare recorded calls, message boxes and files on disk. Answers to boxes
 * and file dialogs are queued before the call that shows them. The last tests replace the form 6
 * pages with a small implementation handed to the job as a factory.
 */
#include <gtest/gtest.h>

#include "core/platform/VbError.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJitenShuseiCalc.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "support/CaseFolder.h"
#include "support/DbFixtures.h"
#include "support/RecordingReportOutput.h"
#include "support/ReportTemplates.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

#include <QDir>
#include <QMap>

using namespace pel;
using namespace pel::test;

namespace {

const QString kNoData = QStringLiteral("印刷データが存在しませんでした。");
const QString kTemplate = QStringLiteral("Rpt_Test") + reportFileExtension();

class ClsRpt_CoRptTest : public AppTest {
protected:
    void SetUp() override {
        app.context().setReportOutput(output);
        writeSampleTemplate(app.programFolder(), kTemplate);
    }
    // A job holding `pages` pages of the sample template.
    std::unique_ptr<ClsRpt_CoRpt> jobWithPages(int pages) {
        auto job = std::make_unique<ClsRpt_CoRpt>();
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(job->ExcelTemplateOpen(kTemplate, QStringLiteral("3")));
        for (int i = 0; i < pages; ++i)
            EXPECT_TRUE(job->addPage());
        // The template is still open at this point; the test of preview and print relies on that
        // to see Print_exec close it.
        return job;
    }
    // An unreadable file is recorded as a failure and gives an empty list; the book test in the
    // loop condition keeps the empty optional from being dereferenced.
    static QStringList sheetNamesOf(const QString& path) {
        QString why;
        const std::optional<Workbook> book = xlsx::load(path, why);
        EXPECT_TRUE(book) << why.toStdString();
        QStringList names;
        for (int i = 0; book && i < book->sheetCount(); ++i)
            names << book->sheet(i).name();
        return names;
    }
    QString savePath() const { return app.path(QStringLiteral("様式第３号_20260401_101500") + reportFileExtension()); }

    // Shared with the application context, so a test can read the recorded calls from here after
    // the job has made them.
    std::shared_ptr<RecordingReportOutput> output = std::make_shared<RecordingReportOutput>();
};

// The five databases DBPath opens, each of the program's own: Osmira, Hikaku, Hijun and
// ZanchiRitu in a case folder, Mst in the card folder.
struct FiveDatabases {
    explicit FiveDatabases(TestApp& app) : folder(app.path(QStringLiteral("Case1"))) {
        QDir().mkpath(folder);
        for (const char* name : {"Osmira.MDB", "Hikaku.MDB", "Hijun.MDB", "ZanchiRitu.MDB"})
            makeOwnedDatabase(file(QLatin1String(name)));
        const QString card = app.path(QStringLiteral("program/Card"));
        // Mst.MDB is looked for under this path and not in the case folder, so the path has to be
        // set before a job's setDBPath runs.
        SetCardMDBPath(card);
        makeOwnedDatabase(QDir(card).filePath(QStringLiteral("Mst.MDB")));
    }
    QString file(const QString& name) const { return QDir(folder).filePath(name); }
    QString folder;
};

// Needs a handle that exists, is open and has a name ending in fileName. Passing "Card/Mst.MDB"
// therefore checks the directory as well as the file.
bool opened(const DatabasePtr& db, const QString& fileName) {
    return db && db->isOpen() && db->name().endsWith(fileName);
}

}  // namespace

TEST_F(ClsRpt_CoRptTest, AJobWithoutPagesSaysSoAndWritesNothing) {
    for (qint32 mode : {0, 1, 3}) {
        ClsRpt_CoRpt job;
        // One answer for each mode, because each of the three calls shows the message once.
        app.prompter().answer(vbOK);
        job.Print_exec(mode, savePath());
        EXPECT_FALSE(QFile::exists(savePath())) << mode;
    }
    EXPECT_EQ(app.prompter().boxTexts(), (QStringList{kNoData, kNoData, kNoData}));
    for (const auto& box : app.prompter().boxes())
        EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_TRUE(output->calls.isEmpty());
    EXPECT_TRUE(app.prompter().fileDialogs().isEmpty());
}

TEST_F(ClsRpt_CoRptTest, ABlankPathAsksForOneProposingBook) {
    auto job = jobWithPages(2);
    // An empty answer stands for cancelling the dialog.
    app.prompter().answerSave(QString());
    // A path of spaces counts as no path, just as the null string does in the second call.
    job->Print_exec(3, QStringLiteral("  "));
    ASSERT_EQ(app.prompter().fileDialogs().size(), 1);
    const FileDialogRequest& dialog = app.prompter().fileDialogs().first();
    EXPECT_EQ(dialog.fileName, QStringLiteral("Book.xlsx"));
    EXPECT_EQ(dialog.filter, QStringLiteral("エクセルファイル (*.xlsx)|*.xlsx"));
    EXPECT_EQ(dialog.initialFolder, app.programFolder());
    EXPECT_EQ(dialog.title, QStringLiteral("ファイルを保存する"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << "cancelling shows nothing";
    EXPECT_EQ(QDir(app.programFolder()).entryList(QStringList{QStringLiteral("*.xlsx")}, QDir::Files), QStringList())
        << "and saves nothing";

    // The path chosen then takes the report pages only.
    app.prompter().answerSave(savePath());
    // The same job is used again: cancelling has kept its pages, so they can still be saved.
    job->Print_exec(3, QString());
    // Pages take the template sheet's name and a repeat gets a number in parentheses. The list is
    // exact, so neither a blank starting sheet nor the template itself may be in the file.
    EXPECT_EQ(sheetNamesOf(savePath()), (QStringList{"3", "3 (2)"}));
    EXPECT_TRUE(output->calls.isEmpty());
}

TEST_F(ClsRpt_CoRptTest, TheJobEndsInPrintPreviewOrAFileOfItsReportPages) {
    auto job = jobWithPages(1);
    SetRangeValue(job->excelJob().obOutSheet, QStringLiteral("F_FUGOU_1"), QStringLiteral("A-1"));
    job->Print_exec(1, savePath());
    EXPECT_FALSE(job->excelJob().obTplBook) << "the template still open is closed first";
    // The same page is previewed, printed and then saved, which works only if each ending leaves
    // the output workbook in place.
    job->Print_exec(0, savePath());
    job->Print_exec(3, savePath());
    // Mode 1 is recorded as a preview and mode 0 as a print; mode 3 leaves no line here, only the
    // file.
    EXPECT_EQ(output->lines(), (QStringList{"preview 1: 3", "print 1: 3"}));
    EXPECT_EQ(sheetNamesOf(savePath()), QStringList{"3"});

    // Releasing the job leaves the saved file as it was.
    const QByteArray saved = [&] {
        QFile f(savePath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    job.reset();
    QFile f(savePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Comparing bytes and not sheet names also catches a later write that keeps the sheets but
    // alters the file.
    EXPECT_EQ(f.readAll(), saved);
}

TEST_F(ClsRpt_CoRptTest, AMissingTemplateIsReportedOnceAndTheJobGoesOn) {
    const QString form91 = QStringLiteral("Rpt_09-01_HijunUchiwake_09") + reportFileExtension();
    const QString fukurochi = QStringLiteral("RptFukurochi_09") + reportFileExtension();
    ClsRpt_CoRpt job;
    // Kept for comparison at the end: a failed opening must not replace the application object or
    // the output workbook with its finished page.
    const ExcelAppPtr excel = job.excelJob().obExcel;
    const WorkbookPtr outBook = job.excelJob().obOutBook;
    ASSERT_TRUE(job.ExcelTemplateOpen(kTemplate, QStringLiteral("3")));
    ASSERT_TRUE(job.addPage());
    job.closeTemplate();

    // A batch asks for the template once per area.
    for (int area = 0; area < 3; ++area) {
        // Only the first area has an answer waiting, since the second and third attempts at the
        // same template must fail without a box.
        if (area == 0)
            app.prompter().answer(vbOK);
        EXPECT_FALSE(job.ExcelTemplateOpen(form91, QStringLiteral("9-1")));
        EXPECT_FALSE(job.addPage()) << "no page without its template";
    }
    // A different missing template is reported in its own right and needs its own answer.
    app.prompter().answer(vbOK);
    EXPECT_FALSE(job.openTemplate(fukurochi, QStringLiteral("袋地")));

    // Four openings failed, three for one template and one for the other, which gives two boxes.
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    const QString missing = ClsRpt_CoRpt::templatePath(form91);
    EXPECT_EQ(missing, app.programFolder() + QStringLiteral("Xls/") + form91);
    const QString& text = app.prompter().boxes()[0].text;
    EXPECT_EQ(app.prompter().boxes()[0].title, QStringLiteral("原因不明ｴﾗｰ"));
    // 53 is Visual Basic's number for a file that was not found.
    EXPECT_TRUE(text.contains(QStringLiteral("ｴﾗｰ番号：53"))) << text.toStdString();
    EXPECT_TRUE(text.contains(missing));
    EXPECT_TRUE(app.prompter().boxes()[1].text.contains(fukurochi));

    EXPECT_EQ(job.excelJob().obExcel, excel);
    EXPECT_EQ(job.excelJob().obOutBook, outBook);
    EXPECT_EQ(job.reportPageCount(), 1);
    job.Print_exec(3, savePath());
    EXPECT_EQ(sheetNamesOf(savePath()), QStringList{"3"});
}

TEST_F(ClsRpt_CoRptTest, TemplatesOpenFromTheProgramFolderAndCloseOnce) {
    ClsRpt_CoRpt job;
    // Closing with no template open raises an error instead of passing quietly.
    EXPECT_EQ(errorNumberOf([&] { job.ExcelTemplateClose(); }), vberr::ObjectNotSet);
    ASSERT_TRUE(job.ExcelTemplateOpen(kTemplate, QStringLiteral("3")));
    EXPECT_EQ(job.excelJob().obTplSheet.sheet().name(), QStringLiteral("3"));
    // The result is False even though an open template is closed; the emptied book and sheet
    // handles below show that it worked.
    EXPECT_FALSE(job.ExcelTemplateClose());
    EXPECT_FALSE(job.excelJob().obTplBook);
    EXPECT_FALSE(job.excelJob().obTplSheet);
    // The application object lets go of the template too and keeps only the output book.
    EXPECT_EQ(job.excelJob().obExcel->workbooks(), QList<WorkbookPtr>{job.excelJob().obOutBook});
    // The file exists but has no sheet of that name. This fails without a box, unlike a missing
    // file.
    EXPECT_FALSE(job.ExcelTemplateOpen(kTemplate, QStringLiteral("9-1"))) << "the sheet is not there";
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(ClsRpt_CoRptTest, EachOpeningGetsTheTemplateAsReadAndTheNextJobReadsItAgain) {
    const QString path = ClsRpt_CoRpt::templatePath(kTemplate);
    const auto pageText = [](ClsRpt_CoRpt& job) { return job.excelJob().obOutSheet.sheet().cell(2, 2).value.toString(); };
    ClsRpt_CoRpt first;
    // The template is altered after its page has been added, so a change carried over would first
    // show at the second opening.
    for (int opening = 1; opening <= 3; ++opening) {
        ASSERT_TRUE(first.openTemplate(kTemplate, QStringLiteral("3")));
        ASSERT_TRUE(first.addPage());
        EXPECT_EQ(pageText(first), QStringLiteral("符号")) << opening;
        EXPECT_FALSE(first.excelJob().obOutSheet.sheet().shape(QStringLiteral("Maru_1"))->hidden) << opening;
        // What the template takes on stays with this opening.
        first.excelJob().obTplSheet.sheet().setText(2, 2, QStringLiteral("書換"));
        SetShapeVisible(first.excelJob().obTplSheet, QString(), false);
        first.closeTemplate();
    }

    // The template changes on disk between two jobs: the second job's pages are the new one's.
    Workbook edited = sampleTemplate();
    edited.sheet(0).setText(2, 2, QStringLiteral("新様式"));
    QString why;
    ASSERT_TRUE(xlsx::save(edited, path, why)) << why.toStdString();
    // The first job is still alive, so this also shows that a template read by one job is not
    // handed to another.
    ClsRpt_CoRpt second;
    ASSERT_TRUE(second.openTemplate(kTemplate, QStringLiteral("3")));
    ASSERT_TRUE(second.addPage());
    EXPECT_EQ(pageText(second), QStringLiteral("新様式"));
    second.closeTemplate();
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(ClsRpt_CoRptTest, PrintSwitchesAreOneToTwenty) {
    ClsRpt_CoRpt job;
    constexpr long kOut = vberr::SubscriptOutOfRange;
    // An expected 0 means that no error is raised. Both ends of the range are covered from either
    // side: 0 and 1, 20 and 21.
    const std::pair<qint32, long> cases[] = {{0, kOut}, {21, kOut}, {-1, kOut}, {1, 0}, {20, 0}};
    for (const auto& [index, error] : cases) {
        // The lambdas capture this copy because C++17 does not let a lambda capture a structured
        // binding.
        const qint32 at = index;
        EXPECT_EQ(errorNumberOf([&] { job.setPrintEnable(at, true); }), error) << index;
        EXPECT_EQ(errorNumberOf([&] { job.PrintEnable(at); }), error) << index;
    }
    EXPECT_TRUE(job.PrintEnable(1));
    EXPECT_TRUE(job.PrintEnable(20));
    // Switching on 1 and 20 must not touch a neighbouring switch.
    EXPECT_FALSE(job.PrintEnable(2));
}

TEST_F(ClsRpt_CoRptTest, DBPathAfterDBOsmiraKeepsTheCallersHandleAndOpensTheOtherFour) {
    FiveDatabases files(app);
    const DatabasePtr callers = Database::open(files.file(QStringLiteral("Osmira.MDB")));
    // Lives outside the block so that it outlasts the job. Because this handle keeps the object
    // alive, finding it closed afterwards proves that the job closed the database and did not
    // merely drop its reference.
    DatabasePtr hikaku;
    {
        ClsRpt_CoRpt job;
        // Has to come before setDBPath, which then leaves this handle alone and opens only the
        // other four.
        job.setDBOsmira(callers);
        job.setDBPath(files.folder);
        EXPECT_EQ(job.casePath(), files.folder);
        EXPECT_EQ(job.DBOsmira(), callers);
        EXPECT_TRUE(opened(job.DBHikaku(), QStringLiteral("Hikaku.MDB")));
        EXPECT_TRUE(opened(job.DBMst(), QStringLiteral("Card/Mst.MDB")));
        EXPECT_TRUE(opened(job.DBHijun(), QStringLiteral("Hijun.MDB")));
        EXPECT_TRUE(opened(job.DBZanchiRitu(), QStringLiteral("ZanchiRitu.MDB")));
        hikaku = job.DBHikaku();
        // A second call opens nothing anew.
        job.setDBPath(files.folder);
        EXPECT_EQ(job.DBHikaku(), hikaku);
    }
    EXPECT_TRUE(callers->isOpen()) << "the caller's database stays the caller's";
    EXPECT_FALSE(hikaku->isOpen()) << "what the job opened goes with it";
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(ClsRpt_CoRptTest, DBPathWarnsOfAForeignDatabaseAndLeavesItClosed) {
    FiveDatabases files(app);
    QFile::remove(files.file(QStringLiteral("Hijun.MDB")));
    // The second argument marks the file as another program's, so it is present and readable but
    // must still be refused.
    makeOwnedDatabase(files.file(QStringLiteral("Hijun.MDB")), QStringLiteral("OtherApp"));
    ClsRpt_CoRpt job;
    app.prompter().answer(vbOK);
    job.setDBPath(files.folder);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(QStringLiteral("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(job.DBHijun());
    EXPECT_TRUE(opened(job.DBOsmira(), QStringLiteral("Osmira.MDB")));
    EXPECT_TRUE(opened(job.DBZanchiRitu(), QStringLiteral("ZanchiRitu.MDB"))) << "the next file is still opened";
    // The refused file is closed: it can be replaced at once.
    EXPECT_TRUE(QFile::remove(files.file(QStringLiteral("Hijun.MDB"))));
}

TEST_F(ClsRpt_CoRptTest, AppraisersRatesGoOnlyToAreasOfTheirOwnInterval) {
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    const auto addArea = [&](qint32 fugou, qint32 jitenKbn) {
        const qint32 code = folder.addArea(fugou);
        folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_JITEN_KBN = ? WHERE F_CODE = ?"),
                                {jitenKbn, code});
        return code;
    };
    // Adds one rate row. In these rows F_KBN 2 marks an appraiser's rate, and F_JITEN_KBN has to
    // equal the area's own value for the row to count.
    const auto addRow = [&](qint32 area, qint32 kbn, qint32 jitenKbn, const char* from) {
        folder.addCaseRow<ClsTOMJitenShuseiCalc>({{"F_JYOKYO_CODE", area},
                                                  {"F_KBN", kbn},
                                                  {"F_JITEN_KBN", jitenKbn},
                                                  {"F_FROM", QString::fromLatin1(from)},
                                                  {"F_HENDO", 1.5}});
    };
    const qint32 yearly = addArea(1, 0);
    const qint32 halfYearly = addArea(2, 1);
    const qint32 other = addArea(3, 2);
    addRow(yearly, 2, 0, "20240101");
    addRow(yearly, 2, 0, "20230101");
    addRow(yearly, 2, 1, "20230701");  // another interval
    addRow(yearly, 0, 0, "20230101");  // a published point's price
    addRow(yearly, 1, 0, "20230101");  // a benchmark point's price
    addRow(halfYearly, 2, 1, "20230701");
    addRow(halfYearly, 2, 0, "20230101");
    addRow(other, 2, 2, "20230101");
    addRow(other, 2, 0, "20230101");

    ClsRpt_CoRpt job;
    job.setDBOsmira(Database::open(folder.file(QStringLiteral("Osmira.MDB"))));
    QMap<qint32, int> rates;
    // Connected before CreateJitenShuseiObj, because the signals counted here are sent while it
    // runs. Each signal adds one for its area.
    QObject::connect(&job.jiten(), &ClsJitenShuseiT::ChangeKanteishiHendo,
                     [&](const ClsTOMJyokyo& area) { ++rates[CLng(area.COLDATA(QStringLiteral("F_CODE")))]; });
    job.CreateJitenShuseiObj(folder.path());
    // Of this area's five rows, one has another interval and two have F_KBN 0 or 1, which leaves
    // two.
    EXPECT_EQ(rates.value(yearly), 2);
    EXPECT_EQ(rates.value(halfYearly), 1);
    // The area has a row whose F_JITEN_KBN matches its own, yet it is not used. An area that sent
    // no signal reads as 0 from the map.
    EXPECT_EQ(rates.value(other), 0) << "F_JITEN_KBN 2 gets no rates";
}

TEST(ClsRpt_CoRpt, RowMaxLengthCountsCp932BytesOfTheWidestLine) {
    // Kanji and kana count two bytes each in CP932, ASCII one. So "ab" and "あい" give 2 and 4, of
    // which the larger counts; "abc\nあ" is one line of 3 + 1 + 2 = 6; and "地番123" gives 4 + 3 = 7,
    // with the empty line after it adding nothing.
    const std::pair<const char*, qint32> cases[] = {
        {"", 0},
        {"ab\r\nあい", 4},
        {"ｱｲｳｴ", 4},  // half-width katakana take one byte each
        {"a\r\n\r\nあいう", 6},
        {"abc\nあ", 6},  // lines end at CR LF only
        {"地番123\r\n", 7},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(ClsRpt_CoRpt::GetRowMaxLength(QString::fromUtf8(text)), bytes) << text;
}

TEST_F(ClsRpt_CoRptTest, FormSixEntriesWithoutTheirPagesAddNone) {
    ClsRpt_CoRpt job;
    ClsTOMJyokyo area;
    // Without form-6 pages the form-6 entries add none; Print08 opens no database.
    EXPECT_FALSE(job.Print08(app.path(QStringLiteral("Case1")), 0));
    // The path is taken over even though the call answers False.
    EXPECT_EQ(job.casePath(), app.path(QStringLiteral("Case1")));
    EXPECT_FALSE(job.DBOsmira());
    EXPECT_FALSE(job.Print11Single(area, 0));
}

TEST_F(ClsRpt_CoRptTest, FormSixPagesReachTheJobThroughTheirInterface) {
    // Form-6 pages that append one sheet per call, named after the call.
    struct Pages : Form6Pages {
        // The pages keep a reference to the job they write into, so they must not be used after
        // that job is gone.
        explicit Pages(ClsRpt_CoRpt& job) : job(job) {}
        void add(const QString& name) { job.excelJob().obOutBook->addSheet(name); }
        void PrintKobetsuAll(qint32) override { add(QStringLiteral("6-1")); }
        void PrintKobetsu(ClsYouinAll&, qint32, qint32) override { add(QStringLiteral("6-1 (2)")); }
        void PrintKijunKobetsuAll(qint32) override {}
        void PrintKijunKobetsu(ClsYouinAll&, qint32, const QString&, const QString&, qint32, qint32) override {}
        void PrintChiikiAll(qint32) override {}
        void PrintChiiki(ClsYouinAll&, qint32) override {}
        void PrintKijunChiikiAll(qint32) override {}
        void PrintKijunChiiki(ClsTOMJyokyo&, qint32) override {}
        ClsRpt_CoRpt& job;
    };
    // The factory is given the job itself, which is how the pages reach its output workbook.
    ClsRpt_CoRpt job([](ClsRpt_CoRpt& j) { return std::make_unique<Pages>(j); });
    ClsTOMJyokyo area;
    // True because a sheet was added. Its name, 6-1 in the preview line below, shows that the call
    // went to PrintKobetsuAll and not to PrintKobetsu.
    EXPECT_TRUE(job.Print08(app.path(QStringLiteral("Case1")), 0));
    EXPECT_FALSE(job.Print11Single(area, 0)) << "a call that adds nothing answers False";
    EXPECT_EQ(job.reportPageCount(), 1);
    job.Print_exec(1, QString());
    EXPECT_EQ(output->lines(), QStringList{"preview 1: 6-1"});
}
