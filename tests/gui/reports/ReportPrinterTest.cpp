#include "gui/reports/ReportPrinter.h"

#include "core/records/MduPelvaro.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/ProgramTemplates.h"
#include "core/reports/form6/Form6Report.h"
#include "core/shell/MduStartUp.h"
#include "gui/reports/FrmHyokaPrint.h"
#include "gui/reports/KP_PREV.h"
#include "gui/reports/QtReportOutput.h"
#include "gui/reports/ReportPages.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/MstFixtures.h"
#include "support/ProgramReports.h"
#include "support/ScreenByNameTest.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

// The desktop's output, noting how many pages each print was given.
class CountingOutput : public QtReportOutput {
public:
    void print(const QList<ReportSheet>& sheets, int nCopies) override {
        printedPages.append(ReportPages(sheets).pageCount());
        QtReportOutput::print(sheets, nCopies);
    }
    QList<int> printedPages;
};

// The pages of a PDF file as its reader counts them; -1 when it cannot be read.
int pdfPageCount(const QString& path) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    if (!info.waitForFinished(10000) || info.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The box that names the PDF file written, as the form kit's PDF output names its own.
QString pdfCreated(const QString& path) {
    return QStringLiteral("「") + path + QStringLiteral("」\r\n\r\nＰＤＦファイルを作成しました。");
}

// The batch print screen printing form 1 of a case of two areas "様式順で" with the program's own
// report layer and templates, on a machine with or without a default printer as the test says.
class ReportPrinterTest : public ScreenByNameTest<FrmHyokaPrint> {
protected:
    void SetUp() override {
        QString message;
        ASSERT_TRUE(installProgramReports(app.context(), output, message)) << message.toStdString();
        // The files the job opens beside the case's own.
        SetCardMDBPath(app.context().cardFolder());
        makeMstDatabase(app.context().cardFolder())->close();
        ASSERT_TRUE(CreateZanchiRituDatabase(folder.file(QStringLiteral("ZanchiRitu.MDB"))));
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        folder.addArea(1, 1, QStringLiteral("標準住宅地域"));
        folder.addArea(2, 5, QStringLiteral("大規模開発地"));
        ASSERT_TRUE(openByName(QStringLiteral("FrmHyokaPrint"), folder.path()));
        for (int i = 0; i < 20; ++i)
            screen->box(i)->setChecked(i == 0);
    }
    QStringList pdfFilesOfTheCase() const {
        return QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    std::shared_ptr<CountingOutput> output = std::make_shared<CountingOutput>();
    CaseFolder folder{app.path(QStringLiteral("Case"))};
};

TEST_F(ReportPrinterTest, WithoutAPrinterThePagesGoToThePdfFileTheUserNames) {
    const DefaultPrinterCheckScope noPrinter([] { return false; });
    const QString chosen = folder.path() + QStringLiteral("/評価書.pdf");
    app.prompter().answerSave(chosen);
    app.prompter().answer(vbOK);
    click("ID_FILE_PRINT");

    ASSERT_EQ(app.prompter().fileDialogs().size(), 1);
    const FileDialogRequest& asked = app.prompter().fileDialogs().first();
    EXPECT_EQ(QDir(asked.initialFolder), QDir(folder.path()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^様式一括_\\d{8}_\\d{6}\\.pdf$")).match(asked.fileName).hasMatch())
        << asked.fileName.toStdString();
    EXPECT_EQ(asked.filter, QStringLiteral("PDFファイル|*.pdf"));
    EXPECT_EQ(asked.defaultExtension, QStringLiteral("pdf"));
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{pdfCreated(chosen)}) << "the file written is named, once";

    ASSERT_EQ(output->printedPages.size(), 1);
    EXPECT_GE(output->printedPages.first(), 1);
    ASSERT_TRUE(QFile::exists(chosen));
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_EQ(pdfPageCount(chosen), output->printedPages.first());
}

// Printed without a printer, each run of the batch screen says where its pages went: one
// information box naming the file, after the file is written, whatever the run.
TEST_F(ReportPrinterTest, WithoutAPrinterEachBatchRunSaysOnceWhereItsPdfWent) {
    const DefaultPrinterCheckScope noPrinter([] { return false; });
    const struct {
        const char* tool;
        const char* file;
    } cases[] = {
        {"ID_FILE_PRINT", "様式順.pdf"},
        {"ID_製本順で印刷", "製本順.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        app.prompter().clear();
        const QString chosen = folder.path() + QLatin1Char('/') + QString::fromUtf8(c.file);
        app.prompter().answerSave(chosen);
        app.prompter().answer(vbOK);
        click(c.tool);
        EXPECT_EQ(app.prompter().fileDialogs().size(), 1);
        ASSERT_TRUE(QFile::exists(chosen));
        ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'\n').toStdString();
        EXPECT_EQ(app.prompter().boxes().first().text, pdfCreated(chosen));
        EXPECT_EQ(app.prompter().boxes().first().icon, MsgIcon::Information);
        EXPECT_EQ(app.prompter().boxes().first().buttons, MsgButtons::Ok);
    }
}

TEST_F(ReportPrinterTest, WithoutAPrinterACancelledFileWritesNothingAndSaysNothing) {
    const DefaultPrinterCheckScope noPrinter([] { return false; });
    app.prompter().answerSave(QString());
    click("ID_FILE_PRINT");
    EXPECT_EQ(app.prompter().fileDialogs().size(), 1);
    EXPECT_TRUE(app.prompter().boxTexts().isEmpty()) << app.prompter().boxTexts().join(u'\n').toStdString();
    EXPECT_EQ(pdfFilesOfTheCase(), QStringList());
    EXPECT_TRUE(screen->isEnabled());
}

TEST_F(ReportPrinterTest, WithAPrinterThePagesArePrintedWithoutADialog) {
    const DefaultPrinterCheckScope printer([] { return true; });
    QList<QPair<int, int>> prints;
    const ReportPagePrinterScope recorder([&](const ReportPages&, int first, int last) { prints.append({first, last}); });
    click("ID_FILE_PRINT");
    ASSERT_EQ(output->printedPages.size(), 1);
    EXPECT_EQ(prints, (QList<QPair<int, int>>{{1, output->printedPages.first()}}));
    EXPECT_TRUE(app.prompter().fileDialogs().isEmpty());
    EXPECT_TRUE(app.prompter().boxTexts().isEmpty()) << app.prompter().boxTexts().join(u'\n').toStdString();
    EXPECT_EQ(pdfFilesOfTheCase(), QStringList());
}

// Printed from the preview on a machine without a printer, the page shown goes once into one
// file however many copies were asked for; outside a job the dialog proposes "Book.pdf" in the
// program folder.
TEST(ReportPrinterPreview, WithoutAPrinterTheCopiesOfAPageGoToOneFile) {
    TestApp app;
    const DefaultPrinterCheckScope noPrinter([] { return false; });
    int printed = 0;
    const ReportPagePrinterScope recorder([&](const ReportPages&, int, int) { ++printed; });
    auto book = std::make_shared<Workbook>();
    for (int r = 1; r <= 30; ++r)
        book->sheet(0).setText(r, 1, QStringLiteral("行%1").arg(r));
    book->sheet(0).rowBreaks = {10, 20};
    KP_PREV window;
    window.setPages(std::make_shared<ReportPages>(QList<ReportSheet>{ReportSheet{book, 0, std::nullopt}}));
    window.Refresh_Botton();
    window.setCopies(3);
    const QString chosen = app.path(QStringLiteral("頁.pdf"));
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    app.prompter().answerSave(chosen);
    window.findChild<QPushButton*>(QStringLiteral("CsCmdPrintSingle"))->click();

    ASSERT_EQ(app.prompter().fileDialogs().size(), 1);
    EXPECT_EQ(QDir(app.prompter().fileDialogs().first().initialFolder), QDir(app.programFolder()));
    EXPECT_EQ(app.prompter().fileDialogs().first().fileName, QStringLiteral("Book.pdf"));
    EXPECT_EQ(printed, 0) << "no printer to print on";
    EXPECT_EQ(app.prompter().boxTexts().mid(1), QStringList{pdfCreated(chosen)})
        << "the question, then the file written, once for the three copies";
    ASSERT_TRUE(QFile::exists(chosen));
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_EQ(pdfPageCount(chosen), 1);
}

}  // namespace
