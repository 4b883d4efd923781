#include "support/DbFixtures.h"

namespace pel::test {

QList<FieldDef> verFields() {
    return {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
            FieldDef::make(QStringLiteral("F_MAJOR"), FieldType::Long),
            FieldDef::make(QStringLiteral("F_MINOR"), FieldType::Long),
            FieldDef::make(QStringLiteral("F_REVISION"), FieldType::Long),
            FieldDef::make(QStringLiteral("F_APPNAME"), FieldType::Text, 40)};
}

DatabasePtr makeOwnedDatabase(const QString& path, const QString& appName, bool withRow) {
    DatabasePtr db = Database::create(path);
    db->createTable(QStringLiteral("T_VER"), verFields());
    if (withRow)
        db->execute(QStringLiteral("INSERT INTO T_VER (F_CODE, F_MAJOR, F_MINOR, F_REVISION, F_APPNAME) "
                                   "VALUES (1, 2026, 1, 0, ?)"),
                    {appName});
    return db;
}

}  // namespace pel::test
