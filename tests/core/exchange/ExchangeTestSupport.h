#pragma once

#include "core/exchange/ColDef.h"
#include "core/exchange/UniFmtLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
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
