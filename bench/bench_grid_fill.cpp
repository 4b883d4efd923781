// Filling a grid of 2,000 rows and 40 columns through ClaSpread, as the screens and layouts fill
// theirs: cell types, a value in every cell and colours. Goal: well under 100 ms in Release, and
// the fill with column types within twice the bare vector of cells below (the limit: the same
// values and colours stored as they come, with nothing checked, typed or notified).

#include "core/common/ClaSpread.h"
#include "core/platform/grid/GridColor.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace pel;

namespace {

constexpr int kRows = 2000;
constexpr int kCols = 40;

// Columns take turns: text, number, combo, check.
void setupType(ClaSpread& spd, int col, int row) {
    switch (col % 4) {
    case 0: spd.SetupCellTypeEdit(col, row, 0, 255, 6, 1, false); break;
    case 1:
        spd.SetupCellTypeFloat(col, row, 1, QStringLiteral("999999999"), QStringLiteral("-999999999"), 2, false, true);
        break;
    case 2:
        spd.SetupCellTypeComboBox(col, row, false);
        spd.setCellCboData(col, row, QStringLiteral("普通\t優る\t劣る\tやや優る\tやや劣る"));
        break;
    default: spd.SetupCellTypeCheck(col, row, true); break;
    }
}

void fillValues(ClaSpread& spd) {
    static const QString ranks[] = {QStringLiteral("普通"), QStringLiteral("優る"), QStringLiteral("劣る")};
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            switch (c % 4) {
            case 0: spd.setCellValue(c, r, QStringLiteral("画地条件%1").arg(r)); break;
            case 1: spd.setCellValue(c, r, r * 10.25 + c); break;
            case 2: spd.setCellValue(c, r, ranks[r % 3]); break;
            default: spd.setCellValue(c, r, r % 2 == 0); break;
            }
            spd.setCellBackColor(c, r, r % 2 ? RGB(216, 235, 254) : vbWindowBackground);
            spd.setCellForeColor(c, r, c % 2 ? vbBlue : vbBlack);
        }
    }
}

// Types set once per column (row -1), as most screens do.
void BM_GridFillColumnTypes(benchmark::State& state) {
    for (auto _ : state) {
        GridModel grid;
        ClaSpread spd;
        spd.StartObject(grid);
        grid.setRedraw(false);
        grid.setMaxCols(kCols);
        grid.setMaxRows(kRows);
        for (int c = 1; c <= kCols; ++c)
            setupType(spd, c, -1);
        fillValues(spd);
        grid.setRedraw(true);
        benchmark::DoNotOptimize(grid.cellText(kCols, kRows));
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_GridFillColumnTypes)->Unit(benchmark::kMillisecond);

// Types set cell by cell, as the factor layout does for its item rows.
void BM_GridFillCellTypes(benchmark::State& state) {
    for (auto _ : state) {
        GridModel grid;
        ClaSpread spd;
        spd.StartObject(grid);
        grid.setRedraw(false);
        grid.setMaxCols(kCols);
        grid.setMaxRows(kRows);
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kCols; ++c)
                setupType(spd, c, r);
        }
        fillValues(spd);
        grid.setRedraw(true);
        benchmark::DoNotOptimize(grid.cellText(kCols, kRows));
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_GridFillCellTypes)->Unit(benchmark::kMillisecond);

// Rows appended one at a time (InsertRow at the end with mode 1), each filled as it comes.
void BM_GridAppendRows(benchmark::State& state) {
    for (auto _ : state) {
        GridModel grid;
        ClaSpread spd;
        spd.StartObject(grid);
        grid.setRedraw(false);
        grid.setMaxCols(kCols);
        for (int c = 1; c <= kCols; ++c)
            setupType(spd, c, -1);
        for (int r = 1; r <= kRows; ++r) {
            spd.InsertRow(-3, 1);
            for (int c = 1; c <= kCols; c += 4)
                spd.setCellValue(c, r, QStringLiteral("条件"));
        }
        grid.setRedraw(true);
        benchmark::DoNotOptimize(grid.cellText(1, kRows));
    }
}
BENCHMARK(BM_GridAppendRows)->Unit(benchmark::kMillisecond);

// The limit: the values fillValues hands the grid, kept as they come in a plain vector of cells
// with their colours.
void BM_GridFillBareVector(benchmark::State& state) {
    struct Cell {
        QVariant value;
        quint32 back = 0;
        quint32 fore = 0;
    };
    static const QString ranks[] = {QStringLiteral("普通"), QStringLiteral("優る"), QStringLiteral("劣る")};
    for (auto _ : state) {
        std::vector<Cell> cells(size_t(kRows + 1) * (kCols + 1));
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kCols; ++c) {
                Cell& cell = cells[size_t(r) * (kCols + 1) + size_t(c)];
                switch (c % 4) {
                case 0: cell.value = QStringLiteral("画地条件%1").arg(r); break;
                case 1: cell.value = r * 10.25 + c; break;
                case 2: cell.value = ranks[r % 3]; break;
                default: cell.value = r % 2 == 0; break;
                }
                cell.back = r % 2 ? RGB(216, 235, 254) : vbWindowBackground;
                cell.fore = c % 2 ? vbBlue : vbBlack;
            }
        }
        benchmark::DoNotOptimize(cells.back().value);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_GridFillBareVector)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
