/*
 * Provides the rounding, storing and checked arithmetic that worksheet recalculations share.
 * Computed values are stored either through setCOLDATA, which lets dependent columns follow, or
 * quietly, and are announced afterwards in both cases. The arithmetic turns results that are not
 * finite into Visual Basic errors, which end the running step.
 */
#include "core/records/worksheets/RecalculatingWorksheet.h"

#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/records/MduPelvaro.h"

#include <cmath>

namespace pel {

double Rounding::apply(double v) const {
    switch (by) {
    case By::None: return v;
    // The value passes through fixed point first, so only four decimals reach RoundCurrency.
    case By::Currency: return RoundCurrency(Currency::fromDouble(v), first, second).toDouble();
    case By::Value: return RoundValue(v, qint16(first), qint16(second));
    case By::Price: return MarumeKakakuCur(v);
    }
    return v;
}

// Dependent columns are recomputed and announced inside setCOLDATA, hence before this column's own
// signal.
void RecalculatingWorksheet::storeAndAnnounce(const QString& szColumn, const QVariant& vValue) {
    setCOLDATA(szColumn, vValue);
    emit ChangeData(szColumn);
}

void RecalculatingWorksheet::storeQuietlyAndAnnounce(const QString& szColumn, const QVariant& vValue) {
    storeQuietlyAndAnnounce(ColIndex(szColumn), szColumn, vValue);
}

void RecalculatingWorksheet::storeQuietlyAndAnnounce(qint32 lnIndex, const QString& szColumn, const QVariant& vValue) {
    storeValue(lnIndex, vValue);
    emit ChangeData(szColumn);
}

QString RecalculatingWorksheet::text(const QString& szColumn) const {
    const QVariant v = COLDATA(szColumn);
    return IsNull(v) ? QString() : CStr(v);
}

double finiteResult(double v) {
    // For example, a base of −8 with an exponent of 0.5.
    if (std::isnan(v))
        raiseVbError(vberr::InvalidProcedureCall);
    if (std::isinf(v))
        raiseVbError(vberr::Overflow);
    return v;
}

double quotient(double dividend, double divisor) {
    if (divisor == 0.0)
        raiseVbError(vberr::DivisionByZero);
    return finiteResult(dividend / divisor);
}

double power(double base, double exponent) {
    // Tested beforehand, because std::pow would give an infinity here and finiteResult would
    // report it as an overflow.
    if (base == 0.0 && exponent < 0)
        raiseVbError(vberr::DivisionByZero);
    return finiteResult(std::pow(base, exponent));
}

Currency quotient(Currency dividend, Currency divisor) {
    // 1 / 3 comes back as 0.3333.
    return Currency::fromDouble(quotient(dividend.toDouble(), divisor.toDouble()));
}

Currency power(Currency base, Currency exponent) {
    return Currency::fromDouble(power(base.toDouble(), exponent.toDouble()));
}

Currency hundredfold(Currency value) {
    return Currency::fromDouble(value.toDouble() * 100);
}

Currency hundredth(Currency value) {
    return Currency::fromDouble(value.toDouble() / 100);
}

}  // namespace pel
