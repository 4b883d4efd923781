#pragma once

#include "core/platform/vb/VbValue.h"
#include "core/records/worksheets/RecalculatingWorksheet.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <utility>
#include <vector>

namespace pel::test {

// The columns a worksheet record announces through ChangeData, in the order it announces them.
class WorksheetEvents {
public:
    explicit WorksheetEvents(RecalculatingWorksheet& sheet) {
        m_connection = QObject::connect(
            &sheet, &RecalculatingWorksheet::ChangeData, &sheet,
            [this](const QString& szFieldName) { m_names << szFieldName; }, Qt::DirectConnection);
    }
    ~WorksheetEvents() { QObject::disconnect(m_connection); }
    WorksheetEvents(const WorksheetEvents&) = delete;
    WorksheetEvents& operator=(const WorksheetEvents&) = delete;

    // What was announced since the last take.
    QStringList take() { return std::exchange(m_names, {}); }

private:
    QStringList m_names;
    QMetaObject::Connection m_connection;
};

// A value stored into a column, as the user would enter it.
struct Store {
    QString column;
    QVariant value;
};

inline void storeAll(TableRecord& sheet, const std::vector<Store>& stores) {
    for (const Store& s : stores)
        sheet.setCOLDATA(s.column, s.value);
}

// A column's value as a number.
inline double val(const TableRecord& sheet, const QString& column) {
    return CDbl(sheet.COLDATA(column));
}

// Stores in order on a cleared worksheet, then the values expected.
struct WorkedCase {
    const char* what;
    std::vector<Store> stores;
    std::vector<std::pair<const char*, double>> expected;
};

template <class Sheet>
void expectWorkedCases(const std::vector<WorkedCase>& cases) {
    for (const WorkedCase& c : cases) {
        Sheet sheet;
        sheet.Clear();
        storeAll(sheet, c.stores);
        for (const auto& [column, value] : c.expected)
            EXPECT_DOUBLE_EQ(val(sheet, QString::fromUtf8(column)), value) << c.what << ": " << column;
    }
}

// The stores with more after them.
inline std::vector<Store> followedBy(std::vector<Store> stores, const std::vector<Store>& more) {
    stores.insert(stores.end(), more.begin(), more.end());
    return stores;
}

}  // namespace pel::test
