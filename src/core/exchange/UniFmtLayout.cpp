/*
 * Turns a constant table of column rows into a numbered column list with its look-up indexes, and
 * keeps the registry that hands out such tables by name. One pass of build fills the list and
 * three hashes from names to column numbers; find then answers from them, with 0 for no column.
 * The numbers in the hashes hold only for the list they were built with, so all four are emptied
 * together. The registry is a single map shared by the whole program, independent of any layout
 * object.
 */
#include "core/exchange/UniFmtLayout.h"

#include "core/exchange/layouts/Layouts.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbValue.h"

#include <exception>

namespace pel {

void UniFmtLayout::build(LayoutTable rows) {
    clear();
    m_cols.reserve(rows.size());
    for (const ColDefRow& row : rows) {
        ColDef col;
        col.FieldName = QString::fromUtf8(row.FieldName);
        col.ColName = QString::fromUtf8(row.ColName);
        col.FieldType = QString::fromUtf8(row.FieldType);
        col.Length = row.Length;
        col.Length2 = row.Length2;
        col.SignMode = row.SignMode;
        col.HeaderCaption = QString::fromUtf8(row.HeaderCaption);
        col.LongName = QString::fromUtf8(row.LongName);
        col.MaxValue = QString::fromUtf8(row.MaxValue);
        col.MinValue = QString::fromUtf8(row.MinValue);
        col.SmallNum = row.SmallNum;
        col.NaviNo = row.NaviNo;
        col.ZeroPadCode = row.ZeroPadCode;
        m_cols.push_back(std::move(col));

        const ColDef& added = m_cols.back();
        const qint32 k = count();
        // A name carried twice finds its first column.
        if (!m_fieldNames.contains(added.FieldName))
            m_fieldNames.insert(added.FieldName, k);
        if (!m_longNames.contains(added.LongName)) {
            const QString wide = toWide(added.LongName);
            if (!m_wideLongNames.contains(wide))
                m_wideLongNames.insert(wide, k);
            // The exact spelling is given the first column of its widened form, so both look-ups
            // agree: with "ｺｰﾄﾞ" in column 3 and "コード" in column 7, either spelling finds 3.
            m_longNames.insert(added.LongName, m_wideLongNames.value(wide));
        }
    }
}

void UniFmtLayout::clear() {
    m_cols.clear();
    m_fieldNames.clear();
    m_longNames.clear();
    m_wideLongNames.clear();
}

qint32 UniFmtLayout::find(const QVariant& key) const {
    try {
        if (key.typeId() == QMetaType::QString) {
            const QString text = key.toString();
            // A text beginning with "[" never reads as a number.
            if (text.startsWith(QLatin1Char('[')))
                return findLongName(text);
            if (!IsNumeric(key))
                return m_fieldNames.value(text, 0);
        } else if (!IsNumeric(key)) {
            return 0;
        }
        const qint32 k = CLng(key);
        // at() does not check its index, so a number outside the list has to become 0 here.
        return contains(k) ? k : 0;
    } catch (const std::exception&) {
        return 0;  // a number beyond the 32-bit range
    }
}

qint32 UniFmtLayout::findLongName(const QString& key) const {
    const auto exact = m_longNames.constFind(key);
    if (exact != m_longNames.constEnd())
        return *exact;
    return m_wideLongNames.value(toWide(key), 0);
}

namespace {

// The map is filled on the first call, so even a registration made during static initialisation
// finds it ready. The filling runs once: a carried layout that is unregistered stays absent until
// it is registered again.
QHash<QString, LayoutTable>& builders() {
    static QHash<QString, LayoutTable> registry = [] {
        QHash<QString, LayoutTable> carried;
        for (const layouts::NamedLayout& layout : layouts::carriedLayouts())
            carried.insert(QString::fromLatin1(layout.name), layout.rows);
        return carried;
    }();
    return registry;
}

}  // namespace

void registerLayoutBuilder(const QString& name, LayoutTable rows) {
    builders().insert(name, rows);
}

void unregisterLayoutBuilder(const QString& name) {
    builders().remove(name);
}

std::optional<LayoutTable> layoutBuilder(const QString& name) {
    const auto it = builders().constFind(name);
    if (it == builders().constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace pel
