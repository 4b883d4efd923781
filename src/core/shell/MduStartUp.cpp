#include "core/shell/MduStartUp.h"

#include "core/common/AppContext.h"
#include "core/platform/db/Database.h"
#include "core/records/TableRecord.h"
#include "core/records/case/ClsTOMFukurochi.h"

#include <QSet>

namespace pel {

QString VersionStamp(qint32 lnMajor, qint32 lnMinor, qint32 lnRevision) {
    const auto part = [](qint32 n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); };
    return part(lnMajor) + part(lnMinor) + part(lnRevision);
}

QString ProgramVersionStamp() {
    return VersionStamp(AppContext::versionMajor, AppContext::versionMinor, AppContext::versionRevision);
}

bool CreateRecordTable(Database& obDB, const TableRecord& obTFmt) {
    try {
        if (obDB.tableExists(obTFmt.TableName())) return false;
        obTFmt.tableDef().createTable(obDB);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CreateFukurochiTable(Database& obDB) {
    ClsTOMFukurochi record;
    try {
        const TableDef& def = record.tableDef();
        if (obDB.tableExists(def.name())) {
            QSet<QString> present;
            for (const FieldDef& field : obDB.fields(def.name())) present.insert(field.name);
            for (qint32 i = 1; i <= def.columnCount(); ++i) {
                const FieldDef field = def.fieldDef(i);
                if (!present.contains(field.name)) obDB.addField(def.name(), field);
            }
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    return CreateRecordTable(obDB, record);
}

}  // namespace pel
