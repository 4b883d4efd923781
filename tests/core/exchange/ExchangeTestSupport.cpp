/*
 * Shared helpers for the exchange tests. Some spell out expected values, such as field names and
 * lists of column numbers; others probe an exchange object and report which members differ or
 * which columns a key reaches. Two classes supply layouts: TestLayout collects columns through
 * chained calls, and ScopedBuilder puts a layout into the shared registry for its own lifetime.
 * The rows of a TestLayout point into texts it owns, so it has to outlive the use of its rows.
 */
#include "ExchangeTestSupport.h"

#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbValue.h"

#include <QDir>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace pel::test {

QString goldenFile(const QString& name) {
    return QDir(QStringLiteral(PEL_TESTS_SOURCE_DIR "/core/exchange/golden")).filePath(name);
}

// Members that belong together are reported once, so a column differing in both lengths gives a
// single "Length". Dirty is not compared.
QStringList differingMembers(const ColDef& x, const ColDef& y) {
    const std::pair<const char*, bool> members[] = {
        {"FieldName", x.FieldName == y.FieldName},
        {"ColName", x.ColName == y.ColName},
        {"FieldType", x.FieldType == y.FieldType},
        {"Length", x.Length == y.Length && x.Length2 == y.Length2},
        {"SignMode", x.SignMode == y.SignMode},
        {"HeaderCaption", x.HeaderCaption == y.HeaderCaption},
        {"LongName", x.LongName == y.LongName},
        {"Range", x.MaxValue == y.MaxValue && x.MinValue == y.MinValue && x.SmallNum == y.SmallNum},
        {"NaviNo", x.NaviNo == y.NaviNo},
        {"ZeroPadCode", x.ZeroPadCode == y.ZeroPadCode},
    };
    QStringList differing;
    for (const auto& [member, same] : members) {
        if (!same)
            differing << QString::fromLatin1(member);
    }
    return differing;
}

QString coldataName(qint32 k) {
    return QStringLiteral("COLDATA%1").arg(k, k < 100 ? 2 : 3, 10, QLatin1Char('0'));
}

std::vector<qint32> columnRange(std::initializer_list<std::pair<qint32, qint32>> ranges) {
    std::vector<qint32> out;
    for (const auto& [from, to] : ranges)
        for (qint32 k = from; k <= to; ++k)
            out.push_back(k);
    return out;
}

std::vector<qint32> everyThird(qint32 from, qint32 to) {
    std::vector<qint32> out;
    for (qint32 k = from; k <= to; k += 3)
        out.push_back(k);
    return out;
}

std::vector<qint32> joined(std::initializer_list<std::vector<qint32>> parts) {
    std::vector<qint32> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<qint32> expand(const Columns& runs) {
    std::vector<qint32> out;
    for (const Run& r : runs) {
        // A run given by its first column alone has last 0, and max turns it into first to first:
        // {5} gives 5 once. The step has to be positive for the loop to end.
        for (qint32 k = r.first; k <= std::max(r.first, r.last); k += r.step)
            out.push_back(k);
    }
    // Runs may interleave, so the numbers are sorted at the end; a column named by two runs stays
    // in twice.
    std::sort(out.begin(), out.end());
    return out;
}

// Stores a marker under the key and looks through all the columns, so a key reaching two columns
// would show both.
std::vector<qint32> columnsStoredBy(UniFmtBase& obj, const QString& key) {
    const QVariant mark(QStringLiteral("found"));
    obj.ClearData();
    obj.setCOLDATA(key, mark);
    std::vector<qint32> out;
    for (qint32 k = 1; k <= obj.DataCnt(); ++k)
        if (obj.COLDATA(k) == mark)
            out.push_back(k);
    return out;
}

void expectCarriedLayout(const UniFmtBase& obj, const char* builder, qint32 columns) {
    SCOPED_TRACE(builder);
    ASSERT_TRUE(layoutBuilder(QString::fromLatin1(builder)).has_value());
    ASSERT_EQ(obj.DataCnt(), columns);
    QSet<QString> wide;
    for (qint32 k = 1; k <= columns; ++k) {
        EXPECT_EQ(obj.FieldName(k), coldataName(k));
        EXPECT_EQ(obj.FieldName(coldataName(k)), coldataName(k));
        const QString longName = obj.LongName(k);
        EXPECT_FALSE(wide.contains(toWide(longName))) << "repeated: " << longName.toStdString();
        wide.insert(toWide(longName));
        // mid(1) takes off the opening bracket before widening, and a half-width one is put back
        // in front.
        EXPECT_EQ(obj.FieldName(QLatin1Char('[') + toWide(longName.mid(1))), coldataName(k));
        EXPECT_TRUE(IsEmpty(obj.COLDATA(k)));
        EXPECT_FALSE(obj.columnDef(k).Dirty);
    }
    // One past the last column gives an empty name.
    EXPECT_EQ(obj.FieldName(columns + 1), QString());
}

std::map<QString, std::vector<qint32>> differencesByMember(const UniFmtBase& a, const UniFmtBase& b) {
    std::map<QString, std::vector<qint32>> out;
    // Columns beyond the shorter layout are passed over.
    for (qint32 k = 1; k <= std::min(a.DataCnt(), b.DataCnt()); ++k)
        for (const QString& member : differingMembers(a.columnDef(k), b.columnDef(k)))
            out[member].push_back(k);
    return out;
}

TestLayout& TestLayout::text(qint32 length, const QString& longName) {
    return add("String", length, 2, 0, false, longName);
}

TestLayout& TestLayout::code(qint32 length, const QString& longName) {
    return add("String", length, 2, 0, true, longName);
}

TestLayout& TestLayout::number(const char* type, qint32 signMode, qint32 decimals, const QString& longName) {
    return add(type, 0, signMode, decimals, false, longName);
}

TestLayout& TestLayout::texts(qint32 n) {
    for (qint32 i = 0; i < n; ++i)
        text(20);
    return *this;
}

TestLayout& TestLayout::range(const char* minValue, const char* maxValue) {
    m_rows.back().MinValue = minValue;
    m_rows.back().MaxValue = maxValue;
    return *this;
}

TestLayout& TestLayout::add(const char* type, qint32 length, qint32 signMode, qint32 decimals, bool pad,
                            const QString& longName) {
    // Counted before the row is added, so the first column is number 1.
    const qint32 k = qint32(m_rows.size()) + 1;
    const QString fieldName = QStringLiteral("COLDATA%1").arg(k, k < 100 ? 2 : 3, 10, QLatin1Char('0'));
    const QString name = QStringLiteral("列%1").arg(k);
    const char* shortName = keep(name);
    m_rows.push_back({keep(fieldName), shortName, type, length, length, signMode, shortName,
                      keep(longName.isEmpty() ? QLatin1Char('[') + name + QLatin1Char(']') : longName), "", "",
                      decimals, 0, pad});
    return *this;
}

// Returns a pointer into the stored UTF-8 bytes, good for as long as this TestLayout keeps them.
const char* TestLayout::keep(const QString& text) {
    m_texts.push_back(text.toUtf8());
    return m_texts.back().constData();
}

// The layout already under the name is fetched before the body registers the new one; the other
// way round it would save its own rows.
ScopedBuilder::ScopedBuilder(const QString& name, LayoutTable rows) : m_name(name), m_previous(layoutBuilder(name)) {
    registerLayoutBuilder(name, rows);
}

ScopedBuilder::~ScopedBuilder() {
    if (m_previous)
        registerLayoutBuilder(m_name, *m_previous);
    else
        unregisterLayoutBuilder(m_name);
}

}  // namespace pel::test
