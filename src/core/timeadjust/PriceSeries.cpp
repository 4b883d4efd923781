/*
 * Turns yearly prices into rates, and rates into either a formula text with a total or the index
 * of one case date, for three kinds of price series. RatesFromPrices gives per-cent rates; the
 * other functions take per-cent rates and divide by 100 themselves. The published-point and
 * appraiser totals finish in yearlyTotal, while the benchmark index and the paired appraiser index
 * first build rows and finish in rowsIndex. Nothing is kept between calls. Where a step is cut to
 * three decimals, the cut value is what gets multiplied on, so the order of cuts and products
 * decides the last digit.
 */
#include "core/timeadjust/PriceSeries.h"

#include "core/common/MduMain.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/timeadjust/CountMonths.h"

#include <algorithm>

namespace pel {

namespace {

// The decimals go in negated because RoundValue counts places after the point as negative digits:
// cut(0.02515, 3) gives 0.025.
double cut(double v, qint16 decimals) {
    return RoundValue(v, 2, qint16(-decimals));
}

QString f3(double v) {
    return Format(v, QStringLiteral("0.000"));
}

const QString kCrLf = QStringLiteral("\r\n");

// The end of a published-point or appraiser total: the lines, each followed by CR LF, the product
// line "(1+F(g − 1))X…" with a CR LF before the "X" of every fifth factor, "-1 = " and F(T),
// T = T3(product − 1); the total T1(T × 100).
SeriesTotal yearlyTotal(const QStringList& lines, const std::vector<double>& factors) {
    QString product;
    double p = 1;
    for (size_t k = 0; k < factors.size(); ++k) {
        if (k > 0)
            product += (k % 5 == 4 ? kCrLf : QString()) + QStringLiteral("X");
        product += QStringLiteral("(1+%1)").arg(f3(factors[k] - 1));
        p *= factors[k];
    }
    // With no factors p stays 1, so the text ends in "-1 = 0.000" and the total is 0.
    const double t = cut(p - 1, 3);
    SeriesTotal result;
    result.text = lines.join(kCrLf) + kCrLf + product + QStringLiteral("-1 = ") + f3(t);
    result.total = cut(t * 100, 1);
    return result;
}

// A row of the benchmark or paired appraiser index: a stretch with its rate as a fraction.
struct RateRow {
    QString start;
    QString end;
    // Both callers hand this over already cut to three decimals.
    double rate;
};

// The index over rows: the first row with start ≤ D ≤ end contributes its rate for the share of
// its months from D, Mo1(D, end) ÷ Mo1(start, end) (0 when it has none); each later row its whole
// rate; T1(100 × the product of 1 + contribution). 0 when no row holds D.
double rowsIndex(const std::vector<RateRow>& rows, const QString& szDate) {
    size_t i = 0;
    // Dates are compared as text, which matches calendar order only because they are all eight
    // digits, "yyyymmdd".
    while (i < rows.size() && !(rows[i].start <= szDate && szDate <= rows[i].end))
        ++i;
    if (i == rows.size())
        return 0;
    const qint32 whole = CountMonths(rows[i].start, rows[i].end);
    // The rate is multiplied by the months before the division, which keeps the division in
    // floating point. A row of 12 months at 0.030 with 3 months left gives 1 + 0.030 × 3 ÷ 12 =
    // 1.0075.
    double product = 1 + (whole == 0 ? 0.0 : rows[i].rate * CountMonths(szDate, rows[i].end) / whole);
    for (size_t k = i + 1; k < rows.size(); ++k)
        product *= 1 + rows[k].rate;
    return cut(100 * product, 1);
}

}  // namespace

std::vector<double> RatesFromPrices(const std::vector<double>& prices) {
    std::vector<double> rates(prices.size(), 0.0);
    for (size_t i = 1; i < prices.size(); ++i) {
        // A zero price leaves two rates at 0, its own and the next entry's, since it would be the
        // dividend of one and the divisor of the other.
        if (prices[i - 1] == 0 || prices[i] == 0)
            continue;
        const Currency change = Currency::fromDouble(prices[i] / prices[i - 1] * 100 - 100);
        rates[i] = RoundCurrency(change, 2, 2).toDouble();
    }
    return rates;
}

SeriesTotal KoujiTotal(const QStringList& starts, const std::vector<double>& rates, const QString& szKakakuJiten) {
    const size_t n = rates.size();
    QStringList lines;
    std::vector<double> factors;
    // Starts at the second entry because the first has no earlier price to have changed from.
    for (size_t i = 1; i < n; ++i) {
        const double g = 1 + cut(rates[i] / 100, 3);
        factors.push_back(g);
        lines << QStringLiteral("( 1 + %1 ) = %2").arg(f3(g - 1), f3(g));
    }
    // The empty series is tested first, as n − 1 on an unsigned zero would wrap round.
    const qint32 d = n == 0 ? 0 : CountMonths(starts.value(qsizetype(n - 1)), szKakakuJiten);
    // The newest rate is used twice: as a whole year in the loop above, and here, uncut, as the
    // estimate for the part of the valuation year that has passed. At 1.9 and 3 months the factor
    // is 1.00475, cut to 1.004.
    const double q = n == 0 ? 0 : rates[n - 1] / 100;
    const double g = cut(1 + q * d / 12, 3);
    factors.push_back(g);
    lines << (d == 12 ? QStringLiteral("( 1 + %1 ) = %2").arg(f3(q), f3(g))
                      : QStringLiteral("( 1 + %1X%2/12 ) = %3").arg(f3(q)).arg(d).arg(f3(g)));

    return yearlyTotal(lines, factors);
}

double KoujiIndex(const QStringList& starts, const QStringList& ends, const std::vector<double>& rates,
                  const QString& szKakakuJiten, const QString& szDate) {
    const size_t n = rates.size();
    size_t i = 0;
    while (i < n && !(starts.value(qsizetype(i)) <= szDate && szDate <= ends.value(qsizetype(i))))
        ++i;
    if (i == n)
        return 0;
    // rates[i] is the change that led up to entry i, so the movement during entry i's own year is
    // the next entry's rate. For rates 0, 3.0, 1.9 and 1 January 2018 the product is 1.03 × 1.019
    // × 1.00475, about 1.0545, hence 105.4.
    const double own = i + 1 < n ? rates[i + 1] : rates[n - 1];
    double product = 1 + own / 100 * CountMonths(szDate, ends.value(qsizetype(i))) / 12;
    // Stops before the last entry, whose stretch is prorated to the valuation date below.
    for (size_t k = i + 1; k + 1 < n; ++k)
        product *= 1 + rates[k + 1] / 100;
    // Skipped when the last entry holds the date, because its months were already counted in the
    // first factor.
    if (i + 1 < n)
        product *= 1 + rates[n - 1] / 100 * CountMonths(starts.value(qsizetype(n - 1)), szKakakuJiten) / 12;
    return cut(100 * product, 1);
}

SeriesTotal KijunTotal(const QStringList& starts, const std::vector<double>& rates, const QString& szKakakuJiten) {
    const size_t n = rates.size();
    const qint32 w = n == 0 ? 0 : CountMonths(starts.value(qsizetype(n - 1)), szKakakuJiten);
    const auto half = [](double a, const QString& months) { return QStringLiteral("(1+%1X%2)").arg(f3(a), months); };
    QStringList lines;
    std::vector<double> terms;
    for (size_t j = 1; j < n; ++j) {
        const double a = cut(rates[j] / 100, 3);
        const bool last = j + 1 == n;
        // The last entry has no successor to read, so its own rate also serves the second half.
        const double b = last ? a : cut(rates[j + 1] / 100, 3);
        const QString six = QStringLiteral("6/12");
        // Up to 6 months fit in the second half, so one term is enough. With a = 0.03 and w = 4 it
        // is 1.015 × 1.01 − 1, cut to 0.025.
        if (last && w < 7) {
            const double term = cut((1 + a * 0.5) * (1 + a * w / 12) - 1, 3);
            terms.push_back(term);
            lines << half(a, six) + QStringLiteral(" X ") + half(a, QStringLiteral("%1/12").arg(w)) +
                         QStringLiteral("-1 = ") + f3(term);
            continue;
        }
        const double term = cut((1 + a * 0.5) * (1 + b * 0.5) - 1, 3);
        terms.push_back(term);
        QString line = half(a, six) + QStringLiteral(" X ") + half(b, six) + QStringLiteral("-1 = ") + f3(term);
        if (last) {
            // From 7 months on, the months beyond the whole second half form a term of their own:
            // w = 9 and a = 0.03 give 0.03 × 3 ÷ 12 = 0.0075, cut to 0.007.
            const double after = cut(a * (w - 6) / 12, 3);
            terms.push_back(after);
            line += kCrLf + half(a, QStringLiteral("%1/12").arg(w - 6)) + QStringLiteral("-1 = ") + f3(after);
        }
        lines << line;
    }
    QString product;
    double p = 1;
    for (size_t k = 0; k < terms.size(); ++k) {
        if (k > 0)
            product += QStringLiteral(" X ");
        // The break before the first term also ends the last formula line, since the join below
        // adds none after it.
        if (k % 3 == 0)
            product += kCrLf;
        product += QStringLiteral("(1+%1)").arg(f3(terms[k]));
        p *= 1 + terms[k];
    }
    const double t = cut(p - 1, 3);
    SeriesTotal result;
    result.text = lines.join(kCrLf) + product + QStringLiteral("-1= ") + f3(t);
    result.total = t * 100;
    return result;
}

SeriesTotal KanteishiTotal(const QStringList& starts, const QStringList& ends, const std::vector<double>& rates,
                           bool bPaired, bool bOwnMonths, const QString& szKakakuJiten) {
    const size_t n = rates.size();
    QStringList lines;
    std::vector<double> factors;
    if (!bPaired) {
        for (size_t k = 0; k + 1 < n; ++k) {
            const double g = 1 + rates[k] / 100;
            factors.push_back(g);
            lines << QStringLiteral("( 1 + %1 ) = %2").arg(f3(g - 1), f3(g));
        }
        const double x = n == 0 ? 0 : rates[n - 1] / 100;
        // 12 makes the proration drop out, so the newest period counts at its whole rate, and an
        // empty series gives the factor 1.
        const qint32 c = n == 0 || bOwnMonths ? 12 : CountMonths(starts.value(qsizetype(n - 1)), szKakakuJiten);
        const double g = cut(1 + x * c / 12, 3);
        factors.push_back(g);
        lines << (c == 12 ? QStringLiteral("( 1 + %1 ) = %2").arg(f3(x), f3(g))
                          : QStringLiteral("( 1 + %1X%2/12 ) = %3").arg(f3(x)).arg(c).arg(f3(g)));
        return yearlyTotal(lines, factors);
    }
    for (size_t first = 0; first < n; first += 2) {
        QString line;
        double product = 1;
        // The bound at n lets an odd count end in a line with a single period.
        for (size_t k = first; k < std::min(first + 2, n); ++k) {
            const double x = rates[k] / 100;
            line += k == first ? QStringLiteral("(1+") : QStringLiteral(" X (1+");
            if (k + 1 == n && bOwnMonths) {
                product *= 1 + x;
                line += f3(x) + QStringLiteral(")");
                continue;
            }
            const qint32 u = CountMonths(starts.value(qsizetype(k)), ends.value(qsizetype(k)));
            product *= 1 + x * u / 12;
            line += f3(x) + (u == 0 ? QStringLiteral("X0)") : QStringLiteral("X%1/12)").arg(u));
        }
        const double y = cut(product - 1, 3);
        // The factor is rebuilt from the cut term, so the product uses the figure printed on the
        // line: 1.02 × 1.03 − 1 = 0.0506 becomes 0.050 and the factor 1.050.
        factors.push_back(1 + y);
        lines << line + QStringLiteral("-1 = ") + f3(y);
    }
    return yearlyTotal(lines, factors);
}

double KijunIndex(const QStringList& starts, const std::vector<double>& rates, const QString& szKakakuJiten,
                  const QString& szDate) {
    const size_t n = rates.size();
    struct Half {
        QString start;
        QString end;
        double rate;
    };
    std::vector<Half> halves;
    // Needs at least one rate; the loop below calls it only when n is 1 or more.
    const auto rate = [&](size_t k) { return rates[std::min(k, n) - 1]; };  // 1-based, above n the last
    for (size_t b = 1; b <= n && (halves.empty() || halves.back().end < szKakakuJiten); ++b) {
        const QString year = Format(Val(starts.value(qsizetype(b - 1)).left(4)) + 1, QStringLiteral("0000"));
        for (const Half& half : {Half{year + QStringLiteral("0101"), year + QStringLiteral("0630"), rate(b + 1)},
                                 Half{year + QStringLiteral("0701"), year + QStringLiteral("1231"), rate(b + 2)}}) {
            halves.push_back(half);
            // Shortening the half to the valuation date also ends the outer loop, whose condition
            // looks at the end of the last half. With 1 April 2020, the half from 20200101 ends on
            // 20200401 and no July half is added.
            if (!(half.end < szKakakuJiten)) {
                halves.back().end = szKakakuJiten;
                break;
            }
        }
    }
    std::vector<RateRow> rows;
    // Every entry adds two halves except one stopped at the valuation date, which is the last, so
    // steps of two keep each row within one calendar year.
    for (size_t h = 0; h < halves.size(); h += 2) {
        const size_t last = std::min(h + 2, halves.size());
        double product = 1;
        for (size_t k = h; k < last; ++k)
            product *= 1 + halves[k].rate / 100 * CountMonths(halves[k].start, halves[k].end) / 12;
        rows.push_back({halves[h].start, last - h == 2 ? halves[h + 1].end : szKakakuJiten, cut(product - 1, 3)});
    }
    return rowsIndex(rows, szDate);
}

double KanteishiPairedIndex(const QStringList& starts, const QStringList& ends, const std::vector<double>& rates,
                            bool bOwnMonths, const QString& szKakakuJiten, const QString& szDate) {
    const size_t n = rates.size();
    std::vector<RateRow> rows;
    for (size_t first = 0; first < n; first += 2) {
        const size_t last = std::min(first + 2, n);
        double product = 1;
        for (size_t h = first; h < last; ++h) {
            const qint32 mu = CountMonths(starts.value(qsizetype(h)), ends.value(qsizetype(h)));
            product *= mu == 12 || (h + 1 == n && bOwnMonths) ? 1 + rates[h] / 100 : 1 + rates[h] / 100 * mu / 12;
        }
        // With five periods the rows are 1–2, 3–4 and 5 alone; only the lone one takes the
        // valuation date as its end instead of its own.
        rows.push_back({starts.value(qsizetype(first)), last - first == 2 ? ends.value(qsizetype(first + 1)) : szKakakuJiten,
                        cut(product - 1, 3)});
    }
    return rowsIndex(rows, szDate);
}

double KanteishiIndex(const QStringList& starts, const QStringList& ends, const std::vector<double>& rates,
                      bool bOwnMonths, const QString& szDate) {
    const size_t n = rates.size();
    size_t k = 0;
    // The end is exclusive here, unlike in rowsIndex, so a date on which one period ends and the
    // next starts belongs to the newer one.
    while (k < n && !(starts.value(qsizetype(k)) <= szDate && szDate < ends.value(qsizetype(k))))
        ++k;
    if (k == n)
        return 0;
    const qint32 m = CountMonths(szDate, ends.value(qsizetype(k)), 2);
    const qint32 whole = bOwnMonths ? CountMonths(starts.value(qsizetype(k)), ends.value(qsizetype(k)), 2) : 12;
    // Only the holding period's rate passes through Currency; the newer periods below use the
    // plain double.
    const double c = Currency::fromDouble(rates[k] / 100).toDouble();
    double product = 1;
    // Twelve remaining months take the whole rate whatever the period's own length, and a length
    // of 0 leaves the factor at 1 instead of dividing by it.
    if (m == 12)
        product = 1 + c;
    else if (whole != 0)
        product = 1 + c * m / whole;
    for (size_t l = k + 1; l < n; ++l) {
        const qint32 mu = CountMonths(starts.value(qsizetype(l)), ends.value(qsizetype(l)), 2);
        const double phi = 1 + rates[l] / 100;
        // The newest period under bOwnMonths counts whole even when it is not 12 months long. With
        // rates 2.0 and 3.0 and 6 of 12 months left in the first, 1.01 × 1.03 = 1.0403 gives
        // 104.0.
        product *= mu == 12 || (l + 1 == n && bOwnMonths) ? phi : 1 + (phi - 1) * mu / 12;
    }
    return cut(100 * product, 1);
}

}  // namespace pel
