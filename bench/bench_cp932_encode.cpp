// Encoding and reading back one 400 KB INI line in the code page, as the settings files are
// written: kanji, ASCII, half-width katakana and now and then a character the code page lacks
// (each written as "?"). Goal: linear time, a few milliseconds in Release.

#include "core/platform/text/Cp932.h"

#include <benchmark/benchmark.h>

using namespace pel;

namespace {

QString line() {
    // 40 bytes a piece: 10 kanji, 11 ASCII, 6 katakana, 1 unmappable, 1 JIS wave dash.
    const QString piece = QStringLiteral("土地評価調書取得価格,F_CODE=123ｶﾀｶﾅｰﾞö〜");
    return piece.repeated(400 * 1024 / 40);
}

void BM_EncodeLine(benchmark::State& state) {
    const QString text = line();
    for (auto _ : state)
        benchmark::DoNotOptimize(cp932::encode(text));
    state.SetBytesProcessed(state.iterations() * cp932::byteLength(text));
}
BENCHMARK(BM_EncodeLine)->Unit(benchmark::kMillisecond);

void BM_DecodeLine(benchmark::State& state) {
    const QByteArray bytes = cp932::encode(line());
    for (auto _ : state)
        benchmark::DoNotOptimize(cp932::decode(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
