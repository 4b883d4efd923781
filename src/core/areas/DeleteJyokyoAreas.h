#pragma once

#include <QList>
#include <QString>

namespace pel {

class Database;

// Deletes the areas of the codes, in their order, each with everything that hangs off it
// (ClsTOMJyokyo::DeletePrimary; the comparables its similar areas alone adopted go from the case
// folder's Hikaku.MDB). An area whose delete fails stays whole and is not among the answer: the
// codes actually deleted, in order. szFailure, when given, receives why the first area that could
// not be deleted failed (its error's description, which names a full disk and its file), "" when
// none failed.
QList<qint32> DeleteJyokyoAreas(Database& obOsmira, const QString& szPath, const QList<qint32>& codes,
                                QString* szFailure = nullptr);

// What the user is told once the selected areas were deleted: "<n>件のﾃﾞｰﾀを削除しました。" when
// none failed; otherwise "<m>件のﾃﾞｰﾀを削除できませんでした。", how many went when some did, and
// on the last line why (szFailure), shown as a warning.
QString DeletedAreasMessage(qint32 lnDeleted, qint32 lnFailed, const QString& szFailure);

}  // namespace pel
