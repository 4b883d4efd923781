#include "core/common/MduMain.h"

#include "core/common/VbFormat.h"
#include "core/common/VbValue.h"
#include "core/platform/VbError.h"
#include "core/platform/profile/PrivateProfile.h"
#include "core/platform/profile/UserSettings.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/text/Cp932.h"

#include <new>

namespace pel {

// ---- Numbers from anything ----------------------------------------------------------------------

double NzVal(const QVariant& value) {
    if (IsNull(value) || IsEmpty(value))
        return 0.0;
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return 0.0;
    QString text = CStr(value);
    text.remove(QLatin1Char(','));
    return Val(text);
}

QVariant NzStr(const QVariant& value) {
    return IsNull(value) ? QVariant(QString()) : value;
}

// ---- Bounds of arrays that may never have been sized --------------------------------------------

namespace {

std::optional<qsizetype> listSize(const QVariant& array) {
    switch (array.typeId()) {
    case QMetaType::QVariantList: return array.toList().size();
    case QMetaType::QStringList: return array.toStringList().size();
    default: return std::nullopt;
    }
}

}  // namespace

qint32 SafeUBound(const QVariant& array) {
    const std::optional<qsizetype> size = listSize(array);
    return size ? qint32(*size) - 1 : 0;
}

qint32 SafeUBoundEx(const QVariant& array) {
    const std::optional<qsizetype> size = listSize(array);
    return size ? qint32(*size) - 1 : -1;
}

// ---- Report number texts ------------------------------------------------------------------------

namespace {

void chopPoint(QString& text) {
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
}

}  // namespace

QString FormatNumberEx(const QVariant& value, const QString& format, int part) {
    const double n = NzVal(value);

    if (part == 1) {
        // The decimals are cut off before formatting, so the format cannot round them up.
        const QString whole = DecimalNumber::fromDouble(n).truncated(0).toPlainString();
        return Format(NzVal(whole), format);
    }
    if (part == 2)
        return Format(n, QStringLiteral("0.00")).right(2);

    if (format.contains(QLatin1Char('+'))) {
        if (n == 0.0)
            return {};
        if (n > 0.0)
            return Format(n, format);
        QString text = Format(n, QString(format).remove(QLatin1Char('+')));
        return text.replace(QLatin1Char('-'), QStringLiteral("▲"));
    }

    if (format.contains(QStringLiteral("△"))) {
        QString text = Format(n, QString(format).remove(QStringLiteral("△")));
        if (n < 0.0)
            text.replace(QLatin1Char('-'), QStringLiteral("△"));
        chopPoint(text);
        return text;
    }

    QString pattern = format;
    if (pattern.contains(QLatin1Char('/'))) {
        if (value.typeId() == QMetaType::QString || n == 0.0)
            return QStringLiteral("／  ");
        pattern.replace(pattern.indexOf(QLatin1Char('/')), 1, QLatin1Char('0'));
    }
    if (pattern.contains(QStringLiteral("#.0")) && n == 0.0)
        return {};
    pattern.replace(QStringLiteral("#.0"), QStringLiteral("0.0"));
    QString text = Format(n, pattern);
    chopPoint(text);
    if (text.startsWith(QLatin1Char('.'))) {
        if (NzVal(text) == 0.0)
            return {};
        text.prepend(QLatin1Char('0'));
    }
    return text;
}

// ---- Texts and byte widths ----------------------------------------------------------------------

qint16 AnsiByteLen(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    const int bytes = cp932::byteLength(nul < 0 ? text : text.left(nul));
    if (bytes > 32767)
        raiseVbError(vberr::Overflow);
    return qint16(bytes);
}

bool IsSamePath(const QString& path1, const QString& path2) {
    return path1.toUpper() == path2.toUpper();
}

// ---- Message and error boxes --------------------------------------------------------------------

ErrorReport errorReport(const std::exception& e) {
    if (const auto* vb = dynamic_cast<const VbError*>(&e))
        return {vb->number(), vb->description()};
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return {7, QStringLiteral("メモリが不足しています。")};
    return {51, QStringLiteral("内部エラーです。(%1)").arg(QString::fromLocal8Bit(e.what()))};
}

void ShowUnknownError(long lnNumber, const QString& szDescription, const QString& szContact) {
    if (lnNumber == 0)
        return;
    const QStringList lines = {QStringLiteral("原因不明のｴﾗｰが発生しました。"),
                               QStringLiteral("続行しても同じｴﾗｰが出るようでしたら"),
                               QStringLiteral("このﾒｯｾｰｼﾞの内容を"),
                               szContact + QStringLiteral("迄ご連絡ください。"),
                               QString(),
                               QStringLiteral("ｴﾗｰ番号：") + QString::number(lnNumber),
                               QStringLiteral("ｴﾗｰ原因：") + szDescription};
    MsgBox(lines.join(QStringLiteral("\r\n")), vbOKOnly | vbExclamation, QStringLiteral("原因不明ｴﾗｰ"));
}

void ShowUnknownError(const std::exception& e, const QString& szContact) {
    const ErrorReport r = errorReport(e);
    ShowUnknownError(r.number, r.description, szContact);
}

void ShowFatalError(long lnNumber, const QString& szDescription, const QString& szContact) {
    const QStringList lines = {QStringLiteral("このﾒｯｾｰｼﾞの内容を"), szContact + QStringLiteral("迄ご連絡ください。"),
                               QString(), QStringLiteral("ｴﾗｰ番号：") + QString::number(lnNumber),
                               QStringLiteral("ｴﾗｰ原因：") + szDescription};
    MsgBox(lines.join(QStringLiteral("\r\n")), vbOKOnly | vbExclamation, QStringLiteral("致命的ｴﾗｰ"));
}

void ShowFatalError(const std::exception& e, const QString& szContact) {
    const ErrorReport r = errorReport(e);
    ShowFatalError(r.number, r.description, szContact);
}

// ---- INI files and per-user settings ------------------------------------------------------------

namespace {
// The room the program has always given a section or the list of section names.
constexpr int kSectionBufferBytes = 32765;

// Lines that fit the buffer, each followed by a NUL and one more NUL at the end; a line that
// would not fit ends the list.
QStringList fitBuffer(const QStringList& lines) {
    QStringList out;
    int used = 1;
    for (const QString& line : lines) {
        const int bytes = cp932::byteLength(line) + 1;
        if (used + bytes > kSectionBufferBytes)
            break;
        used += bytes;
        out << line;
    }
    return out;
}
}  // namespace

QString ReadIni(const QString& szSection, const QString& szKey, const QString& szFile) {
    return cp932::leftBytes(profile::readString(szFile, szSection, szKey), 254);
}

qint32 WriteIni(const QString& szSection, const QString& szKey, const QString& szFile, const QString& szValue) {
    return profile::writeString(szFile, szSection, szKey, szValue) ? 1 : 0;
}

QString ReadIniSection(const QString& szSection, const QString& szFile) {
    return fitBuffer(profile::readSection(szFile, szSection)).join(QChar(u'\0'));
}

qint32 WriteIniSection(const QString& szSection, const QString& szFile, const QString& szData) {
    QString data = szData;
    data.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(u'\0'), QLatin1Char('\n'));
    data.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return profile::writeSection(szFile, szSection, data.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) ? 1 : 0;
}

qint32 ReadIniSectionNames(QStringList& vNames, const QString& szFile) {
    vNames = fitBuffer(profile::sectionNames(szFile));
    return qint32(vNames.size()) - 1;
}

QString GetAppSetting(const QString& szSection, const QString& szKey, const QString& szDefault) {
    return getUserSetting(szSection, szKey, szDefault);
}

void SaveAppSetting(const QString& szSection, const QString& szKey, const QString& szValue) {
    saveUserSetting(szSection, szKey, szValue);
}

// ---- Rounding -----------------------------------------------------------------------------------

// ---- Date texts ---------------------------------------------------------------------------------

// ---- Files and folders --------------------------------------------------------------------------

// ---- File and folder dialogs --------------------------------------------------------------------

}  // namespace pel
