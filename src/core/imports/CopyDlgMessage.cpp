/*
 * Builds the text of the overwrite question from the stored row it is about. The mode picks a
 * record class, that record names the table to read, and the row found is loaded into the same
 * record, whose columns then give the lines saying which row is meant. The explanation of the five
 * answers is the same for each mode. The database is only read here; acting on the answer is left
 * to the caller.
 */
#include "core/imports/CopyDlgMessage.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTToriJirei.h"

#include <memory>

namespace pel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kDash = QStringLiteral("－");

// Gives a fresh record owned by the caller, or null for a mode without a table, such as 2;
// CopyDlgMessage then returns false before it queries anything.
std::unique_ptr<TableRecord> recordOf(qint32 eImportMode) {
    switch (eImportMode) {
    case 1: return std::make_unique<ClsTHijunMain>();
    case 3: return std::make_unique<ClsTKouji>();
    case 4: return std::make_unique<ClsTKijun>();
    case 5: return std::make_unique<ClsTToriJirei>();
    case 6: return std::make_unique<ClsTShueki>();
    default: return nullptr;
    }
}

QString column(const TableRecord& rec, const char* name) {
    return CStr(rec.COLDATA(QString::fromLatin1(name)));
}

// Which row is meant, one or four lines.
QString rowLines(const TableRecord& rec, qint32 eImportMode) {
    // Cases are shown without F_NUMBER2: the numbers 12, 0 and 7 give "取引事例番号[12－7]" in mode 5,
    // while a published point with the same numbers shows "公示地番号[12－0－7]".
    switch (eImportMode) {
    case 1:
        return QStringLiteral("比準表名[") + column(rec, "F_HIJUN_NAME") + QStringLiteral("]") + kCrLf +
               QStringLiteral("用途区分[") + column(rec, "F_YOUTO_NAME") + QStringLiteral("]") + kCrLf +
               QStringLiteral("条件名　[") + column(rec, "F_JYOKEN_NAME") + QStringLiteral("]") + kCrLf +
               QStringLiteral("項目名　[") + column(rec, "F_KOMOKU_NAME") + QStringLiteral("]") + kCrLf;
    case 3:
    case 4:
        return (eImportMode == 3 ? QStringLiteral("公示地番号[") : QStringLiteral("基準地番号[")) +
               column(rec, "F_NUMBER1") + kDash + column(rec, "F_NUMBER2") + kDash + column(rec, "F_NUMBER3") +
               QStringLiteral("]") + kCrLf;
    // Only 5 and 6 get here, because recordOf has already turned away the modes it does not know.
    default:
        return (eImportMode == 5 ? QStringLiteral("取引事例番号[") : QStringLiteral("収益事例番号[")) +
               column(rec, "F_NUMBER1") + kDash + column(rec, "F_NUMBER3") + QStringLiteral("]") + kCrLf;
    }
}

}  // namespace

bool CopyDlgMessage(Database& obDB, const QString& szCode, qint32 eImportMode, QString& szText) {
    const std::unique_ptr<TableRecord> rec = recordOf(eImportMode);
    if (!rec)
        return false;
    // The table name comes from the record class and can be put into the statement; the key is
    // bound as a whole number.
    RecordsetPtr rs = obDB.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = ?").arg(rec->TableName()),
                                        {qint64(Val(szCode))});
    if (rs->eof())
        return false;
    rec->Clear();
    rec->RsToObj(*rs);
    // Assigned only after the row has been read, so an error on the way leaves szText as it was.
    szText = rowLines(*rec, eImportMode) + QStringLiteral("は、すでに存在しています。　上書きしますか？") + kCrLf +
             kCrLf + QStringLiteral("『上書き』　　　：このﾃﾞｰﾀを上書きします。") + kCrLf +
             QStringLiteral("『すべて上書き』：このﾃﾞｰﾀ以降全てのﾃﾞｰﾀを上書きします。") + kCrLf +
             QStringLiteral("『無視』　　　　：このﾃﾞｰﾀの上書きを無視します。") + kCrLf +
             QStringLiteral("『全て無視』　　：このﾃﾞｰﾀ以降の上書きを無視します。新規ﾃﾞｰﾀはｺﾋﾟｰ処理します。") + kCrLf +
             QStringLiteral("『ｷｬﾝｾﾙ』　　　 ：このﾃﾞｰﾀ以降のｺﾋﾟｰを中止します。") + kCrLf;
    return true;
}

}  // namespace pel
