#pragma once

#include "core/platform/desktop/HeapSettings.h"

#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace pel::bench {

// The benchmarks of the command line, after a main has set up what they need.
inline int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The main of a benchmark that needs a Qt application (fonts, widgets) but no display: the
// offscreen platform unless one is chosen, the heap set as the program sets it, then the
// benchmarks of the command line.
template <class Application>
int offscreenBenchMain(int argc, char** argv) {
    settleHeapForScreens();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace pel::bench
