/*
 * Writes given columns of one row straight to its table with a single UPDATE.
 */
#include "support/RowColumns.h"

#include <QStringList>

namespace pel::test {

void setColumns(Database& db, const QString& table, qint32 code,
                std::initializer_list<std::pair<const char*, QVariant>> values) {
    if (values.size() == 0)
        return;
    QStringList sets;
    QVariantList params;
    for (const auto& [column, value] : values) {
        sets << QLatin1String(column) + QStringLiteral(" = ?");
        params << value;
    }
    // The row's code is bound last because its marker follows those of the SET list.
    params << code;
    db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE F_CODE = ?").arg(table, sets.join(QStringLiteral(", "))), params);
}

}  // namespace pel::test
