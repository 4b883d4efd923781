#include "core/common/PrintFileProposal.h"

#include "support/ReadOnlyPlace.h"
#include "support/TestApp.h"
#include "support/TrashInTestFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

// The PDF of a case on a place that cannot be written (a CD) is proposed under its own name where
// it can be saved: the user's documents folder, or without one, the program's writable folder. A
// case that can be written keeps it in the case folder.
TEST(PrintFileProposal, ACaseFolderThatCannotBeWrittenProposesTheSameNameWhereItCanBeSaved) {
    TestApp app;
    const QString home = app.path(QStringLiteral("home"));
    const TrashInTestFolder homeScope(home);
    const QString documents = home + QStringLiteral("/Documents");
    QDir().mkpath(documents);
    const QString kase = app.path(QStringLiteral("Case"));
    QDir().mkpath(kase);
    const QString name = QStringLiteral("様式第３号_20250403_090507.pdf");

    const PrintFileProposal proposal(kase, QStringLiteral("様式第３号"), QDateTime(QDate(2025, 4, 3), QTime(9, 5, 7)));
    EXPECT_EQ(PrintFileProposal::current(), kase + QLatin1Char('/') + name);

    ReadOnlyPlace place(kase);
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    EXPECT_EQ(PrintFileProposal::current(), documents + QLatin1Char('/') + name);
    ASSERT_TRUE(QDir(documents).removeRecursively());
    EXPECT_EQ(PrintFileProposal::current(), app.context().dataFolder() + name);
    place.release();
    EXPECT_EQ(PrintFileProposal::current(), kase + QLatin1Char('/') + name);
}

}  // namespace
