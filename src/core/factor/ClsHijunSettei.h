#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace pel {

class Database;

// The conditions (条件) of one factor kind of one region kind, each with its rounding settings and
// its two condition differentials, and the row totals computed from them: the calculation
// settings of one tree row of the factor engine (one object for the individual, one for the
// regional factors) and the condition list the settings editors show.
//
//     ClsHijunSettei settei;
//     settei.setChiikiKbn(1);          // 住宅
//     settei.setYouinKbn(1);           // individual factors
//     settei.SetData();                // 街路条件, 交通・接近条件, 環境条件, 画地条件 (積), 行政的条件, その他条件
//     settei.setShuseiKakusa("街路条件", -2);
//     settei.TotalShuseiKakusa();      // −2
//
// Settings. Every object runs on the built-in default list (SetData): every condition truncates
// (CalcType 2 切り捨て) at the object's one digit setting TotalKeta 3 (two decimals), combines its
// items by sum (WaSekiKbn 1 和) or, where the list marks it, by product (2 積) rounded on the
// 100-based value (CalcKijun 1); the totals combine the conditions by product (TotalWaSekiKbn 2),
// rounded on the 100-based value (TotalCalcKijun 1), truncating (TotalCalcType 2) at TotalKeta.
// The settings stored in T_HIJUNSETTEI are not read: the calculation always runs on the
// defaults, unless an editor changes them on the object.
//
// Differentials are ± percentage points (0 = no difference; the 100-based value is 100 plus it).
// Every rounding is roundKakusa below.
//
// Addressing. The by-name members take the condition name first (exact, with letter case) and
// address the first condition of that name; the FromIndex members a 1-based position. A read of a
// name the list lacks, or of a position outside it, answers 0 or ""; such a write changes nothing
// and recomputes nothing. Every other write of a condition's setting or differential, and of a
// total setting, stores its value and then recomputes the totals (CalcTotal); only the writes of
// the totals themselves recompute nothing.
//
// Errors. The by-name, FromIndex and Total members catch their own errors: a recomputation that
// fails (a value too large for the fixed-point type) leaves the value written in place and the
// totals as they were. SetData, SetDataForJyokenName, GetKakusa and JyokenCnt raise theirs.
class ClsHijunSettei {
public:
    ClsHijunSettei();

    // Both build the default list of ChiikiKbn and YouinKbn, resetting every
    // setting and differential: the conditions in list order with CalcType 2, WaSekiKbn 1 (2 for
    // the products), CalcKijun 1 and both differentials 0; TotalKeta 3, TotalCalcType 2,
    // TotalWaSekiKbn 2, TotalCalcKijun 1, both totals 0. For a region kind outside 1 to 8 or a
    // factor kind other than 1 and 2 the list is left empty and nothing else changes.
    void SetData();
    void SetDataForJyokenName();

    // An item's table differential as the calculation takes it: dKakusa truncated at TotalKeta
    // (roundKakusa with kind 2 切り捨て, whatever TotalCalcType says). −2.456 gives −2.45 at the
    // default two decimals.
    double GetKakusa(double dKakusa) const;

    // The comparison-table database of the folder; stored only (the stored settings are not read).
    void DBObj(Database* obDB);

    qint32 YouinKbn() const;
    void setYouinKbn(qint32 eYouinKbn);
    qint32 ChiikiKbn() const;
    void setChiikiKbn(qint32 eChiikiKbn);
    QString YoutoName() const;
    void setYoutoName(const QString& szYoutoName);

    QString JyokenNameFromIndex(qint32 lnIndex) const;

    // ---- By condition name ----
    // KETA reads TotalKeta, whatever the name (the object has one digit setting); the write sets
    // TotalKeta only when the condition exists, and recomputes.
    qint32 KETA(const QString& szJyokenName) const;
    void setKETA(const QString& szJyokenName, qint32 eKeta);
    qint32 CalcType(const QString& szJyokenName) const;
    void setCalcType(const QString& szJyokenName, qint32 eCalcType);
    qint32 WaSekiKbn(const QString& szJyokenName) const;
    void setWaSekiKbn(const QString& szJyokenName, qint32 eWaSekiKbn);
    // The names of MduPelvaro (GetCalcTypeName, GetCalcKijunName, GetWaSekiKbnName). A
    // written name that is no setting's sets 0 (CalcKijun: any text but the 100-based one sets 0).
    QString CalcTypeName(const QString& szJyokenName) const;
    void setCalcTypeName(const QString& szJyokenName, const QString& szName);
    QString CalcKijunName(const QString& szJyokenName) const;
    void setCalcKijunName(const QString& szJyokenName, const QString& szName);
    QString WaSekiKbnName(const QString& szJyokenName) const;
    void setWaSekiKbnName(const QString& szJyokenName, const QString& szName);
    // The condition's decided (修正) and table (比準) differentials.
    double ShuseiKakusa(const QString& szJyokenName) const;
    void setShuseiKakusa(const QString& szJyokenName, double dShuseiKakusa);
    double CalcKakusa(const QString& szJyokenName) const;
    void setCalcKakusa(const QString& szJyokenName, double dCalcKakusa);
    // Both differentials of the condition, the totals left as setCalcKakusa then
    // setShuseiKakusa leave them, combined once where that is the same.
    void setCalcAndShuseiKakusa(const QString& szJyokenName, double dCalcKakusa, double dShuseiKakusa);

    // ---- By position ----
    // KetaFromIndex reads TotalKeta, whatever the position; the write sets it only when the
    // position exists, and recomputes.
    qint32 KetaFromIndex(qint32 lnIndex) const;
    void setKetaFromIndex(qint32 lnIndex, qint32 eKeta);
    qint32 CalcTypeFromIndex(qint32 lnIndex) const;
    void setCalcTypeFromIndex(qint32 lnIndex, qint32 eCalcType);
    qint32 CalcKijunFromIndex(qint32 lnIndex) const;
    void setCalcKijunFromIndex(qint32 lnIndex, qint32 eCalcKijun);
    qint32 WaSekiKbnFromIndex(qint32 lnIndex) const;
    void setWaSekiKbnFromIndex(qint32 lnIndex, qint32 eWaSekiKbn);
    QString CalcTypeNameFromIndex(qint32 lnIndex) const;
    void setCalcTypeNameFromIndex(qint32 lnIndex, const QString& szName);
    QString WaSekiKbnNameFromIndex(qint32 lnIndex) const;
    void setWaSekiKbnNameFromIndex(qint32 lnIndex, const QString& szName);
    QString CalcKijunNameFromIndex(qint32 lnIndex) const;
    void setCalcKijunNameFromIndex(qint32 lnIndex, const QString& szName);
    double ShuseiKakusaFromIndex(qint32 lnIndex) const;
    void setShuseiKakusaFromIndex(qint32 lnIndex, double dShuseiKakusa);
    double CalcKakusaFromIndex(qint32 lnIndex) const;
    void setCalcKakusaFromIndex(qint32 lnIndex, double dCalcKakusa);

    qint32 JyokenCnt() const;

    // Combo lists of the settings grids, entries joined by Tab: the rounding kinds offered
    // ("四捨五入", "切り捨て", "切り上げ", "丸め計算"), "和" and "積", and the two rounding bases.
    QString CalcTypeSpdData() const;
    QString WaSekiKbnSpdData() const;
    QString CalcKijunSpdData() const;

    // ---- Totals ----
    // The four settings are always stored, then recomputed.
    qint32 TotalKeta() const;
    void setTotalKeta(qint32 eKeta);
    qint32 TotalCalcType() const;
    void setTotalCalcType(qint32 eCalcType);
    qint32 TotalCalcKijun() const;
    void setTotalCalcKijun(qint32 eCalcKijun);
    qint32 TotalWaSekiKbn() const;
    void setTotalWaSekiKbn(qint32 eWaSekiKbn);
    // The totals themselves: a write stores the value and recomputes nothing; it stands until the
    // next write that recomputes.
    double TotalShuseiKakusa() const;
    void setTotalShuseiKakusa(double dShuseiKakusa);
    double TotalCalcKakusa() const;
    void setTotalCalcKakusa(double dCalcKakusa);

private:
    struct Jyoken {
        QString name;
        qint32 calcType = 0;
        qint32 waSekiKbn = 0;
        qint32 calcKijun = 0;
        double shuseiKakusa = 0;
        double calcKakusa = 0;
    };

    // The first condition of the name, or nullptr; the condition at a 1-based position, or nullptr.
    Jyoken* seekJyoken(const QString& szJyokenName);
    const Jyoken* seekJyoken(const QString& szJyokenName) const;
    Jyoken* jyokenAt(qint32 lnIndex);
    const Jyoken* jyokenAt(qint32 lnIndex) const;
    // Stores through write when the condition exists, then recomputes the totals; errors caught.
    template <typename Write>
    void writeAndRecompute(Jyoken* jyoken, Write write);
    // A field of the condition, the empty value of its type without one; the write stores the
    // value when there is a condition and recomputes.
    template <typename T>
    static T fieldOf(const Jyoken* jyoken, T Jyoken::*field);
    template <typename T>
    void setField(Jyoken* jyoken, T Jyoken::*field, T value);
    // The names of the condition's settings; "" without a condition.
    static QString calcTypeNameOf(const Jyoken* jyoken);
    static QString calcKijunNameOf(const Jyoken* jyoken);
    static QString waSekiKbnNameOf(const Jyoken* jyoken);
    // Recomputes TotalShuseiKakusa and TotalCalcKakusa from the conditions (combineKakusa with
    // the total settings); a combination that is neither sum nor product leaves them as they are.
    void CalcTotal();
    // Runs CalcTotal, catching its errors.
    void recompute();

    std::vector<Jyoken> m_jyoken;
    qint32 m_youinKbn = 0;
    qint32 m_chiikiKbn = 0;
    QString m_youtoName;
    Database* m_db = nullptr;
    qint32 m_totalKeta = 0;
    qint32 m_totalCalcType = 0;
    qint32 m_totalWaSekiKbn = 0;
    qint32 m_totalCalcKijun = 0;
    double m_totalShuseiKakusa = 0;
    double m_totalCalcKakusa = 0;
};

// R(x): a differential rounded as the factor calculation rounds: x converted to the four-decimal
// fixed-point type (halves to even), then RoundCurrency with the digit setting eKeta (1 whole
// numbers … 5 four decimals) and the rounding kind eCalcType (1 half up, 2 truncate, 6 add 0.9
// units, 7 the 0/5/10 rule; 3, 4, 5 and any other kind give 0). Raises VbError 6 out of range.
double roundKakusa(double dValue, qint32 eKeta, qint32 eCalcType);

// The combination of several differentials into one, as a condition combines its items and the
// totals combine the conditions:
//   eWaSekiKbn 1 (和, sum): R(the sum, in list order).
//   eWaSekiKbn 2 (積, product): P = 100, then P = P × (100 + d) / 100 for each non-zero d in list
//     order; eCalcKijun 0 rounds the ± value, R(P − 100); 1 the 100-based value, R(P) − 100, the
//     subtraction taken on the fixed-point value. Any other base: no result.
//   Any other eWaSekiKbn: no result.
// R is roundKakusa with eKeta and eCalcType. Raises VbError 6 out of range.
// Worked numbers (two decimals, truncating): −5 and +1.65 by product give −3.44 on base 1 and
// −3.43 on base 0; −2.006 and −1.45 by sum give −3.45.
std::optional<double> combineKakusa(const QList<double>& differentials, qint32 eWaSekiKbn, qint32 eCalcKijun,
                                    qint32 eKeta, qint32 eCalcType);

}  // namespace pel
