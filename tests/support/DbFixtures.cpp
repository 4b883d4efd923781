#include "support/DbFixtures.h"

#include "core/records/reference/ClsTVer.h"

namespace pel::test {

DatabasePtr makeOwnedDatabase(const QString& path, const QString& appName, bool withRow) {
    DatabasePtr db = Database::create(path);
    ClsTVer::definition().createTable(*db);
    if (withRow)
        db->execute(QStringLiteral("INSERT INTO T_VER (F_CODE, F_MAJOR, F_MINOR, F_REVISION, F_APPNAME) "
                                   "VALUES (1, 2026, 1, 0, ?)"),
                    {appName});
    return db;
}

}  // namespace pel::test
