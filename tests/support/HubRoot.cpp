/*
 * Makes the card folder and points the program's root and card paths at it before creating the
 * databases; those paths stay set after the call.
 */
#include "support/HubRoot.h"

#include "core/records/MduPelvaro.h"
#include "core/shell/MduStartUp.h"
#include "support/MstFixtures.h"

#include <QDir>
#include <gtest/gtest.h>

namespace pel::test {

QString makeHubRoot(const QString& root) {
    const QString card = root + QStringLiteral("/カード保管");
    QDir().mkpath(card);
    SetRootPath(root);
    SetCardMDBPath(card);
    EXPECT_TRUE(CreateCardDatabases(card));
    makeMstDatabase(card);
    return card;
}

}  // namespace pel::test
