/*
 * Checks how a context becomes the current one, where it looks for files and how long its
 * temporary folder lives. Contexts are nested in C++ blocks, so the end of a block is the end of a
 * run and the checks after it see what the destructor did. A forked child that kills itself stands
 * for a run that never reached its destructor.
 */
#include "support/TempDirScope.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "core/common/AppContext.h"
#include "core/platform/VbError.h"

using namespace pel;

TEST(AppContext, InstallsAndRestoresThePreviousContext) {
    // The path is given without a final slash, and programFolder still answers with one; the inner
    // path shows that a slash already there is not doubled.
    AppContext outer(QStringLiteral("/tmp/outer"));
    outer.install();
    {
        AppContext inner(QStringLiteral("/tmp/inner/"));
        inner.install();
        EXPECT_EQ(AppContext::current().programFolder(), QStringLiteral("/tmp/inner/"));
    }
    EXPECT_EQ(AppContext::current().programFolder(), QStringLiteral("/tmp/outer/"));
    EXPECT_EQ(AppContext::exeName(), QStringLiteral("Pelvaro_09"));
}

TEST(AppContext, ReadsShippedFilesFromBesideTheProgramWhenTheDataFolderLacksThem) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("prog"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    AppContext ctx(dir.filePath(QStringLiteral("prog")), dir.filePath(QStringLiteral("data")));
    // The file is in neither folder yet, so the answer is the program folder's path and not an
    // empty one.
    EXPECT_EQ(ctx.readablePath(QStringLiteral("Code.Ini")), ctx.programFolder() + QStringLiteral("Code.Ini"));
    QFile f(ctx.writablePath(QStringLiteral("Code.Ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(ctx.readablePath(QStringLiteral("Code.Ini")), ctx.dataFolder() + QStringLiteral("Code.Ini"));
}

namespace {

// A run of the program in a child process that makes its temporary folder, leaves a file in it
// and is killed: nothing of the run's end happens. Answers the folder's path.
QString temporaryFolderOfAKilledRun(const QString& programFolder) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return QString();
    const pid_t child = fork();
    if (child == 0) {
        AppContext run(programFolder);
        const QByteArray folder = run.tempFolder().toUtf8();
        QFile left(run.tempFolder() + QStringLiteral("left.txt"));
        if (left.open(QIODevice::WriteOnly))
            left.close();
        // The path must be sent before the kill, since the parent has no other way to learn it.
        if (write(pipeEnds[1], folder.constData(), size_t(folder.size())) != folder.size())
            _exit(1);
        // SIGKILL cannot be caught, so the destructor of run does not get to remove the folder.
        kill(getpid(), SIGKILL);
    }
    // The parent must drop its own write end first: read answers 0 only when no writer is left,
    // and the loop below would otherwise wait for ever.
    close(pipeEnds[1]);
    QByteArray folder;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        folder.append(buffer, qsizetype(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return QString::fromUtf8(folder);
}

}  // namespace

// Each run has a temporary folder of its own, removed at the run's end; what a killed run left is
// removed when the next run makes its folder, while the folder of a run still going stays.
TEST(AppContext, EachRunHasItsOwnTemporaryFolderRemovedAtItsEndOrAtTheNextStart) {
    QTemporaryDir dir;
    const test::TempDirScope scope(dir.filePath(QStringLiteral("tmp")));
    const QString killed = temporaryFolderOfAKilledRun(dir.path());
    ASSERT_FALSE(killed.isEmpty());
    ASSERT_TRUE(QFile::exists(killed + QStringLiteral("left.txt")));
    // cleanPath takes off the final slash; with it, absolutePath would answer the folder itself
    // and not its parent.
    const QString user = QFileInfo(QDir::cleanPath(killed)).absolutePath();
    EXPECT_TRUE(user.startsWith(dir.filePath(QStringLiteral("tmp"))));

    QString first;
    QString second;
    {
        AppContext firstRun(dir.path());
        first = firstRun.tempFolder();
        EXPECT_FALSE(QFileInfo::exists(killed)) << "what the killed run left is removed";
        QFile own(first + QStringLiteral("own.txt"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.close();
        {
            AppContext secondRun(dir.path());
            second = secondRun.tempFolder();
            EXPECT_NE(second, first);
            EXPECT_TRUE(QFile::exists(first + QStringLiteral("own.txt"))) << "a run still going keeps its folder";
            EXPECT_EQ(secondRun.tempFolder(), second) << "one folder for the whole run";
        }
        EXPECT_FALSE(QFileInfo::exists(second));
        EXPECT_TRUE(QFileInfo::exists(first));
    }
    EXPECT_FALSE(QFileInfo::exists(first));
    // Hidden is asked for as well, so that a leftover whose name starts with a dot would also be
    // found.
    EXPECT_EQ(QDir(user).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "no folder and no lock is left";
}
