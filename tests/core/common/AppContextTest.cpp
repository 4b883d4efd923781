#include "support/TestApp.h"

#include <QDir>
#include <QFile>

#include "core/common/AppContext.h"
#include "core/platform/VbError.h"

using namespace pel;

TEST(AppContext, InstallsAndRestoresThePreviousContext) {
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
    EXPECT_EQ(ctx.readablePath(QStringLiteral("Code.Ini")), ctx.programFolder() + QStringLiteral("Code.Ini"));
    QFile f(ctx.writablePath(QStringLiteral("Code.Ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(ctx.readablePath(QStringLiteral("Code.Ini")), ctx.dataFolder() + QStringLiteral("Code.Ini"));
}
