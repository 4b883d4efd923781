#pragma once

#include <QList>
#include <QString>

namespace pel {

class Database;

// Deletes the areas of the codes, in their order, each with everything that hangs off it
// (ClsTOMJyokyo::DeletePrimary; the comparables its similar areas alone adopted go from the case
// folder's Hikaku.MDB). An area whose delete fails stays whole and is not among the answer: the
// codes actually deleted, in order.
QList<qint32> DeleteJyokyoAreas(Database& obOsmira, const QString& szPath, const QList<qint32>& codes);

}  // namespace pel
