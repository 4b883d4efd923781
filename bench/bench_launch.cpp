// Launching the program up to its main window painted, beside a bare Qt main window launched the
// same way (the limit). Each launch is a process of its own, started from this benchmark: the
// program's start-up (Qt's Japanese translation, the program folder with its Kihon databases and
// card folder made at a first start, the frame, the hub with its code lists) in a program folder
// of its own, the frame then drawn once; the bare window shown and drawn the same way. The bare
// window draws no text, and most of a start-up is Qt finding fonts and shaping Japanese text,
// which no window showing the program's texts is spared: the limit is the window drawing texts
// of the same kind (below).
// Goal: within 1.5 times that window.
//
// Measured (instructions, valgrind --tool=callgrind on each launch, Debug build): the program
// 256 M, the window with Japanese texts 124 M, the bare window 32 M: 2.07 times, the goal NOT met.
// Where the difference lies:
// - Not in the frame's status bar: its first font metric loads Qt's font database (46 M), which
//   the text window pays as well, on its own status bar; the frame adds nothing there.
// - The hub draws far more text, in more fonts: 17 font definitions against 5 (the titles' larger
//   and bold faces, the menu's bold panels), hence 26 font engines against 7 with the Japanese
//   fallback looked up for each (34 M against 10 M), and 1111 shapings of text against 239
//   (88 M against 32 M), most of them the word-wrapped labels of the menu and of the new-case
//   pane measured for their layout (the hub's first show alone, 25 M).
// - The code lists read from the INI files at the start (18 M, half of it CP932 decoding).
// A Japanese face as the application's font (no fallback looked up for Japanese text) was tried:
// 214 M, 1.72 times, still short of the goal, and every screen would look different. Reaching
// 1.5 times asks for fewer faces or fewer measured texts on the hub's first show, which changes
// how the hub looks; that is left open.
//
// Offline: the version check finds no host and no network is asked.

#include "core/common/AppContext.h"
#include "core/platform/desktop/HeapSettings.h"
#include "core/platform/http/HttpGet.h"
#include "core/shell/MduStartUp.h"
#include "gui/platform/QtTranslation.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/MduStartUpGui.h"
#include "gui/shell/ProgramForms.h"
#include "support/KihonFolder.h"
#include "support/ScriptedPrompter.h"
#include "OffscreenBenchMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

using namespace pel;

namespace {

const char kChildOption[] = "--launch=";

QString selfPath;
QString programFolder;

// A launch of this benchmark as one of the two programs; throws unless it reached its window.
void launch(const char* what) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(selfPath, {QString::fromLatin1(kChildOption) + QLatin1String(what), programFolder});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error(std::string("launch failed: ") + what);
}

void BM_LaunchProgramToMainWindowPainted(benchmark::State& state) {
    for (auto _ : state)
        launch("program");
}
BENCHMARK(BM_LaunchProgramToMainWindowPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LaunchBareMainWindowPainted(benchmark::State& state) {
    for (auto _ : state)
        launch("bare");
}
BENCHMARK(BM_LaunchBareMainWindowPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bare window draws no text; most of the program's own start-up is Qt finding fonts and
// shaping Japanese text at all. This window shows a bare menu bar, tool bar, status bar and a
// few labels with Japanese texts of the same kind, without the program's work behind them, so
// that the two limits tell apart what text costs and what the program adds.
void BM_LaunchBareMainWindowWithJapaneseTextPainted(benchmark::State& state) {
    for (auto _ : state)
        launch("text");
}
BENCHMARK(BM_LaunchBareMainWindowWithJapaneseTextPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window drawn once, as the screen first shows it; then the process ends at once, as a user
// measuring the launch stops the watch there.
[[noreturn]] void paintedAndGone(QWidget& window) {
    const QPixmap picture = window.grab();
    std::fflush(nullptr);
    std::_Exit(picture.isNull() ? 3 : 0);
}

int runProgram(int argc, char** argv, const QString& folder) {
    settleHeapForScreens();
    QApplication application(argc, argv);
    installQtJapanese();
    AppContext context(folder);
    context.setCardFolder(context.programFolder() + QStringLiteral("Card/"));
    context.install();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QDir(folder).filePath(QStringLiteral("../usersettings")));
    http::setHttpGetFunction([](const QUrl&, const http::HttpOptions&) { return http::HttpResult{}; });
    test::ScriptedPrompter prompter;
    setPrompter(&prompter);
    RegisterProgramForms();
    const std::unique_ptr<MDIFormMain> frame = Main();
    if (!frame || !prompter.boxes().isEmpty())
        return 2;
    // The lock of the one running instance goes with the process; released here as the program
    // releases it on its way out, so that the next launch finds the folder free.
    releaseSingleInstance();
    paintedAndGone(*frame);
}

int runBare(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.showMaximized();
    paintedAndGone(window);
}

int runBareWithText(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ﾌｧｲﾙ選択"));
    for (const char* title : {"ﾌｧｲﾙ(&F)", "編集(&E)", "ﾂｰﾙ(&T)", "ｶｰﾄﾞ(&C)", "ﾍﾙﾌﾟ(&H)"})
        window.menuBar()->addMenu(QString::fromUtf8(title));
    QToolBar* tools = window.addToolBar(QStringLiteral("tools"));
    for (const char* text : {"ﾒﾆｭｰへ戻る(H)", "保存(S)", "ｺﾋﾟｰ(C)", "貼り付け(V)"})
        tools->addAction(QString::fromUtf8(text));
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    for (const char* text : {"ﾌｫﾙﾀﾞ処理", "ﾌｫﾙﾀﾞの作成", "ﾌｫﾙﾀﾞの検索", "ﾌｫﾙﾀﾞ選択(ﾂﾘｰ)"})
        column->addWidget(new QLabel(QString::fromUtf8(text)));
    auto* guide = new QLabel(QStringLiteral("ﾙｰﾄﾌｫﾙﾀﾞにはﾃﾞｰﾀを作成することはできません。"));
    guide->setWordWrap(true);
    column->addWidget(guide);
    window.setCentralWidget(central);
    for (const char* text : {"INS", "NUM", "2026/12/14", "20:11"})
        window.statusBar()->addPermanentWidget(new QLabel(QString::fromUtf8(text)));
    window.showMaximized();
    paintedAndGone(window);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strncmp(argv[1], kChildOption, std::strlen(kChildOption)) == 0) {
        const char* what = argv[1] + std::strlen(kChildOption);
        int childArgc = 1;
        if (std::strcmp(what, "bare") == 0)
            return runBare(childArgc, argv);
        if (std::strcmp(what, "text") == 0)
            return runBareWithText(childArgc, argv);
        return runProgram(childArgc, argv, QString::fromLocal8Bit(argv[2]));
    }

    // The program folder, its Kihon installed, and one start made so that every launch measured
    // is a start as the user makes it day by day.
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QDir(dir.path()).mkpath(QStringLiteral("program/Card"));
    programFolder = dir.filePath(QStringLiteral("program"));
    selfPath = QCoreApplication::applicationFilePath();
    test::installKihon(programFolder + QLatin1Char('/'));
    launch("program");

    return bench::runBenchmarks(argc, argv);
}
