#pragma once

#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/platform/vb/VbValue.h"
#include "support/RecordFixtures.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace pel {
class TableDef;
}

namespace pel::test {

// A small case folder of the program's own, its databases created from the record classes' own
// table definitions and filled through the record classes:
//   Osmira.MDB   every table of the case database (caseTables());
//   Hikaku.MDB   the comparables with their factor sheets and criteria rows;
//   Hijun.MDB    the comparison-table store and the calculation settings.
// Each database is opened shared once and held until the folder goes (or close()).
//
//     CaseFolder folder(app.path("Case1"));
//     folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
//     const qint32 kouji = folder.addComparable(CaseFolder::kKouji, "千代田", 5, 3, "20240101", 1000000);
//     const qint32 area = folder.addArea(1);
//     folder.addParcel(area, "No.1");
//     folder.addSimilarArea(area, 1, CaseFolder::kKouji, "千代田", 5, 3, "20240101");
class CaseFolder {
public:
    // The comparable kinds of addComparable, as the program numbers them.
    static constexpr qint32 kKouji = 1;      // published point, T_KOUJI
    static constexpr qint32 kKijun = 2;      // benchmark point, T_KIJUN
    static constexpr qint32 kToriJirei = 3;  // transaction case, T_TORIJIREI
    static constexpr qint32 kShueki = 4;     // income case, T_SHUEKI

    // Creates the folder (with any missing parents) and its three databases.
    explicit CaseFolder(const QString& path);
    ~CaseFolder();
    CaseFolder(const CaseFolder&) = delete;
    CaseFolder& operator=(const CaseFolder&) = delete;

    // The tables of a case database.
    static QList<const TableDef*> caseTables();

    const QString& path() const { return m_path; }
    // The path of a file in the folder.
    QString file(const QString& name) const;
    Database& osmira() { return *m_osmira; }
    Database& hikaku() { return *m_hikaku; }
    Database& hijun() { return *m_hijun; }
    // Closes the three databases, so that the code under test may open them as it likes.
    void close();

    // The title page (F_CODE 1): its defaults after Clear with the valuation date given.
    void addTitle(const QString& era, qint32 year, qint32 month, qint32 day);
    // A neighbourhood area (after Clear) with the symbol; answers its F_CODE.
    qint32 addArea(qint32 fugou);
    // A neighbourhood area (after Clear) with the symbol, standing as its own standard land, of the
    // region kind (F_CHIIKI_KBN) and use name; answers its F_CODE.
    qint32 addArea(qint32 fugou, qint32 chiikiKbn, const QString& youtoName);
    // A similar-area row of the area adopting one comparable the way the similar-area screen does
    // (a point in its own slot, a transaction case in slot 1; for a case number2 is ignored and
    // number3 is the case's third number); answers its F_CODE.
    qint32 addSimilarArea(qint32 jyokyoCode, qint32 gyo, qint32 kind, const QString& number1, qint32 number2,
                          qint32 number3, const QString& jiten);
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
    // Rows of a table of the case or the comparables database.
    qint64 count(const QString& table, const QString& where = QString(), const QVariantList& params = {});

    // A subject parcel of the area with two factor rows ("画地条件": "地積" 150.00, "形状"), a
    // compensation worksheet and a landlocked-land worksheet; answers its F_CODE.
    qint32 addParcel(qint32 area, const QString& fugou, qint32 zanKbn = 0, qint32 zanOyaCode = 0);
    // A comparable of the kind with its number, price date (points only; "" for cases), region
    // kind 1, price (a point's F_KOUKI_KAKAKU, a case's F_JIREI_KAKAKU), and one factor row
    // ("街路条件": "幅員" 6.0); answers its F_CODE.
    qint32 addComparable(qint32 kind, const QString& number1, qint32 number2, qint32 number3, const QString& jiten,
                         double price = 100000);
    // Stores the comparable's numbers and date again as the comparison card saves them: a point's
    // price date F_JITEN also as its era date (F_JIREI_JITEN_ERA, _YY, _MM, _DD), which addComparable
    // leaves empty as the land-price import does.
    void saveAsTheCard(qint32 kind, qint32 code);
    // A factor row of the owner in the table of FactorRows, in the database holding that table;
    // answers its F_CODE:  folder.addFactorRow<ClsTKoujiHyojun>(kouji, "画地条件", "地積", "150", "劣る", -5);
    template <class FactorRows>
    qint32 addFactorRow(qint32 owner, const QString& jyoken, const QString& komoku, const QString& data,
                        const QString& rank = QString(), double shuseiKakusa = 0, double calcKakusa = 0) {
        FactorRows row;
        row.Clear();
        row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
        row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), jyoken);
        row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
        row.setCOLDATA(QStringLiteral("F_DATA"), data);
        row.setCOLDATA(QStringLiteral("F_RANK"), rank);
        row.setCOLDATA(QStringLiteral("F_SHUSEI_KAKUSA"), shuseiKakusa);
        row.setCOLDATA(QStringLiteral("F_CALC_KAKUSA"), calcKakusa);
        EXPECT_TRUE(row.InsertRec(m_osmira->tableExists(row.TableName()) ? *m_osmira : *m_hikaku));
        return CLng(row.COLDATA(QStringLiteral("F_CODE")));
    }
    // A comparison table's head row (T_MAIN) of the name; answers its F_CODE.
    qint32 addHijunMain(const QString& hijunName);

private:
    QString m_path;
    DatabasePtr m_osmira;
    DatabasePtr m_hikaku;
    DatabasePtr m_hijun;
};

}  // namespace pel::test
