/*
 * Decides whether a database belongs to this program by comparing F_APPNAME in the first T_VER row
 * with the executable's name. OwnershipProblem makes the comparison and returns the warning text,
 * where empty means accepted. CheckOwnership shows that text, while OpenOwnedDatabase turns it
 * into an exception kept for its caller.
 */
#include "core/common/DatabaseOwner.h"

#include "core/common/AppContext.h"
#include "core/common/KnownErrors.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/common/SharedDatabaseScope.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"

namespace pel {

namespace {

QString notOursText(const QString& path, const QString& reason) {
    return path + QStringLiteral("\r\n\r\nこのﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。\r\n指定し直してください。") + reason;
}

QString noVersionText(const QString& path) {
    return notOursText(path, QStringLiteral("(T_VERなし)"));
}

}  // namespace

QString OwnershipProblem(Database& obDB, const QString& szPath) {
    RecordsetPtr rs = obDB.openTable(QStringLiteral("T_VER"));
    if (rs->eof()) {
        CloseRecordset(rs);
        return noVersionText(szPath);
    }
    const QString appName = NzStr(rs->value(QStringLiteral("F_APPNAME"))).toString();
    // The name is already copied out, so the recordset can be closed ahead of both results below.
    CloseRecordset(rs);
    if (appName.toUpper() == AppContext::exeName().toUpper())
        return QString();
    return notOursText(szPath, QStringLiteral("(ｱﾌﾟﾘｹｰｼｮﾝが違います)"));
}

bool CheckOwnership(Database& obDB, const QString& szPath, bool bShowMsg) {
    const QString problem = OwnershipProblem(obDB, szPath);
    if (!problem.isEmpty() && bShowMsg)
        MsgBox(problem, vbExclamation);
    return problem.isEmpty();
}

void WarnNoVersion(const QString& szPath, bool bShowMsg) {
    if (bShowMsg)
        MsgBox(noVersionText(szPath), vbExclamation);
}

bool OpenOwnedDatabase(DatabasePtr& obDB, const QString& szPath, std::exception_ptr& failure) {
    failure = nullptr;
    // A journal of another file set aside by the opening is told as every opening tells it.
    struct Notices {
        // Runs on leaving the function, so notices are told after success and after a stored
        // failure alike.
        ~Notices() { ShowDatabaseNotices(); }
    } notices;
    try {
        // Asked before lending or opening. The throw lands in the catch below and reaches the
        // caller only through `failure`.
        if (const QString noted = NotedDatabaseProblem(szPath); !noted.isEmpty())
            throw StatedFailure(dberr::CannotOpen, noted);
        DatabasePtr shared = SharedDatabaseScope::lend(szPath);
        // obDB is set before the ownership check, which needs the open database.
        obDB = shared ? std::move(shared) : Database::open(szPath, Database::Access::Shared);
        if (const QString refused = OwnershipProblem(*obDB, szPath); !refused.isEmpty())
            throw StatedFailure(dberr::UnrecognisedFormat, refused);
        return true;
    } catch (const std::exception&) {
        // Keeps the exception's real type, so a StatedFailure is still recognised when rethrown.
        failure = std::current_exception();
        return false;
    }
}

}  // namespace pel
