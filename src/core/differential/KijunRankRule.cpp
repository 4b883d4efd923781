/*
 * Ranks a number against the five start and end bounds of a criteria row. KijunBounds::read takes
 * the ten columns from the current row, and KijunRankBySteps then walks the caller's steps and
 * stops at the first one that decides. The order of the steps is therefore part of the rule.
 */
#include "core/differential/KijunRankRule.h"

#include "core/common/MduMain.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbString.h"

namespace pel {

namespace {

bool isBlank(const QVariant& v) {
    return Trim(NzStr(v).toString()).isEmpty();
}

bool passes(double bound, KijunGuard guard) {
    switch (guard) {
    case KijunGuard::None: return true;
    case KijunGuard::NonZero: return bound != 0.0;
    case KijunGuard::Positive: return bound > 0.0;
    }
    return false;
}

}  // namespace

KijunBounds KijunBounds::read(Recordset& rs) {
    KijunBounds b;
    for (int n = 1; n <= 5; ++n) {
        b.s[size_t(n - 1)] = rs.value(QStringLiteral("F_DATA%1_S").arg(n));
        b.e[size_t(n - 1)] = rs.value(QStringLiteral("F_DATA%1_E").arg(n));
    }
    return b;
}

// n must be 1 to 5 here and in the other column readers; the index is not checked.
double KijunBounds::S(int n) const {
    return NzVal(s[size_t(n - 1)]);
}

double KijunBounds::E(int n) const {
    return NzVal(e[size_t(n - 1)]);
}

QString KijunBounds::textS(int n) const {
    return NzStr(s[size_t(n - 1)]).toString();
}

bool KijunBounds::blankS(int n) const {
    return isBlank(s[size_t(n - 1)]);
}

bool KijunBounds::blankE(int n) const {
    return isBlank(e[size_t(n - 1)]);
}

bool KijunBounds::anyFilled() const {
    for (size_t i = 0; i < 5; ++i) {
        // Compares without trimming, so a bound holding a single space counts as filled here
        // although blankS and blankE call it blank.
        if (!NzStr(s[i]).toString().isEmpty() || !NzStr(e[i]).toString().isEmpty())
            return true;
    }
    return false;
}

std::optional<QString> KijunRankBySteps(const KijunBounds& b, double x, KijunSteps steps, KijunGuard guard,
                                        KijunWords words) {
    for (const KijunStep& step : steps) {
        const int n = step.col;
        // The words must reach as far as the highest col among the steps; their size is not
        // checked.
        const QString word = words[size_t(n - 1)].toString();
        switch (step.test) {
        case KijunTest::Band:
            if (b.S(n) <= x && x < b.E(n))
                return word;
            break;
        case KijunTest::Below:
            if (x < b.E(n))
                return word;
            break;
        case KijunTest::From:
            if (x >= b.S(n))
                return passes(b.S(n), guard) ? word : QString();
            break;
        case KijunTest::FromOrPass:
            // A refused bound lets the search go on to the next step, where From would end it with
            // the empty text.
            if (x >= b.S(n) && passes(b.S(n), guard))
                return word;
            break;
        case KijunTest::Over:
            if (x > b.S(n))
                return passes(b.S(n), guard) ? word : QString();
            break;
        case KijunTest::BandUp:
            if (b.S(n) < x && x <= b.E(n))
                return word;
            break;
        case KijunTest::AtMost:
            if (x <= b.E(n))
                return word;
            break;
        case KijunTest::SetFrom:
            // Blankness is tested apart from the number because a blank start reads as 0 and would
            // let x = 5 pass.
            if (!b.blankS(n) && x >= b.S(n))
                return word;
            break;
        case KijunTest::SetBand:
            if (!b.blankS(n) && x >= b.S(n) && (b.blankE(n) || x < b.E(n)))
                return word;
            break;
        case KijunTest::SetBelow:
            if (!b.blankE(n) && x < b.E(n))
                return word;
            break;
        }
    }
    return std::nullopt;
}

}  // namespace pel
