/*
 * Holds the factor conditions of one region kind and factor kind and keeps two combined
 * differentials up to date. setChiikiKbn and setYouinKbn only store the kinds, so they must come
 * before SetData, which builds the list from the tables below. The by-name and by-position members
 * resolve their condition to a pointer and share one path: setField, writeAndRecompute, recompute,
 * CalcTotal, combineKakusa. Reads take the same lookup and fall back to an empty value. The list
 * and the total settings are the shared state behind every total.
 */
#include "core/factor/ClsHijunSettei.h"

#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"

#include <exception>
#include <span>

namespace pel {

namespace {

// One condition of a default list: its number for GetJyokenName (1 街路条件 … 9 その他条件) and
// whether its items combine by product.
struct DefaultJyoken {
    qint16 jyoken;
    bool product;
};

constexpr qint16 kGairo = 1, kKoutsu = 2, kKankyo = 3, kShizen = 4, kTakuchika = 5, kKakuchi = 6,
                 kZousei = 7, kGyousei = 8, kSonota = 9;

constexpr DefaultJyoken kBuildingKobetsu[] = {{kGairo, false},  {kKoutsu, false},  {kKankyo, false},
                                              {kKakuchi, true}, {kGyousei, false}, {kSonota, false}};
constexpr DefaultJyoken kBuildingChiiki[] = {
    {kGairo, false}, {kKoutsu, false}, {kKankyo, false}, {kGyousei, false}, {kSonota, false}};
// Prospective building land, individual factors: every condition but 環境条件 is a product.
constexpr DefaultJyoken kProspectiveKobetsu[] = {{kGairo, true},  {kKankyo, false}, {kKakuchi, true},
                                                 {kZousei, true}, {kGyousei, true}, {kSonota, true}};
constexpr DefaultJyoken kProspectiveChiiki[] = {
    {kKoutsu, false}, {kKankyo, false}, {kZousei, true}, {kGyousei, false}, {kSonota, false}};
// Woodland, both factor kinds; also the regional factors of rice and other fields.
constexpr DefaultJyoken kRuralChiiki[] = {
    {kKoutsu, false}, {kShizen, false}, {kTakuchika, false}, {kGyousei, false}, {kSonota, false}};
constexpr DefaultJyoken kFieldKobetsu[] = {
    {kKoutsu, false}, {kShizen, false}, {kKakuchi, true}, {kGyousei, false}, {kSonota, false}};

// The default list of a region kind (1 住宅 … 8 畑地) and factor kind (1 individual, 2 regional);
// an empty list for any other pair.
std::span<const DefaultJyoken> defaultList(qint32 eChiikiKbn, qint32 eYouinKbn) {
    // This test has to come before kobetsu is formed, since kobetsu is false for every value but 1
    // and an unknown factor kind would otherwise get the regional list.
    if (eYouinKbn != 1 && eYouinKbn != 2)
        return {};
    const bool kobetsu = eYouinKbn == 1;
    switch (eChiikiKbn) {
    case 1:
    case 2:
    case 3:
    case 4:
        // The two arrays differ in length and so in type; the explicit span on one branch gives
        // the conditional a common type to convert the other to. The span views a namespace-level
        // array, so it outlives the call.
        return kobetsu ? std::span<const DefaultJyoken>(kBuildingKobetsu) : kBuildingChiiki;
    case 5:
        return kobetsu ? std::span<const DefaultJyoken>(kProspectiveKobetsu) : kProspectiveChiiki;
    case 6:
        return kRuralChiiki;
    case 7:
    case 8:
        return kobetsu ? std::span<const DefaultJyoken>(kFieldKobetsu) : kRuralChiiki;
    default:
        return {};
    }
}

constexpr qint32 kTruncate = 2;

}  // namespace

// Converting to four decimals first removes binary noise before the digits are cut: 0.1 + 0.7 is
// 0.7999999999999999 as a double, becomes 0.8000 and truncates to 0.80 rather than 0.79. The other
// side of this is that 1.99996 becomes 2.0000 and truncates to 2.00.
double roundKakusa(double dValue, qint32 eKeta, qint32 eCalcType) {
    return RoundCurrency(Currency::fromDouble(dValue), eKeta, eCalcType).toDouble();
}

std::optional<double> combineKakusa(const QList<double>& differentials, qint32 eWaSekiKbn, qint32 eCalcKijun,
                                    qint32 eKeta, qint32 eCalcType) {
    // A sum ignores eCalcKijun, so even an unknown base gives a result here. An empty list sums to
    // 0.
    if (eWaSekiKbn == 1) {
        double sum = 0;
        for (double d : differentials)
            sum += d;
        return roundKakusa(sum, eKeta, eCalcType);
    }
    // No result differs from a result of 0: CalcTotal keeps its previous total when it gets
    // nullopt. The base is checked before the product is formed, so neither branch below meets an
    // unknown one.
    if (eWaSekiKbn != 2 || (eCalcKijun != 0 && eCalcKijun != 1))
        return std::nullopt;
    // The product runs on the 100-based value. For −5 and +1.65 it goes 100, 95, 96.5675; an empty
    // list or all zeros stays at 100, which is a differential of 0.
    double product = 100;
    // A zero is skipped so that the running product keeps its exact bits; multiplying by 100 and
    // dividing by 100 again could change the last one.
    for (double d : differentials)
        if (d != 0)
            product = product * (100 + d) / 100;
    // The base decides which way truncation moves a reduction. With P = 96.5675 at two decimals,
    // base 0 cuts −3.4325 to −3.43, towards no difference, while base 1 cuts 96.5675 to 96.56 and
    // gives −3.44.
    if (eCalcKijun == 0)
        return roundKakusa(product - 100, eKeta, eCalcType);
    // The 100 comes off the rounded fixed-point value, so that the result is exactly the rounded
    // 100-based value less 100 (99.36 → −0.64, not −0.6400000000000006).
    const Currency rounded = RoundCurrency(Currency::fromDouble(product), eKeta, eCalcType);
    // The scaled value counts ten-thousandths, so 100 is 1000000 in it: 99.36 is 993600, and
    // 993600 − 1000000 = −6400, which is −0.64.
    return Currency::fromScaled(rounded.scaled() - 100 * 10000).toDouble();
}

// Until SetData runs the list is empty and the total settings are 0. A combination of 0 is neither
// sum nor product, so a recomputation then leaves the totals alone.
ClsHijunSettei::ClsHijunSettei() = default;

void ClsHijunSettei::SetData() {
    SetDataForJyokenName();
}

// The region and factor kinds are read only here; changing them later leaves the old list in place
// until the next call. A repeated call discards all edits made to the conditions and to the total
// settings.
void ClsHijunSettei::SetDataForJyokenName() {
    // Cleared before the kinds are checked, so that an unsupported pair does not keep the
    // conditions of the previous one. Pointers from seekJyoken and jyokenAt end here too.
    m_jyoken.clear();
    const auto list = defaultList(m_chiikiKbn, m_youinKbn);
    if (list.empty())
        return;
    // The totals can be set to 0 without a recomputation because every condition below starts with
    // differentials of 0, whose product is 100 and whose total is therefore 0.
    m_totalKeta = 3;
    m_totalCalcType = kTruncate;
    m_totalWaSekiKbn = 2;
    m_totalCalcKijun = 1;
    m_totalShuseiKakusa = 0;
    m_totalCalcKakusa = 0;
    // The initialiser follows the field order of Jyoken: name, calcType, waSekiKbn, calcKijun,
    // then the two differentials. The three settings share one type, so reordering the fields
    // would swap them without a compile error. The name stored here is the key the by-name members
    // search for.
    for (const DefaultJyoken& entry : list)
        m_jyoken.push_back({GetJyokenName(entry.jyoken), kTruncate, entry.product ? 2 : 1, 1, 0, 0});
}

// The digits come from the one shared setting, so setKETA and setKetaFromIndex change this result
// as well. SetData must have run, as the digit setting is 0 before it. Nothing is caught here, so
// a value out of range raises to the caller.
double ClsHijunSettei::GetKakusa(double dKakusa) const {
    return roundKakusa(dKakusa, m_totalKeta, kTruncate);
}

void ClsHijunSettei::DBObj(Database* obDB) {
    m_db = obDB;
}

qint32 ClsHijunSettei::YouinKbn() const {
    return m_youinKbn;
}
void ClsHijunSettei::setYouinKbn(qint32 eYouinKbn) {
    m_youinKbn = eYouinKbn;
}
qint32 ClsHijunSettei::ChiikiKbn() const {
    return m_chiikiKbn;
}
// Stores the kind without touching the list or the totals; SetData has to follow for it to take
// effect.
void ClsHijunSettei::setChiikiKbn(qint32 eChiikiKbn) {
    m_chiikiKbn = eChiikiKbn;
}
QString ClsHijunSettei::YoutoName() const {
    return m_youtoName;
}
// This name takes no part in choosing the default list.
void ClsHijunSettei::setYoutoName(const QString& szYoutoName) {
    m_youtoName = szYoutoName;
}

// Turns a position from 1 to JyokenCnt into the name that the by-name members accept.
QString ClsHijunSettei::JyokenNameFromIndex(qint32 lnIndex) const {
    const Jyoken* jyoken = jyokenAt(lnIndex);
    return jyoken ? jyoken->name : QString();
}

// ---- Lookup and recomputation -------------------------------------------------------------------

ClsHijunSettei::Jyoken* ClsHijunSettei::seekJyoken(const QString& szJyokenName) {
    // The pointer returned refers into the vector, so it holds only until the list is rebuilt.
    for (Jyoken& jyoken : m_jyoken)
        if (jyoken.name == szJyokenName)
            return &jyoken;
    return nullptr;
}

const ClsHijunSettei::Jyoken* ClsHijunSettei::seekJyoken(const QString& szJyokenName) const {
    // Casting const away lets both overloads share one search. The search itself modifies nothing,
    // and the result is handed back as const.
    return const_cast<ClsHijunSettei*>(this)->seekJyoken(szJyokenName);
}

ClsHijunSettei::Jyoken* ClsHijunSettei::jyokenAt(qint32 lnIndex) {
    // The size is cast to a signed type so that a negative index compares as negative; against an
    // unsigned size it would turn into a huge number. An empty list rejects every position.
    if (lnIndex < 1 || lnIndex > qint32(m_jyoken.size()))
        return nullptr;
    return &m_jyoken[size_t(lnIndex - 1)];
}

const ClsHijunSettei::Jyoken* ClsHijunSettei::jyokenAt(qint32 lnIndex) const {
    return const_cast<ClsHijunSettei*>(this)->jyokenAt(lnIndex);
}

template <typename Write>
void ClsHijunSettei::writeAndRecompute(Jyoken* jyoken, Write write) {
    if (!jyoken)
        return;
    // The write comes first because CalcTotal reads the stored fields. It is not undone when the
    // recomputation fails.
    write(*jyoken);
    recompute();
}

// The member pointer lets one function serve every field. A missing condition reads as 0, which a
// caller cannot tell from a stored 0.
template <typename T>
T ClsHijunSettei::fieldOf(const Jyoken* jyoken, T Jyoken::*field) {
    return jyoken ? jyoken->*field : T{};
}

template <typename T>
void ClsHijunSettei::setField(Jyoken* jyoken, T Jyoken::*field, T value) {
    // Capturing by reference is enough, since the lambda runs before this call returns.
    writeAndRecompute(jyoken, [&](Jyoken& j) { j.*field = value; });
}

// A missing condition has no name of its settings (0 would name the ± basis).
QString ClsHijunSettei::calcTypeNameOf(const Jyoken* jyoken) {
    return jyoken ? GetCalcTypeName(jyoken->calcType) : QString();
}
QString ClsHijunSettei::calcKijunNameOf(const Jyoken* jyoken) {
    return jyoken ? GetCalcKijunName(jyoken->calcKijun) : QString();
}
QString ClsHijunSettei::waSekiKbnNameOf(const Jyoken* jyoken) {
    return jyoken ? GetWaSekiKbnName(jyoken->waSekiKbn) : QString();
}

// Combines each kind of differential over all conditions in list order, using the total settings
// only. The rounding, combination and base of a single condition do not enter, so changing those
// recomputes to the same totals, though it still replaces a total that was written by hand.
void ClsHijunSettei::CalcTotal() {
    QList<double> shusei;
    QList<double> calc;
    shusei.reserve(qsizetype(m_jyoken.size()));
    calc.reserve(qsizetype(m_jyoken.size()));
    for (const Jyoken& jyoken : m_jyoken) {
        shusei.append(jyoken.shuseiKakusa);
        calc.append(jyoken.calcKakusa);
    }
    // This total is stored before the other is computed. If the second combination raises, the
    // first is already new, which is why setCalcAndShuseiKakusa puts both back before it retries.
    if (const auto total = combineKakusa(calc, m_totalWaSekiKbn, m_totalCalcKijun, m_totalKeta, m_totalCalcType))
        m_totalCalcKakusa = *total;
    if (const auto total = combineKakusa(shusei, m_totalWaSekiKbn, m_totalCalcKijun, m_totalKeta, m_totalCalcType))
        m_totalShuseiKakusa = *total;
}

void ClsHijunSettei::recompute() {
    try {
        CalcTotal();
    } catch (const std::exception&) {
        // A total beyond the fixed-point range: the totals keep their last values, the setting
        // just written stays.
    }
}

// ---- By condition name --------------------------------------------------------------------------

qint32 ClsHijunSettei::KETA(const QString&) const {
    return m_totalKeta;
}
void ClsHijunSettei::setKETA(const QString& szJyokenName, qint32 eKeta) {
    // The condition found serves only as a test that the name exists; the lambda ignores it and
    // sets the digits for the whole object.
    writeAndRecompute(seekJyoken(szJyokenName), [&](Jyoken&) { m_totalKeta = eKeta; });
}

qint32 ClsHijunSettei::CalcType(const QString& szJyokenName) const {
    return fieldOf(seekJyoken(szJyokenName), &Jyoken::calcType);
}
void ClsHijunSettei::setCalcType(const QString& szJyokenName, qint32 eCalcType) {
    setField(seekJyoken(szJyokenName), &Jyoken::calcType, eCalcType);
}

qint32 ClsHijunSettei::WaSekiKbn(const QString& szJyokenName) const {
    return fieldOf(seekJyoken(szJyokenName), &Jyoken::waSekiKbn);
}
void ClsHijunSettei::setWaSekiKbn(const QString& szJyokenName, qint32 eWaSekiKbn) {
    setField(seekJyoken(szJyokenName), &Jyoken::waSekiKbn, eWaSekiKbn);
}

QString ClsHijunSettei::CalcTypeName(const QString& szJyokenName) const {
    return calcTypeNameOf(seekJyoken(szJyokenName));
}
void ClsHijunSettei::setCalcTypeName(const QString& szJyokenName, const QString& szName) {
    setField(seekJyoken(szJyokenName), &Jyoken::calcType, GetCalcTypeFromName(szName));
}

QString ClsHijunSettei::CalcKijunName(const QString& szJyokenName) const {
    return calcKijunNameOf(seekJyoken(szJyokenName));
}
void ClsHijunSettei::setCalcKijunName(const QString& szJyokenName, const QString& szName) {
    setField(seekJyoken(szJyokenName), &Jyoken::calcKijun, GetCalcKijunFromName(szName));
}

QString ClsHijunSettei::WaSekiKbnName(const QString& szJyokenName) const {
    return waSekiKbnNameOf(seekJyoken(szJyokenName));
}
void ClsHijunSettei::setWaSekiKbnName(const QString& szJyokenName, const QString& szName) {
    // A text that is no combination stores 0, and combineKakusa gives no result for that value.
    setField(seekJyoken(szJyokenName), &Jyoken::waSekiKbn, GetWaSekiKbnFromName(szName));
}

double ClsHijunSettei::ShuseiKakusa(const QString& szJyokenName) const {
    return fieldOf(seekJyoken(szJyokenName), &Jyoken::shuseiKakusa);
}
// The differential is kept as given, and rounding happens only in the total. With the defaults and
// all other conditions at 0, writing −2 takes the product from 100 to 98 and the total to −2.
void ClsHijunSettei::setShuseiKakusa(const QString& szJyokenName, double dShuseiKakusa) {
    setField(seekJyoken(szJyokenName), &Jyoken::shuseiKakusa, dShuseiKakusa);
}

double ClsHijunSettei::CalcKakusa(const QString& szJyokenName) const {
    return fieldOf(seekJyoken(szJyokenName), &Jyoken::calcKakusa);
}
void ClsHijunSettei::setCalcKakusa(const QString& szJyokenName, double dCalcKakusa) {
    setField(seekJyoken(szJyokenName), &Jyoken::calcKakusa, dCalcKakusa);
}

// Writes both fields and combines once. When that succeeds the outcome equals two separate writes,
// because CalcTotal depends only on the stored fields and settings and the last run decides both
// totals.
void ClsHijunSettei::setCalcAndShuseiKakusa(const QString& szJyokenName, double dCalcKakusa, double dShuseiKakusa) {
    Jyoken* jyoken = seekJyoken(szJyokenName);
    if (!jyoken)
        return;
    // Saved before anything changes, for the fallback after a failed combination.
    const double calcTotal = m_totalCalcKakusa;
    const double shuseiTotal = m_totalShuseiKakusa;
    const double shusei = jyoken->shuseiKakusa;
    jyoken->calcKakusa = dCalcKakusa;
    jyoken->shuseiKakusa = dShuseiKakusa;
    try {
        CalcTotal();
        return;
    } catch (const std::exception&) {
    }
    // A total beyond range: the two writes one after the other, as their totals then stand.
    m_totalCalcKakusa = calcTotal;
    // The failed attempt may have replaced the other total already, so both go back to their
    // values from before the call.
    m_totalShuseiKakusa = shuseiTotal;
    // The old value returns while the new calcKakusa stays, which is the state after setCalcKakusa
    // alone. If the calcKakusa total is the one out of range, both runs below stop there and
    // neither total changes.
    jyoken->shuseiKakusa = shusei;
    recompute();
    jyoken->shuseiKakusa = dShuseiKakusa;
    // If only this run fails, the totals of the run before it stand.
    recompute();
}

// ---- By position --------------------------------------------------------------------------------

qint32 ClsHijunSettei::KetaFromIndex(qint32) const {
    return m_totalKeta;
}
void ClsHijunSettei::setKetaFromIndex(qint32 lnIndex, qint32 eKeta) {
    writeAndRecompute(jyokenAt(lnIndex), [&](Jyoken&) { m_totalKeta = eKeta; });
}

qint32 ClsHijunSettei::CalcTypeFromIndex(qint32 lnIndex) const {
    return fieldOf(jyokenAt(lnIndex), &Jyoken::calcType);
}
void ClsHijunSettei::setCalcTypeFromIndex(qint32 lnIndex, qint32 eCalcType) {
    setField(jyokenAt(lnIndex), &Jyoken::calcType, eCalcType);
}

// The number of the base is reached by position only; the by-name members offer just its text
// through CalcKijunName.
qint32 ClsHijunSettei::CalcKijunFromIndex(qint32 lnIndex) const {
    return fieldOf(jyokenAt(lnIndex), &Jyoken::calcKijun);
}
void ClsHijunSettei::setCalcKijunFromIndex(qint32 lnIndex, qint32 eCalcKijun) {
    setField(jyokenAt(lnIndex), &Jyoken::calcKijun, eCalcKijun);
}

qint32 ClsHijunSettei::WaSekiKbnFromIndex(qint32 lnIndex) const {
    return fieldOf(jyokenAt(lnIndex), &Jyoken::waSekiKbn);
}
void ClsHijunSettei::setWaSekiKbnFromIndex(qint32 lnIndex, qint32 eWaSekiKbn) {
    setField(jyokenAt(lnIndex), &Jyoken::waSekiKbn, eWaSekiKbn);
}

QString ClsHijunSettei::CalcTypeNameFromIndex(qint32 lnIndex) const {
    return calcTypeNameOf(jyokenAt(lnIndex));
}
void ClsHijunSettei::setCalcTypeNameFromIndex(qint32 lnIndex, const QString& szName) {
    setField(jyokenAt(lnIndex), &Jyoken::calcType, GetCalcTypeFromName(szName));
}

QString ClsHijunSettei::WaSekiKbnNameFromIndex(qint32 lnIndex) const {
    return waSekiKbnNameOf(jyokenAt(lnIndex));
}
void ClsHijunSettei::setWaSekiKbnNameFromIndex(qint32 lnIndex, const QString& szName) {
    setField(jyokenAt(lnIndex), &Jyoken::waSekiKbn, GetWaSekiKbnFromName(szName));
}

QString ClsHijunSettei::CalcKijunNameFromIndex(qint32 lnIndex) const {
    return calcKijunNameOf(jyokenAt(lnIndex));
}
void ClsHijunSettei::setCalcKijunNameFromIndex(qint32 lnIndex, const QString& szName) {
    setField(jyokenAt(lnIndex), &Jyoken::calcKijun, GetCalcKijunFromName(szName));
}

double ClsHijunSettei::ShuseiKakusaFromIndex(qint32 lnIndex) const {
    return fieldOf(jyokenAt(lnIndex), &Jyoken::shuseiKakusa);
}
void ClsHijunSettei::setShuseiKakusaFromIndex(qint32 lnIndex, double dShuseiKakusa) {
    setField(jyokenAt(lnIndex), &Jyoken::shuseiKakusa, dShuseiKakusa);
}

double ClsHijunSettei::CalcKakusaFromIndex(qint32 lnIndex) const {
    return fieldOf(jyokenAt(lnIndex), &Jyoken::calcKakusa);
}
void ClsHijunSettei::setCalcKakusaFromIndex(qint32 lnIndex, double dCalcKakusa) {
    setField(jyokenAt(lnIndex), &Jyoken::calcKakusa, dCalcKakusa);
}

// The upper bound for the FromIndex members: 6 for the individual factors of region kind 1, 5 for
// its regional ones, 0 before SetData.
qint32 ClsHijunSettei::JyokenCnt() const {
    return qint32(m_jyoken.size());
}

// ---- Combo lists --------------------------------------------------------------------------------

QString ClsHijunSettei::CalcTypeSpdData() const {
    // Only the kinds a differential can be rounded by: the significant-digit kinds 3 to 5 have no
    // meaning for a fixed-point differential and are not offered.
    return QStringList{GetCalcTypeName(1), GetCalcTypeName(2), GetCalcTypeName(6), GetCalcTypeName(7)}.join(u'\t');
}

QString ClsHijunSettei::WaSekiKbnSpdData() const {
    return QStringList{GetWaSekiKbnName(1), GetWaSekiKbnName(2)}.join(u'\t');
}

// The place of an entry in a combo is not its number in general. Here the two agree when counted
// from 0, but in CalcTypeSpdData the kinds 6 and 7 stand third and fourth, so a choice is best
// written back through the setters that take a name.
QString ClsHijunSettei::CalcKijunSpdData() const {
    return QStringList{GetCalcKijunName(0), GetCalcKijunName(1)}.join(u'\t');
}

// ---- Totals -------------------------------------------------------------------------------------

qint32 ClsHijunSettei::TotalKeta() const {
    return m_totalKeta;
}
// Sets the same field as setKETA and setKetaFromIndex, but without needing a condition to exist.
void ClsHijunSettei::setTotalKeta(qint32 eKeta) {
    m_totalKeta = eKeta;
    recompute();
}

qint32 ClsHijunSettei::TotalCalcType() const {
    return m_totalCalcType;
}
void ClsHijunSettei::setTotalCalcType(qint32 eCalcType) {
    m_totalCalcType = eCalcType;
    recompute();
}

qint32 ClsHijunSettei::TotalCalcKijun() const {
    return m_totalCalcKijun;
}
// Matters only while the totals combine by product. A base other than 0 and 1 is stored, but the
// totals then stay at their last values.
void ClsHijunSettei::setTotalCalcKijun(qint32 eCalcKijun) {
    m_totalCalcKijun = eCalcKijun;
    recompute();
}

qint32 ClsHijunSettei::TotalWaSekiKbn() const {
    return m_totalWaSekiKbn;
}
// Switching between the two combinations changes the result at once: −5 and +1.65 give −3.44 by
// product on the default settings and −3.35 by sum.
void ClsHijunSettei::setTotalWaSekiKbn(qint32 eWaSekiKbn) {
    m_totalWaSekiKbn = eWaSekiKbn;
    recompute();
}

double ClsHijunSettei::TotalShuseiKakusa() const {
    return m_totalShuseiKakusa;
}
void ClsHijunSettei::setTotalShuseiKakusa(double dShuseiKakusa) {
    m_totalShuseiKakusa = dShuseiKakusa;
}

double ClsHijunSettei::TotalCalcKakusa() const {
    return m_totalCalcKakusa;
}
// A total written here survives writes to a name or position that does not exist, since those stop
// before the recomputation. SetData returns it to 0 when the kinds have a list.
void ClsHijunSettei::setTotalCalcKakusa(double dCalcKakusa) {
    m_totalCalcKakusa = dCalcKakusa;
}

}  // namespace pel
