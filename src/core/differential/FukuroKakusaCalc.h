#pragma once

#include <QString>
#include <array>

namespace pel {

class Database;

// The landlocked-land calculator (袋地格差率計算表) without its dialog: the rate of one row of
// inputs, and the worksheet of one parcel in T_FUKUROCHI.
//
// A row is A the reduction rate and B the area of the effective building-land part, C and D the
// same of the access strip, E the parcel's total area. Its rate is 1 − (A × B + C × D) ÷ E cut
// towards zero at two decimals, in double arithmetic: a ratio of exactly 0.34 gives 0.65, since
// (1 − 0.34) × 100 lies just below 66. A total area of 0 gives 0.
double FukuroKakusaRate(double A, double B, double C, double D, double E);

// The twelve values of the worksheet: A to E and the rate of the row 比準表, then of the row 調整.
using FukuroValues = std::array<double, 12>;

// The decimals value i of the worksheet carries: the reduction rates A and C four, the areas B, D
// and E and the two rates two.
int FukuroKakusaDecimals(int i);
// Value i rounded to its decimals, as its box shows it: 0.12345 as A is 0.1235.
double FukuroKakusaRounded(int i, double value);

class FukuroKakusaCalc {
public:
    // The worksheet of the parcel: lnTaishoCode of kind lnTaishoRuijiKbn under the area.
    FukuroKakusaCalc(Database& obDB, qint32 lnJyokyoCode, qint32 lnTaishoCode, qint32 lnTaishoRuijiKbn);

    // Reads the stored row: its code and values as stored (rates included, not recomputed);
    // without one, code 0 and every value 0.
    void LoadData();
    const FukuroValues& values() const { return m_values; }
    // Sets input i (0 to 4 the row 比準表's A to E, 6 to 10 the row 調整's), rounded to its
    // decimals, and recomputes both rates; the rates themselves (5 and 11) are not inputs.
    void setInput(int i, double value);
    // Overwrites a value as it is, without recomputing (a value loaded into the dialog).
    void setValue(int i, double value) { m_values.at(size_t(i)) = value; }
    // The rate handed back: the row 調整's when it is not 0, else the row 比準表's.
    double FukuroKakusa() const;
    qint32 RecCode() const { return m_recCode; }

    // Writes the worksheet: the stored row, or a new one on the first save. Nothing is written
    // when the worksheet is stored as it is (no row reads as every value 0). False, with nothing
    // written, when the stored row has gone or cannot be rewritten.
    bool SaveData();
    // Whether the values differ from what is stored (no row reads as every value 0), so that a
    // save would change the case.
    bool unsaved() const;
    // Deletes the stored row (when there is one) and sets every value to 0; a later save then
    // writes a new row.
    void DeleteData();

private:
    // The values of the parcel's stored row; every value 0 without one.
    FukuroValues storedValues() const;

    Database& m_db;
    qint32 m_jyokyoCode;
    qint32 m_taishoCode;
    qint32 m_kbn;
    qint32 m_recCode = 0;
    FukuroValues m_values{};
};

}  // namespace pel
