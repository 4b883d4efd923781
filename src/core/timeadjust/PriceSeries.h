#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace pel {

// The arithmetic of the price-series time adjustment: the published-point series (one entry a
// calendar year from 1 January, the last ending on the valuation date), the benchmark series (one
// entry a year from 1 July) and the appraiser periods (a year each back from the valuation date,
// oldest first). Prices give yearly rates; rates give a series' total with its formula text and a
// comparable's index. T3 and T1 below are cuts toward zero (RoundValue mode 2) to three and one
// decimals; F is the format "0.000"; Mo1 and Mo2 are CountMonths in modes 1 and 2.

// The rate of each entry from the prices, per cent: entry 1 has 0; entry i has 0 when its price or
// the one before is 0, else P(i) ÷ P(i − 1) × 100 − 100 as a Currency amount cut toward zero to
// one decimal (RoundCurrency KETA 2, type 2). 100000 then 103000 gives 3.0; then 101000 gives −1.9.
std::vector<double> RatesFromPrices(const std::vector<double>& prices);

struct SeriesTotal {
    double total = 0;  // per cent
    QString text;      // the formula, lines ending in CR LF
};

// The published-point total from the entries' starts and rates: each entry from the second on
// gives the factor 1 + T3(r ÷ 100) for its year, "( 1 + F(g − 1) ) = F(g)"; the valuation year
// takes the last rate prorated by the months from the last start to the valuation date,
// T3(1 + q × d ÷ 12), "( 1 + F(q)Xd/12 ) = F(g)" (without "Xd/12" when d is 12). Then the
// product line "(1+F)X(1+F)…", a CR LF before the "X" of every fifth factor, "-1 = " and
// F(T), T = T3(product − 1); the total is T1(T × 100).
// Prices 100000, 103000, 105000 for 2018 to 2020 and the valuation date 1 April 2020 give
// "( 1 + 0.030 ) = 1.030", "( 1 + 0.019 ) = 1.019", "( 1 + 0.019X3/12 ) = 1.004",
// "(1+0.030)X(1+0.019)X(1+0.004)-1 = 0.053" and 5.3.
SeriesTotal KoujiTotal(const QStringList& starts, const std::vector<double>& rates, const QString& szKakakuJiten);

// The published-point index of the case date D: the first entry i with start ≤ D ≤ end holds it
// (none: 0); it gives 1 + r ÷ 100 × Mo1(D, end_i) ÷ 12 with the next entry's rate (the last
// entry's own when i is the last); each later entry below the last 1 + its next entry's rate ÷ 100;
// the last entry, when later than i, 1 + its rate ÷ 100 × Mo1(its start, valuation date) ÷ 12.
// Index T1(100 × the product); the factors are not cut. With the prices above, 1 January 2018
// gives 105.4.
double KoujiIndex(const QStringList& starts, const QStringList& ends, const std::vector<double>& rates,
                  const QString& szKakakuJiten, const QString& szDate);

// The benchmark total from the entries' starts and rates: w = Mo1(last start, valuation date);
// one line a calendar year for the entries from the second on, its term the change of its
// January-to-June half at the entry's rate a and of its July-to-December half at the next
// entry's rate b, T3((1 + a × 6/12) × (1 + b × 6/12) − 1), "(1+F(a)X6/12) X (1+F(b)X6/12)-1 = F";
// the last entry takes its own rate for the second half, prorated to w months when w is below 7,
// else a whole half and a line of its own for the w − 6 months after December,
// "(1+F(a)X(w−6)/12)-1 = F". Then the terms "(1+F)" joined by " X ", a CR LF before the 1st, 4th,
// 7th … term, "-1= " and F(T), T = T3(product of (1 + term) − 1); the total is T × 100, not cut.
// A one-entry series has no line and totals 0.
SeriesTotal KijunTotal(const QStringList& starts, const std::vector<double>& rates, const QString& szKakakuJiten);

// The appraiser total from the periods (oldest first, rates q per cent).
// One-year grouping (not bPaired): each period but the newest gives 1 + q ÷ 100, "( 1 + F ) = F";
// the newest T3(1 + q ÷ 100), prorated by Mo1(its start, valuation date) ÷ 12 unless bOwnMonths
// (F_LASTROW_KBN 1), "( 1 + F(x)Xc/12 ) = F" when c is not 12.
// Paired (bPaired, F_JITEN_KBN 1): one line a pair of periods (1 and 2, 3 and 4 …), each period
// 1 + x × Mo1(start, end) ÷ 12, "(1+F(x)Xu/12)" ("X0" for 0 months), the newest under bOwnMonths
// 1 + x, "(1+F(x))"; the second of a pair after " X "; the line's term T3(product − 1) after
// "-1 = ".
// Both end as the published-point total: the product line, "-1 = " F(T), total T1(T × 100).
SeriesTotal KanteishiTotal(const QStringList& starts, const QStringList& ends, const std::vector<double>& rates,
                           bool bPaired, bool bOwnMonths, const QString& szKakakuJiten);

// The index of the case date D from one-year appraiser periods (oldest first, rates q per cent):
// the first period k with start ≤ D < end holds it (none: 0, also for D on the valuation date);
// its factor is 1 + c × m ÷ M with c = q_k ÷ 100 as a Currency amount, m = Mo2(D, end_k) and M the
// period's own Mo2 months when bOwnMonths (F_LASTROW_KBN 1), else 12 (1 + c when m is 12; 1 when
// M is 0); each newer period l gives 1 + q_l ÷ 100 when its Mo2 months are 12 or it is the newest
// and bOwnMonths, else 1 + q_l ÷ 100 × its months ÷ 12. Index T1(100 × the product).
double KanteishiIndex(const QStringList& starts, const QStringList& ends, const std::vector<double>& rates,
                      bool bOwnMonths, const QString& szDate);

// The benchmark index of the case date D: each entry b (1-based) gives the calendar year after its
// start two half-years, January to June at rate s(b+1) and July to December at s(b+2) (a rate
// beyond the last entry is the last one's), until a half-year reaches the valuation date, which
// then ends it. Each calendar year is a row with R = T3(product over its halves of
// (1 + s ÷ 100 × Mo1(half) ÷ 12) − 1); the last row may hold one half. The row holding D
// (start ≤ D ≤ end) contributes R × Mo1(D, row end) ÷ Mo1(row), each later row R; index
// T1(100 × product of (1 + contribution)); 0 when no row holds D, 100 for D on the valuation date.
double KijunIndex(const QStringList& starts, const std::vector<double>& rates, const QString& szKakakuJiten,
                  const QString& szDate);

// The index from appraiser periods taken in pairs (F_JITEN_KBN 1): each pair a row with
// R = T3(product − 1) of its periods' factors, 1 + q ÷ 100 for a period of 12 Mo1 months (or the
// newest under bOwnMonths), else 1 + q ÷ 100 × months ÷ 12; a lone last period ends its row on the
// valuation date. The rows give the index as KijunIndex's do.
double KanteishiPairedIndex(const QStringList& starts, const QStringList& ends, const std::vector<double>& rates,
                            bool bOwnMonths, const QString& szKakakuJiten, const QString& szDate);

}  // namespace pel
