#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <array>
#include <optional>
#include <span>

namespace pel {

class Recordset;

// How a criteria row turns a content into a rank: the rows of both criteria tables keep five rank
// columns of a start and an end bound (F_DATA1_S … F_DATA5_E, as text), and a rule is a list of
// tests over those columns, tried in order; the first that holds gives the rank word of its column.
//
//     const KijunBounds row = KijunBounds::read(*rs);
//     const auto rank = KijunRankBySteps(row, NzVal(szData), kKijunLowerFive, KijunGuard::NonZero,
//                                        kKijunRankWords);   // "" or a word; none when nothing held
//
// Numbers are read as NzVal reads them: an empty or Null bound counts as 0, "1,200" as 1200.

// The ten bounds of one criteria row as stored (a Null column stays Null).
struct KijunBounds {
    std::array<QVariant, 5> s;  // F_DATA1_S … F_DATA5_S
    std::array<QVariant, 5> e;  // F_DATA1_E … F_DATA5_E

    // The current row of a recordset holding the ten columns.
    static KijunBounds read(Recordset& rs);

    // Column n from 1: the number of the start and of the end.
    double S(int n) const;
    double E(int n) const;
    // The start as text, Null read as "".
    QString textS(int n) const;
    // Nothing left of the text after the ASCII spaces at both ends are cut (Null included).
    bool blankS(int n) const;
    bool blankE(int n) const;
    // Whether any of the ten columns holds a text (Null counts as empty).
    bool anyFilled() const;
};

// What the first bound of an open-ended column must be for its rank to count.
enum class KijunGuard : quint8 {
    None,
    NonZero,   // ≠ 0
    Positive,  // > 0
};

enum class KijunTest : quint8 {
    Band,        // Sn ≤ x < En
    Below,       // x < En
    From,        // x ≥ Sn: the rank when Sn passes the guard, else the empty text; decides either way
    FromOrPass,  // x ≥ Sn and Sn passes the guard (otherwise the test does not hold)
    Over,        // x > Sn: the rank when Sn passes the guard, else the empty text; decides either way
    BandUp,      // Sn < x ≤ En
    AtMost,      // x ≤ En
    SetFrom,     // Sn not blank and x ≥ Sn
    SetBand,     // Sn not blank, x ≥ Sn and, unless En is blank, x < En
    SetBelow,    // En not blank and x < En
};

// One test on rank column col (1 … 5); its rank is the col-th word of the rule's words.
struct KijunStep {
    KijunTest test;
    int col;
};

using KijunSteps = std::span<const KijunStep>;
using KijunWords = std::span<const QStringView>;

// The five ranks of the regional table and of several parcel items, column 1 the best.
inline constexpr std::array<QStringView, 5> kKijunRankWords{u"優る", u"やや優る", u"普通", u"やや劣る", u"劣る"};

// The shapes both tables share. The first column is the best rank.
// Larger is better: from S1, bands 2 to 4, below E5.
inline constexpr std::array<KijunStep, 5> kKijunHigherFive{{{KijunTest::From, 1},
                                                            {KijunTest::Band, 2},
                                                            {KijunTest::Band, 3},
                                                            {KijunTest::Band, 4},
                                                            {KijunTest::Below, 5}}};
// Smaller is better: below E1, bands 2 to 4, from S5.
inline constexpr std::array<KijunStep, 5> kKijunLowerFive{{{KijunTest::Below, 1},
                                                           {KijunTest::Band, 2},
                                                           {KijunTest::Band, 3},
                                                           {KijunTest::Band, 4},
                                                           {KijunTest::From, 5}}};
// The same over the first three columns.
inline constexpr std::array<KijunStep, 3> kKijunHigherThree{
    {{KijunTest::From, 1}, {KijunTest::Band, 2}, {KijunTest::Below, 3}}};
inline constexpr std::array<KijunStep, 3> kKijunLowerThree{
    {{KijunTest::Below, 1}, {KijunTest::Band, 2}, {KijunTest::From, 3}}};

// The rank of content x by the steps: the word of the first test that holds, the empty text where a
// deciding test's bound fails the guard, none when no test holds.
std::optional<QString> KijunRankBySteps(const KijunBounds& bounds, double x, KijunSteps steps, KijunGuard guard,
                                        KijunWords words);

}  // namespace pel
