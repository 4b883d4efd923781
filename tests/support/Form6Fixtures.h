#pragma once

#include "core/platform/db/Database.h"
#include "core/platform/workbook/Workbook.h"
#include "core/reports/form6/Form6Model.h"
#include "core/records/TableRecord.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

namespace pel::test {

// The conditions the form-6 tests name, and the values of a page by name.
inline const QString kGairo = QStringLiteral("街路条件");
inline const QString kKotsu = QStringLiteral("交通・接近条件");
inline const QString kKankyo = QStringLiteral("環境条件");
inline const QString kKakuchi = QStringLiteral("画地条件");
inline const QString kShizen = QStringLiteral("自然的条件");
using Values = QMap<QString, QString>;

// A form-6 model made from a table: the standard row and the compared lands with their kinds,
// symbols and records, and the items each row holds.
//
//     FakeForm6Model model(1, "標準住宅地域");
//     model.addRow(1, "標準地");
//     model.addRow(3, "公示1", kouji);            // a published point of F_CODE kouji
//     model.setItem(2, "街路条件", "幅員", "6.0", "優る", "+2.0");
class FakeForm6Model : public Form6Model {
public:
    FakeForm6Model(qint32 chiikiKbn, const QString& youto) : m_chiikiKbn(chiikiKbn), m_youto(youto) {}

    // A tree row of the kind, its printed symbol and, for kinds 1 to 7, a record of the kind's class
    // whose F_CODE is code (and F_SHOZAI shozai). Answers the row's index.
    qint32 addRow(qint32 dataKbn, const QString& fugou, qint32 code = 0, const QString& shozai = QString());
    void setItem(qint32 tree, const QString& jyoken, const QString& komoku, const QString& data,
                 const QString& rank = QString(), const QString& kakusa = QString());
    // The rank each differential was asked with, by tree row and item ("2 袋地" → "袋地").
    const QMap<QString, QString>& ranksAsked() const { return m_ranksAsked; }
    // The dash switch each differential was asked with, keyed as ranksAsked.
    const QMap<QString, qint16>& dashesAsked() const { return m_dashesAsked; }
    // The record of the tree row, for columns a test sets; nullptr for a row without one.
    TableRecord* record(qint32 tree) const;
    // One condition total of the tree row; it comes before what setTotals gives.
    void setJyokenTotal(qint32 tree, const QString& jyoken, const QString& total);
    // The condition totals and the total of a tree row (empty unless set).
    void setTotals(qint32 tree, const QString& jyokenTotal, const QString& total);
    // Every read of TreeCnt raises from now on.
    void failTreeCnt() { m_failTreeCnt = true; }
    // Adds `count` compared lands of the kind (symbols "C2", "C3" …) after a standard row.
    static std::unique_ptr<FakeForm6Model> withComparables(qint32 chiikiKbn, const QString& youto, qint32 count,
                                                           qint32 dataKbn = 3);

    qint32 TreeCnt() override;
    qint32 ChiikiKbn() override { return m_chiikiKbn; }
    QString YoutoName() override;
    qint32 DataKbn(qint32 lnTBLIndex) override;
    const TableRecord* DataObj(qint32 lnTBLIndex) override;
    QString DataValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) override;
    QString RankValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) override;
    QString ShuseiKakusaString(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                               qint16 lnKBN, const QString& szRank) override;
    QString ShuseiKakusaString2(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                                qint16 lnKBN, const QString& szRank) override;
    // The condition total set for the condition, else the row's jyokenTotal followed by the
    // condition.
    QString JyokenShuseiKakusaString(qint32 lnTreeIndex, const QString& szJyokenName) override;
    QString TotalShuseiKakusaString(qint32 lnTreeIndex) override;
    QString PrintFugouFromIndex(qint32 lnTBLIndex) override;

private:
    struct Row {
        qint32 dataKbn = 0;
        QString fugou;
        std::shared_ptr<TableRecord> record;
    };
    struct Item {
        QString data, rank, kakusa;
    };
    const Row* row(qint32 index) const;
    const Item* item(qint32 tree, const QString& jyoken, const QString& komoku) const;
    qint32 m_chiikiKbn;
    QString m_youto;
    QList<Row> m_rows;
    QHash<QString, Item> m_items;
    QMap<QString, QString> m_ranksAsked;
    QMap<QString, qint16> m_dashesAsked;
    QHash<QString, QString> m_jyokenTotals;
    QMap<qint32, std::pair<QString, QString>> m_totals;
    bool m_failTreeCnt = false;
};

// A template of the form for the region kind holding the names the 6-1 frame fills on forms whose rows
// are not laid out yet: F_YOUTO_NAME, F_YOUTO_NAME2, F_FUGOU1_c, F_SHOZAI1_c and the
// circles F_CIR1_1_1, F_CIR1_2_1; written into the program folder's "Xls".
void writeHeaderTemplate(const QString& programFolder, qint32 eForm, qint32 eChiikiKbn, bool bSuburban);

// The program's templates (written over the header template of the residential 6-1).
void writeForm6Templates(const QString& programFolder);

// A page as it prints: its sheet's name, the texts of its own names that hold a value
// ("F_DATA1_1" → "6") and the shapes shown.
struct PageRecord {
    QString sheet;
    QMap<QString, QString> values;
    QStringList shown;
};
// The report pages of the workbook (sheets whose name does not contain "Sheet"), in order.
QList<PageRecord> recordPages(const Workbook& book);

// The uses of the region kind that print on its sheet (the suburban commercial sheet or the other).
QStringList sheetUses(qint32 kind, bool suburban);

// Every name of the template: its workbook-scoped names and the names of its sheet's shapes.
QStringList templateNames(const Workbook& book);

// A criteria row of a comparable (T_KIJUN_NINTEI of Hikaku.MDB) through ClsTKijunNintei, under the
// next free F_CODE; answers it.
qint32 addKijunNinteiRow(Database& db, qint32 hikakuKbn, qint32 parentCode, qint32 chiikiKbn, const QString& jyoken,
                         const QString& komoku, const QString& data1, const QString& data2 = QString(),
                         const QString& bigKomoku = QString());

}  // namespace pel::test
