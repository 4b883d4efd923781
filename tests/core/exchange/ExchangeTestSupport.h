#pragma once

#include "core/exchange/ColDef.h"
#include "core/exchange/UniFmtBase.h"
#include "core/exchange/UniFmtLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace pel::test {

// A golden exchange file kept beside these tests (byte-exact, in Windows' Japanese code page).
QString goldenFile(const QString& name);

// A layout a test makes for itself: field names "COLDATA01" on, long names "[列n]" unless given.
class TestLayout {
public:
    TestLayout& text(qint32 length, const QString& longName = {});
    TestLayout& code(qint32 length, const QString& longName = {});
    // "Integer", "Long" or "Currency", with a sign mode and decimals (no range).
    TestLayout& number(const char* type = "Long", qint32 signMode = 0, qint32 decimals = 0,
                       const QString& longName = {});
    // n text columns of length 20.
    TestLayout& texts(qint32 n);
    // The range of the last column added, as the layouts write it ("0", "999.9").
    TestLayout& range(const char* minValue, const char* maxValue);
    LayoutTable rows() const { return m_rows; }

private:
    TestLayout& add(const char* type, qint32 length, qint32 signMode, qint32 decimals, bool pad,
                    const QString& longName);
    const char* keep(const QString& text);

    std::deque<QByteArray> m_texts;  // a deque keeps the texts where they are
    std::vector<ColDefRow> m_rows;
};

// The members in which two columns differ, by name: "FieldName", "ColName", "FieldType", "Length"
// (both lengths), "SignMode", "HeaderCaption", "LongName", "Range" (bounds and decimals), "NaviNo"
// and "ZeroPadCode".
QStringList differingMembers(const ColDef& x, const ColDef& y);

// An exchange object of the generation T holding the layout registered under the builder's name;
// without columns when the name has none.
template <typename T>
std::unique_ptr<T> builtLayout(const char* builder) {
    auto obj = std::make_unique<T>();
    if (const std::optional<LayoutTable> rows = layoutBuilder(QString::fromLatin1(builder)))
        obj->BuildLayout(*rows);
    return obj;
}

// The field name of column k: "COLDATA01" … "COLDATA99", "COLDATA100" ….
QString coldataName(qint32 k);

// Column numbers: each range from..to in turn; every third column of a range (one member of a
// run of three-column detail items); lists one after the other.
std::vector<qint32> columnRange(std::initializer_list<std::pair<qint32, qint32>> ranges);
std::vector<qint32> everyThird(qint32 from, qint32 to);
std::vector<qint32> joined(std::initializer_list<std::vector<qint32>> parts);

// Column numbers written as runs: {5} is column 5, {9, 13} columns 9 to 13, {25, 58, 3} every
// third column from 25 to 58; expanded in ascending order.
struct Run {
    qint32 first;
    qint32 last = 0;
    qint32 step = 1;
};
using Columns = std::vector<Run>;
std::vector<qint32> expand(const Columns& runs);

// The columns a value stored under the key lands in: the one column the key finds, or none.
// Clears the record first.
std::vector<qint32> columnsStoredBy(UniFmtBase& obj, const QString& key);

// Expects the builder to be registered with its count of columns, the field names "COLDATA01" …,
// long names unique once widened and each the key of its own column (also when written in full
// width after its opening bracket), every value Empty and no column Dirty.
void expectCarriedLayout(const UniFmtBase& obj, const char* builder, qint32 columns);

// The members (as differingMembers names them) in which the columns of one number differ, over
// the columns both layouts have.
std::map<QString, std::vector<qint32>> differencesByMember(const UniFmtBase& a, const UniFmtBase& b);

// Registers a layout under a builder's name for the test's lifetime, putting back what was there.
class ScopedBuilder {
public:
    ScopedBuilder(const QString& name, LayoutTable rows);
    ~ScopedBuilder();
    ScopedBuilder(const ScopedBuilder&) = delete;
    ScopedBuilder& operator=(const ScopedBuilder&) = delete;

private:
    QString m_name;
    std::optional<LayoutTable> m_previous;
};

}  // namespace pel::test
