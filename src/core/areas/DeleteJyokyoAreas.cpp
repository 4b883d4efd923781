#include "core/areas/DeleteJyokyoAreas.h"

#include "core/records/case/ClsTOMJyokyo.h"

namespace pel {

QList<qint32> DeleteJyokyoAreas(Database& obOsmira, const QString& szPath, const QList<qint32>& codes) {
    QList<qint32> deleted;
    ClsTOMJyokyo area;
    area.DBPath(szPath);
    for (qint32 code : codes) {
        area.setCOLDATA(QStringLiteral("F_CODE"), code);
        if (area.DeletePrimary(obOsmira))
            deleted << code;
    }
    return deleted;
}

}  // namespace pel
