/*
 * Runs the form-kit print path end to end against a temporary program folder and reads back what a
 * recording output was given. Test forms are written to disk, opened by PrintCrfPage, filled with
 * SetCrfField, put into the job by FlushCrfPage and sent out by EndPrintJob. The calls share one
 * job state, reached through crfJobState(), which holds the open flag, the collected pages, the
 * running page count and the PDF path. The tests pin how a page is placed, what a flushed page
 * keeps, which call each mode produces, and how a failing job is closed.
 */
#include <gtest/gtest.h>

#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/desktop/DesktopOpener.h"
#include "core/reports/MduPrint.h"
#include "core/reports/TemplateBuilder.h"
#include "support/RecordingReportOutput.h"
#include "support/TestApp.h"

#include <QDir>

using namespace pel;
using pel::test::RecordingReportOutput;

namespace {

// A program folder with form-kit forms in CorV8 and an output that records what a job sends.
class MduPrintTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        // The job state is reached through a free function and so outlives a single test. Pages
        // left uncollected, or a page count left odd, would otherwise change what the next test
        // sees, for instance which of its pages are mirrored.
        crfJobState() = CrfJobState{};
        app.context().setReportOutput(output);
    }
    // Several tests stop after PrintCrfPage and never end their job, so the state is cleared here
    // as well, before the base fixture takes the application down.
    void TearDown() override {
        crfJobState() = CrfJobState{};
        AppTest::TearDown();
    }

    // A form on that paper with the fields F_FUGOU (C3) and F_KAKAKU (D5) in CorV8; answers its
    // path.
    QString writeForm(const QString& stem, int paperCode = 9,
                      PageSetup::Orientation orientation = PageSetup::Orientation::Portrait) {
        TemplateSet set;
        // The two names are what SetCrfField looks up later. F_FUGOU must stay on C3, because
        // fugouOf reads that cell by its position and not by its name.
        set.add(templateFormKitFolder(), stem, [=](TemplateBuilder& b) {
                     b.sheet().pageSetup.paperSize = paperCode;
                     b.sheet().pageSetup.orientation = orientation;
                     b.defineName(QStringLiteral("F_FUGOU"), QStringLiteral("C3"));
                     b.defineName(QStringLiteral("F_KAKAKU"), QStringLiteral("D5"));
                 });
        QString message;
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns a path. When writing fails the path is still returned,
        // and the test then fails on the missing form.
        EXPECT_TRUE(set.writeAll(app.programFolder(), message)) << message.toStdString();
        return crfFormPath(stem);
    }

    void setIni(const QString& key, const QString& value) { WritePrintIni(printIniSection(), key, value); }

    // One page as the fillers make it: begun, filled, flushed.
    void makePage(const QString& path, qint32 nMode, const QString& fugou) {
        // The form lives only as long as this call, so the job has to hold on to whatever it needs
        // of a flushed page. The zeros and the empty string ask for no extra shift, single-sided
        // output and the form's own paper. nMode must be the one later given to EndPrintJob: here
        // 0 prints, 1 previews and 2 writes a PDF.
        CrfFormPtr form;
        PrintCrfPage(form, path, nMode, 0, 0, 0, true, QString());
        SetCrfField(form, QStringLiteral("F_FUGOU"), fugou);
        FlushCrfPage(form, nMode);
    }

    // Row 3, column 3 is C3, the cell named F_FUGOU by writeForm. The sheet index comes from the
    // page, because a page names its sheet within a book.
    static QString fugouOf(const ReportSheet& page) { return page.book->sheet(page.sheetIndex).cell(3, 3).value.toString(); }

    // Shared with the application context, so a test can read the recorded calls after the job has
    // been sent and closed.
    std::shared_ptr<RecordingReportOutput> output = std::make_shared<RecordingReportOutput>();
};

}  // namespace

TEST_F(MduPrintTest, PlacementComesFromTheFormAndKpPrintIni) {
    // One row pairs the settings with the expected placement. lnX and lnY are the caller's shift
    // in hundredths of a millimetre, while x and y are texts in millimetres: "1" with lnX 30 gives
    // 100 + 30 = 130, and "3" with lnY -40 gives 300 - 40 = 260. A text that is no number adds
    // nothing, so "x" with 7 stays 7.
    struct Case {
        const char* scale;  // "倍率"; nullptr: no key
        const char* x;      // "X座標"
        const char* y;      // "Y座標"
        int formPaper;
        const char* szPaper;
        int lnX, lnY;
        int expectedScale, expectedPaper, expectedX, expectedY;
    };
    // The range 50..400 is checked on the configured value, not on the result: 400 on a B4 form is
    // accepted and then enlarged by 1.22 to 488. A paper named by the caller replaces both the
    // paper code and the factor, so an A3 form sent to B4 comes out at 86 and not at 141.
    const Case cases[] = {
        // Outside 50..400 (or missing, or no number) the scale is 100.
        {"45", nullptr, nullptr, 9, "", 0, 0, 100, 9, 0, 0},
        {"401", nullptr, nullptr, 9, "", 0, 0, 100, 9, 0, 0},
        {nullptr, nullptr, nullptr, 9, "", 0, 0, 100, 9, 0, 0},
        {"abc", nullptr, nullptr, 9, "", 0, 0, 100, 9, 0, 0},
        {"50", nullptr, nullptr, 9, "", 0, 0, 50, 9, 0, 0},
        {"400", nullptr, nullptr, 9, "", 0, 0, 400, 9, 0, 0},
        // B4 and A3 forms are enlarged, the product rounded halves to even.
        {"400", nullptr, nullptr, 12, "", 0, 0, 488, 12, 0, 0},
        {"100", nullptr, nullptr, 8, "", 0, 0, 141, 8, 0, 0},
        {"150", nullptr, nullptr, 12, "", 0, 0, 183, 12, 0, 0},  // 183.0
        {"125", nullptr, nullptr, 12, "", 0, 0, 152, 12, 0, 0},  // 152.5 → 152
        // Other papers keep the scale; an unknown code counts as A4.
        {"90", nullptr, nullptr, 13, "", 0, 0, 90, 13, 0, 0},
        {"90", nullptr, nullptr, 11, "", 0, 0, 90, 11, 0, 0},
        {"90", nullptr, nullptr, 1, "", 0, 0, 90, 9, 0, 0},
        // Another paper named by the caller.
        {"100", nullptr, nullptr, 8, "B4", 0, 0, 86, 12, 0, 0},
        {"100", nullptr, nullptr, 8, "A4", 0, 0, 70, 9, 0, 0},
        {"100", nullptr, nullptr, 9, "B4", 0, 0, 122, 12, 0, 0},
        {"100", nullptr, nullptr, 9, "A3", 0, 0, 141, 8, 0, 0},
        {"100", nullptr, nullptr, 12, "A3", 0, 0, 100, 8, 0, 0},
        // Millimetres of KP_PRINT.Ini to hundredths, plus the caller's own shift.
        {"100", "-5", nullptr, 9, "", 0, 0, 100, 9, -500, 0},
        {"100", "2.5", "-1.25", 9, "", 0, 0, 100, 9, 250, -125},
        {"100", "1", "3", 9, "", 30, -40, 100, 9, 130, 260},
        {"100", "x", "", 9, "", 7, 8, 100, 9, 7, 8},
    };
    QMap<int, QString> forms;
    // The forms differ only in their paper code and are only read afterwards, so one file for each
    // paper serves all the cases.
    for (int paper : {9, 12, 8, 13, 11, 1})
        forms[paper] = writeForm(QStringLiteral("Paper%1").arg(paper), paper);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n++);
        const QString& path = forms[c.formPaper];
        // The ini file is removed before each case because a nullptr stands for a key that is
        // absent. Without this, a scale or shift written by an earlier case would still be found.
        QFile::remove(app.context().writablePath(printIniFileName()));
        if (c.scale)
            setIni(QStringLiteral("倍率"), QString::fromUtf8(c.scale));
        if (c.x)
            setIni(QStringLiteral("X座標"), QString::fromUtf8(c.x));
        if (c.y)
            setIni(QStringLiteral("Y座標"), QString::fromUtf8(c.y));
        // Starts empty for each case, so the placement checked below can only come from this call
        // and not from a form loaded for the case before. The ASSERT that follows guards the
        // dereferences.
        CrfFormPtr form;
        PrintCrfPage(form, path, 0, c.lnX, c.lnY, 0, true, QString::fromUtf8(c.szPaper));
        ASSERT_TRUE(form);
        EXPECT_EQ(form->placement.scalePercent, c.expectedScale);
        EXPECT_EQ(form->placement.paperCode, c.expectedPaper);
        EXPECT_EQ(form->placement.originX, c.expectedX);
        EXPECT_EQ(form->placement.originY, c.expectedY);
        EXPECT_FALSE(form->placement.duplex);
    }
}

// The shift of 3 mm becomes 300 and changes to -300 only when the page is double-sided, portrait
// and even; page 2 is the one case here that meets all three. The vertical shift stays 200
// throughout.
TEST_F(MduPrintTest, DoubleSidedPortraitPagesMirrorTheShiftOnEvenPages) {
    setIni(QStringLiteral("X座標"), QStringLiteral("3"));
    setIni(QStringLiteral("Y座標"), QStringLiteral("2"));
    const QString portrait = writeForm(QStringLiteral("Portrait"));
    const QString landscape = writeForm(QStringLiteral("Landscape"), 9, PageSetup::Orientation::Landscape);
    struct Case {
        QString path;
        qint32 vDuplex;
        int expectedX;
        bool expectedDuplex;
    };
    // The page count runs on over the whole run: pages 1, 2, 3 … in this order.
    const Case cases[] = {
        {portrait, 1, 300, true},    // page 1
        {portrait, 1, -300, true},   // page 2
        {portrait, 1, 300, true},    // page 3
        {portrait, 0, 300, false},   // page 4: single-sided
        {landscape, 1, 300, true},   // page 5
        {landscape, 1, 300, true},   // page 6: landscape is never mirrored
    };
    // The order of the cases matters, since whether a page is even depends on how many came before
    // it. Moving or inserting a row changes the expected sign of the portrait rows after it.
    for (const Case& c : cases) {
        CrfFormPtr form;
        PrintCrfPage(form, c.path, 0, 0, 0, c.vDuplex, true, QString());
        // Set after the call, because PrintCrfPage is what raises the count; the trace then names
        // the page just made.
        SCOPED_TRACE(testing::Message() << "page " << crfJobState().lnCrPageNo);
        EXPECT_EQ(form->placement.originX, c.expectedX);
        EXPECT_EQ(form->placement.originY, 200);
        EXPECT_EQ(form->placement.duplex, c.expectedDuplex);
    }
    // No page was flushed here, so the count follows the calls of PrintCrfPage and not the pages
    // collected in the job.
    EXPECT_EQ(crfJobState().lnCrPageNo, 6);
}

TEST_F(MduPrintTest, PreviewOfTwoAreasShowsTheirFourPagesWithOneCopy) {
    const QString first = writeForm(QStringLiteral("Rpt_07-01_ShuekiChoku1_09"));
    const QString second = writeForm(QStringLiteral("Rpt_07-01_ShuekiChoku2_09"), 12);
    // Each round opens both forms again, so the same two files give four separate pages. They must
    // come out in the order they were flushed, area by area, and not grouped by form.
    for (const QString& area : {QStringLiteral("A-1"), QStringLiteral("A-2")}) {
        makePage(first, 1, area);
        makePage(second, 1, area);
    }
    // Flushing sends nothing by itself: the job stays open and collects pages until EndPrintJob
    // hands them over in a single call.
    EXPECT_TRUE(crfJobState().jobOpen);
    EndPrintJob(1, 1);

    ASSERT_EQ(output->calls.size(), 1);
    const RecordingReportOutput::Call& call = output->calls.at(0);
    EXPECT_EQ(call.kind, "preview");
    EXPECT_EQ(call.copies, 1);
    ASSERT_EQ(call.sheets.size(), 4);
    QStringList fugou;
    QList<int> papers;
    for (const ReportSheet& page : call.sheets) {
        // The placement is dereferenced below. It belongs to the page and not to the job, which
        // lets A4 and B4 pages alternate within one preview.
        ASSERT_TRUE(page.placement);
        fugou << fugouOf(page);
        papers << page.placement->paperCode;
    }
    EXPECT_EQ(fugou, QStringList({"A-1", "A-1", "A-2", "A-2"}));
    EXPECT_EQ(papers, QList<int>({9, 12, 9, 12}));
    // The job is over: the next one starts empty.
    EXPECT_FALSE(crfJobState().jobOpen);
    EXPECT_TRUE(crfJobState().pages.isEmpty());
}

// FlushCrfPage has to take a copy of the filled form. If the job only kept a reference to it, the
// second fill would show on both pages and the first would read "002".
TEST_F(MduPrintTest, AFlushedPageKeepsItsTextsWhenTheFormIsFilledAgain) {
    const QString path = writeForm(QStringLiteral("Form"));
    CrfFormPtr form;
    PrintCrfPage(form, path, 0, 0, 0, 0, true, QString());
    SetCrfField(form, QStringLiteral("F_FUGOU"), QStringLiteral("001"));
    SetCrfField(form, QStringLiteral("F_NO_SUCH_FIELD"), QStringLiteral("x"));  // passed over
    FlushCrfPage(form, 0);
    // The same form is filled again without another PrintCrfPage, so one opened form can yield
    // several pages.
    SetCrfField(form, QStringLiteral("F_FUGOU"), QStringLiteral("002"));
    FlushCrfPage(form, 0);
    EndPrintJob(0, 1);

    ASSERT_EQ(output->calls.size(), 1);
    EXPECT_EQ(output->calls.at(0).kind, "print");
    ASSERT_EQ(output->calls.at(0).sheets.size(), 2);
    // Stored as a number, "001" would lose its leading zeros, hence the check on the cell's type
    // as well as on its text.
    const ReportSheet& page = output->calls.at(0).sheets.at(0);
    // A code stays a text.
    EXPECT_TRUE(page.book->sheet(0).cell(3, 3).isText());
    EXPECT_EQ(fugouOf(page), "001");
    EXPECT_EQ(fugouOf(output->calls.at(0).sheets.at(1)), "002");
}

TEST_F(MduPrintTest, AMissingFormFailsThePageAndDropsTheAbandonedJob) {
    const QString path = writeForm(QStringLiteral("Form"));
    // Leaves a job open with one page in it, as happens when a run is given up before EndPrintJob.
    makePage(path, 1, QStringLiteral("old"));
    const QString missing = app.programFolder() + QStringLiteral("CorV8/Rpt_08-01_Sekisan_09.xlsx");
    CrfFormPtr form;
    try {
        PrintCrfPage(form, missing, 1, 0, 0, 0, true, QString());
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        // 53 is Visual Basic's "File not found". The description carries the path alone, so a
        // caller can tell which form is missing.
        EXPECT_EQ(e.number(), 53);
        EXPECT_EQ(e.description(), missing);
    }
    EXPECT_FALSE(form);
    // The caller reports the error and gives the job up; the next job holds its own pages only.
    makePage(path, 1, QStringLiteral("new"));
    EndPrintJob(1, 1);
    ASSERT_EQ(output->calls.size(), 1);
    // A size of one shows that the page "old" did not slip into the new job; with it there would
    // be two sheets, "old" first.
    ASSERT_EQ(output->calls.at(0).sheets.size(), 1);
    EXPECT_EQ(fugouOf(output->calls.at(0).sheets.at(0)), "new");
}

// LoadCrfForm answers an absent form with an empty pointer, whereas PrintCrfPage raises error 53
// for one. Callers of LoadCrfForm therefore have to test the result before using it.
TEST_F(MduPrintTest, LoadCrfFormIsEmptyForABlankOrMissingPath) {
    EXPECT_FALSE(LoadCrfForm(QString()));
    EXPECT_FALSE(LoadCrfForm(QStringLiteral("  ")));
    EXPECT_FALSE(LoadCrfForm(app.path(QStringLiteral("none.xlsx"))));
    const QString path = writeForm(QStringLiteral("Form"), 8, PageSetup::Orientation::Landscape);
    const CrfFormPtr form = LoadCrfForm(path);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->placement.paperCode, 8);
    EXPECT_EQ(form->placement.orientation, PageSetup::Orientation::Landscape);
    // A file that is there but no workbook fails with its path.
    const QString broken = app.path(QStringLiteral("broken.xlsx"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a workbook");
    // Closed before loading, so that the buffered text has reached the disk and the loader meets
    // real, unreadable content and not an empty file.
    file.close();
    try {
        LoadCrfForm(broken);
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        // 75 is Visual Basic's "Path/File access error". The description only has to begin with
        // the path, which leaves room for a reason after it.
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().startsWith(broken));
    }
}

TEST_F(MduPrintTest, PdfModeWritesTheFileAsksAndOpensItOnYes) {
    const QString path = writeForm(QStringLiteral("Form"));
    QList<QUrl> opened;
    // Takes the place of the desktop's opener, so no viewer starts and the URLs can be compared.
    // The lambda refers to the local list, so the previous opener must be put back before this
    // test returns.
    const DesktopOpenFunction previous = setDesktopOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    // The space, the ampersand and the Japanese name check that the path reaches the opener whole,
    // without being cut or reinterpreted on the way.
    const QString pdf = app.path(QStringLiteral("out & more/収益.pdf"));
    QDir().mkpath(QFileInfo(pdf).path());
    // Set once for both rounds: the path has to survive the end of the first job, or the second
    // would have no file to write.
    crfJobState().szPdfPath = pdf;
    const QString question = QStringLiteral("「") + pdf +
                             QStringLiteral("」\r\n\r\nＰＤＦファイルを作成しました。\r\n\r\nこのまま、PDFファイルを開きますか？\r\n"
                                            "※ＡＤＯＢＥ ＲＥＡＤＥＲ必須\r\n\r\n");
    for (const MsgResult answer : {vbNo, vbYes}) {
        makePage(path, 2, QStringLiteral("A-1"));
        // The answer is given beforehand, because the question is asked and answered inside
        // EndPrintJob.
        app.prompter().answer(answer);
        EndPrintJob(2, 1);
    }
    setDesktopOpener(previous);

    ASSERT_EQ(output->calls.size(), 2);
    EXPECT_EQ(output->calls.at(0).kind, "pdf");
    EXPECT_EQ(output->calls.at(0).path, pdf);
    EXPECT_EQ(output->calls.at(0).sheets.size(), 1);
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    const auto& box = app.prompter().boxes().at(0);
    EXPECT_EQ(box.text, question);
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    EXPECT_EQ(box.icon, MsgIcon::None);
    // Button 2 of a Yes/No box is No, so pressing Enter without reading does not open the file.
    EXPECT_EQ(box.defaultButton, 2);
    // No opens nothing; Yes opens the file itself, whatever its folder's name holds.
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(pdf)}));
}

// Whatever makes the output fail, EndPrintJob must throw and still leave the job closed and empty.
// Otherwise the pages of the failed job would turn up in the next one.
TEST_F(MduPrintTest, AJobThatCannotBeOutputFailsAndCloses) {
    const QString path = writeForm(QStringLiteral("Form"));
    struct Case {
        const char* what;
        qint32 mode;
        QString pdfPath;
        bool pdfFails;
        bool withOutput;
    };
    const Case cases[] = {
        {"no PDF file named", 2, QString(), false, true},
        {"the PDF cannot be written", 2, app.path(QStringLiteral("x.pdf")), true, true},
        {"no drawing layer", 1, QString(), false, false},
        {"no drawing layer, printing", 0, QString(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three settings are written anew for each case, so that a path, a failure flag or a
        // missing output does not carry over from the case before.
        crfJobState().szPdfPath = c.pdfPath;
        output->pdfFails = c.pdfFails;
        app.context().setReportOutput(c.withOutput ? output : nullptr);
        makePage(path, c.mode, QStringLiteral("A-1"));
        EXPECT_THROW(EndPrintJob(c.mode, 1), VbError);
        EXPECT_FALSE(crfJobState().jobOpen);
        EXPECT_TRUE(crfJobState().pages.isEmpty());
    }
    // Nothing was asked: a failed file is never offered to open.
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(MduPrintTest, PrintIniIsKeptInTheProgramFolder) {
    // A missing key reads as empty text. Qt treats a null and an empty QString as equal, so this
    // does not tell the two apart.
    EXPECT_EQ(ReadPrintIni(printIniSection(), QStringLiteral("倍率")), QString());
    WritePrintIni(printIniSection(), QStringLiteral("倍率"), QStringLiteral("120"));
    EXPECT_EQ(ReadPrintIni(printIniSection(), QStringLiteral("倍率")), "120");
    // Reads the value back with the section and file name spelled out, so a change to either
    // helper's name shows here. The name is appended directly, which means programFolder() ends
    // with a separator.
    EXPECT_EQ(ReadIni(QStringLiteral("印刷設定"), QStringLiteral("倍率"), app.programFolder() + QStringLiteral("KP_PRINT.Ini")),
              "120");
}
