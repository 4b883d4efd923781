/*
 * Holds one parcel's twelve worksheet values in memory and moves them to and from its stored row.
 * LoadData finds the row by area, kind and parcel and keeps its code; storedValues, SaveData and
 * DeleteData then go by that code alone. LoadData therefore has to run before SaveData if an
 * existing row is to be rewritten, since a code of 0 means insert.
 */
#include "core/differential/FukuroKakusaCalc.h"

#include "core/common/MduMain.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMFukurochi.h"

#include <cmath>

namespace pel {

namespace {

// The order is that of FukuroValues: two blocks of six with the same layout, which the index
// arithmetic here relies on.
const char* const kColumns[12] = {
    "F_HIJUN_TAKU_GENKA",  "F_HIJUN_TAKU_CHISEKI",  "F_HIJUN_ROJI_GENKA",  "F_HIJUN_ROJI_CHISEKI",
    "F_HIJUN_CHISEKI",     "F_HIJUN_KAKUSA",        "F_CHOSEI_TAKU_GENKA", "F_CHOSEI_TAKU_CHISEKI",
    "F_CHOSEI_ROJI_GENKA", "F_CHOSEI_ROJI_CHISEKI", "F_CHOSEI_CHISEKI",    "F_CHOSEI_KAKUSA",
};

}  // namespace

int FukuroKakusaDecimals(int i) {
    const int k = i % 6;
    return k == 0 || k == 2 ? 4 : 2;
}

double FukuroKakusaRounded(int i, double value) {
    // As a number box rounds what it is given: the decimal figure nearest the value.
    return QString::number(value, 'f', FukuroKakusaDecimals(i)).toDouble();
}

// With A 0.8, B 100, C 0.5, D 20 and E 120 the ratio is 90 / 120 = 0.75 and the rate 0.25. A ratio
// above 1 gives a negative rate, also cut towards zero.
double FukuroKakusaRate(double A, double B, double C, double D, double E) {
    if (E == 0)
        return 0;
    const double ratio = (A * B + C * D) / E;
    return std::trunc((1 - ratio) * 100) / 100;
}

FukuroKakusaCalc::FukuroKakusaCalc(Database& obDB, qint32 lnJyokyoCode, qint32 lnTaishoCode, qint32 lnTaishoRuijiKbn)
    : m_db(obDB), m_jyokyoCode(lnJyokyoCode), m_taishoCode(lnTaishoCode), m_kbn(lnTaishoRuijiKbn) {}

namespace {

FukuroValues valuesOf(const ClsTOMFukurochi& record) {
    FukuroValues values{};
    for (int i = 0; i < 12; ++i)
        values[size_t(i)] = NzVal(record.COLDATA(QLatin1String(kColumns[i])));
    return values;
}

}  // namespace

void FukuroKakusaCalc::LoadData() {
    ClsTOMFukurochi record;
    record.Clear();
    record.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), m_jyokyoCode);
    record.setCOLDATA(QStringLiteral("F_DATA_KBN"), m_kbn);
    record.setCOLDATA(QStringLiteral("F_TAISHO_CODE"), m_taishoCode);
    // Reset before the read, so that nothing of an earlier load remains when no row is found.
    m_values.fill(0);
    m_recCode = 0;
    if (!record.ReadOtherKey(m_db))
        return;
    m_recCode = CLng(record.COLDATA(QStringLiteral("F_CODE")));
    m_values = valuesOf(record);
}

FukuroValues FukuroKakusaCalc::storedValues() const {
    ClsTOMFukurochi record;
    record.Clear();
    if (m_recCode == 0)
        return FukuroValues{};
    record.setCOLDATA(QStringLiteral("F_CODE"), m_recCode);
    if (!record.ReadPrimary(m_db))
        return FukuroValues{};
    return valuesOf(record);
}

// Reads the database at each call and compares the doubles exactly.
bool FukuroKakusaCalc::unsaved() const {
    return m_values != storedValues();
}

void FukuroKakusaCalc::setInput(int i, double value) {
    if (i == 5 || i == 11)
        return;
    m_values.at(size_t(i)) = FukuroKakusaRounded(i, value);
    // Both rows are worked out again whichever input changed, so a rate loaded or set by setValue
    // gives way to the computed one.
    for (const size_t base : {size_t(0), size_t(6)})
        m_values[base + 5] = FukuroKakusaRate(m_values[base], m_values[base + 1], m_values[base + 2],
                                              m_values[base + 3], m_values[base + 4]);
}

double FukuroKakusaCalc::FukuroKakusa() const {
    return m_values[11] != 0 ? m_values[11] : m_values[5];
}

bool FukuroKakusaCalc::SaveData() {
    ClsTOMFukurochi record;
    record.Clear();
    if (m_recCode != 0) {
        record.setCOLDATA(QStringLiteral("F_CODE"), m_recCode);
        // A known row that cannot be read ends the save; no new row is inserted in its place.
        if (!record.ReadPrimary(m_db))
            return false;
    }
    if ((m_recCode != 0 ? valuesOf(record) : FukuroValues{}) == m_values)
        return true;
    record.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), m_jyokyoCode);
    record.setCOLDATA(QStringLiteral("F_DATA_KBN"), m_kbn);
    record.setCOLDATA(QStringLiteral("F_TAISHO_CODE"), m_taishoCode);
    for (int i = 0; i < 12; ++i)
        record.setCOLDATA(QLatin1String(kColumns[i]), m_values[size_t(i)]);
    if (m_recCode == 0) {
        if (!record.InsertRec(m_db))
            return false;
        // Keeps the new row's code, so that the next save updates this row instead of inserting
        // another.
        m_recCode = CLng(record.COLDATA(QStringLiteral("F_CODE")));
        return true;
    }
    return record.UpdateRec(m_db);
}

void FukuroKakusaCalc::DeleteData() {
    if (m_recCode != 0) {
        ClsTOMFukurochi record;
        record.setCOLDATA(QStringLiteral("F_CODE"), m_recCode);
        record.DeletePrimary(m_db);
    }
    // With code and values both cleared, unsaved answers false until a value changes.
    m_recCode = 0;
    m_values.fill(0);
}

}  // namespace pel
