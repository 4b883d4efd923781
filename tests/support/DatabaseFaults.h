#pragma once

#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "support/TestFiles.h"
#include "support/UpgradeFixtures.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace pel::test {

// The ways a database file of a case cannot be used that the program says as they are: gone,
// another program's (its T_VER names another program), and found damaged when its folder was
// checked (the check noted it).
enum class DatabaseFault { Missing, Foreign, NotedDamaged };

// Makes the closed file so. The caller keeps its bytes to put back (and checks it again, so that
// it is no longer noted).
inline void makeFaulty(const QString& path, DatabaseFault fault) {
    switch (fault) {
    case DatabaseFault::Missing: ASSERT_TRUE(QFile::remove(path)) << path.toStdString(); break;
    case DatabaseFault::Foreign:
        setStamp(*Database::open(path), QStringLiteral("202600010000"), QStringLiteral("OtherApp"));
        break;
    case DatabaseFault::NotedDamaged:
        writeFile(path, QByteArray(QFile(path).size(), 'x'));
        ASSERT_FALSE(CheckDatabaseFile(path).isEmpty()) << path.toStdString();
        break;
    }
}

// The line the plain box saying such a file ends with.
inline QString faultBoxEnding(DatabaseFault fault) {
    switch (fault) {
    case DatabaseFault::Missing: return QStringLiteral("ファイルが移動または削除されていないか確認してください。");
    case DatabaseFault::Foreign: return QStringLiteral("指定し直してください。(ｱﾌﾟﾘｹｰｼｮﾝが違います)");
    case DatabaseFault::NotedDamaged: return QStringLiteral("「修復と最適化」で修復できる場合があります。");
    }
    return QString();
}

}  // namespace pel::test
