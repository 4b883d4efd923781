#include "core/common/DatabaseOwner.h"

#include "core/common/AppContext.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"

namespace pel {

namespace {

void showNotOurs(const QString& path, const QString& reason) {
    MsgBox(path + QStringLiteral("\r\n\r\nこのﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。\r\n指定し直してください。") + reason,
           vbExclamation);
}

}  // namespace

bool CheckOwnership(Database& obDB, const QString& szPath, bool bShowMsg) {
    RecordsetPtr rs = obDB.openTable(QStringLiteral("T_VER"));
    if (!rs->eof()) {
        const QString appName = NzStr(rs->value(QStringLiteral("F_APPNAME"))).toString();
        CloseRecordset(rs);
        if (appName.toUpper() == AppContext::exeName().toUpper())
            return true;
        if (bShowMsg)
            showNotOurs(szPath, QStringLiteral("(ｱﾌﾟﾘｹｰｼｮﾝが違います)"));
        return false;
    }
    CloseRecordset(rs);
    WarnNoVersion(szPath, bShowMsg);
    return false;
}

void WarnNoVersion(const QString& szPath, bool bShowMsg) {
    if (bShowMsg)
        showNotOurs(szPath, QStringLiteral("(T_VERなし)"));
}

}  // namespace pel
