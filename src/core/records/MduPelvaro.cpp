/*
 * Supplies shared rules of the valuation records: rounding and truncating prices, converting codes
 * to names and back, keeping settings in ini files, checking texts against printed boxes, copying
 * card files and querying the databases in a case folder. Nearly all of it is free functions over
 * fixed lists, where a code is normally a position in the list. Rounding works on the fixed-point
 * count of ten-thousandths behind Currency. Folder queries go through FolderDatabase, which closes
 * the file again and tells a missing file from an unreadable one. ReCalcJitenShusei needs a
 * factory set beforehand by setJitenShuseiCalculatorFactory.
 */
#include "core/records/MduPelvaro.h"

#include "core/common/AppContext.h"
#include "core/common/ClaSpread.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduFileOperation.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/journal/Journal.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/text/Cp932.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/DecimalNumber.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/records/reference/ClsTBunsho.h"
#include "core/records/reference/ClsTHijunMain.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pel {

// ---- Rounding settings and price truncation -----------------------------------------------------

namespace {

using Wide = __int128;
// Held in 128 bits, so that a product is compared with the 64-bit limit before it is narrowed.
constexpr Wide kMaxScaled = std::numeric_limits<qint64>::max();

// The magnitude of a fixed-point value in ten-thousandths; the most negative value has none.
qint64 scaledMagnitude(Currency c) {
    if (c.scaled() == std::numeric_limits<qint64>::min())
        raiseVbError(vberr::Overflow);
    return c.scaled() < 0 ? -c.scaled() : c.scaled();
}

// r × 10^n as a fixed-point count of ten-thousandths; raises 6 beyond the range.
qint64 scaledUp(Wide r, qint64 n) {
    if (r == 0)
        return 0;
    // 10^19 is already more than 64 bits hold, so even r = 1 would not fit. Stopping here also
    // keeps the product inside 128 bits.
    if (n > 18)
        raiseVbError(vberr::Overflow);
    for (qint64 i = 0; i < n; ++i)
        r *= 10;
    if (r > kMaxScaled)
        raiseVbError(vberr::Overflow);
    return static_cast<qint64>(r);
}

// a / 10^e for e > 0, computed in floating point and rounded to 15 significant digits, so that
// 1230 / 10 is exactly 123 however the division came out in binary: its whole part and the
// digits after the point.
struct Quotient {
    qint64 whole = 0;
    QByteArray fraction;  // "" for a whole quotient, "05" for .05
};

Quotient quotientOf(qint64 aScaled, qint64 e) {
    const double a = Currency::fromScaled(aScaled).toDouble();
    const DecimalNumber q = DecimalNumber::fromDouble(a / std::pow(10.0, double(e)), 15);
    return {q.integerDigits().isEmpty() ? 0 : q.integerDigits().toLongLong(), q.fractionDigits()};
}

// trunc(q + d / 10) for a digit d of 1 to 9: the whole part goes up exactly when the fraction
// reaches 1 - d / 10. The digit strings compare as the fractions do ("05" < "5" <= "50001").
qint64 wholeAfterAdding(const Quotient& q, char tenths) {
    // The digit 5 gives the threshold 5 and the digit 9 gives 1. Adding .9 to 12.1 therefore gives
    // 13, while 12.05 stays 12 because "05" sorts before "1".
    const char threshold = char('0' + 10 - (tenths - '0'));
    return q.whole + (q.fraction >= QByteArray(1, threshold) ? 1 : 0);
}

// The 0/5/10 rule on units of u: the deciding digit g of trunc(a / u) and tens = trunc(a / 10u)
// give the rounded count of units.
Wide zeroFiveTen(qint64 g, Wide tens) {
    // With 1233 the digit is 3 and `tens` is 123, giving 1230; 1234 to 1236 give 1235, and 1237 to
    // 1239 go up to 1240.
    if (g <= 3)
        return tens * 10;
    if (g <= 6)
        return tens * 10 + 5;
    return (tens + 1) * 10;
}

}  // namespace

Currency RoundCurrency(Currency value, qint32 keta, qint32 mode, qint16 significant) {
    // The rounding position e: the unit is 10^e.
    qint64 e = 1 - qint64(keta);
    if (significant != 0) {
        const qint64 magnitude = scaledMagnitude(value);
        // Values below 100 come back untouched, even under a mode that would otherwise give zero,
        // since the mode is tested later.
        if (magnitude < 100 * 10000)
            return value;
        qint64 digits = 1;
        // Counts the digits before the point: 1234 passes the limits 10, 100 and 1000, so `digits`
        // is 4, and three significant digits give e = 1, a rounding to tens. The limit is 128 bits
        // wide because it may step beyond the largest magnitude.
        for (Wide limit = 10 * 10000; magnitude >= limit; limit *= 10)
            ++digits;
        e = digits - significant;
    }
    if (mode != 1 && mode != 2 && mode != 6 && mode != 7)
        return Currency();
    // Beyond four decimals every digit of the value is kept as it is, whatever its size.
    if (e < -4)
        return value;
    const qint64 a = scaledMagnitude(value);
    if (a == 0)
        return Currency();

    Wide units = 0;  // the result in units of 10^e
    // Units above 1 are divided in floating point. For 1250 at e = 2 the quotient is 12.5, which
    // mode 1 takes to 13 units, or 1300.
    if (e > 0) {
        const Quotient q = quotientOf(a, e);
        switch (mode) {
        case 1: units = wholeAfterAdding(q, '5'); break;
        case 2: units = q.whole; break;
        case 6: units = wholeAfterAdding(q, '9'); break;
        // Mode 7 needs two quotients: 12380 at e = 1 gives 1238 with the deciding digit 8, and 123
        // one position higher, so 1240 units, or 12400.
        default: units = zeroFiveTen(q.whole % 10, quotientOf(a, e + 1).whole); break;
        }
    } else {
        // Exact fixed-point arithmetic: a × 10^-e must itself stay in the range.
        Wide shifted = a;
        // Moves the wanted decimals in front of the point. 12.345 at e = -2 is the count 123450
        // and becomes 12345000; mode 1 adds 5000, and dividing by 10000 leaves 1235 units, which
        // is 12.35.
        for (qint64 i = 0; i < -e; ++i)
            shifted *= 10;
        if (shifted > kMaxScaled)
            raiseVbError(vberr::Overflow);
        Wide added = shifted;
        if (mode == 1)
            added += 5000;
        else if (mode == 6)
            added += 9000;
        // The addend can pass the limit although the shifted value did not, so the range is tested
        // again.
        if (added > kMaxScaled)
            raiseVbError(vberr::Overflow);
        if (mode == 7)
            units = zeroFiveTen(qint64((shifted / 10000) % 10), shifted / 100000);
        else
            units = added / 10000;
    }
    // Units of 10^e become ten-thousandths by e + 4 further zeros; e is at least -4 here, so the
    // exponent is never negative.
    const qint64 scaled = scaledUp(units, e + 4);
    return Currency::fromScaled(value.scaled() < 0 ? -scaled : scaled);
}

// Cuts to ones below 100, to tens below 10000 and to hundreds from there: 1234 gives 1230 and
// 12345 gives 12300. floor goes downward, so -5.5 gives -6.
double MarumeKakaku(double price) {
    const double step = price < 100 ? 1.0 : price < 10000 ? 10.0 : 100.0;
    return std::floor(price / step) * step;
}

// Takes the same steps through RoundCurrency; `keta` 1, 0 and -1 stand for ones, tens and
// hundreds. Mode 2 cuts toward zero, so -5.5 gives -5 here, not -6 as in MarumeKakaku.
double MarumeKakakuCur(double price) {
    const qint32 keta = price < 100 ? 1 : price < 10000 ? 0 : -1;
    return RoundCurrency(Currency::fromDouble(price), keta, 2, 0).toDouble();
}

namespace {

// The name of code `first + i` is names[i]; "" outside the list.
QString nameOf(const QStringList& names, qint64 code, qint64 first = 1) {
    // The subtraction is done in 64 bits, so an extreme 32-bit code cannot wrap round into the
    // list.
    const qint64 i = code - first;
    return i >= 0 && i < names.size() ? names.at(qsizetype(i)) : QString();
}

// The code of an exact name, 0 when none matches.
qint32 codeOf(const QStringList& names, const QString& name, qint32 first = 1) {
    // The 0 for no match is distinct only while codes begin at 1, so a list whose codes begin at 0
    // needs another way back.
    const qsizetype i = names.indexOf(name);
    return i < 0 ? 0 : qint32(i) + first;
}

const QStringList& calcTypeNames() {
    // A name's code is its position counted from 1, so inserting one shifts the codes after it.
    // Codes 1, 2, 6 and 7 agree with the modes of RoundCurrency; 3 to 5 are not modes it computes.
    static const QStringList names = {
        QStringLiteral("四捨五入"),       QStringLiteral("切り捨て"),   QStringLiteral("上３桁丸め"),
        QStringLiteral("上３桁切り捨て"), QStringLiteral("上２桁丸め"), QStringLiteral("切り上げ"),
        QStringLiteral("丸め計算"),
    };
    return names;
}

const QStringList& waSekiKbnNames() {
    static const QStringList names = {QStringLiteral("和"), QStringLiteral("積")};
    return names;
}

// Codes 0 and 1.
const QStringList& calcKijunNames() {
    static const QStringList names = {QStringLiteral("格差(+,-)に対しての丸め計算を実行"),
                                      QStringLiteral("格差(100基準)に対しての丸め計算を実行")};
    return names;
}

const QStringList& ketaNames() {
    static const QStringList names = {QStringLiteral("小数点なし"), QStringLiteral("小数点１桁"),
                                      QStringLiteral("小数点２桁"), QStringLiteral("小数点３桁"),
                                      QStringLiteral("小数点４桁")};
    return names;
}

bool isKeta(qint32 keta) {
    return keta >= 1 && keta <= 5;
}

}  // namespace

QString GetCalcTypeName(qint32 code) {
    return nameOf(calcTypeNames(), code);
}

qint32 GetCalcTypeFromName(const QString& name) {
    return codeOf(calcTypeNames(), name);
}

QString GetWaSekiKbnName(qint32 code) {
    return nameOf(waSekiKbnNames(), code);
}

qint32 GetWaSekiKbnFromName(const QString& name) {
    return codeOf(waSekiKbnNames(), name);
}

QString GetCalcKijunName(qint32 code) {
    return nameOf(calcKijunNames(), code, 0);
}

qint32 GetCalcKijunFromName(const QString& name) {
    // Compares with the second name alone: code 0 is a real code here, and an unknown name falls
    // back to it.
    return name == calcKijunNames().at(1) ? 1 : 0;
}

QString GetKetaName(qint32 keta) {
    return nameOf(ketaNames(), keta);
}

qint32 GetKetaFromName(const QString& name) {
    return codeOf(ketaNames(), name);
}

// `keta` counts from 1 for no decimals, so 3 means two places; a value outside 1 to 5 gives 0
// places.
qint32 GetKetaPlaces(qint32 keta) {
    return isKeta(keta) ? keta - 1 : 0;
}

QString GetKetaFormat(qint32 keta) {
    if (!isKeta(keta))
        return QString();
    // 3 gives "##0.00"; 1 is kept apart so that no bare point is left at the end.
    return keta == 1 ? QStringLiteral("##0") : QStringLiteral("##0.") + QString(keta - 1, QLatin1Char('0'));
}

QString GetKetaMax(qint32 keta) {
    if (!isKeta(keta))
        return QString();
    return keta == 1 ? QStringLiteral("999") : QStringLiteral("999.") + QString(keta - 1, QLatin1Char('9'));
}

// Tests for the empty answer first, or an invalid `keta` would give a lone minus sign.
QString GetKetaMin(qint32 keta) {
    const QString max = GetKetaMax(keta);
    return max.isEmpty() ? QString() : QStringLiteral("-") + max;
}

// ---- Program settings ---------------------------------------------------------------------------

namespace {

QString systemIni() {
    return AppContext::current().writablePath(QStringLiteral("QjSystem.ini"));
}

QString readSystem(const QString& section, const QString& key) {
    return ReadIni(section, key, systemIni());
}

// WriteIni takes the file before the value, and this helper does the reordering in one place. All
// of them are strings, so a swapped pair would still compile.
void writeSystem(const QString& section, const QString& key, const QString& value) {
    WriteIni(section, key, systemIni(), value);
}

QString historyIni() {
    return AppContext::current().writablePath(QStringLiteral("History.ini"));
}

// Key names shared by unrelated sections; company name, telephone and fax are stored under "Path"
// too, so the key says nothing of the content.
const QString kPath = QStringLiteral("Path");
const QString kMode = QStringLiteral("Mode");

}  // namespace

QString GetCardMDBPath() {
    return ReadIniPath(QStringLiteral("CardMDBPath"), kPath, systemIni());
}

// Updates the file and the running context together; with the file alone, code that asks the
// context would go on using the former folder.
void SetCardMDBPath(const QString& path) {
    WriteIniPath(QStringLiteral("CardMDBPath"), kPath, systemIni(), path);
    AppContext::current().setCardFolder(path);
}

QString GetRootPath() {
    return ReadIniPath(QStringLiteral("RootPath"), kPath, systemIni());
}

void SetRootPath(const QString& path) {
    WriteIniPath(QStringLiteral("RootPath"), kPath, systemIni(), path);
}

QString GetCompanyName() {
    return readSystem(QStringLiteral("Company"), kPath);
}

void SetCompanyName(const QString& name) {
    writeSystem(QStringLiteral("Company"), kPath, name);
}

QString GetCompanyAddress() {
    return readSystem(QStringLiteral("Address"), kPath);
}

void SetCompanyAddress(const QString& address) {
    writeSystem(QStringLiteral("Address"), kPath, address);
}

QString GetCompanyTel() {
    return readSystem(QStringLiteral("Tel"), kPath);
}

void SetCompanyTel(const QString& tel) {
    writeSystem(QStringLiteral("Tel"), kPath, tel);
}

QString GetCompanyFax() {
    return readSystem(QStringLiteral("FAX"), kPath);
}

void SetCompanyFax(const QString& fax) {
    writeSystem(QStringLiteral("FAX"), kPath, fax);
}

QString GetIniKenCode() {
    return readSystem(QStringLiteral("KenName"), QStringLiteral("Code"));
}

void SetIniKenCode(qint32 code) {
    writeSystem(QStringLiteral("KenName"), QStringLiteral("Code"), QString::number(code));
}

QString GetIniKenName() {
    return readSystem(QStringLiteral("KenName"), QStringLiteral("Name"));
}

void SetIniKenName(const QString& name) {
    writeSystem(QStringLiteral("KenName"), QStringLiteral("Name"), name);
}

QString GetVerCheckHost() {
    return readSystem(QStringLiteral("VerCheck"), QStringLiteral("Host"));
}

QString GetVerCheckHomePage() {
    return readSystem(QStringLiteral("VerCheck"), QStringLiteral("HomePage"));
}

QString GetVerCheckProductCode() {
    const QString code = readSystem(QStringLiteral("VerCheck"), QStringLiteral("ProductCode"));
    return code.isEmpty() ? AppContext::exeName() : code;
}

QString GetViewMode() {
    return readSystem(QStringLiteral("View"), kMode);
}

void SetViewMode(qint16 mode) {
    writeSystem(QStringLiteral("View"), kMode, QString::number(mode));
}

QString GetSearchValue() {
    return readSystem(QStringLiteral("SearchValue"), kMode);
}

void SetSearchValue(const QString& value) {
    writeSystem(QStringLiteral("SearchValue"), kMode, value);
}

QString GetSearchFolder() {
    return readSystem(QStringLiteral("SearchFolder"), kMode);
}

void SetSearchFolder(const QString& value) {
    writeSystem(QStringLiteral("SearchFolder"), kMode, value);
}

QString GetSearchPlace() {
    return ReadIniPath(QStringLiteral("SearchPlace"), kMode, systemIni());
}

void SetSearchPlace(const QString& path) {
    WriteIniPath(QStringLiteral("SearchPlace"), kMode, systemIni(), path);
}

QString GetSpreadDirect(const QString& formName) {
    return readSystem(QStringLiteral("SpreadDirect"), formName);
}

void SetSpreadDirect(const QString& formName, qint16 direction) {
    writeSystem(QStringLiteral("SpreadDirect"), formName, QString::number(direction));
}

QString GetPaperSize(const QString& formName) {
    return readSystem(QStringLiteral("PaperSize"), formName);
}

void SetPaperSize(const QString& formName, const QString& size) {
    writeSystem(QStringLiteral("PaperSize"), formName, size);
}

qint16 GetPaperScale(const QString& formName) {
    // A hand-edited value no percentage can be counts as absent rather than failing the dialog.
    const double scale = Val(readSystem(QStringLiteral("PaperScale"), formName));
    // Bounds of a 16-bit number under rounding of halves to the even neighbour: -32768.5 becomes
    // -32768 and fits, 32767.5 would become 32768 and does not.
    if (scale < -32768.5 || scale >= 32767.5)
        return 0;
    return CInt(scale);
}

void SetPaperScale(const QString& formName, qint16 scale) {
    writeSystem(QStringLiteral("PaperScale"), formName, QString::number(scale));
}

QString GetKenShiFDCDPath() {
    return ReadIniPath(QStringLiteral("KenShiFDCDPath"), kMode, systemIni());
}

void SetKenShiFDCDPath(const QString& path) {
    WriteIniPath(QStringLiteral("KenShiFDCDPath"), kMode, systemIni(), path);
}

QString GetHistoryPath() {
    return ReadIniPath(QStringLiteral("History"), kPath, historyIni());
}

void SetHistoryPath(const QString& path) {
    WriteIniPath(QStringLiteral("History"), kPath, historyIni(), path);
}

// ---- Region kinds, use names and factor vocabulary ----------------------------------------------

namespace {

const QStringList& chiikiKbnNames() {
    static const QStringList names = {
        QStringLiteral("住宅地域"), QStringLiteral("別荘地域"),       QStringLiteral("商業地域"),
        QStringLiteral("工業地域"), QStringLiteral("宅地見込地地域"), QStringLiteral("林地地域"),
        QStringLiteral("田地地域"), QStringLiteral("畑地地域"),
    };
    return names;
}

// The use names of region kinds 1 to 8, in index order.
const QStringList& youtoNames(qint16 kbn) {
    static const QStringList kinds[] = {
        {QStringLiteral("優良住宅地域"), QStringLiteral("標準住宅地域"), QStringLiteral("混在住宅地域"),
         QStringLiteral("農家集落地域")},
        {QStringLiteral("別荘地域")},
        {QStringLiteral("高度商業地域"), QStringLiteral("準高度商業地域"), QStringLiteral("普通商業地域"),
         QStringLiteral("近隣商業地域"), QStringLiteral("郊外路線商業地域")},
        {QStringLiteral("大工場地域"), QStringLiteral("中小工場地域")},
        {QStringLiteral("大中規模開発地域"), QStringLiteral("小規模開発地域"),
         QStringLiteral("小規模開発地域（標準住宅地域）"), QStringLiteral("小規模開発地域（混在住宅地域）"),
         QStringLiteral("小規模開発地域（農家集落地域）"), QStringLiteral("小規模開発地域（郊外路線商業地域）")},
        {QStringLiteral("都市近郊林地地域"), QStringLiteral("農村林地地域"), QStringLiteral("林業本場林地地域"),
         QStringLiteral("山村奥地林地地域")},
        {QStringLiteral("田地地域")},
        {QStringLiteral("畑地地域")},
    };
    static const QStringList none;
    // The bound of 8 must match the entries of `kinds`; other kinds share one empty list, so the
    // reference returned is valid for them as well.
    return kbn >= 1 && kbn <= 8 ? kinds[kbn - 1] : none;
}

}  // namespace

QString GetChiikiKbnName(qint16 kbn, bool bNouchi) {
    // One name for two kinds, so it does not lead back: GetChiikiKbnFromName answers 0 for it.
    if (bNouchi && (kbn == 7 || kbn == 8))
        return QStringLiteral("農地地域");
    return nameOf(chiikiKbnNames(), kbn);
}

qint16 GetChiikiKbnFromName(const QString& name) {
    return qint16(codeOf(chiikiKbnNames(), name));
}

// Gives 1 for a known kind and 0 otherwise. With GetYoutoEndIndex also 0 then, a loop from start
// to end still runs once, at index 0, for which GetYoutoName answers an empty name.
qint16 GetYoutoStartIndex(qint16 kbn) {
    return youtoNames(kbn).isEmpty() ? 0 : 1;
}

qint16 GetYoutoEndIndex(qint16 kbn) {
    return qint16(youtoNames(kbn).size());
}

QString GetYoutoName(qint16 kbn, qint16 index) {
    return nameOf(youtoNames(kbn), index);
}

qint16 GetYoutoIndex(qint16 kbn, const QString& name) {
    return qint16(codeOf(youtoNames(kbn), name));
}

QString GetPrintYoutoName(const QString& name) {
    // indexOf counts from 0, so position 2 is index 3. A name of another kind gives -1 and comes
    // back unchanged, as do the first two names.
    const QStringList& developing = youtoNames(5);
    // Indexes 3 to 6 of kind 5 say which area the small development lies in; reports leave it out.
    if (developing.indexOf(name) >= 2)
        return developing.at(1);
    return name;
}

QString GetYouinKbnName(qint16 kbn) {
    static const QStringList names = {QStringLiteral("個別的要因"), QStringLiteral("地域要因")};
    return nameOf(names, kbn);
}

QString GetJRKbnName(qint16 kbn) {
    static const QStringList names = {QStringLiteral("近隣地域"), QStringLiteral("類似地域")};
    return nameOf(names, kbn);
}

QString GetJyokenName(qint16 jyoken) {
    static const QStringList names = {
        QStringLiteral("街路条件"),     QStringLiteral("交通・接近条件"), QStringLiteral("環境条件"),
        QStringLiteral("自然的条件"),   QStringLiteral("宅地化条件"),     QStringLiteral("画地条件"),
        QStringLiteral("宅地造成条件"), QStringLiteral("行政的条件"),     QStringLiteral("その他条件"),
    };
    return nameOf(names, jyoken);
}

// ---- Code-name tables ---------------------------------------------------------------------------

namespace {

// Code 0 is a single blank, a real entry: it keeps positions equal to codes and gives a blank
// first choice in the list KaisoKbnSpdCboString builds.
const QStringList& kaisoKbnNames() {
    static const QStringList names = {QStringLiteral(" "), QStringLiteral("地下"), QStringLiteral("塔屋"),
                                      QStringLiteral("一括"), QStringLiteral("駐車")};
    return names;
}

// The position counted from 1 is the kind, which BunshoSpdCboString compares with F_DATA_KBN. New
// kinds belong at the end, or rows already stored change their meaning.
const QStringList& bunshoKbnNames() {
    static const QStringList names = {
        QStringLiteral("認定変動率：公示標準地"),
        QStringLiteral("認定変動率：地価調査地"),
        QStringLiteral("認定変動率：その他"),
        // Kind 4 holds the sentences on the institute's land-price index, kind 7 those on the
        // appraisers' opinions: the time-adjustment screens store them so.
        QStringLiteral("認定変動率：日本不動産研究所"),
        QStringLiteral("認定変動率：全国農協会議所・・"),
        QStringLiteral("認定変動率：取引事例群"),
        QStringLiteral("認定変動率：不動産鑑定士等"),
        QStringLiteral("認定変動率：認定変動率"),
        QStringLiteral("比準価格算出表：採用理由"),
        QStringLiteral("土地評価調書：周辺の状況"),
        QStringLiteral("土地評価調書：摘要"),
        QStringLiteral("類似地域概要説明書：当該地域の用途的特徴"),
        QStringLiteral("類似地域概要説明書：摘要"),
        QStringLiteral("積算価格算出表：採用理由"),
        QStringLiteral("収益価格算出表（直接）：備考"),
        QStringLiteral("収益価格算出表（間接）：採用理由"),
        QStringLiteral("土地価格調整内訳表：調整理由"),
        QStringLiteral("土地価格調整内訳表：備考"),
        QStringLiteral("土地評価調書：最有効使用の判定"),
        QStringLiteral("土地評価調書：近隣地域の範囲"),
        QStringLiteral("事例登録：備考"),
        QStringLiteral("残地登録：摘要1"),
    };
    return names;
}

// Separates the entries of the combo strings, so no name in those lists may hold a tab.
const QString kTab = QStringLiteral("\t");

}  // namespace

const QStringList& ChimokuNames() {
    static const QStringList names = {
        QStringLiteral("宅地"),     QStringLiteral("田"),         QStringLiteral("畑"),
        QStringLiteral("牧場"),     QStringLiteral("原野"),       QStringLiteral("山林"),
        QStringLiteral("保安林"),   QStringLiteral("公園"),       QStringLiteral("境内地"),
        QStringLiteral("墓地"),     QStringLiteral("公衆用道路"), QStringLiteral("鉱泉地"),
        QStringLiteral("池沼"),     QStringLiteral("ため池"),     QStringLiteral("堤"),
        QStringLiteral("運河用地"), QStringLiteral("用悪水路"),   QStringLiteral("井溝"),
        QStringLiteral("水道用地"), QStringLiteral("塩田"),       QStringLiteral("雑種地"),
        QStringLiteral("鉄道用地"), QStringLiteral("学校用地"),
    };
    return names;
}

const QStringList& TochiSyuruiNames() {
    static const QStringList names = {
        QStringLiteral("住宅地"),
        QStringLiteral("商業地"),
        QStringLiteral("工業地"),
        QStringLiteral("宅地見込地"),
        QStringLiteral("宅地見込地（田）"),
        QStringLiteral("宅地見込地（畑）"),
        QStringLiteral("宅地見込地（山林）"),
        QStringLiteral("宅地見込地（雑種地）"),
        QStringLiteral("農地"),
        QStringLiteral("農地（田）"),
        QStringLiteral("農地（畑）"),
        QStringLiteral("林地"),
    };
    return names;
}

const QStringList& KeijyouNames() {
    static const QStringList names = {
        QStringLiteral("標準画地"),   QStringLiteral("整形"),   QStringLiteral("ほぼ整形"),   QStringLiteral("正方形"),
        QStringLiteral("ほぼ正方形"), QStringLiteral("長方形"), QStringLiteral("ほぼ長方形"), QStringLiteral("台形"),
        QStringLiteral("ほぼ台形"),   QStringLiteral("不整形"), QStringLiteral("やや不整形"), QStringLiteral("三角形"),
    };
    return names;
}

const QStringList& RuikeiNames() {
    static const QStringList names = {QStringLiteral("更地"), QStringLiteral("建付地"), QStringLiteral("借地"),
                                      QStringLiteral("底地")};
    return names;
}

const QStringList& JijyoNaiyoNames() {
    static const QStringList names = {QStringLiteral("正常"), QStringLiteral("売急ぎ"), QStringLiteral("買進み"),
                                      QStringLiteral("その他")};
    return names;
}

const QStringList& JireiHouhouNames() {
    static const QStringList names = {
        QStringLiteral("売主"),     QStringLiteral("買主"),   QStringLiteral("仲介者"),     QStringLiteral("鑑定士"),
        QStringLiteral("宅建業者"), QStringLiteral("他官庁"), QStringLiteral("地元精通者"), QStringLiteral("その他"),
    };
    return names;
}

QString GetChimokuName(qint32 code) {
    return nameOf(ChimokuNames(), code);
}

QString GetTochiSyuruiName(qint32 code) {
    return nameOf(TochiSyuruiNames(), code);
}

QString GetKeijyouName(qint32 code) {
    return nameOf(KeijyouNames(), code);
}

QString GetRuikeiName(qint32 code) {
    return nameOf(RuikeiNames(), code);
}

QString GetJijyoNaiyoName(qint32 code) {
    return nameOf(JijyoNaiyoNames(), code);
}

QString GetJireiHouhouName(qint32 code) {
    return nameOf(JireiHouhouNames(), code);
}

QString GetKaisoKbnName(qint32 code) {
    return nameOf(kaisoKbnNames(), code, 0);
}

QString ChimokuSpdCboString() {
    return ChimokuNames().join(kTab);
}

// The blank put in front stands at position 0, which makes the position of each name equal to its
// code. ChimokuSpdCboString has no such entry, so there position 0 is code 1.
QString RuikeiSpdCboString() {
    return QStringLiteral(" ") + kTab + RuikeiNames().join(kTab);
}

QString KaisoKbnSpdCboString() {
    return kaisoKbnNames().join(kTab);
}

QString GetBunshoKbnName(qint32 code) {
    return nameOf(bunshoKbnNames(), code);
}

qint32 GetBunshoKbnFromName(const QString& name) {
    return codeOf(bunshoKbnNames(), name);
}

// ---- Text limits and card-file copies -----------------------------------------------------------

namespace {

// Only the half-width space counts as blank; a tab or a full-width space is text.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ');
}

QString rightTrimBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && isBlank(text.at(end - 1)))
        --end;
    return text.left(end);
}

// The lines a text takes in a printed box. Every character is widened first, so that each counts
// two bytes wherever it stands; a CR LF ends a line, a CR LF at the start of what is left adds no
// line, and a line longer than the box is cut at its width. At most 10 lines are taken; the
// answer is the number of the last one that holds any text.
int countPrintedLines(const QString& text, int bytesPerLine) {
    constexpr int kMostLines = 10;
    QString rest = toWide(text);
    QStringList lines;
    // The limit on lines also ends the loop when the box is too narrow for a single character and
    // nothing is taken from `rest`.
    while (!rest.isEmpty() && lines.size() < kMostLines) {
        const qsizetype cr = rest.indexOf(QLatin1Char('\r'));
        // The CR's place in bytes, counted from 1, or 0 without one. In a box of 10 bytes, five
        // wide characters put it at 11, so the full line is cut first; the CR LF then stands at
        // the start and adds no line.
        const int crPosition = cr < 0 ? 0 : cp932::byteLength(rest.left(cr)) + 1;
        if (cr < 0 || crPosition > bytesPerLine) {
            // Holds only when no CR is left: a CR beyond the width means at least a full line of
            // text before it.
            if (cp932::byteLength(rest) < bytesPerLine) {
                lines << rest;
                rest.clear();
            } else {
                const QString line = cp932::leftBytes(rest, bytesPerLine);
                lines << line;
                rest = rest.mid(line.size());
            }
        } else {
            if (cr > 0)
                lines << rest.left(cr);
            rest = rest.mid(cr + 2);
        }
    }
    qsizetype last = lines.size();
    while (last > 0 && lines.at(last - 1).isEmpty())
        --last;
    return int(last);
}

}  // namespace

QString CheckTextLimit(const QString& szText, double dMaxBytes, qint16 iBytesPerLine, qint16 iMaxLines) {
    const QString text = rightTrimBlanks(szText);
    if (std::all_of(text.cbegin(), text.cend(), isBlank))
        return {};
    // Counted on the text as typed, where a half-width letter takes one byte; the line count below
    // widens it to two. "ABC" is 3 bytes here and 6 there.
    if (cp932::byteLength(text) > dMaxBytes)
        return QStringLiteral("文字数がオーバーしています。");
    // An iMaxLines of 0 turns the line test off. The count stops at 10, so a limit of 10 or more
    // is never exceeded.
    if (iMaxLines != 0 && countPrintedLines(text, iBytesPerLine) > iMaxLines)
        return QStringLiteral("行数がオーバーしています。");
    return {};
}

QString AddDelimiter(const QString& szText, const QString& szDelimiter) {
    return szText.isEmpty() ? QString() : szText + szDelimiter;
}

QString TrimEndCrLf(const QString& szText) {
    QString text = szText;
    // At most two characters go, enough for one CR LF: a text ending in two such pairs keeps the
    // first.
    for (int i = 0; i < 2 && !text.isEmpty(); ++i) {
        const QChar last = text.back();
        if (last != QLatin1Char('\r') && last != QLatin1Char('\n') && last != QLatin1Char('\t'))
            break;
        text.chop(1);
    }
    return text;
}

// The answer covers the two folders only: a missing or failing file is told in a message and the
// loop goes on with the next, so True does not mean that every file arrived.
bool copyFromCardFolder(const QString& szPath, const QStringList& fileNames, bool bReplace, const QString& szLineEnd,
                        bool bSayCaseComparables) {
    const QString card = GetCardMDBPath();
    const QString missing = QStringLiteral("が存在しません！再インストールしてください！") + szLineEnd;
    if (!FolderExists(card)) {
        MsgBox(card + missing, vbCritical);
        return false;
    }
    if (!FolderExists(szPath) && !MakeFolder(szPath)) {
        MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞを作成することができませんでした。指定し直してください。"), vbExclamation);
        return false;
    }
    // A folder holding a case that lacks its comparables gets the card folder's file, and is told.
    const bool holdsCase =
        bSayCaseComparables && FileExists(findPathIgnoringCase(AddBackslash(szPath) + QStringLiteral("Osmira.MDB")));
    for (const QString& name : fileNames) {
        const QString source = AddBackslash(card) + name;
        // A copy counts as done only when a stale journal beside the target is out of the way too;
        // otherwise the failure message appears though the file was copied.
        const QString target = AddBackslash(szPath) + name;
        if (!FileExists(source)) {
            MsgBox(source + missing, vbCritical);
        } else if (!bReplace && FileExists(findPathIgnoringCase(target))) {
            // Without bReplace a file already there stays, even when its name is written in
            // another case.
            continue;
        } else if (!SafeFileCopy(source, target) || !removeStaleJournal(target)) {
            // The file and why, so that the user knows what to do: a place that cannot be written
            // (a CD, a write-protected stick) is said as such.
            const QString cause = PlaceIsWritable(szPath) ? QStringLiteral("ﾌｧｲﾙを書き込めませんでした。")
                                                          : QStringLiteral("ﾌｫﾙﾀﾞが書き込みできない場所にあります。");
            const QString crlf = QStringLiteral("\r\n");
            MsgBox(QStringLiteral("ｶｰﾄﾞﾌｧｲﾙのｺﾋﾟｰに失敗しました。") + crlf + target + crlf + cause,
                   vbCritical);
        } else if (holdsCase && name.compare(QStringLiteral("Hikaku.MDB"), Qt::CaseInsensitive) == 0) {
            // Reached only after a successful copy, so the notice never appears for a file that
            // was kept.
            const QString crlf = QStringLiteral("\r\n");
            MsgBox(QStringLiteral("この案件の比較事例ﾌｧｲﾙが見つからなかったため、ｶｰﾄﾞ保管ﾌｫﾙﾀﾞの比較事例ﾌｧｲﾙを") + crlf +
                       target + crlf +
                       QStringLiteral("としてｺﾋﾟｰしました。案件で選んでいた事例は、このﾌｧｲﾙにはありません。"),
                   vbExclamation);
        }
    }
    return true;
}

bool CopyCardHijun(const QString& szPath) {
    return copyFromCardFolder(szPath, {QStringLiteral("Hijun.MDB")}, true, QString());
}

bool ShellCopyFile(const QString& szSource, const QString& szTarget) {
    if (szSource.isEmpty() || szTarget.isEmpty())
        return false;
    return ShellCopy(szSource, szTarget, kShellNoConfirmation) == 0;
}

// ---- Grid column layouts ------------------------------------------------------------------------

void SaveSpdColInfo(ClaSpread& obSpd, const QString& szSection, const QString& szSpd) {
    const QString file = AppContext::current().writablePath(QStringLiteral("QjSystem.ini"));
    GridModel& grid = obSpd.Spd();
    const int cols = grid.MaxCols();
    // The column count is saved as a mark of the layout; LoadSpdColInfo ignores the whole of it
    // when the grid has another count.
    WriteIni(szSection, szSpd + QStringLiteral("_MaxCols"), file, QString::number(cols));
    for (int i = 1; i <= cols; ++i) {
        obSpd.MoveActiveCell(i, 0);
        const QString flag = obSpd.CellHidden(i, -4) ? QStringLiteral("1") : QStringLiteral("0");
        WriteIni(szSection, szSpd + QStringLiteral("_Col") + QString::number(i), file,
                 flag + QLatin1Char(',') + CStr(grid.colWidth(i)));
    }
}

void LoadSpdColInfo(ClaSpread& obSpd, const QString& szSection, const QString& szSpd) {
    const QString file = AppContext::current().writablePath(QStringLiteral("QjSystem.ini"));
    GridModel& grid = obSpd.Spd();
    const int cols = grid.MaxCols();
    // An empty count reads as 0 and differs from that of any grid with columns, so nothing is
    // restored before a first save.
    if (Val(ReadIni(szSection, szSpd + QStringLiteral("_MaxCols"), file)) != cols)
        return;
    for (int i = 1; i <= cols; ++i) {
        obSpd.MoveActiveCell(i, 0);
        const QString value = ReadIni(szSection, szSpd + QStringLiteral("_Col") + QString::number(i), file);
        if (value.isEmpty())
            continue;
        const QStringList parts = value.split(QLatin1Char(','));
        // The flag alone: restoring a layout never moves the active cell, whatever HiddenActive says.
        grid.setColHidden(i, parts.at(0) == QLatin1String("1"));
        // An entry may hold the flag alone, and then the width stays; a negative width is raised
        // to 0.
        if (parts.size() > 1)
            obSpd.setColWidth(i, std::max(0.0, Val(parts.at(1))));
    }
}

// ---- Case-folder queries and record texts -------------------------------------------------------

namespace {

// The folder's file, open shared: nullptr when the folder or file is missing, when the file
// cannot be opened, or when it is not the program's (the ownership message shown). `unreadable`,
// when given, tells the last two (the file is there, the opening has said why it is not read)
// from the first.
DatabasePtr openFolderFile(const QString& szPath, const QString& szFile, bool* unreadable = nullptr) {
    DatabasePtr db;
    if (unreadable)
        *unreadable = false;
    if (!FolderExists(szPath))
        return db;
    const QString path = AddBackslash(szPath) + szFile;
    if (!FileExists(path))
        return db;
    if (!OpenCheckedDatabase(db, path, false, false, true)) {
        CloseDatabase(db);
        if (unreadable)
            *unreadable = true;
    }
    return db;
}

// The folder's database, open shared for a query; closed when it goes.
class FolderDatabase {
public:
    // Nothing open when the folder or file is missing, when the file cannot be opened, or when
    // it is not the program's (the ownership message shown).
    FolderDatabase(const QString& szPath, const QString& szFile)
        : m_db(openFolderFile(szPath, szFile, &m_unreadable)) {}
    ~FolderDatabase() { CloseDatabase(m_db); }
    FolderDatabase(const FolderDatabase&) = delete;
    FolderDatabase& operator=(const FolderDatabase&) = delete;

    explicit operator bool() const { return m_db != nullptr; }
    // The file is there but was not opened; the opening has said why.
    bool unreadable() const { return m_unreadable; }
    Database& operator*() const { return *m_db; }
    Database* operator->() const { return m_db.get(); }

private:
    // Must stand before m_db: members are initialised in this order, and openFolderFile writes the
    // flag while m_db is being built. Declared after it, the flag would be set back to false.
    bool m_unreadable = false;
    DatabasePtr m_db;
};

std::optional<qint32> countRows(const QString& szPath, const QString& szFile, const QString& szTable) {
    FolderDatabase db(szPath, szFile);
    // No file means 0 rows, while a file that could not be read means an unknown count. Errors
    // from the query itself are passed on.
    if (!db)
        return db.unreadable() ? std::nullopt : std::optional<qint32>(0);
    return CLng(NzVal(db->scalar(QStringLiteral("SELECT COUNT(*) AS F_COUNT FROM ") + szTable)));
}

std::function<std::unique_ptr<JitenShuseiCalculator>()>& calculatorFactory() {
    // Created on first use, so registering a factory does not depend on the order in which other
    // statics are built.
    static std::function<std::unique_ptr<JitenShuseiCalculator>()> factory;
    return factory;
}

}  // namespace

std::optional<qint32> readHijunMainCnt(const QString& szPath) {
    return countRows(szPath, QStringLiteral("Hijun.MDB"), ClsTHijunMain::definition().name());
}

std::optional<qint32> readJyokyoCnt(const QString& szPath) {
    return countRows(szPath, QStringLiteral("Osmira.MDB"), ClsTOMJyokyo::definition().name());
}

// Folds an unreadable file into 0; ask readHijunMainCnt where that must not look like an empty
// table.
qint32 GetHijunMainCnt(const QString& szPath) {
    return readHijunMainCnt(szPath).value_or(0);
}

qint32 GetJyokyoCnt(const QString& szPath) {
    return readJyokyoCnt(szPath).value_or(0);
}

// Unlike FolderDatabase, this hands the open database over, and closing it is left to the caller.
DatabasePtr OpenFolderHijun(const QString& szPath) {
    return openFolderFile(szPath, QStringLiteral("Hijun.MDB"));
}

QString HijunNameOf(Database& obHijun) {
    // A Null name fails the comparison like an empty one, so the name comes from the lowest F_CODE
    // that has one; without such a row the answer is empty.
    return NzStr(obHijun.scalar(QStringLiteral("SELECT F_HIJUN_NAME FROM %1 WHERE F_HIJUN_NAME <> '' ORDER BY F_CODE")
                                    .arg(ClsTHijunMain::definition().name())))
        .toString();
}

QString GetFolderHijunName(const QString& szPath) {
    FolderDatabase db(szPath, QStringLiteral("Hijun.MDB"));
    if (!db)
        return QString();
    return HijunNameOf(*db);
}

std::optional<bool> readKakakuJiten(const QString& szPath) {
    FolderDatabase db(szPath, QStringLiteral("Osmira.MDB"));
    if (!db)
        return db.unreadable() ? std::nullopt : std::optional<bool>(false);
    ClsTOMTitle title;
    title.setCOLDATA(QStringLiteral("F_CODE"), 1);
    // ReadPrimary has to run first, since hasKakakuJiten looks at what it read; without a title
    // row of F_CODE 1 the answer is false, not unknown.
    return title.ReadPrimary(*db) && title.hasKakakuJiten();
}

bool CheckKakakuJiten(const QString& szPath) {
    return readKakakuJiten(szPath).value_or(false);
}

QString BunshoSpdCboString(const QString& szPath, qint32 nDataKbn) {
    // Declared outside the try so that the sentences read before an error are still returned.
    QStringList texts;
    try {
        FolderDatabase db(szPath, QStringLiteral("Mst.MDB"));
        if (!db)
            return QString();
        ClsTBunsho bunsho;
        RecordsetPtr rs = db->openSnapshot(
            QStringLiteral("SELECT * FROM %1 WHERE F_DATA_KBN = ? ORDER BY F_SEQ, F_CODE").arg(bunsho.TableName()),
            {nDataKbn});
        for (; !rs->eof(); rs->moveNext()) {
            bunsho.RsToObj(*rs);
            texts << CStr(bunsho.COLDATA(QStringLiteral("F_BUNSHO")));
        }
    } catch (const std::exception&) {
        // A list of sentences is never worth an error: what was read stands.
    }
    return texts.join(QLatin1Char('\t'));
}

QString GetKakakuJitenString(const ClsTOMTitle& obTitle) {
    return CStr(obTitle.COLDATA(QStringLiteral("F_JITEN_ERA"))) +
           FormatNengappi(obTitle.kakakuJitenWareki(), false, false);
}

QString GetHikakuNoString(const TableRecord& obRec, qint32 nKind) {
    const QString sep = QStringLiteral("－");
    const QString number1 = CStr(obRec.COLDATA(QStringLiteral("F_NUMBER1")));
    const QString number3 = CStr(obRec.COLDATA(QStringLiteral("F_NUMBER3")));
    // Numbers 5, 1 and 3 read 5－1－3 for kinds 1 and 2, and 5－3 for kinds 3 and 4, which leave
    // F_NUMBER2 out.
    switch (nKind) {
    case 1:
    case 2: return number1 + sep + CStr(obRec.COLDATA(QStringLiteral("F_NUMBER2"))) + sep + number3;
    case 3:
    case 4: return number1 + sep + number3;
    default: return QString();
    }
}

// Registers how ReCalcJitenShusei gets its calculator, so that this code need not know the class.
// A later call replaces the factory, and an empty one makes the recalculation answer false.
void setJitenShuseiCalculatorFactory(std::function<std::unique_ptr<JitenShuseiCalculator>()> factory) {
    calculatorFactory() = std::move(factory);
}

bool ReCalcJitenShusei(const QString& szPath) {
    if (!calculatorFactory())
        return false;
    // A fresh calculator for each call, released on return even when loading or saving raises an
    // error.
    std::unique_ptr<JitenShuseiCalculator> calculator = calculatorFactory()();
    if (!calculator)
        return false;
    // The order matters: the folder is set before loading, and saving works on what was loaded. An
    // error raised on the way passes to the caller instead of giving false.
    calculator->setDBPath(szPath);
    calculator->LoadData();
    calculator->SaveData(true);
    return true;
}

}  // namespace pel
