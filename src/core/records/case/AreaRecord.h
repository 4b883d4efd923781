#pragma once

#include "core/platform/db/Database.h"
#include "core/records/TableRecord.h"

#include <QHash>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace pel {

class ComparableRecord;

// One case slot of an area record: the columns through which a neighbourhood area (T_JYOKYO) or a
// similar area (T_RUIJI) adopts one comparable of the case folder's comparables database
// (Hikaku.MDB), and the columns that price it.
//
// Identity. A point slot names its point by number 1 (text), numbers 2 and 3 and the price date,
// matched with the point's F_NUMBER1, F_NUMBER2, F_NUMBER3 and F_JITEN. A transaction or income
// slot has one number column fewer: its number 1 goes to F_NUMBER1, its "number 2" column holds the
// case's F_NUMBER3, and F_NUMBER2 is always 0, so only cases numbered that way can be adopted.
// The symbol column (…_FUGOU) is a display label and no part of the identity.
struct CaseSlot {
    enum class Kind { PublishedPoint, BenchmarkPoint, Transaction, Income };
    Kind kind;
    const char* number1;     // → F_NUMBER1
    const char* number2;     // points → F_NUMBER2; cases → F_NUMBER3
    const char* number3;     // points → F_NUMBER3; cases: none (nullptr)
    const char* date;        // → F_JITEN
    const char* symbol;
    const char* differential;  // decided individual differential, signed on 100
    const char* rate;          // time-adjustment rate, 100-based, 0 = not set
    const char* price;         // standardised price, written by the record itself

    bool isPoint() const { return kind == Kind::PublishedPoint || kind == Kind::BenchmarkPoint; }
};

// The twelve slots in the order a full recalculation prices them: transaction cases 1 to 5, the
// published point, the benchmark point, income cases 1 to 5.
const std::array<CaseSlot, 12>& caseSlots();
// The slots by kind.
const CaseSlot& publishedPointSlot();
const CaseSlot& benchmarkPointSlot();
const CaseSlot& transactionSlot(int n);  // 1 .. 5

// A slot is empty when its number 1 and its date are the empty text and its numbers are 0 (a
// value that is no number counts as 0).
bool slotIsEmpty(const TableRecord& record, const CaseSlot& slot);
// A slot that adopts nothing: no number 1 and no number, whatever its date says. Such a slot
// names no comparable the program could have registered.
bool slotHasNoNumber(const TableRecord& record, const CaseSlot& slot);

// A comparable a slot adopts: the slot's kind and its identity as the comparable's own columns
// (F_NUMBER1 text, F_NUMBER2, F_NUMBER3, F_JITEN text).
struct AdoptedComparable {
    CaseSlot::Kind kind;
    QString number1;
    double number2;
    double number3;
    QString date;
};
// What the slot adopts, read with NzStr and NzVal; nothing for a slot without a number, whatever
// its date (a date alone names no comparable).
std::optional<AdoptedComparable> adoptedBy(const TableRecord& record, const CaseSlot& slot);

// The 100-based factors a transaction or income case's price is divided by when its slot prices
// it (each on the 100 scale: the price × 100 ÷ the factor): its circumstances correction
// F_JIREI_JIJYO_HOSEI, and its built-on reduction, 100 when F_JIREI_TATE_KBN is 1 (struck out),
// else F_JIREI_TATE_HOSEI. A factor of 0 is one not entered and counts as 100.
double caseCircumstancesFactor(const TableRecord& comparable);
double caseBuiltOnFactor(const TableRecord& comparable);
// The time-adjustment rate the slot of an area record is priced with: its rate, 100 when it is 0
// (none computed, as when the case has no valuation date).
double slotTimeRate(const TableRecord& record, const CaseSlot& slot);

// An area record: the neighbourhood area (ClsTOMJyokyo) or a similar area (ClsTOMRuiji). Both
// keep the standardised prices of their twelve comparables up to date inside the record.
//
// Recalculation. While a comparables database is attached (DBPath or DBHikakuObj) and DirtyEvent
// is on, assigning a slot's identity column, its decided differential or its time-adjustment rate
// reprices that slot; assigning F_CHIIKI_SHUSEI_KAKUSA, or calling ReCalcKakaku / CalcKingaku,
// reprices all twelve in caseSlots() order. Any other column (a symbol, a table differential, a
// price itself) reprices nothing. Loading a row (RsToObj) and the copy members never reprice:
// the stored prices are taken as they are. Clear does reprice (its emptied trigger columns come
// before the price columns, so every price ends at 0 either way).
//
// A slot's price, in double precision and exactly this order, truncated to a whole number
// (RoundValue mode 2 at position 0):
//   points:  v = P ÷ D × 100 (0 when D = 0); v = v × R ÷ 100; v = v × T ÷ 100
//   cases:   v = P; v = v ÷ J × 100; v = v × T ÷ 100; v = v ÷ B × 100;
//            v = v ÷ D × 100 (0 when D = 0); v = v × R ÷ 100
// with P the comparable's price (F_KOUKI_KAKAKU of a point, F_JIREI_KAKAKU of a case), D = 100 +
// the slot's differential, R = 100 + F_CHIIKI_SHUSEI_KAKUSA, T the slot's rate, J and B the case's
// circumstances correction and built-on reduction (caseCircumstancesFactor, caseBuiltOnFactor).
// T, J and B count as 100 when they are 0; D and R do not (a differential of −100 prices at 0).
// Points always take R; cases take it only in a similar-area record (the neighbourhood area's own
// cases are not corrected regionally).
//
// The comparable of each slot is cached: while the slot's identity equals the cached one's (a
// Null operand counts as equal) and the cache holds a row, no database read happens. Otherwise the
// comparable is read again by ReadNo; a miss or a failed read prices the slot at 0 and leaves the
// cache empty, so the next assignment reads again. Attaching another database, or editing the
// comparable in it, does not refresh a cache that still matches.
//
// Failures. An error while pricing (a text where a number is needed) leaves the slot being priced
// at 0 and the later slots of the same recalculation as they were. An assignment swallows it;
// ReCalcKakaku and CalcKingaku raise it to the caller.
class AreaRecord : public TableRecord {
public:
    ~AreaRecord() override;

    // Remembers the case folder. When szPath is not empty and no comparables database is attached,
    // opens the folder's Hikaku.MDB shared, with the ownership check and its messages
    // (OpenCheckedDatabase), and attaches whatever that yields: a refused file is attached after
    // the warning, a file that cannot be opened leaves none. The record owns a database it opened
    // and closes it when destroyed or when another is attached. Reprices nothing.
    void DBPath(const QString& szPath);
    // Attaches the caller's open comparables database in place of any attached one (nullptr
    // detaches). The caller keeps it open while the record uses it. Reprices nothing.
    void DBHikakuObj(Database* obDB);
    // Both reprice all twelve slots, as an assignment of F_CHIIKI_SHUSEI_KAKUSA does (nothing
    // without a database or with DirtyEvent off); errors are raised.
    void ReCalcKakaku();
    void CalcKingaku() { ReCalcKakaku(); }

protected:
    // bRegionalOnCases: whether the transaction and income prices include the regional
    // differential (the similar-area record's rule).
    AreaRecord(const TableDef& def, bool bRegionalOnCases);

    // The columns both area tables have, each list in its order: the slots' identity and symbol
    // columns (transaction slots, income slots, published point, benchmark point), the adoption
    // flags, and the differentials, rates and standardised prices of the slots.
    static std::span<const ColumnDef> slotColumns();
    static std::span<const ColumnDef> adoptionFlagColumns();
    static std::span<const ColumnDef> resultColumns();
    // The lists one after the other: a table's column list from its own and the shared parts.
    static std::vector<ColumnDef> joinColumns(std::initializer_list<std::span<const ColumnDef>> parts);

    const QString& caseFolder() const { return m_dbPath; }
    // The attached comparables database, or nullptr.
    Database* comparablesDatabase() const { return m_hikaku; }

    void columnAssigned(qint32 lnIndex, const QVariant& vPrevious) override;

private:
    struct Resolved {
        qint32 number1, number2, number3, date, differential, rate, price;
    };
    static constexpr int kAllSlots = -1;

    void priceSlot(int k);
    // The comparable of slot k, read or cached; nullptr when the database has none.
    const ComparableRecord* comparableOf(int k);

    bool m_regionalOnCases;
    qint32 m_regionalColumn;
    std::array<Resolved, 12> m_columns{};
    // Column index → slot in caseSlots() order, or kAllSlots.
    QHash<qint32, int> m_triggers;

    QString m_dbPath;
    DatabasePtr m_ownedDb;  // opened through DBPath
    Database* m_hikaku = nullptr;
    std::array<std::unique_ptr<ComparableRecord>, 12> m_cache;
    std::array<bool, 12> m_cacheHolds{};
};

}  // namespace pel
