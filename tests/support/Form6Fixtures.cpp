/*
 * Gives the form-6 tests a model held in memory, template workbooks, criteria rows and readers
 * that turn a workbook into plain text to compare. A test fills the model through addRow, setItem
 * and the setters of totals, and the overrides answer from those tables. The two differential
 * reads also note what they were asked, so a test can check the questions as well as the page.
 * Tree rows count from 1 throughout, and a row or item that was not set reads as 0, null or empty
 * text.
 */
#include "support/Form6Fixtures.h"

#include "core/platform/VbError.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/reports/form6/Form6Report.h"
#include "core/reports/ProgramTemplates.h"
#include "core/reports/TemplateBuilder.h"

#include <gtest/gtest.h>

namespace pel::test {

namespace {

// For another kind the answer is null: addRow then keeps the row without its code and place, and
// it still counts in TreeCnt.
std::shared_ptr<TableRecord> recordOfKind(qint32 dataKbn) {
    switch (dataKbn) {
    case 1: return std::make_shared<ClsTOMJyokyo>();
    case 2: return std::make_shared<ClsTOMRuiji>();
    case 3: return std::make_shared<ClsTKouji>();
    case 4: return std::make_shared<ClsTKijun>();
    case 5: return std::make_shared<ClsTToriJirei>();
    case 6: return std::make_shared<ClsTOMTaisho>();
    case 7: return std::make_shared<ClsTShueki>();
    default: return nullptr;
    }
}

// The separator keeps the parts apart: without it, condition "ab" with item "c" and condition "a"
// with item "bc" would share one key.
QString itemKey(qint32 tree, const QString& jyoken, const QString& komoku) {
    return QString::number(tree) + QChar(u'\x1f') + jyoken + QChar(u'\x1f') + komoku;
}

}  // namespace

qint32 FakeForm6Model::addRow(qint32 dataKbn, const QString& fugou, qint32 code, const QString& shozai) {
    Row row{dataKbn, fugou, recordOfKind(dataKbn)};
    if (row.record) {
        row.record->Clear();
        row.record->setCOLDATA(QStringLiteral("F_CODE"), code);
        row.record->setCOLDATA(QStringLiteral("F_SHOZAI"), shozai);
    }
    m_rows.append(row);
    // The size after the append is the new row's index, so the first row is 1.
    return qint32(m_rows.size());
}

std::unique_ptr<FakeForm6Model> FakeForm6Model::withComparables(qint32 chiikiKbn, const QString& youto, qint32 count,
                                                                qint32 dataKbn) {
    auto model = std::make_unique<FakeForm6Model>(chiikiKbn, youto);
    // With a count below 1 the model has no rows at all, and YoutoName then raises error 9.
    if (count < 1)
        return model;
    // The standard row is part of the count, so the loop starts at 2: a count of 3 gives 標準地, then
    // C2 with code 102 and C3 with code 103.
    model->addRow(2, QStringLiteral("標準地"));
    for (qint32 i = 2; i <= count; ++i)
        model->addRow(dataKbn, QStringLiteral("C%1").arg(i), 100 + i, QStringLiteral("所在%1").arg(i));
    return model;
}

void FakeForm6Model::setItem(qint32 tree, const QString& jyoken, const QString& komoku, const QString& data,
                             const QString& rank, const QString& kakusa) {
    // A second call for the same row, condition and item replaces the first. The row itself is not
    // looked up, so items may be set before their row is added.
    m_items.insert(itemKey(tree, jyoken, komoku), Item{data, rank, kakusa});
}

const FakeForm6Model::Row* FakeForm6Model::row(qint32 index) const {
    // Index 1 is the first element of the list; 0, a negative index or one past the end gives
    // null, which the callers turn into their empty answers. The pointer leads into the list, so
    // it must not be kept across an addRow.
    return index >= 1 && index <= m_rows.size() ? &m_rows[index - 1] : nullptr;
}

const FakeForm6Model::Item* FakeForm6Model::item(qint32 tree, const QString& jyoken, const QString& komoku) const {
    const auto it = m_items.constFind(itemKey(tree, jyoken, komoku));
    return it == m_items.cend() ? nullptr : &*it;
}

qint32 FakeForm6Model::TreeCnt() {
    if (m_failTreeCnt)
        throw VbError(91, QStringLiteral("オブジェクト変数が設定されていません。"));
    return qint32(m_rows.size());
}

QString FakeForm6Model::YoutoName() {
    if (m_rows.isEmpty())
        throw VbError(9, QStringLiteral("インデックスが有効範囲にありません。"));
    return m_youto;
}

qint32 FakeForm6Model::DataKbn(qint32 lnTBLIndex) {
    const Row* r = row(lnTBLIndex);
    return r ? r->dataKbn : 0;
}

const TableRecord* FakeForm6Model::DataObj(qint32 lnTBLIndex) {
    const Row* r = row(lnTBLIndex);
    return r ? r->record.get() : nullptr;
}

QString FakeForm6Model::DataValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) {
    const Item* i = item(lnTBLIndex, szJyokenName, szKomokuName);
    return i ? i->data : QString();
}

QString FakeForm6Model::RankValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) {
    const Item* i = item(lnTBLIndex, szJyokenName, szKomokuName);
    return i ? i->rank : QString();
}

QString FakeForm6Model::ShuseiKakusaString(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                                           qint16 lnKBN, const QString& szRank) {
    // Noted before the item is looked up, so a question about an item never set is recorded too.
    // The key leaves the condition out: the same item name under two conditions of one row shares
    // an entry, and the last question stays.
    m_ranksAsked.insert(QStringLiteral("%1 ").arg(lnTBLIndex) + szKomokuName, szRank);
    m_dashesAsked.insert(QStringLiteral("%1 ").arg(lnTBLIndex) + szKomokuName, lnKBN);
    const Item* i = item(lnTBLIndex, szJyokenName, szKomokuName);
    return i ? i->kakusa : QString();
}

QString FakeForm6Model::ShuseiKakusaString2(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                                            qint16 lnKBN, const QString& szRank) {
    // Shares both maps with ShuseiKakusaString, so for one row and item the later call of either
    // is the one a test sees.
    m_ranksAsked.insert(QStringLiteral("%1 ").arg(lnTBLIndex) + szKomokuName, szRank);
    m_dashesAsked.insert(QStringLiteral("%1 ").arg(lnTBLIndex) + szKomokuName, lnKBN);
    const Item* i = item(lnTBLIndex, szJyokenName, szKomokuName);
    return i ? i->kakusa : QString();
}

TableRecord* FakeForm6Model::record(qint32 tree) const {
    const Row* r = row(tree);
    return r ? r->record.get() : nullptr;
}

void FakeForm6Model::setJyokenTotal(qint32 tree, const QString& jyoken, const QString& total) {
    m_jyokenTotals.insert(QString::number(tree) + QChar(u'\x1f') + jyoken, total);
}

void FakeForm6Model::setTotals(qint32 tree, const QString& jyokenTotal, const QString& total) {
    m_totals.insert(tree, {jyokenTotal, total});
}

QString FakeForm6Model::JyokenShuseiKakusaString(qint32 lnTreeIndex, const QString& szJyokenName) {
    const auto one = m_jyokenTotals.constFind(QString::number(lnTreeIndex) + QChar(u'\x1f') + szJyokenName);
    // Being set is what counts, not the text: an empty total given to setJyokenTotal still comes
    // before the one of setTotals.
    if (one != m_jyokenTotals.cend())
        return *one;
    const auto it = m_totals.constFind(lnTreeIndex);
    // The condition is appended so that a page shows which one was asked for: "T" set for the row
    // reads "T街路条件" for 街路条件.
    return it == m_totals.cend() ? QString() : it->first + szJyokenName;
}

QString FakeForm6Model::TotalShuseiKakusaString(qint32 lnTreeIndex) {
    return m_totals.value(lnTreeIndex).second;
}

QString FakeForm6Model::PrintFugouFromIndex(qint32 lnTBLIndex) {
    const Row* r = row(lnTBLIndex);
    return r ? r->fugou : QString();
}

void writeHeaderTemplate(const QString& programFolder, qint32 eForm, qint32 eChiikiKbn, bool bSuburban) {
    const std::optional<form6::Sheet> sheet = form6::templateOf(eForm, eChiikiKbn, bSuburban);
    // A failed ASSERT leaves only this function, with nothing written; the caller runs on.
    ASSERT_TRUE(sheet);
    TemplateSet set;
    set.add(
        templateWorkbookFolder(), sheet->stem,
        [](TemplateBuilder& b) {
            b.defineName(QStringLiteral("F_YOUTO_NAME"), QStringLiteral("A1"));
            b.defineName(QStringLiteral("F_YOUTO_NAME2"), QStringLiteral("A2"));
            b.defineSlots(QStringLiteral("F_FUGOU1_%1"), QStringLiteral("B3"), 3, 0, 1);
            b.defineSlots(QStringLiteral("F_SHOZAI1_%1"), QStringLiteral("B4"), 3, 0, 1);
            // The %1 takes the slot number, so two slots give F_CIR1_1_1 and F_CIR1_2_1.
            b.defineShapeSlots(QStringLiteral("F_CIR1_%1_1"), QStringLiteral("B5"), 2, 0, 1);
        },
        sheet->sheet);
    QString message;
    ASSERT_TRUE(set.writeAll(programFolder, message)) << message.toStdString();
}

void writeForm6Templates(const QString& programFolder) {
    // This must come before the program's templates: in the other order the bare header template
    // would replace the full one.
    writeHeaderTemplate(programFolder, form6::kKobetsu, 1, false);
    QString message;
    ASSERT_TRUE(programTemplates().writeAll(programFolder, message)) << message.toStdString();
}

QList<PageRecord> recordPages(const Workbook& book) {
    QList<PageRecord> pages;
    for (int i = 0; i < book.sheetCount(); ++i) {
        const Sheet& sheet = book.sheet(i);
        if (sheet.name().contains(QStringLiteral("Sheet")))
            continue;
        PageRecord page;
        page.sheet = sheet.name();
        for (const DefinedName& name : book.names()) {
            // Names of the whole workbook or of another sheet are passed over, so each page holds
            // only its own.
            if (name.scopeSheetId != sheet.id())
                continue;
            // Only the top left cell of a name's area is read.
            const Cell cell = sheet.cell(name.area.row1, name.area.col1);
            // An empty text leaves the name out of the values altogether, so a test looks for a
            // missing key. Numbers take the short form with six significant digits: 6.0 becomes
            // "6", but 1234567 becomes "1.23457e+06".
            if (cell.isText() && !cell.value.toString().isEmpty())
                page.values.insert(name.name, cell.value.toString());
            else if (cell.isNumber())
                page.values.insert(name.name, QString::number(cell.value.toDouble()));
        }
        for (const Shape& shape : sheet.shapes) {
            if (!shape.hidden)
                page.shown << shape.name;
        }
        pages << page;
    }
    return pages;
}

QStringList templateNames(const Workbook& book) {
    QStringList names;
    for (const DefinedName& name : book.names()) {
        if (name.scopeSheetId == -1)
            names << name.name;
    }
    // Shapes come from the first sheet alone, hidden ones included.
    for (const Shape& shape : book.sheet(0).shapes)
        names << shape.name;
    return names;
}

qint32 addKijunNinteiRow(Database& db, qint32 hikakuKbn, qint32 parentCode, qint32 chiikiKbn, const QString& jyoken,
                         const QString& komoku, const QString& data1, const QString& data2, const QString& bigKomoku) {
    ClsTKijunNintei row;
    row.Clear();
    row.setCOLDATA(QStringLiteral("F_HIKAKU_KBN"), hikakuKbn);
    row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), parentCode);
    row.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiikiKbn);
    row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), jyoken);
    row.setCOLDATA(QStringLiteral("F_BIG_KOMOKU_NAME"), bigKomoku);
    row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
    row.setCOLDATA(QStringLiteral("F_DATA1"), data1);
    row.setCOLDATA(QStringLiteral("F_DATA2"), data2);
    EXPECT_TRUE(row.InsertRec(db));
    // The code is not set above, but read back from the record once InsertRec has run.
    return CLng(row.COLDATA(QStringLiteral("F_CODE")));
}

QStringList sheetUses(qint32 kind, bool suburban) {
    QStringList uses;
    for (qint16 i = GetYoutoStartIndex(qint16(kind)); i <= GetYoutoEndIndex(qint16(kind)); ++i) {
        const QString youto = GetYoutoName(qint16(kind), i);
        // Only kind 3 is divided: with suburban set it keeps just the suburban use, otherwise
        // every use but that one. Other kinds list all their uses whatever the switch says.
        if (kind != 3 || (youto == form6::suburbanYouto()) == suburban)
            uses << youto;
    }
    return uses;
}

}  // namespace pel::test
