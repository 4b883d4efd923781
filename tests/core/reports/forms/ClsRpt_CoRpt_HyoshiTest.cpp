/*
 * Prints the cover of a case, with its title texts, a sketch picture and four areas to a sheet,
 * and checks the cells and where the picture lies. Tests store the title row and the areas with
 * addTitle and addArea and put picture files on disk with writeFile. print() runs the job and can
 * hand out the output workbook besides the page records, because a placed picture is not among the
 * values and sketchPlaced() has to look for it in the sheet's shapes. The pictures are built byte
 * by byte, so no sample files are needed.
 */
#include <gtest/gtest.h>

#include "core/platform/workbook/Xlsx.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/forms/CoverForms.h"
#include "core/reports/ProgramTemplates.h"
#include "support/CaseFolder.h"
#include "support/CaseReportJob.h"
#include "support/Form6Fixtures.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtEndian>

using namespace pel;
using namespace pel::test;

namespace {

// A 2 × 2 picture of 24 bits in the BMP form.
QByteArray bmpPicture() {
    // 54 bytes of headers and 16 of pixels: a row of two 3-byte pixels takes 6 bytes and is padded
    // to 8, since BMP rows end on a multiple of four, and there are two rows. The buffer starts
    // zeroed, so fields not set below are 0 and the pixels black.
    QByteArray data(54 + 16, '\0');
    // BMP fields are little-endian whatever the machine, hence the explicit conversion. The offset
    // counts from the start of the file and must leave room for the whole value.
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, data.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, data.data() + at); };
    data[0] = 'B';
    data[1] = 'M';
    put32(2, quint32(data.size()));
    // The pixels start after the 14-byte file header and the 40-byte info header, 54 in all; the
    // next field states the 40.
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    put16(26, 1);
    put16(28, 24);
    put32(34, 16);
    return data;
}

// The head of a 2 × 2 PNG: a picture the workbook could show, but not a kind the cover places.
QByteArray pngPicture() {
    // The lengths are passed because the pieces contain zero bytes, at which a plain C string
    // would end.
    QByteArray data("\x89PNG\r\n\x1a\n", 8);
    // The length field says 13: four bytes each for width and height, big-endian in PNG, and the
    // five bytes that follow them.
    data += QByteArray("\0\0\0\x0dIHDR", 8);
    QByteArray size(8, '\0');
    qToBigEndian(quint32(2), size.data());
    qToBigEndian(quint32(2), size.data() + 4);
    data += size + QByteArray("\x08\x02\0\0\0", 5) + QByteArray(4, '\0');
    return data;
}

// Creates missing parent folders first, which the cases with a subfolder rely on. The QFile closes
// on leaving the function, so the picture is fully on disk before printing starts.
void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

class HyoshiTest : public AppTest {
protected:
    void SetUp() override {
        QString message;
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
    }
    // The title page with its three texts and the sketch's file name.
    static void addTitle(CaseFolder& folder, const QString& ryakuzu) {
        // The row is created first and then read back under code 1 to take the other texts. The
        // sketch's name is stored as given, even if empty or a path, so a test can supply names
        // the cover has to refuse.
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        ClsTOMTitle title;
        title.Clear();
        title.setCOLDATA(QStringLiteral("F_CODE"), 1);
        ASSERT_TRUE(title.ReadPrimary(folder.osmira()));
        title.setCOLDATA(QStringLiteral("F_JIMUSHO_NAME"), QStringLiteral("関東地方整備局 東京国道事務所"));
        title.setCOLDATA(QStringLiteral("F_ROSEN_NAME"), QStringLiteral("一般国道２０号"));
        title.setCOLDATA(QStringLiteral("F_KOUJI_KASHO"), QStringLiteral("八王子市元八王子町"));
        title.setCOLDATA(QStringLiteral("F_RYAKUZU_NAME"), ryakuzu);
        ASSERT_TRUE(title.UpdateRec(folder.osmira()));
    }
    // Area n (symbol n) with texts that tell it apart.
    static void addArea(CaseFolder& folder, int n) {
        // The texts carry n, the range as n * 100, so area 5 reads 東西500m and a text taken from
        // another area can't pass for it.
        folder.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", n},
                                         {"F_JYOKYO_KBN", QStringLiteral("A-%1").arg(n)},
                                         {"F_TOKUCHO", QStringLiteral("住宅地%1").arg(n)},
                                         {"F_SAIYOUKO_HANTEI", QStringLiteral("戸建住宅%1").arg(n)},
                                         {"F_KINRIN_HANI", QStringLiteral("東西%1m").arg(n * 100)}});
    }
    // Form 1 of the folder's case; the output workbook's report pages.
    QList<PageRecord> print(CaseFolder& folder, std::shared_ptr<Workbook>* book = nullptr) {
        ClsRpt_CoRpt job;
        attachCase(job, folder);
        job.Print01(0);
        EXPECT_TRUE(job.singlePrint());
        // Sharing the pointer keeps the workbook alive after the job is gone. Tests that check
        // just texts can leave book null.
        if (book)
            *book = job.excelJob().obOutBook;
        return recordPages(*job.excelJob().obOutBook);
    }
    // Whether a picture is placed at the top left of the sketch's range on the page.
    static bool sketchPlaced(const WorkbookPtr& book, const QString& sheetName) {
        const int index = book->sheetIndex(sheetName);
        const ExcelSheet page(book, book->sheet(index).id());
        // If the sheet lacks the name the result is empty and no shape can match. The picture's
        // first cell is compared with the range's, not its size.
        const std::optional<CellArea> at = page.range(cover::kRyakuzu);
        for (const Shape& shape : page.sheet().shapes) {
            if (shape.kind == Shape::Kind::Picture && at && shape.anchor.fromRow == at->row1 &&
                shape.anchor.fromCol == at->col1)
                return true;
        }
        return false;
    }
};

const Values kTitleTexts{
    {"F_JIMUSHO_NAME", "関東地方整備局 東京国道事務所"},
    {"F_ROSEN_NAME", "一般国道２０号"},
    {"F_KOUJI_KASHO", "八王子市元八王子町"},
};

// column chooses the place and n the area; the two part from the second sheet on. areaTexts(1, 5)
// expects A-5 in F_KUBUN_1 and 東西500m in F_HANI_1.
Values areaTexts(int column, int n) {
    const QString c = QString::number(column);
    return {{"F_KUBUN_" + c, QStringLiteral("A-%1").arg(n)},
            {"F_JYOUKYOU_" + c, QStringLiteral("住宅地%1").arg(n)},
            {"F_HANTEI_" + c, QStringLiteral("戸建住宅%1").arg(n)},
            {"F_HANI_" + c, QStringLiteral("東西%1m").arg(n * 100)}};
}

}  // namespace

TEST_F(HyoshiTest, NineAreasFillThreeSheetsOfFourFourAndOneEachWithTheTitleAndOnlyTheFirstWithTheSketch) {
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    addTitle(folder, QStringLiteral("ryakuzu.bmp"));
    writeFile(folder.file(QStringLiteral("ryakuzu.bmp")), bmpPicture());
    // Entered out of order: the sheets follow the symbols.
    for (int n : {9, 1, 2, 3, 4, 5, 6, 7, 8})
        addArea(folder, n);
    std::shared_ptr<Workbook> book;
    const QList<PageRecord> pages = print(folder, &book);
    ASSERT_EQ(pages.size(), 3);
    const int counts[] = {4, 4, 1};
    // n runs on across the sheets while column starts again at 1, so sheet 2 expects areas 5 to 8
    // and sheet 3 area 9.
    int n = 1;
    for (int p = 0; p < 3; ++p) {
        Values expected = kTitleTexts;
        for (int column = 1; column <= counts[p]; ++column, ++n) {
            const Values area = areaTexts(column, n);
            expected.insert(area);
        }
        // Equality of the whole map also proves that columns 2 to 4 of the last sheet stay
        // unwritten.
        EXPECT_EQ(pages[p].values, expected) << "sheet " << p + 1;
        EXPECT_EQ(sketchPlaced(book, pages[p].sheet), p == 0) << "sheet " << p + 1;
    }
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(HyoshiTest, OnlyABmpOrJpegFileOfTheCaseFolderNamedByABareFileNameIsPlaced) {
    struct Case {
        const char* what;
        QString name;   // F_RYAKUZU_NAME
        QString file;   // where the picture lies, relative to the case folder
        QByteArray data;
        bool placed;
    };
    // The content decides the kind, not the extension: a BMP named .png is placed, a PNG is not.
    // For the names with a folder, reaching outside or absolute, a valid BMP really lies at the
    // named place, so it can only be the form of the name that keeps it off the cover.
    const Case cases[] = {
        {"a BMP", "ryakuzu.bmp", "ryakuzu.bmp", bmpPicture(), true},
        {"a PNG", "ryakuzu.png", "ryakuzu.png", pngPicture(), false},
        {"a BMP named .png", "ryakuzu.png", "ryakuzu.png", bmpPicture(), true},
        {"a missing file", "nothing.bmp", "ryakuzu.bmp", bmpPicture(), false},
        {"a name reaching outside", "../outside.bmp", "../outside.bmp", bmpPicture(), false},
        {"a name with a folder", "sub/ryakuzu.bmp", "sub/ryakuzu.bmp", bmpPicture(), false},
        {"an absolute path", "", "", bmpPicture(), false},
        {"no name", "", "ryakuzu.bmp", bmpPicture(), false},
    };
    int k = 0;
    for (const Case& c : cases) {
        // The case folder lies one level down, so that ../outside.bmp of the fifth case resolves
        // to a file in Case5, apart from the files of the other cases.
        CaseFolder folder(app.path(QStringLiteral("Case%1/Case").arg(++k)));
        const QString file = QDir::cleanPath(folder.path() + QLatin1Char('/') + c.file);
        QString name = c.name;
        // This path depends on where the test runs and can't stand in the table, so the case is
        // recognised by its label; the two texts have to change together.
        if (QLatin1String(c.what) == QLatin1String("an absolute path")) {
            name = app.path(QStringLiteral("elsewhere%1.bmp").arg(k));
            writeFile(name, c.data);
        } else {
            writeFile(file, c.data);
        }
        addTitle(folder, name);
        addArea(folder, 1);
        std::shared_ptr<Workbook> book;
        const QList<PageRecord> pages = print(folder, &book);
        ASSERT_EQ(pages.size(), 1) << c.what;
        EXPECT_EQ(sketchPlaced(book, pages[0].sheet), c.placed) << c.what;
        // A refused picture must not cost the rest of the cover.
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_KUBUN_1")), QStringLiteral("A-1")) << c.what;
    }
}

// The sheet is there for the title's sake, so a case without areas still gives one; the exact
// comparison shows that no area name is written.
TEST_F(HyoshiTest, ACaseWithoutAreasGivesOneSheetWithTheTitleAndTheSketch) {
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    addTitle(folder, QStringLiteral("ryakuzu.bmp"));
    writeFile(folder.file(QStringLiteral("ryakuzu.bmp")), bmpPicture());
    std::shared_ptr<Workbook> book;
    const QList<PageRecord> pages = print(folder, &book);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].values, kTitleTexts);
    EXPECT_TRUE(sketchPlaced(book, pages[0].sheet));
}

// Without a title row nothing is filled in: even the stored area must not appear, and the sheet
// carries no shape.
TEST_F(HyoshiTest, ACaseWithoutATitlePageGivesOneSheetAsTheTemplateIs) {
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    addArea(folder, 1);
    std::shared_ptr<Workbook> book;
    const QList<PageRecord> pages = print(folder, &book);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].values, Values());
    EXPECT_TRUE(book->sheet(book->sheetIndex(pages[0].sheet)).shapes.isEmpty());
}

TEST_F(HyoshiTest, EveryTemplateNameIsWrittenAndEveryNameWrittenIsOnTheTemplate) {
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    addTitle(folder, QStringLiteral("ryakuzu.bmp"));
    writeFile(folder.file(QStringLiteral("ryakuzu.bmp")), bmpPicture());
    for (int n = 1; n <= 4; ++n)
        addArea(folder, n);
    std::shared_ptr<Workbook> book;
    const QList<PageRecord> pages = print(folder, &book);
    ASSERT_EQ(pages.size(), 1);
    QSet<QString> written;
    for (auto it = pages[0].values.cbegin(); it != pages[0].values.cend(); ++it)
        written.insert(it.key());
    // The sketch leaves no cell value behind, so its name joins the written ones by hand once the
    // picture is found in place.
    if (sketchPlaced(book, pages[0].sheet))
        written.insert(cover::kRyakuzu);

    QString why;
    const std::optional<Workbook> tpl =
        xlsx::load(ClsRpt_CoRpt::templatePath(cover::kHyoshiStem + reportFileExtension()), why);
    ASSERT_TRUE(tpl) << why.toStdString();
    ASSERT_TRUE(tpl->sheetIndex(cover::kHyoshiSheet) >= 0);
    const QStringList names = templateNames(*tpl);
    const QSet<QString> onTemplate(names.cbegin(), names.cend());
    EXPECT_EQ(onTemplate.size(), names.size()) << "a name twice";
    EXPECT_EQ(written, onTemplate);
    // 3 title texts, 4 columns × 4 area texts and the sketch's range make 20. The fixed number
    // would also show a name dropped from template and code alike.
    EXPECT_EQ(names.size(), 20);
}
