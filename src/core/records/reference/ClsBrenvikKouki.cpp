#include "core/records/reference/ClsBrenvikKouki.h"

#include "core/platform/vb/VbValue.h"
#include "core/records/ClsTextFile.h"

#include <QRegularExpression>

namespace pel {

namespace {

// The year of a header's third field: "H" n and "R" n become the Western year; anything else
// stays as written.
QString westernYear(const QString& szField) {
    if (szField.isEmpty())
        return szField;
    int base;
    if (szField.front() == QLatin1Char('H'))
        base = 1988;
    else if (szField.front() == QLatin1Char('R'))
        base = 2018;
    else
        return szField;
    const QString year = szField.mid(1);
    // The first year of an era is written 元 as often as 1.
    const double n = year.startsWith(QStringLiteral("元")) ? 1 : Val(year);
    return CStr(n + base);
}

}  // namespace

const TableDef& ClsBrenvikKouki::definition() {
    static const TableDef def("", {
        {"F_KEN_CODE", "県コード", "Long", 0, 0},
        {"F_KEN_NAME", "県名", "String", 250, 255},
        {"F_SHI_CODE", "市区町村コード", "Long", 0, 0},
        {"F_SHI_NAME", "市区町村名", "String", 250, 255},
        {"F_NUMBER1", "番号1", "String", 250, 255},
        {"F_NUMBER2", "番号2", "Long", 0, 0},
        {"F_NUMBER3", "番号3", "Long", 0, 0},
        {"F_SHOZAI1", "所在地番1", "String", 250, 255},
        {"F_SHOZAI2", "所在地番2", "String", 250, 255},
        {"F_JYUKYO", "住居表示", "String", 250, 255},
        {"F_CHISEKI", "地積", "Double", 0, 0},
        {"F_SHIDO", "私道", "Double", 0, 0},
        {"F_KEIJYO", "形状", "String", 250, 255},
        {"F_MAGUCHI_RITSU", "比率1", "Double", 0, 0},
        {"F_OKUYUKI_RITSU", "比率2", "Double", 0, 0},
        {"F_RIYO_GENKYO", "利用現況", "String", 250, 255},
        {"F_KOZO", "構造", "String", 250, 255},
        {"F_F", "Ｆ", "Long", 0, 0},
        {"F_B", "Ｂ", "Long", 0, 0},
        {"F_SHUHEN_GENKYO1", "周辺現況1", "String", 250, 255},
        {"F_SHUHEN_GENKYO2", "周辺現況2", "String", 250, 255},
        {"F_HOUI", "方位", "String", 250, 255},
        {"F_EKIMAE", "駅前区分", "String", 250, 255},
        {"F_FUKUIN", "道路幅員", "Double", 0, 0},
        {"F_HOSO_JYOKYO", "舗装状況", "String", 250, 255},
        {"F_DOURO_SHURUI", "道路種類", "String", 250, 255},
        {"F_SOKUDO_HOUI", "側道方位", "String", 250, 255},
        {"F_SOKUDO_SETSUMEN", "側道接面", "String", 250, 255},
        {"F_JYOSUI", "上水", "String", 250, 255},
        {"F_GESUI", "下水", "String", 250, 255},
        {"F_GAS", "ガス", "String", 250, 255},
        {"F_EKI_NAME", "最寄り駅名", "String", 250, 255},
        {"F_EKI_KYORI", "最寄り駅距離", "Double", 0, 0},
        {"F_KINSETSU", "近接区分", "String", 250, 255},
        {"F_TOSHIKEIKAKU", "都市計画域", "String", 250, 255},
        {"F_YOUTO", "用途地区", "String", 250, 255},
        {"F_KENPEI", "建ぺい率", "Double", 0, 0},
        {"F_SHITEI_YOUSEKI", "指定容積率", "Double", 0, 0},
        {"F_KIJUN_YOUSEKI", "基準容積率", "Double", 0, 0},
        {"F_BOUKA", "防火規制", "String", 250, 255},
        {"F_TOKUSEI", "地域特性", "String", 250, 255},
        {"F_JITEN", "価格日付", "String", 250, 255},
        {"F_KAKAKU", "価格", "Double", 0, 0},
        {"F_SENTEI", "選定替", "String", 250, 255},
        {"F_BAS_SEKKIN", "最寄りバス停への接近性", "Double", 0, 0},
        {"F_SHURAKU_SEKKIN", "最寄り集落への接近性", "Double", 0, 0},
        {"F_HANSHUTSU", "搬出方法", "String", 250, 255},
        {"F_HANSHUTSU_KYORI", "搬出地点までの距離", "Double", 0, 0},
        {"F_SHURAKU_NAME", "最寄り集落名", "String", 250, 255},
    });
    return def;
}

ClsBrenvikKouki::ClsBrenvikKouki() : TableRecord(definition()) {}

bool ClsBrenvikKouki::ReadOpenText(const QString& szPath) {
    if (!TableRecord::ReadOpenText(szPath))
        return false;
    readHeader(textFile().FileReadGetLine());
    textFile().FileReadGetLine();  // the caption line
    return true;
}

void ClsBrenvikKouki::readHeader(const QString& szLine) {
    // No quote handling here: a quoted year or kind keeps its quotes and is not recognised.
    static const QRegularExpression separator(QStringLiteral("[,，]"));
    const QStringList fields = szLine.split(separator);
    if (fields.size() >= 4)
        m_koujiKijunKbn = fields.at(3);
    // The date is worked out from this header's year only: a header without one leaves the
    // date of the previous file as it was, not suffixed a second time.
    if (fields.size() < 3)
        return;
    m_kakakuJiten = westernYear(fields.at(2));
    if (m_koujiKijunKbn == QStringLiteral("公示"))
        m_kakakuJiten += QStringLiteral("0101");
    else if (m_koujiKijunKbn == QStringLiteral("基準"))
        m_kakakuJiten += QStringLiteral("0701");
}

}  // namespace pel
