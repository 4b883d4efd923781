#pragma once

#include "core/platform/vb/VbValue.h"
#include "core/records/worksheets/WorksheetRecord.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

namespace pel {

// How a computed value is brought to its precision before it is stored: not at all, through
// RoundCurrency (digit setting, calculation type), through RoundValue (mode, digit) or by the
// price truncation MarumeKakakuCur. Every worksheet rounding goes through one of these, so that a
// price on the sheet is the price the other screens and forms round the same way.
struct Rounding {
    enum class By { None, Currency, Value, Price };
    By by = By::None;
    qint32 first = 0;   // RoundCurrency's digit setting, RoundValue's mode
    qint32 second = 0;  // RoundCurrency's calculation type, RoundValue's digit

    static constexpr Rounding none() { return {}; }
    static constexpr Rounding currency(qint32 keta, qint32 type) { return {By::Currency, keta, type}; }
    static constexpr Rounding value(qint32 mode, qint32 digit) { return {By::Value, mode, digit}; }
    static constexpr Rounding price() { return {By::Price, 0, 0}; }
    // Raises 6 when the value leaves the fixed-point range on its way through RoundCurrency.
    double apply(double v) const;
};

// Checked arithmetic of the recalculations: an unguarded division by zero is an error (11), not
// an infinity; a result beyond double range is an overflow (6); a power that cannot be taken (a
// negative base with a fractional exponent) is an invalid call (5).
double finiteResult(double v);
double quotient(double dividend, double divisor);
double power(double base, double exponent);
// The same in fixed point: the quotient or power is taken in double precision and brought back to
// four decimals, halves to even.
Currency quotient(Currency dividend, Currency divisor);
Currency power(Currency base, Currency exponent);
// A value times 100 and divided by 100, in double precision, brought back to four decimals.
Currency hundredfold(Currency value);
Currency hundredth(Currency value);

// One rule of a worksheet's recalculation: when the assigned column is one of its triggers (no
// trigger list: any column of its group), the formula's result, rounded, is stored into the
// target and announced. A rule without a target runs its action instead (a step that is no
// single formula, such as rerunning a totals row).
template <class Record>
struct WorksheetRule {
    QStringList triggers;
    QString target;
    std::function<double(const Record&)> formula;
    Rounding rounding;
    std::function<void(Record&)> action;
};

// The columns a group answers for, and its rules in the order they run.
template <class Record>
struct RuleGroup {
    QStringList names;
    std::vector<WorksheetRule<Record>> rules;
};

// The rule groups of one worksheet, tried in order: the first group that lists a column runs.
template <class Record>
class RuleTable {
public:
    explicit RuleTable(std::vector<RuleGroup<Record>> groups) : m_groups(std::move(groups)) {
        const TableDef& def = Record::definition();
        for (size_t g = 0; g < m_groups.size(); ++g) {
            for (const QString& name : m_groups[g].names) {
                if (!m_groupOf.contains(name))
                    m_groupOf.insert(name, g);
            }
            for (const WorksheetRule<Record>& rule : m_groups[g].rules)
                m_targetPositions.push_back(rule.target.isEmpty() ? 0 : def.position(rule.target));
        }
    }

    // Runs the rules of the column's group that the column triggers. An error ends the run: the
    // rules after it are skipped, what earlier rules stored stays.
    void run(Record& record, const QString& szColumn) const {
        const auto found = m_groupOf.constFind(szColumn);
        if (found == m_groupOf.constEnd())
            return;
        for (const WorksheetRule<Record>& rule : m_groups[*found].rules) {
            if (!rule.triggers.isEmpty() && !rule.triggers.contains(szColumn))
                continue;
            if (rule.target.isEmpty())
                rule.action(record);
            else
                record.storeAndAnnounce(rule.target, rule.rounding.apply(finiteResult(rule.formula(record))));
        }
    }

    // The whole recalculation of a worksheet whose every result follows from the inputs in one
    // pass: every rule of every group, in order, whatever was assigned. Each result is stored
    // without recomputing anything else (the later rules read it) and then announced, so each is
    // announced once per pass. An error ends the pass and reaches the caller: the results stored
    // before it keep their new values, the later ones their previous values.
    void runPass(Record& record) const {
        // A record of the worksheet's own table stores each result at the place found once.
        const bool ownTable = &record.tableDef() == &Record::definition();
        auto position = m_targetPositions.begin();
        for (const RuleGroup<Record>& group : m_groups) {
            for (const WorksheetRule<Record>& rule : group.rules) {
                const qint32 at = *position++;
                if (rule.target.isEmpty())
                    rule.action(record);
                else
                    record.storeQuietlyAndAnnounce(ownTable ? at : record.ColIndex(rule.target), rule.target,
                                                   rule.rounding.apply(finiteResult(rule.formula(record))));
            }
        }
    }

private:
    std::vector<RuleGroup<Record>> m_groups;
    QHash<QString, size_t> m_groupOf;
    // Each rule's target's position in the worksheet's own table, the rules in order.
    std::vector<qint32> m_targetPositions;
};

// A worksheet record that recomputes the columns derived from an assigned one and announces each
// column it stored with ChangeData, after the columns depending on it have been recomputed and
// announced (deepest first); the assigned column itself is not announced. A worksheet whose
// results all follow in one pass (RuleTable::runPass) announces them in the pass's order instead.
// The signal is raised
// synchronously: a listener runs before the recalculation goes on, and may store again.
class RecalculatingWorksheet : public QObject, public WorksheetRecord {
    Q_OBJECT

signals:
    void ChangeData(const QString& szFieldName);

protected:
    RecalculatingWorksheet(const TableDef& def, const QString& ownerColumn) : WorksheetRecord(def, ownerColumn) {}

    // Stores a computed value through setCOLDATA (so what depends on it follows), then announces it.
    void storeAndAnnounce(const QString& szColumn, const QVariant& vValue);
    // Stores a value without recomputing anything, then announces it.
    void storeQuietlyAndAnnounce(const QString& szColumn, const QVariant& vValue);
    // The same for the column at lnIndex, named szColumn.
    void storeQuietlyAndAnnounce(qint32 lnIndex, const QString& szColumn, const QVariant& vValue);

    // A column read for a calculation: Empty counts as 0, a text that reads as a number as that
    // number; any other text raises 13, Null 94.
    double num(const QString& szColumn) const { return CDbl(COLDATA(szColumn)); }
    // The same as a fixed-point value of four decimals (halves to even).
    Currency cur(const QString& szColumn) const { return CCur(COLDATA(szColumn)); }
    // A column read as text: Empty and Null are the empty text.
    QString text(const QString& szColumn) const;

    template <class>
    friend class RuleTable;
};

}  // namespace pel
