// Loading a workbook of 50 sheets, as the reports' templates and the exchange files come in:
// each sheet 200 rows of 20 columns of texts and numbers, a bordered style on the heading row,
// merged headings, a print area and defined names. Goal: within 0.4 times what openpyxl takes for
// the same file. openpyxl 3.0.9 (/usr/bin/python3) took 2.95 s of CPU for it (9.7 s wall on a
// machine at load average 22 on 8 cores): the least of 7 runs of load_workbook alone, timed with
// time.process_time() and time.perf_counter() around it, the interpreter's start and the import
// left out. The goal is then 1.2 s of CPU. Pass --workbook_path=FILE to keep the file for such a
// measurement.

#include "core/platform/workbook/Workbook.h"
#include "core/platform/workbook/Xlsx.h"

#include "OffscreenBenchMain.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <stdexcept>

using namespace pel;

namespace {

constexpr int kSheets = 50;
constexpr int kRows = 200;
constexpr int kCols = 20;

QString keptPath;

Workbook fiftySheets() {
    Workbook book;
    CellStyle heading;
    heading.bold = true;
    heading.top = heading.bottom = heading.left = heading.right = BorderLine::Thin;
    heading.hAlign = HAlign::Center;
    const int headingStyle = book.addStyle(heading);
    CellStyle money;
    money.numberFormat = QStringLiteral("#,##0");
    const int moneyStyle = book.addStyle(money);
    for (int s = 1; s <= kSheets; ++s) {
        Sheet& sheet = s == 1 ? book.sheet(0) : book.addSheet(QStringLiteral("調書%1").arg(s));
        if (s == 1)
            book.renameSheet(0, QStringLiteral("調書1"));
        for (int c = 1; c <= kCols; ++c) {
            sheet.setText(1, c, QStringLiteral("項目%1").arg(c));
            sheet.setStyle(1, c, headingStyle);
        }
        for (int r = 2; r <= kRows; ++r) {
            for (int c = 1; c <= kCols; ++c) {
                if (c % 3 == 1)
                    sheet.setText(r, c, QStringLiteral("画地条件%1-%2").arg(r).arg(c));
                else
                    sheet.setNumber(r, c, r * 1000.5 + c);
                if (c % 3 == 2)
                    sheet.setStyle(r, c, moneyStyle);
            }
        }
        for (int c = 1; c < kCols; c += 4)
            sheet.merges.append(CellArea{-1, 1, c, 1, c + 1});
        sheet.printArea = CellArea{-1, 1, 1, kRows, kCols};
        book.addName(QStringLiteral("F_TITLE_%1").arg(s), CellArea{sheet.id(), 1, 1, 1, 2});
    }
    return book;
}

void BM_WorkbookLoadFiftySheets(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = keptPath.isEmpty() ? dir.filePath(QStringLiteral("book.xlsx")) : keptPath;
    QString message;
    if (!xlsx::save(fiftySheets(), path, message))
        throw std::runtime_error(message.toStdString());
    int cells = 0;
    for (auto _ : state) {
        const std::optional<Workbook> book = xlsx::load(path, message);
        if (!book)
            throw std::runtime_error(message.toStdString());
        cells = int(book->sheet(kSheets - 1).cells().size());
        benchmark::DoNotOptimize(cells);
    }
    state.counters["cells per sheet"] = cells;
}
BENCHMARK(BM_WorkbookLoadFiftySheets)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // --workbook_path=FILE keeps the benchmark's workbook there, for measuring other readers on it.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--workbook_path=", 16) == 0) {
            keptPath = QString::fromLocal8Bit(argv[i] + 16);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    return bench::runBenchmarks(argc, argv);
}
