/*
 * Opens a source database read-only and decides whether an import may read it. The constructor
 * runs the checks through open, which catches errors and turns them into a refusal: a message and
 * a closed m_db, after which db() raises SourceRefused. An owned file at another version is read
 * through a converted copy in a temporary folder, so the source itself is not changed.
 */
#include "core/imports/ImportSource.h"

#include "core/common/AppContext.h"
#include "core/common/DatabaseOwner.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/ReadBounds.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/TableRecord.h"
#include "core/shell/MduStartUp.h"
#include "core/shell/MduUpgrade.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <utility>

namespace pel {

namespace {

const QString kVer = QStringLiteral("T_VER");
const QString kAgain = QStringLiteral("\r\n取り込むことはできません。指定し直してください。");

// What the file holds under a table's name.
enum class Kind { Missing, Table, Other };

// SQLite lists virtual tables with the type "table" as well, so the CREATE text is looked at too;
// such a table counts as Other, like a view or an index.
Kind kindOf(Database& db, const QString& szTable) {
    // Triggers have names of their own; tables, views and indexes share theirs.
    RecordsetPtr rs = db.openSnapshot(
        QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name = ? COLLATE NOCASE AND type <> 'trigger'"),
        {szTable});
    if (rs->eof())
        return Kind::Missing;
    const bool table = rs->value(0).toString() == QLatin1String("table") &&
                       !rs->value(1).toString().trimmed().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive);
    return table ? Kind::Table : Kind::Other;
}

// True when the file is this program's at another version than the running one, and so would be
// converted; a T_VER row it cannot read is left as the conversion leaves it.
bool behindTheRunningVersion(Database& db) {
    try {
        RecordsetPtr rs =
            db.openSnapshot(QStringLiteral("SELECT F_MAJOR, F_MINOR, F_REVISION FROM T_VER WHERE F_CODE = 1"));
        if (rs->eof())
            return false;
        return VersionStamp(CLng(NzVal(rs->value(0))), CLng(NzVal(rs->value(1))), CLng(NzVal(rs->value(2)))) !=
               ProgramVersionStamp();
    } catch (const std::exception&) {
        return false;
    }
}

// A quote inside the name is doubled so that it cannot end the identifier: a"b becomes "a""b".
QString quoted(const QString& szName) {
    return QLatin1Char('"') + QString(szName).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

SourceTable WholeTable(const TableRecord& obRecord) {
    SourceTable table{obRecord.TableName(), {}};
    // The columns of a record count from 1, so the last one is ItemCount itself.
    for (qint32 k = 1; k <= obRecord.ItemCount(); ++k)
        table.columns << obRecord.ColName(k);
    return table;
}

SourceDatabase::SourceDatabase(const QString& szPath, const SourceChecks& checks) : m_path(szPath) {
    open(checks);
}

SourceDatabase::~SourceDatabase() {
    // Runs before the members are destroyed, so a converted copy is no longer open when its
    // temporary folder is removed.
    CloseDatabase(m_db);
}

Database& SourceDatabase::db() {
    if (!m_db)
        throw SourceRefused();
    return *m_db;
}

// Shows at most one message for each object. If the ownership warning has already appeared, the
// file is still closed and refused, but without a second message.
void SourceDatabase::refuse(const QString& szWhy) {
    CloseDatabase(m_db);
    if (!m_warned)
        MsgBox(m_path + QStringLiteral("\r\n\r\n") + szWhy, vbOKOnly | vbExclamation);
    m_warned = true;
}

void SourceDatabase::open(const SourceChecks& checks) {
    const QFileInfo file(m_path);
    // The canonical path of a missing file is empty; without the test for it, two missing files
    // would count as the same.
    if (!checks.target.isEmpty() && !file.canonicalFilePath().isEmpty() &&
        file.canonicalFilePath() == QFileInfo(checks.target).canonicalFilePath()) {
        refuse(QStringLiteral("このﾌｧｲﾙは取込先のﾌｧｲﾙです。\r\n取込元には別のﾌｫﾙﾀﾞを指定してください。"));
        return;
    }
    const QString notDatabase = QStringLiteral("このﾌｧｲﾙはﾃﾞｰﾀﾍﾞｰｽではないか、壊れています。") + kAgain;
    // SQLite takes an empty file for an empty database.
    if (file.size() == 0) {
        refuse(notDatabase);
        return;
    }
    try {
        // SQLite itself refuses a file cut short of the pages its header promises.
        m_db = openReadOnly(m_path);
        switch (kindOf(*m_db, kVer)) {
        case Kind::Missing:
            WarnNoVersion(m_path, true);
            // WarnNoVersion takes the place of the message of refuse, so the flag is set and the
            // database closed by hand.
            m_warned = true;
            CloseDatabase(m_db);
            return;
        case Kind::Other:
            refuse(QStringLiteral("このﾌｧｲﾙの") + kVer + QStringLiteral("はﾃｰﾌﾞﾙではありません。") + kAgain);
            return;
        case Kind::Table: break;
        }
        // A file that is not owned draws a warning but is read on; it is merely left out of the
        // conversion below.
        m_owned = CheckOwnership(*m_db, m_path, true);
        m_warned = !m_owned;
        // A view is refused before anything reads it: one that never ends would hold the run.
        for (const SourceTable& table : checks.tables) {
            // Only Other is refused in this round. A missing table is let through until after the
            // conversion, when the second loop requires every table and column.
            if (kindOf(*m_db, table.name) == Kind::Other) {
                refuse(QStringLiteral("このﾌｧｲﾙの") + table.name + QStringLiteral("はﾃｰﾌﾞﾙではありません。") + kAgain);
                return;
            }
        }
        if (checks.bringUpToDate && m_owned && behindTheRunningVersion(*m_db)) {
            // The source is closed before it is copied. If the conversion throws, the handlers
            // below refuse the file.
            CloseDatabase(m_db);
            m_db = convertedCopy();
        }
        for (const SourceTable& table : checks.tables) {
            if (kindOf(*m_db, table.name) != Kind::Table) {
                refuse(QStringLiteral("このﾌｧｲﾙにはﾃｰﾌﾞﾙ") + table.name + QStringLiteral("がありません。") + kAgain);
                return;
            }
            QStringList present;
            for (const FieldDef& field : m_db->fields(table.name))
                present << field.name;
            for (const QString& column : table.columns) {
                // Column names are compared without regard to case, as SQLite does; extra columns
                // do not matter.
                if (!present.contains(column, Qt::CaseInsensitive)) {
                    refuse(QStringLiteral("このﾌｧｲﾙのﾃｰﾌﾞﾙ") + table.name + QStringLiteral("にはﾌｨｰﾙﾄﾞ") + column +
                           QStringLiteral("がありません。") + kAgain);
                    return;
                }
            }
        }
    } catch (const VbError& e) {
        if (e.number() == dberr::UnrecognisedFormat || e.number() == dberr::CannotOpen)
            refuse(notDatabase);
        else
            refuse(QStringLiteral("このﾌｧｲﾙを読み込めません。\r\n") + e.description());
    } catch (const std::exception& e) {
        refuse(QStringLiteral("このﾌｧｲﾙを読み込めません。\r\n") + errorReport(e).description);
    }
}

// Copies the source under its own name into a new folder, strips it, upgrades it and reopens it
// read-only. The folder is held in m_copy because it must last as long as the object reads from
// it.
DatabasePtr SourceDatabase::convertedCopy() {
    m_copy = std::make_unique<QTemporaryDir>(AppContext::current().tempFolder() + QStringLiteral("source-XXXXXX"));
    const QString copy = m_copy->filePath(QFileInfo(m_path).fileName());
    if (!m_copy->isValid() || !QFile::copy(m_path, copy))
        throwDbError(dberr::DiskIo, copy);
    // The copy takes over the permissions of the source, so one made from a read-only file could
    // not be changed without this.
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        // Nothing of the source's own runs during the conversion: no trigger fires, no view is read.
        DatabasePtr db = Database::open(copy);
        // The names are gathered and the recordset closed before anything is dropped, so the
        // schema does not change under an open query. IF EXISTS is needed because dropping a view
        // also removes its triggers, which may still be in the list.
        QList<std::pair<QString, QString>> objects;
        RecordsetPtr rs =
            db->openSnapshot(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view')"));
        for (; !rs->eof(); rs->moveNext())
            objects << std::pair{rs->value(0).toString().toUpper(), rs->value(1).toString()};
        CloseRecordset(rs);
        for (const auto& [type, name] : objects)
            db->execute(QStringLiteral("DROP %1 IF EXISTS %2").arg(type, quoted(name)));
        // Closed here so that UpgradeFolder finds the file free.
        db->close();
    }
    UpgradeFolder(m_copy->path());
    return openReadOnly(copy);
}

}  // namespace pel
