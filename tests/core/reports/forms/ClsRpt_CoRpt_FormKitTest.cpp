/*
 * Prints the cost page and the two direct income pages of one area and compares the text in their
 * named cells with the stored worksheet values. The fixture creates the area with symbol 3 and
 * lends the case database to the report object; tests then write worksheet columns directly, load
 * the area record and call Print12 or Print13. Drawn pages collect in the shared job state, from
 * which the fixture reads them back as maps of field to text. Further tests match the fields set
 * against the names on each form file and check the wording of the printed labels.
 */
#include <gtest/gtest.h>

#include "core/platform/workbook/Xlsx.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/forms/FormKitPages.h"
#include "core/reports/MduPrint.h"
#include "core/reports/ProgramTemplates.h"
#include "support/CaseFolder.h"
#include "support/Form6Fixtures.h"
#include "support/FormKitTest.h"
#include "support/RowColumns.h"
#include "support/TestApp.h"

#include <QMap>
#include <QSet>

using namespace pel;
using namespace pel::test;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

using Values = std::initializer_list<std::pair<const char*, QVariant>>;

// The fields of a drawn page that hold a text: field → text.
QMap<QString, QString> fieldsOf(const ReportSheet& page) {
    // Empty cells are left out of the map, so a lookup of an unfilled field yields an empty string
    // and a field counts as set only when it shows something.
    QMap<QString, QString> fields;
    const Sheet& sheet = page.book->sheet(page.sheetIndex);
    for (const DefinedName& name : page.book->names()) {
        // A name may cover several cells; the text is read from the top left one.
        const Cell cell = sheet.cell(name.area.row1, name.area.col1);
        // The cell's number format is not applied, and QString::number keeps six significant
        // digits: 0.8638 stays as it is, while 1234567 would read 1.23457e+06.
        const QString text = cell.isNumber() ? QString::number(cell.value.toDouble()) : cell.value.toString();
        if (!text.isEmpty())
            fields.insert(name.name, text);
    }
    return fields;
}

// Every name of a form file of the program's templates.
QSet<QString> formNames(const QString& stem) {
    QString why;
    const std::optional<Workbook> book = xlsx::load(crfFormPath(stem), why);
    EXPECT_TRUE(book) << why.toStdString();
    QSet<QString> names;
    for (const DefinedName& name : book->names())
        names.insert(name.name);
    return names;
}

QString listed(const QSet<QString>& names) {
    // A QSet has no fixed order, so the names are sorted to keep failure messages stable between
    // runs.
    QStringList list(names.cbegin(), names.cend());
    list.sort();
    return list.join(QLatin1Char(' '));
}

// The form kit's pages of one area (standard land 3) of a case, printed by the report object.
class FormKitPagesTest : public FormKitTest {
protected:
    void SetUp() override {
        FormKitTest::SetUp();
        area = folder.addArea(1);
        // Symbol 3 is what the pages print as 標-3 in F_CHIIKI.
        folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_HYOJUN_FUGOU = 3 WHERE F_CODE = ?"), {area});
        // The deleter does nothing because the case folder owns the database. The folder is
        // declared before the job and so outlives it.
        job.setDBOsmira(std::shared_ptr<Database>(&folder.osmira(), [](Database*) {}));
    }
    void load(ClsTOMJyokyo& rec) {
        rec.setCOLDATA(QStringLiteral("F_CODE"), area);
        EXPECT_TRUE(rec.ReadPrimary(folder.osmira()));
    }
    // The worksheet row of the area with its columns stored as given, past any recalculation.
    template <class Worksheet>
    qint32 worksheet(Values values) {
        // The row is first added with its area key alone and then updated, and its code is
        // returned so that a test can change columns between prints.
        const qint32 code = folder.addCaseRow<Worksheet>({{"F_JYOKYO_CODE", area}});
        set(Worksheet::definition().name(), code, values);
        return code;
    }
    void set(const QString& table, qint32 code, Values values) { setColumns(folder.osmira(), table, code, values); }
    // Every column but the keys: texts "x", numbers 7.
    void fillAll(const TableDef& def, qint32 code) {
        // Column numbers start at 1, so the loop runs up to and including columnCount().
        for (qint32 i = 1; i <= def.columnCount(); ++i) {
            const ColumnSlot& c = def.column(i);
            // Overwriting the keys would detach the row from its area, and the print would no
            // longer find a worksheet.
            if (c.name == QLatin1String("F_CODE") || c.name == QLatin1String("F_JYOKYO_CODE"))
                continue;
            // The filler values are neither empty nor zero, so fields that print only when they
            // hold data appear too.
            const bool text = c.typeName == QLatin1String("String") || c.typeName == QLatin1String("Memo");
            folder.osmira().execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE F_CODE = ?").arg(def.name(), c.name),
                                    {text ? QVariant(QStringLiteral("x")) : QVariant(7), code});
        }
    }
    // Pages come in the order printed and pile up over successive prints until the job state is
    // reset.
    QList<QMap<QString, QString>> pages() {
        QList<QMap<QString, QString>> out;
        for (const ReportSheet& page : crfJobState().pages)
            out << fieldsOf(page);
        return out;
    }

    CaseFolder folder{app.path(QStringLiteral("Case1"))};
    qint32 area = 0;
    ClsRpt_CoRpt job;
};

}  // namespace

TEST_F(FormKitPagesTest, CostPagePrintsTheBlocksThatHoldDataInTheirFormats) {
    // The second TAKU block has a price but an empty case number, so none of it may print. The
    // other blocks are complete, and their values are chosen to show rounding and decimals:
    // 98765.4 becomes 98,765 and 1234.5 becomes 1,234.50.
    worksheet<ClsTOMSekisan>({{"F_TAKU1_JIREI_NO", s("宅-1")},
                              {"F_TAKU1_SHOZAI", s("東町1")},
                              {"F_TAKU1_KAKAKU", 123456},
                              {"F_TAKU1_JIJYO", 100},
                              {"F_TAKU1_SEKISAN", 98765.4},
                              {"F_TAKU2_JIREI_NO", QString()},
                              {"F_TAKU2_KAKAKU", 5000},
                              {"F_DAN_SOCHI", 1000},
                              {"F_DAN_YUKOUM2", 1234.5},
                              {"F_DAN_SEKISAN", 2000},
                              {"F_MIKOM_SARACHI", 80000},
                              {"F_MIKOM_SOCHI", 65},
                              {"F_MIKOM_TOUKA_C", 0.052},
                              {"F_MIKOM_ZENKA", 0.8638},
                              {"F_MIKOM_JUKU", 0.8638},
                              {"F_MIKOM_SEKISAN", 45678},
                              {"F_SEKISAN", 45678},
                              {"F_RIYU", s("見込地の積算価格を採用")}});
    ClsTOMJyokyo rec;
    load(rec);
    ASSERT_TRUE(job.Print13(rec, 0));
    EXPECT_TRUE(job.singlePrint());
    ASSERT_EQ(crfJobState().pages.size(), 1);
    const QMap<QString, QString> page = pages()[0];
    // The same stored 0.8638 prints as 0.86 in F_MIKOM_ZENKA but as 0.8638 in F_MIKOM_JUKU, so the
    // number of decimals belongs to the field and not to the value. F_MIKOM_SARACHI is stored once
    // and expected in two places.
    const struct {
        const char* field;
        const char* text;  // nullptr: left as the form has it
    } cases[] = {
        {"F_CHIIKI", "標-3"},
        {"F_TAKU1_JIREI_NO", "宅-1"},
        {"F_TAKU1_KAKAKU", "123,456"},
        {"F_TAKU1_JIJYO", "100.00"},
        {"F_TAKU1_JITEN", "100.00"},
        {"F_TAKU1_SEKISAN", "98,765"},
        {"F_TAKU2_KAKAKU", nullptr},
        {"F_TAKU2_JIJYO", nullptr},
        {"F_DAN_SOCHI", "1,000"},
        {"F_DAN_YUKOUM2", "1,234.50"},
        {"F_MIKOM_SARACHI", "80,000"},
        {"F_MIKOM_SARACHI_2", "80,000"},
        {"F_MIKOM_SOCHI_2", "65"},
        {"F_MIKOM_TOUKA_C", "0.052"},
        {"F_MIKOM_ZENKA", "0.86"},
        {"F_MIKOM_JUKU", "0.8638"},
        {"F_MIKOM_SEKISAN", "45,678"},
        {"F_SEKISAN", "45,678"},
        {"F_RIYU", "見込地の積算価格を採用"},
    };
    // A nullptr is turned into an empty string, which is also what the map returns for a field
    // with no text.
    for (const auto& c : cases)
        EXPECT_EQ(page.value(QLatin1String(c.field)), c.text ? s(c.text) : QString()) << c.field;
}

TEST_F(FormKitPagesTest, CostPageWithoutBlocksStillPrintsTheSymbolThePriceAndTheReason) {
    // Both blocks have input figures but a result of 0 in their SEKISAN column, and it is the
    // result that decides: 1000 and 80000 must stay off the page.
    worksheet<ClsTOMSekisan>({{"F_DAN_SOCHI", 1000}, {"F_DAN_SEKISAN", 0}, {"F_MIKOM_SARACHI", 80000},
                              {"F_MIKOM_SEKISAN", 0}, {"F_SEKISAN", 0}, {"F_RIYU", s("理由")}});
    ClsTOMJyokyo rec;
    load(rec);
    ASSERT_TRUE(job.Print13(rec, 1));
    const QMap<QString, QString> page = pages().value(0);
    // Comparing the whole map rather than single fields makes any extra field on the page fail the
    // test. The total still prints as 0 instead of being left blank.
    EXPECT_EQ(page, (QMap<QString, QString>{{"F_CHIIKI", s("標-3")}, {"F_SEKISAN", "0"}, {"F_RIYU", s("理由")}}));
}

TEST_F(FormKitPagesTest, AnAreaWithoutAWorksheetHasNoPage) {
    ClsTOMJyokyo rec;
    load(rec);
    // Without a worksheet row the print reports false and adds no page, not even one with the
    // area's symbol alone.
    EXPECT_FALSE(job.Print12(rec, 0));
    EXPECT_FALSE(job.Print13(rec, 0));
    EXPECT_TRUE(crfJobState().pages.isEmpty());
    EXPECT_TRUE(job.singlePrint());
}

TEST_F(FormKitPagesTest, DirectIncomePagesPrintTheirConditionalFieldsOnlyWhenTheyHoldData) {
    // Each group pairs a value that prints with one that must not. Case 2 has a number made only
    // of spaces, so its 3000 is dropped; case 3 has its slash flag set, so "/" replaces the stored
    // 95.5.
    worksheet<ClsTOMShuekiChoku>({{"F_MAGUCHI", 12.5},
                                  {"F_OKUYUKI", 20},
                                  {"F_TOKUTEI", 0},
                                  {"F_FUKUIN", 6},
                                  {"F_JIREI1_NO1", s("賃-1")},
                                  {"F_CHIIKI1", 97.25},
                                  {"F_CHIIKISLASH1", 0},
                                  {"F_JISSHITSU1", 2500},
                                  {"F_JIREI2_NO1", s("   ")},
                                  {"F_JISSHITSU2", 3000},
                                  {"F_JIREI3_NO1", s("賃-3")},
                                  {"F_CHIIKI3", 95.5},
                                  {"F_CHIIKISLASH3", 1},
                                  {"F_KIJUN_KAI", 3},
                                  {"F_KIJUN_UE", 0},
                                  {"F_KIJUN_JISSHITSU", 0},
                                  {"F_SHITA1", 1},
                                  {"F_UE1", 3},
                                  {"F_HOSHO_MONTH1", 0},
                                  {"F_KENRI_MONTH1", 2},
                                  {"F_SHITA2", 0},
                                  {"F_UE2", 0},
                                  {"F_YUKAM2_2", 100},
                                  {"F_YUKAM2_8", 1234.56},
                                  {"F_KANRI", 0.8638},
                                  {"F_ALPHA", 0.8638}});
    ClsTOMJyokyo rec;
    load(rec);
    ASSERT_TRUE(job.Print12(rec, 0));
    ASSERT_EQ(crfJobState().pages.size(), 2);
    const QList<QMap<QString, QString>> made = pages();
    // Zero is not treated alike everywhere: F_TOKUTEI, F_KIJUN_UE and F_HOSHO_MONTH1 stay blank,
    // while F_KIJUN_JISSHITSU and F_SOU_SHUEKI_R1 print 0. The stored 1234.56 appears with its
    // decimals on page 1 and rounded to 1,235 on page 2.
    const struct {
        int page;
        const char* field;
        const char* text;  // nullptr: left as the form has it
    } cases[] = {
        {1, "F_CHIIKI", "標-3"},
        {1, "F_MAGUCHI", "12.5m×20.0m"},
        {1, "F_FUKUIN", "6.0"},
        {1, "F_TOKUTEI", nullptr},
        {1, "F_JIREI1_NO1", "賃-1"},
        {1, "F_JISSHITSU1", "2,500"},
        {1, "F_CHIIKI1", "97.25"},
        {1, "F_JISSHITSU2", nullptr},
        {1, "F_CHIIKI2", nullptr},
        {1, "F_CHIIKI3", "/"},
        {1, "F_KIJUN_KAI_3", "○"},
        {1, "F_KIJUN_KAI_1", nullptr},
        {1, "F_KIJUN_UE", nullptr},
        {1, "F_KIJUN_JISSHITSU", "0"},
        {1, "F_SHITA1", "1"},
        {1, "F_UE1", "3"},
        {1, "F_HOSHO_MONTH1", nullptr},
        {1, "F_KENRI_MONTH1", "2.0"},
        {1, "F_YUKAM2_2", nullptr},
        {1, "F_YUKAM2_8", "1,234.56"},
        {2, "F_CHIIKI", "標-3"},
        {2, "F_YUKAM2_8_R", "1,235"},
        {2, "F_KANRI", "0.86"},
        {2, "F_ALPHA", "0.8638"},
        {2, "F_SOU_SHUEKI_R1", "0"},
    };
    // The table counts pages from 1 and the list from 0, hence the subtraction.
    for (const auto& c : cases)
        EXPECT_EQ(made[c.page - 1].value(QLatin1String(c.field)), c.text ? s(c.text) : QString())
            << c.page << " " << c.field;
}

TEST_F(FormKitPagesTest, StandardFloorMarksOnlyItsOwnBoxAndZeroOrEightNone) {
    const qint32 code = worksheet<ClsTOMShuekiChoku>({});
    // 1 and 7 are the ends of the valid range, 0 and 8 the values just outside it.
    for (const qint32 kai : {0, 1, 7, 8}) {
        // Without the reset the pages of earlier passes would stay in front, and pages()[0] would
        // keep showing the first floor tested.
        crfJobState() = CrfJobState{};
        set(QStringLiteral("T_SHUEKICHOKU"), code, {{"F_KIJUN_KAI", kai}});
        ClsTOMJyokyo rec;
    load(rec);
        ASSERT_TRUE(job.Print12(rec, 0));
        QStringList marked;
        for (int k = 1; k <= form72::kStandardFloorMarks; ++k)
            if (!pages()[0].value(QStringLiteral("F_KIJUN_KAI_%1").arg(k)).isEmpty())
                marked << QString::number(k);
        // All marks found are joined, so a second box marked by mistake shows up as well: for
        // floor 7 the result must be exactly "7", and for 0 or 8 nothing.
        EXPECT_EQ(marked.join(QLatin1Char(',')), kai >= 1 && kai <= 7 ? QString::number(kai) : QString()) << kai;
    }
}

TEST_F(FormKitPagesTest, EveryFormFieldIsSetAndEveryFieldSetIsOnItsForm) {
    const qint32 shueki = worksheet<ClsTOMShuekiChoku>({});
    fillAll(ClsTOMShuekiChoku::definition(), shueki);
    const qint32 sekisan = worksheet<ClsTOMSekisan>({});
    fillAll(ClsTOMSekisan::definition(), sekisan);
    QSet<QString> page1, page2, cost;
    // One print marks a single floor box, so the page is printed once for every floor and the
    // fields are united; otherwise the other six marks would look unset.
    for (qint32 kai = 1; kai <= form72::kStandardFloorMarks; ++kai) {
        crfJobState() = CrfJobState{};
        set(QStringLiteral("T_SHUEKICHOKU"), shueki, {{"F_KIJUN_KAI", kai}});
        ClsTOMJyokyo rec;
    load(rec);
        ASSERT_TRUE(job.Print12(rec, 0));
        ASSERT_TRUE(job.Print13(rec, 0));
        const QList<QMap<QString, QString>> made = pages();
        // Print12 adds two pages and Print13 one, so indexes 0 and 1 are the income pages and 2 is
        // the cost page.
        ASSERT_EQ(made.size(), 3);
        for (const QString& name : made[0].keys())
            page1.insert(name);
        for (const QString& name : made[1].keys())
            page2.insert(name);
        for (const QString& name : made[2].keys())
            cost.insert(name);
    }
    const struct {
        QString stem;
        const QSet<QString>& written;
        int names;
    } forms[] = {
        {form72::page1Stem(), page1, 168},
        {form72::page2Stem(), page2, 58},
        {form81::stem(), cost, 60},
    };
    for (const auto& form : forms) {
        const QSet<QString> onForm = formNames(form.stem);
        // The fixed count catches a name added to or lost from a form even when the printing code
        // changes along with it.
        EXPECT_EQ(onForm.size(), form.names) << form.stem.toStdString();
        // The first difference finds fields set without a place on the form, the second finds
        // places that no print filled.
        EXPECT_EQ(listed(form.written - onForm), QString()) << form.stem.toStdString();
        EXPECT_EQ(listed(onForm - form.written), QString()) << form.stem.toStdString();
    }
}

// The labels the drawn forms print beside their figures are the worksheets' captions, as the
// screens word them: 最有効使用 (never 再有効使用), n and n' for the two periods of the prospective
// land (never "-r" for n, nor a character written out as "ndash").
TEST_F(FormKitPagesTest, TheFormsPrintTheirLabelsAsTheScreensWordThem) {
    QStringList texts;
    for (const QString& stem : {form72::page1Stem(), form72::page2Stem(), form81::stem()}) {
        QString why;
        const std::optional<Workbook> book = xlsx::load(crfFormPath(stem), why);
        ASSERT_TRUE(book) << why.toStdString();
        // All text cells of the first sheet are collected, not just named ones, because the labels
        // are fixed text of the form.
        for (const auto& [key, cell] : book->sheet(0).cells())
            if (!cell.isNumber() && !cell.value.toString().isEmpty())
                texts << cell.value.toString();
    }
    for (const char* label : {"用途：最有効使用", "建築面積(㎡)：最有効使用", "構造：最有効使用", "階層(上)：最有効使用",
                              "階層(下)：最有効使用", "延床面積(㎡)：最有効使用", "投下資本収益率-n(見込地)",
                              "投下資本収益率-c(見込地)", "前価係数-n'(見込地)", "熟成度修正-r(見込地)"})
        EXPECT_TRUE(texts.contains(s(label))) << label;
    for (const char* slip : {"再有効", "ndash", "投下資本収益率-r"})
        EXPECT_TRUE(texts.filter(s(slip)).isEmpty()) << slip << ": " << texts.filter(s(slip)).join(u' ').toStdString();
}
