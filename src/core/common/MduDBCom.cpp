#include "core/common/MduDBCom.h"

#include "core/common/DatabaseOwner.h"
#include "core/common/MduMain.h"
#include "core/common/SharedDatabaseScope.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/db/DbError.h"
#include "core/platform/prompt/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace pel {

bool OpenCheckedDatabase(DatabasePtr& obDB, const QString& szPath, bool bExclusive, bool, bool bShowMsg) {
    try {
        DatabasePtr shared = bExclusive ? nullptr : SharedDatabaseScope::lend(szPath);
        obDB = shared ? std::move(shared)
                      : Database::open(szPath, bExclusive ? Database::Access::Exclusive : Database::Access::Shared);
        return CheckOwnership(*obDB, szPath, bShowMsg);
    } catch (const VbError& e) {
        // A file that is not a database, or a damaged one, is reported as a missing one is: the
        // screen that needed it would otherwise just not open. A caller that asked for no message
        // gets none: it tells the user itself, or goes on without the file.
        if (e.number() == dberr::OpenedExclusively && bExclusive)
            return false;
        if (bShowMsg)
            ShowUnknownError(e, kContactText);
        return false;
    } catch (const std::exception& e) {
        if (bShowMsg)
            ShowUnknownError(e, kContactText);
        return false;
    }
}

void CloseDatabase(DatabasePtr& obDB, bool) {
    // A database lent by a scope stays open for its owner.
    if (obDB && !SharedDatabaseScope::isLent(obDB))
        obDB->close();
    obDB.reset();
}

void CloseRecordset(RecordsetPtr& obRs) {
    if (obRs)
        obRs->close();
    obRs.reset();
}

qint32 NextFreeCode(Database& obDB, const QString& szTable, qint32& lnStart) {
    constexpr qint64 kMaxKey = 2147483647;
    QString table = szTable;
    while (table.endsWith(QLatin1Char(' ')))
        table.chop(1);
    // A missing table, or one not keyed on F_CODE, raises here.
    if (!obDB.hasPrimaryKey(table))
        throwDbError(dberr::ItemNotFound, QStringLiteral("PrimaryKey"));

    qint64 begin;
    bool fromLargest = false;
    if (lnStart == 0) {
        const QVariant largest = obDB.largestKey(table);
        begin = largest.typeId() == QMetaType::Int ? largest.toInt() : qint64(NzVal(largest));
        fromLargest = true;
    } else {
        begin = qint64(lnStart) + 1;
    }
    if (begin >= kMaxKey) {
        begin = 0;
        fromLargest = false;
    }
    qint64 candidate = begin + 1;
    // Above the largest key nothing can be taken, so only a search that started elsewhere seeks.
    if (!fromLargest) {
        RecordsetPtr rs = obDB.openTable(table);
        rs->setIndex(QStringLiteral("PrimaryKey"));
        while (rs->seek(QStringLiteral("="), candidate))
            candidate = candidate >= kMaxKey ? 1 : candidate + 1;
        CloseRecordset(rs);
    }
    lnStart = qint32(candidate);
    return lnStart;
}

void CloseFolderDatabases(const QString& szFolder) {
    try {
        const QDir dir(szFolder);
        if (!dir.exists())
            return;
        QSet<QString> entries;
        const QFileInfoList list = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
        for (const QFileInfo& fi : list) {
            const QString canonical = fi.canonicalFilePath();
            if (!canonical.isEmpty())
                entries.insert(canonical);
        }
        for (const DatabasePtr& db : Database::openDatabases()) {
            if (entries.contains(db->canonicalPath()))
                db->close();
        }
    } catch (...) {
        // Closing is best effort: a database that cannot be closed stays open.
    }
}

bool CompactDB(const QString& szPath) {
    try {
        DatabasePtr db = Database::open(szPath, Database::Access::Exclusive);
        const QVariant check = db->scalar(QStringLiteral("PRAGMA integrity_check"));
        if (check.toString() != QLatin1String("ok"))
            return false;
        db->execute(QStringLiteral("VACUUM"));
        db->close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CreateJetDatabase(DatabasePtr& obDB, const QString& szPath) {
    try {
        obDB = Database::create(szPath);
        return true;
    } catch (const VbError& e) {
        QString text;
        switch (e.number()) {
        case dberr::DiskFull: text = QStringLiteral("ディスクの容量が不足しています。"); break;
        case dberr::CannotOpen:
        case dberr::FileNotFound: text = QStringLiteral("ファイル名が不正です。"); break;
        case dberr::DatabaseExists: text = QStringLiteral("指定ファイルは既に存在します。"); break;
        default: text = QStringLiteral("原因不明の異常によりファイルが作成できませんでした。"); break;
        }
        MsgBox(text, vbOKOnly);
        return false;
    }
}

}  // namespace pel
