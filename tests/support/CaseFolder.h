#pragma once

#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/platform/vb/VbValue.h"
#include "support/RecordFixtures.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace pel::test {

// A small case folder: Osmira.MDB with every table of a case and Hikaku.MDB with the comparables and
// their factor sheets and criteria rows, both stamped as the program's own, created from the
// record classes' definitions in folder (which must exist):
//     CaseFolder folder(app.path("Case"));
//     qint32 area = folder.addArea(1);
//     folder.addSimilarArea(area, 1, CaseFolder::Published, "東京中央", 5, 2, "20240101");
class CaseFolder {
public:
    enum Kind { Published, Benchmark, Transaction };

    explicit CaseFolder(const QString& folder);

    const QString& folder() const { return m_folder; }
    Database& osmira() { return *m_osmira; }
    Database& hikaku() { return *m_hikaku; }

    // A neighbourhood area (after Clear) with the symbol; answers its F_CODE.
    qint32 addArea(qint32 fugou);
    // A similar-area row of the area adopting one comparable the way the similar-area screen
    // does (a transaction case in slot 1; for a case, number2 is ignored and number3 is the case's
    // third number); answers its F_CODE.
    qint32 addSimilarArea(qint32 jyokyoCode, qint32 gyo, Kind kind, const QString& number1, qint32 number2,
                          qint32 number3, const QString& jiten);
    // A comparable of the kind with the number and date and a price (a point's F_KOUKI_KAKAKU, a
    // case's F_JIREI_KAKAKU), with one factor row; answers its F_CODE.
    qint32 addComparable(Kind kind, const QString& number1, qint32 number2, qint32 number3, const QString& jiten,
                         double price = 100000);

    // A row of the case table of Rows (after Clear) with the given columns set, under the next free
    // F_CODE; answers it:  folder.addCaseRow<ClsTOMTaisho>({{"F_JYOKYO_CODE", area}});
    template <class Rows>
    qint32 addCaseRow(std::initializer_list<std::pair<const char*, QVariant>> values) {
        Rows row;
        row.Clear();
        row.setCOLDATA(QStringLiteral("F_CODE"), NextFreeCode(*m_osmira, row.TableName()));
        for (const auto& [column, value] : values)
            row.setCOLDATA(QLatin1String(column), value);
        addRow(*m_osmira, row);
        return CLng(row.COLDATA(QStringLiteral("F_CODE")));
    }

    // Rows of a table of either database.
    qint64 count(const QString& table, const QString& where = QString(), const QVariantList& params = {});

private:
    QString m_folder;
    DatabasePtr m_osmira;
    DatabasePtr m_hikaku;
};

}  // namespace pel::test
