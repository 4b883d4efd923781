#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/shell/HubFolders.h"
#include "core/shell/MduStartUp.h"
#include "core/shell/MduUpgrade.h"
#include "support/CaseFolder.h"
#include "support/ReadOnlyPlace.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/UpgradeFixtures.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

// The messages of the user's own files that cannot be written or are not databases, shown as the
// program shows them: each is grabbed to a PNG in the temporary folder to be looked at, and must
// fit its box whole (no line of the text wider than the screen's box allows).
class ReadOnlyPlaceMessagesTest : public AppTest {
protected:
    void grab(const ScriptedPrompter::Box& recorded, const QString& name) {
        QMessageBox box(QMessageBox::Warning, recorded.title, recorded.text);
        box.show();
        const QImage image = box.grab().toImage();
        EXPECT_TRUE(image.save(QDir::temp().filePath(name))) << name.toStdString();
        EXPECT_LT(image.width(), 1000) << name.toStdString();
    }
};

TEST_F(ReadOnlyPlaceMessagesTest, TheMessagesOfUnwritablePlacesAndEmptyFilesAreGrabbed) {
    SetCardMDBPath(app.programFolder() + QStringLiteral("Card"));
    ASSERT_TRUE(CreateMstDatabase(app.programFolder() + QStringLiteral("Card/Mst.MDB")));
    ASSERT_TRUE(CreateCardDatabases(app.programFolder() + QStringLiteral("Card")));

    // 修復と最適化 of a folder with a 0-byte case database.
    const QString empty = app.path(QStringLiteral("Empty"));
    CaseFolder(empty).close();
    writeFile(empty + QStringLiteral("/Osmira.MDB"), QByteArray());
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    CompactFolder(empty);
    grab(app.prompter().boxes().last(), QStringLiteral("pel-msg-compact-empty.png"));

    // A case lacking its comparables file gets the card folder's.
    const auto caseLackingComparables = [&](const char* folder) {
        const QString path = app.path(QLatin1String(folder));
        QDir().mkpath(path);
        for (const char* name : {"Osmira.MDB", "Hijun.MDB", "ZanchiRitu.MDB"})
            QFile(path + QLatin1Char('/') + QLatin1String(name)).open(QIODevice::WriteOnly);
        return path;
    };
    const QString lacking = caseLackingComparables("Lacking");
    app.prompter().answer(vbOK);
    CopyCardFiles(lacking);
    grab(app.prompter().boxes().last(), QStringLiteral("pel-msg-hikaku-missing.png"));

    // The same on a place that cannot be written, and an old folder there.
    const QString stuck = caseLackingComparables("Stuck");
    const QString old = app.path(QStringLiteral("Old"));
    QDir().mkpath(old);
    makeOldestFolder(old + QLatin1Char('/'));
    {
        ReadOnlyPlace stuckPlace(stuck);
        ReadOnlyPlace oldPlace(old);
        if (!stuckPlace.holds() || !oldPlace.holds())
            GTEST_SKIP() << stuckPlace.why().toStdString() << oldPlace.why().toStdString();
        app.prompter().answer(vbOK);
        CopyCardFiles(stuck);
        grab(app.prompter().boxes().last(), QStringLiteral("pel-msg-copy-failed.png"));
        app.prompter().answer(vbOK);
        UpgradeFolder(old);
        grab(app.prompter().boxes().last(), QStringLiteral("pel-msg-upgrade-readonly.png"));
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        CompactFolder(old);
        grab(app.prompter().boxes().last(), QStringLiteral("pel-msg-compact-readonly.png"));
    }
}

}  // namespace
