/*
 * Deletes a list of areas one by one and words the outcome for the user. A failure does not end
 * the loop: the remaining codes are still tried, and the shorter answer tells the caller how many
 * were left.
 */
#include "core/areas/DeleteJyokyoAreas.h"

#include "core/common/MduMain.h"
#include "core/platform/db/DbError.h"
#include "core/records/case/ClsTOMJyokyo.h"

namespace pel {

namespace {

// The error can only be read by rethrowing it. No error at all, or one not derived from
// std::exception, gives an empty text.
QString description(const std::exception_ptr& error) {
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorReport(e).description;
    } catch (...) {
        return {};
    }
}

}  // namespace

QList<qint32> DeleteJyokyoAreas(Database& obOsmira, const QString& szPath, const QList<qint32>& codes,
                                QString* szFailure) {
    QList<qint32> deleted;
    bool failed = false;
    ClsTOMJyokyo area;
    area.DBPath(szPath);
    for (qint32 code : codes) {
        area.setCOLDATA(QStringLiteral("F_CODE"), code);
        if (area.DeletePrimary(obOsmira)) {
            deleted << code;
        } else {
            const QString why = description(takeWriteFailure());
            // The flag, not an empty szFailure, marks the first failure, so a first failure
            // without a description is not replaced by the reason of a later one.
            if (szFailure && !failed)
                *szFailure = why;
            failed = true;
        }
    }
    if (szFailure && !failed)
        szFailure->clear();
    return deleted;
}

QString DeletedAreasMessage(qint32 lnDeleted, qint32 lnFailed, const QString& szFailure) {
    if (lnFailed <= 0)
        return QString::number(lnDeleted) + QStringLiteral("件のﾃﾞｰﾀを削除しました。");
    QString text = QString::number(lnFailed) + QStringLiteral("件のﾃﾞｰﾀを削除できませんでした。");
    if (lnDeleted > 0)
        text += QStringLiteral("\r\n") + QString::number(lnDeleted) + QStringLiteral("件のﾃﾞｰﾀは削除しました。");
    if (!szFailure.isEmpty())
        text += QStringLiteral("\r\n") + szFailure;
    return text;
}

}  // namespace pel
