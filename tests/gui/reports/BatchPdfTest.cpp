// Whole batches of a case printed to PDF: every text a page's cells hold is in that page's text
// layer, and the longest texts the fields take print whole.

#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/MduExcel.h"
#include "core/reports/MduPrint.h"
#include "core/reports/ProgramTemplates.h"
#include "core/reports/form6/Form6Report.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "gui/reports/ReportPages.h"
#include "gui/reports/ReportPainter.h"
#include "support/CaseReportJob.h"
#include "support/KakusaCase.h"
#include "support/FormKitTest.h"
#include "support/TestApp.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

// Decodes the bytes as UTF-8, so that the Japanese literals come out the same whatever 8-bit
// encoding the platform uses.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// `text` repeated to `bytes` bytes of full-width characters (two bytes each).
QString longest(const QString& text, int bytes) {
    // Whole copies are added until the length is reached or passed, and the surplus is then cut
    // off. With 20 bytes the nine characters of "取引事例第１２３号" are doubled to 18 and cut to 10. An
    // odd byte count rounds down: 255 gives 127 characters. `text` must hold at least one
    // character, or the loop would not end.
    QString out;
    while (out.size() < bytes / 2)
        out += text;
    return out.left(bytes / 2);
}

// A case whose batch prints every form the differential sheet, the similar areas and the two
// worksheets give: the area of KakusaCase (parcels "A1", "A2", ranks "やや劣る") with a transaction
// case adopted and dated, its time-adjustment period, its direct income and cost worksheets.
// With `longTexts` every text the 7-2 and 8-1 worksheets hold is as long as its field takes.
class BatchCase {
public:
    BatchCase(const QString& path, bool longTexts) : kase(path) {
        CaseFolder& folder = kase.folder;
        folder.addTitle(s("令和"), 6, 7, 1);
        folder.osmira().execute(
            QStringLiteral("UPDATE T_JYOKYO SET F_HYOJUN_FUGOU = 3, F_FUGOU = 3, F_FIRSTROW_KBN = 0 WHERE F_CODE = ?"),
            {kase.area});
        // The returned code is the key by which the next statement dates the case. Its date (5, 3,
        // 1) lies before the title's (6, 7, 1) in the same era, which leaves a period for the time
        // adjustment to cover.
        const qint32 tori = folder.addComparable(CaseFolder::kToriJirei, s("取"), 0, 1, QString());
        folder.hikaku().execute(QStringLiteral("UPDATE T_TORIJIREI SET F_JIREI_JITEN_ERA = ?, F_JIREI_JITEN_YY = 5, "
                                               "F_JIREI_JITEN_MM = 3, F_JIREI_JITEN_DD = 1 WHERE F_CODE = ?"),
                                {s("令和"), tori});
        // Repeats the kind, mark and numbers given to addComparable() above, so that the area's
        // similar land and the dated transaction case agree.
        folder.addSimilarArea(kase.area, 1, CaseFolder::kToriJirei, s("取"), 0, 1, QString());

        const QString address = longTexts ? longest(s("東京都千代田区丸の内一丁目１２３４番地の五"), 120) : s("丸の内1-2-3");
        const QString number = longTexts ? longest(s("取引事例第１２３号"), 20) : s("A1");
        // The second lot's address stays the same in both variants: full-width letters and digits
        // mixed with kanji, a text of middling length beside the longest ones. F_RIYU at 510 bytes
        // becomes 255 characters.
        folder.addCaseRow<ClsTOMSekisan>({{"F_JYOKYO_CODE", kase.area},
                                          {"F_TAKU1_JIREI_NO", number},
                                          {"F_TAKU1_SHOZAI", address},
                                          {"F_TAKU1_KAKAKU", 123456},
                                          {"F_TAKU2_JIREI_NO", number},
                                          {"F_TAKU2_SHOZAI", s("Ａ－１２３４５６７８９０番地の一部")},
                                          {"F_SEKISAN", 98765},
                                          {"F_RIYU", longTexts ? longest(s("造成事例が近隣に多く信頼できるため。"), 510)
                                                               : s("やや劣る事例を除いた。")}});
        const QString text = longTexts ? longest(s("鉄筋コンクリート造陸屋根共同住宅兼店舗"), 255) : s("共同住宅");
        // One text goes into fourteen fields, so a single long value strains all their cells at
        // once. The two lengths are strained as well: -1258.5 adds a sign and a decimal, and
        // 123456789037 has twelve digits.
        folder.addCaseRow<ClsTOMShuekiChoku>({{"F_JYOKYO_CODE", kase.area},
                                              {"F_YOUTO_NAME_GEN", text},
                                              {"F_KOZO_GEN", text},
                                              {"F_YOUTO_NAME_YUKO", text},
                                              {"F_KOZO_YUKO", text},
                                              {"F_YOUTOCHIIKI", text},
                                              {"F_CHIIKICHIKU", text},
                                              {"F_BOUKA", text},
                                              {"F_DOURO_SHURUI", text},
                                              {"F_SHIYO_RIYU", text},
                                              {"F_YUKOU_RIYU", text},
                                              {"F_ETC_TEKIYO", text},
                                              {"F_KOUSO_TOCHI_ZEISHU", text},
                                              {"F_JUNBI_KONKYO", text},
                                              {"F_ETC_HIYOU_KONKYO", text},
                                              {"F_MAGUCHI", longTexts ? -1258.5 : 12.5},
                                              {"F_OKUYUKI", longTexts ? 123456789037.0 : 20.0},
                                              {"F_JIREI1_NO1", number},
                                              {"F_JIREI2_NO1", s("R5.3.1～R5.7.1")},
                                              {"F_JIREI3_NO1", number}});
    }

    // Holds the case folder that the constructor fills and that batch() attaches to its job, so a
    // BatchCase has to outlive that job.
    KakusaCase kase;
};

// The pages of the output workbook of a batch, as the program prints them.
QList<ReportSheet> reportSheets(const WorkbookPtr& book) {
    QList<ReportSheet> sheets;
    // The number kept is the sheet's place in the workbook, not in this list, so leaving sheets
    // out does not shift the others. Each entry also carries the workbook pointer, which the pages
    // still read after batch() has returned and its job is gone.
    for (int i = 0; i < book->sheetCount(); ++i)
        if (!book->sheet(i).name().contains(QStringLiteral("Sheet")))
            sheets.append(ReportSheet{book, i, std::nullopt});
    return sheets;
}

// The texts the cells of a printed page hold, each with its cell.
QStringList cellTexts(const ReportPages& pages, int index) {
    const PrintedPage& page = pages.page(index);
    const ReportSheet& rs = pages.sheet(page.sheet);
    const Sheet& sheet = rs.book->sheet(rs.sheetIndex);
    // Only the first cell of a merged area shows its value; one left behind in the others would be
    // sought in the PDF in vain. An area of two rows by three columns puts five keys in here.
    QSet<qint64> covered;  // merged cells but the first of each area
    for (const CellArea& m : sheet.merges)
        for (int r = m.row1; r <= m.row2; ++r)
            for (int c = m.col1; c <= m.col2; ++c)
                if (r != m.row1 || c != m.col1)
                    covered.insert(Sheet::cellKey(r, c));
    QStringList texts;
    for (int r = page.row1; r <= page.row2; ++r) {
        // Hidden rows, and hidden columns below, take no part in the print, so their texts must
        // not be expected on the page.
        if (sheet.hiddenRows.contains(r))
            continue;
        for (int c = page.col1; c <= page.col2; ++c) {
            const Cell cell = sheet.cell(r, c);
            if (!cell.value.isValid() || sheet.hiddenColumns.contains(c) || covered.contains(Sheet::cellKey(r, c)))
                continue;
            // Takes the text as the cell's style shows it, not the raw value, since a formatted
            // number reaches the PDF in its formatted form.
            const QString text = reportCellText(cell, rs.book->style(cell.style));
            if (!text.trimmed().isEmpty())
                texts << cellAddress(r, c) + QLatin1Char(' ') + text;
        }
    }
    return texts;
}

// A cell's text may wrap, and the text layer then has a line break in the middle of it, so both
// sides are compared without blanks. The Unicode option makes \s match the full-width space too,
// which Japanese texts use.
QString withoutBlanks(QString text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return text.remove(blanks);
}

// Prints a case's batch through the real report job and reads the result back. batch() makes the
// pages, pdfPages() writes them to a PDF and lets pdftotext extract its text, one entry for each
// page.
class BatchPdfTest : public FormKitTest {
protected:
    void SetUp() override {
        // The skip leaves SetUp() at once and keeps the test body from running, so a machine
        // without the tool reports a skipped test rather than a failed one.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        FormKitTest::SetUp();
    }

    // The pages of the case's batch, by form or in binding order, with every form switched on.
    std::optional<ReportPages> batch(BatchCase& c, bool binding) {
        ClsRpt_CoRpt job{form6PagesFactory()};
        attachCase(job, c.kase.folder);
        job.setDBZanchiRitu(c.kase.zanchiRitu);
        for (qint32 i = 1; i <= ClsRpt_CoRpt::kSwitchCount; ++i)
            job.setPrintEnable(i, true);
        double area = c.kase.area;
        // Only the binding-order driver is given the area. When either driver answers false there
        // are no pages to return, and the caller's ASSERT_TRUE stops the test.
        if (!(binding ? job.CreateRptObj_Jyunban(3, area) : job.CreateRptObj(3)))
            return std::nullopt;
        return ReportPages(reportSheets(job.excelJob().obOutBook));
    }

    // The text layer of each page of the PDF of the pages, in drawing order.
    QStringList pdfPages(const ReportPages& pages) {
        const QString path = dir.filePath(QStringLiteral("batch.pdf"));
        QString message;
        if (!writeReportPdf(pages, path, message)) {
            // The ASSERT macros return without a value and so cannot stand in a function that
            // returns a list. The failure is added by hand, and the empty list then stops the
            // caller at its check of the size.
            ADD_FAILURE() << message.toStdString();
            return {};
        }
        QProcess text;
        // With -raw the text comes in the order it was drawn, so the lines of a wrapped cell stay
        // together instead of mixing with those of the cells beside it. The last "-" sends the
        // text to standard output.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                 path, QStringLiteral("-")});
        if (!text.waitForFinished(60000) || text.exitCode() != 0) {
            ADD_FAILURE() << "pdftotext failed";
            return {};
        }
        // pdftotext ends each page with a form feed, so ten pages split into eleven entries, the
        // last one empty. That is why the test asks for at least as many entries as pages, not for
        // the same number.
        return QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    }

    QTemporaryDir dir;
};

TEST_F(BatchPdfTest, EveryTextOfAPagesCellsIsInThatPagesTextLayer) {
    for (const bool longTexts : {false, true}) {
        BatchCase c(app.path(longTexts ? QStringLiteral("Long") : QStringLiteral("Case")), longTexts);
        for (const bool binding : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(longTexts ? "long texts" : "short texts",
                                                      binding ? "binding order" : "by form")
                             .toStdString());
            // The job state is shared by the whole process. Starting from a fresh one keeps what
            // the batch before left behind out of this one.
            crfJobState() = CrfJobState{};
            const std::optional<ReportPages> pages = batch(c, binding);
            ASSERT_TRUE(pages);
            // A batch that lost most of its forms would still pass the checks of the pages it has,
            // so a least number is asked first.
            ASSERT_GE(pages->pageCount(), 10);
            const QStringList layer = pdfPages(*pages);
            ASSERT_GE(layer.size(), pages->pageCount());
            int found = 0;
            for (int i = 0; i < pages->pageCount(); ++i) {
                const QString page = withoutBlanks(layer[i]);
                const QString sheet = pages->sheet(pages->page(i).sheet).book->sheet(pages->sheet(pages->page(i).sheet).sheetIndex).name();
                for (const QString& cell : cellTexts(*pages, i)) {
                    // cellTexts() puts the address and one blank before the text. Cutting at the
                    // first blank only keeps the blanks inside the text: "B7 a b" gives "a b".
                    const QString text = withoutBlanks(cell.section(QLatin1Char(' '), 1));
                    EXPECT_TRUE(page.contains(text)) << "page " << i + 1 << " (" << sheet.toStdString() << ") "
                                                     << cell.toStdString() << "\n" << layer[i].toStdString();
                    found += page.contains(text) ? 1 : 0;
                }
                // The ranks begin with "やや", so four of these characters in a row would mean that
                // the word was printed twice over.
                EXPECT_FALSE(layer[i].contains(s("やややや"))) << i + 1;
            }
            // Counts the texts really met, so that empty lists from cellTexts() cannot let the
            // test pass.
            EXPECT_GT(found, 100);
        }
    }
}

TEST_F(BatchPdfTest, TheLongestTextsOfTheDrawnFormsPrintWhole) {
    BatchCase c(app.path(QStringLiteral("Long")), true);
    const std::optional<ReportPages> pages = batch(c, true);
    ASSERT_TRUE(pages);
    QStringList names;
    for (int i = 0; i < pages->pageCount(); ++i) {
        const ReportSheet& rs = pages->sheet(pages->page(i).sheet);
        const QString name = rs.book->sheet(rs.sheetIndex).name();
        names << name;
        // Forms 7-2, 8-1 and 9-1 hold the worksheets' and parcels' texts.
        if (!name.startsWith(QStringLiteral("7-")) && !name.startsWith(QStringLiteral("8-")) &&
            !name.startsWith(QStringLiteral("9-1")))
            continue;
        // The cut texts are joined and compared with an empty string rather than counted, so a
        // failure shows which texts were cut.
        EXPECT_EQ(reportPageCutTexts(*pages, i).join(QLatin1Char('\n')).toStdString(), "") << name.toStdString();
    }
    // `names` has one entry for each page, so this asks for three pages of forms 7 and 8. Without
    // it the loop could skip every page and check nothing.
    EXPECT_GE(names.filter(QRegularExpression(QStringLiteral("^[78]-"))).size(), 3) << names.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
