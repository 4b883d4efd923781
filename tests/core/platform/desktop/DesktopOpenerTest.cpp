#include <gtest/gtest.h>

#include "core/platform/desktop/DesktopOpener.h"

using namespace pel;

TEST(DesktopOpener, OpensThroughWhatIsInstalledAndOnlyValidAddresses) {
    const DesktopOpenFunction previous = setDesktopOpener({});
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/a & b/Book1.xlsx"));
    // Nothing installed (a run without a desktop): nothing opens, and nothing says it did.
    EXPECT_FALSE(hasDesktopOpener());
    EXPECT_FALSE(openWithDesktop(file));

    QList<QUrl> opened;
    bool answer = true;
    setDesktopOpener([&](const QUrl& url) {
        opened << url;
        return answer;
    });
    EXPECT_TRUE(openWithDesktop(file));
    EXPECT_FALSE(openWithDesktop(QUrl()));  // never handed on
    answer = false;
    EXPECT_FALSE(openWithDesktop(file));    // the handler's own failure comes back
    EXPECT_EQ(opened, QList<QUrl>({file, file}));
    // The whole path reaches the handler as one file, whatever it holds.
    EXPECT_EQ(opened.at(0).toLocalFile(), QStringLiteral("/tmp/a & b/Book1.xlsx"));

    setDesktopOpener(previous);
}
