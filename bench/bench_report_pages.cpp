// A report job of 100 pages, each a copy of a form page with 700 named cells: filling and saving the
// workbook (goal 2 s), and drawing the 100 pages into one PDF file (goal 10 s).

#include "OffscreenBenchMain.h"
#include "core/platform/workbook/Workbook.h"
#include "core/platform/workbook/Xlsx.h"
#include "gui/reports/ReportPages.h"
#include "gui/reports/ReportPainter.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pel;

namespace {

constexpr int kPages = 100;
constexpr int kRows = 35;     // 35 rows of 20 named cells: 700 names
constexpr int kColumns = 20;

QString fieldName(int row, int column) {
    return QStringLiteral("F_DATA%1_%2").arg(column).arg(row);
}

// The form: a title, a bordered grid of 700 named cells showing thousands, a mark.
Workbook templateBook() {
    Workbook book;
    book.renameSheet(0, QStringLiteral("9-2"));
    Sheet& s = book.sheet(0);
    CellStyle title;
    title.fontSize = 14;
    title.bold = true;
    title.hAlign = HAlign::CenterAcross;
    const int titleStyle = book.addStyle(title);
    CellStyle field;
    field.fontSize = 9;
    field.numberFormat = QStringLiteral("#,##0");
    field.left = field.right = field.top = field.bottom = BorderLine::Thin;
    const int fieldStyle = book.addStyle(field);
    s.setText(1, 1, QStringLiteral("個別的要因の比較"));
    for (int c = 1; c <= kColumns; ++c) {
        s.setStyle(1, c, titleStyle);
        s.columnWidths.insert(c, 6.5);
    }
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            s.setStyle(r + 2, c, fieldStyle);
            book.addName(fieldName(r, c), CellArea{s.id(), r + 2, c, r + 2, c});
        }
    }
    Shape mark;
    mark.kind = Shape::Kind::Ellipse;
    mark.name = QStringLiteral("丸");
    mark.anchor = ShapeAnchor{3, 2, 0, 0, 4, 3, 0, 0};
    s.shapes.append(mark);
    s.pageSetup.orientation = PageSetup::Orientation::Landscape;
    s.pageSetup.paperSize = 8;
    s.printArea = CellArea{-1, 1, 1, kRows + 2, kColumns};
    return book;
}

// The job's output: 100 copies of the form, each with its own names filled.
std::shared_ptr<Workbook> filledBook(const Workbook& form) {
    auto out = std::make_shared<Workbook>();
    for (int page = 0; page < kPages; ++page) {
        out->copySheet(form, 0);
        const int index = out->sheetCount() - 1;
        Sheet& sheet = out->sheet(index);
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kColumns; ++c) {
                if (const auto area = out->resolveName(fieldName(r, c), index))
                    sheet.setNumber(area->row1, area->col1, (page + 1) * 10000.0 + r * 100 + c);
            }
        }
    }
    out->removeSheet(0);  // "Sheet1"
    return out;
}

void BM_Fill100PagesOf700NamesAndSave(benchmark::State& state) {
    const Workbook form = templateBook();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("様式一括") + xlsx::kExtension);
    for (auto _ : state) {
        const auto book = filledBook(form);
        QString message;
        if (!xlsx::save(*book, path, message))
            state.SkipWithError(message.toStdString().c_str());
    }
}
BENCHMARK(BM_Fill100PagesOf700NamesAndSave)->Unit(benchmark::kMillisecond);

void BM_Render100PagesToPdf(benchmark::State& state) {
    const auto book = filledBook(templateBook());
    QList<ReportSheet> sheets;
    for (int i = 0; i < book->sheetCount(); ++i)
        sheets.append(ReportSheet{book, i, std::nullopt});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("様式一括.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const ReportPages job(sheets);
        pages = job.pageCount();
        QString message;
        if (!writeReportPdf(job, path, message))
            state.SkipWithError(message.toStdString().c_str());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Render100PagesToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

// Fonts are measured and drawn through the GUI application; no display is needed.
int main(int argc, char** argv) {
    return pel::bench::offscreenBenchMain<QGuiApplication>(argc, argv);
}
