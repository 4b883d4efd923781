#pragma once

#include "core/exchange/ColDef.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace pel {

// The column list of an exchange object: the ColDef records of one layout, numbered from 1 to
// count(), and the keys that find them.
//
// A key finds a column (find) by the first rule that applies:
//   1. a number, or a text that reads wholly as one ("12", " 3 "), is the column number, converted
//      with CLng; a number outside 1..count() or beyond the 32-bit range finds none;
//   2. a text beginning with the half-width "[" is a long name: the first column whose LongName
//      equals it once both are widened (StrConv vbWide: "ｺｰﾄﾞ" matches "コード", "[" matches "［"),
//      compared exactly;
//   3. any other text is a field name: the first column whose FieldName equals it, case counting.
// The widened long names are kept with the layout, so a look-up widens only its key, and a key
// spelt exactly as a column's long name is found without being widened at all.
class UniFmtLayout {
public:
    // Empties the list and appends the rows of the table in order; every value starts Empty.
    void build(LayoutTable rows);
    void clear();

    qint32 count() const { return qint32(m_cols.size()); }
    // Column k, 1 <= k <= count().
    ColDef& at(qint32 k) { return m_cols[size_t(k - 1)]; }
    const ColDef& at(qint32 k) const { return m_cols[size_t(k - 1)]; }
    bool contains(qint32 k) const { return k >= 1 && k <= count(); }

    // The column the key finds, 0 when none.
    qint32 find(const QVariant& key) const;

private:
    // Each long name as written, and widened, to the first column carrying it.
    qint32 findLongName(const QString& key) const;

    std::vector<ColDef> m_cols;
    QHash<QString, qint32> m_fieldNames;
    QHash<QString, qint32> m_longNames;
    QHash<QString, qint32> m_wideLongNames;
};

// The layout builders by name ("LayoutH18_JIREI10_Hyojun"): the layouts this program carries are
// registered from the start; InitClass chooses a builder by name and gets no layout while that
// name has none. A table registered under a name it already has replaces the earlier one. The
// table must outlive its registration.
void registerLayoutBuilder(const QString& name, LayoutTable rows);
void unregisterLayoutBuilder(const QString& name);
// The table registered under the name; none when the name has no builder.
std::optional<LayoutTable> layoutBuilder(const QString& name);

}  // namespace pel
