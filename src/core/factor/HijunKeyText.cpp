/*
 * Builds the warning for a key without a table, reading the key's columns from the record, turning
 * coded columns into names and joining the labelled lines with CR LF.
 */
#include "core/factor/HijunKeyText.h"

#include "core/common/MduMain.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTHijunMain.h"

#include <QStringList>

namespace pel {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString HijunKeyMissingText(const ClsTHijunMain& obKey, qint32 eKijunHijunKbn, const QString& szFugouColumn) {
    // A Null column becomes the empty text, so its line still appears, with the label alone.
    auto column = [&](const QString& name) { return CStr(Nz(obKey.COLDATA(name), QString())); };
    auto number = [&](const char* name) { return qint16(NzVal(obKey.COLDATA(QLatin1String(name)))); };
    const QStringList lines{
        QStringLiteral("区分：") + GetYouinKbnName(number("F_KBN")),
        QStringLiteral("近隣・類似区分：") + GetJRKbnName(number("F_JR_KBN")),
        QStringLiteral("符号") + column(szFugouColumn),
        QStringLiteral("地域名：") + GetChiikiKbnName(number("F_CHIIKI_KBN")),
        QStringLiteral("用途名：") + column(QStringLiteral("F_YOUTO_NAME")),
        QStringLiteral("比準表名：") + column(QStringLiteral("F_HIJUN_NAME")),
        QStringLiteral("条件名：") + column(QStringLiteral("F_JYOKEN_NAME")),
        QStringLiteral("項目名：") + column(QStringLiteral("F_KOMOKU_NAME")),
    };
    // The join puts CR LF only between the lines: the first one added here ends the last line, the
    // second makes the empty line.
    return lines.join(kCrLf) + kCrLf + kCrLf +
           (eKijunHijunKbn == 1 ? QStringLiteral("この基準表") : QStringLiteral("この比準表")) +
           QStringLiteral("は登録されていません。") + kCrLf;
}

}  // namespace pel
