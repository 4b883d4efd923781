/*
 * Prints the pages of form 6 from models filled in every item and measures them: the size each
 * text reaches on paper, and how long surveys divide over two papers. filledModel() makes the
 * contents, Form6Report lays them out in the job's output workbook, and printed() turns that
 * workbook's sheets into pages. One test paints the pages on PrintedTextSizes, which notes texts
 * instead of drawing them; the other reads the pages' rows, scale and geometry without painting.
 * The second relies on sheets standing in the order of the print calls.
 */
#include "core/factor/YouinTitleRows.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/ProgramTemplates.h"
#include "core/reports/form6/Form6Chiiki.h"
#include "core/reports/form6/Form6Report.h"
#include "gui/reports/ReportPages.h"
#include "gui/reports/ReportPainter.h"
#include "support/CaseFolder.h"
#include "support/Form6Fixtures.h"
#include "support/KijunFixture.h"
#include "support/TestApp.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <gtest/gtest.h>

#include <cmath>

using namespace pel;
using namespace pel::form6;
using namespace pel::test;

namespace {

// A paper that keeps, of every text drawn on it, the size it prints at: the font's height in the
// device's pixels through the painter's transform at that moment, back in points of the paper.
// It knows nothing of how the report lays out its sheets, so it sees what would reach the printer.
class PrintedTextSizes : public QPaintDevice {
public:
    struct Text {
        QString text;
        double points = 0;
    };

    // The engine is handed a pointer to a device still being built. That works because the
    // engine's constructor only stores it and asks for the resolution later, when a text is drawn.
    explicit PrintedTextSizes(QSizeF paperPoints) : m_engine(this), m_paper(paperPoints) {}

    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<Text>& texts() const { return m_engine.texts; }
    // Pixels to the inch. One point is 300 / 72, about 4.17 pixels.
    static constexpr int kDpi = 300;

protected:
    // Tells Qt the paper's size in pixels and millimetres from its size in points. For a paper 595
    // points wide, 595 * 300 / 72 = 2479.2 rounds up to 2480 pixels, and 595 * 25.4 / 72 = 209.9
    // rounds to 210 mm.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return int(std::ceil(m_paper.width() * kDpi / 72));
        case PdmHeight: return int(std::ceil(m_paper.height() * kDpi / 72));
        case PdmWidthMM: return int(std::lround(m_paper.width() * 25.4 / 72));
        case PdmHeightMM: return int(std::lround(m_paper.height() * 25.4 / 72));
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return kDpi;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // Qt asks for this ratio as a whole number multiplied by a fixed factor, so a ratio of 1
        // is the factor itself.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    // Receives what the painter would draw and keeps only the texts. The transform arrives
    // separately through updateState(), so the last one received is held for the texts that
    // follow.
    class Engine : public QPaintEngine {
    public:
        // Claiming all features keeps the painter from emulating what an engine lacks, so that
        // transforms arrive as state and texts as text items.
        explicit Engine(const QPaintDevice* device) : QPaintEngine(QPaintEngine::AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            // The state names only what has changed. Reading the transform without its flag could
            // take a value that was not set for this update.
            if (state.state() & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            const QFont font = item.font();
            const double dpi = m_device->logicalDpiY();
            // A font is sized either in points or in pixels, and pointSizeF() is -1 for one sized
            // in pixels. Both are brought to device pixels here, before the transform.
            const double pixels = font.pointSizeF() > 0 ? font.pointSizeF() * dpi / 72 : font.pixelSize();
            // The square root of the determinant is the scale of a length, and rotating or
            // mirroring does not change it. A 12-pixel font on a page drawn at half size has the
            // scale 300 / 72 * 0.5 = 2.083, so it prints 25 pixels high, and 25 * 72 / 300 is 6
            // points.
            const double scale = std::sqrt(std::abs(m_transform.determinant()));
            texts.append(Text{item.text(), pixels * scale * 72 / dpi});
        }
        Type type() const override { return QPaintEngine::User; }
        QList<Text> texts;

    private:
        // Not owned: the device holds this engine as a member and therefore outlives it.
        const QPaintDevice* m_device;
        QTransform m_transform;
    };
    // Mutable because paintEngine() is const and yet must return an engine that the painter can
    // change.
    mutable Engine m_engine;
    QSizeF m_paper;
};

// The texts of one printed page with the size each prints at.
QList<PrintedTextSizes::Text> printedTexts(const ReportPages& pages, int index) {
    PrintedTextSizes paper(pages.page(index).paperSize);
    QPainter painter(&paper);
    // Lets the page be painted in points while the device counts pixels. The engine sees this
    // factor in the transform and takes it out again when it turns pixels back into points.
    painter.scale(PrintedTextSizes::kDpi / 72.0, PrintedTextSizes::kDpi / 72.0);
    paintReportPage(painter, pages, index);
    // Painting is ended before the texts are taken, and before the device they were drawn on goes
    // out of scope.
    painter.end();
    return paper.texts();
}

// What the contents hold: a place where a form prints a text, a four-digit figure with its
// decimals where it prints a number.
const QString kPlace = QStringLiteral("中央駅北口");
const QString kNumber = QStringLiteral("1234.56");
// Used for the rows of the criteria tables, with the thousands comma in the text, unlike kNumber.
const QString kFigure = QStringLiteral("1,234.5");

// Ties a report job to the databases of a case folder and fills both with contents for form 6. The
// print methods add their sheets to the job's output workbook, and printed() reads that workbook.
class Form6PrintedSizeTest : public AppTest {
protected:
    void SetUp() override {
        QString message;
        // The templates have to be in the program folder before a form is printed from them.
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
        // The job wants shared pointers, but the folder owns the databases. The empty deleter
        // keeps the job from deleting them when it lets go.
        const auto held = [](Database& db) { return std::shared_ptr<Database>(&db, [](Database*) {}); };
        job.setDBOsmira(held(folder.osmira()));
        job.setDBHikaku(held(folder.hikaku()));
    }

    // A model of the region kind whose standard row and compared lands hold every item of the factor
    // kind (1 individual, 2 regional): a place, or a figure where the form prints a number, with a
    // rank and a differential.
    static std::unique_ptr<FakeForm6Model> filledModel(qint32 kind, const QString& youto, int youinKbn,
                                                       qint32 compared = 3) {
        auto m = std::make_unique<FakeForm6Model>(kind, youto);
        // The kind of a row depends on the factor kind: the standard row is 1 and the compared
        // ones 2 for regional factors, 2 and 3 for individual ones.
        const qint32 standard = youinKbn == 2 ? 1 : 2;
        // The standard row becomes tree 1 and the compared ones trees 2 onwards, with codes from
        // 11. With three compared the trees are 1 to 4 and the codes 11, 12 and 13.
        m->addRow(standard, QStringLiteral("標準"), 1);
        m->record(1)->setCOLDATA(QStringLiteral("F_HYOJUN_FUGOU"), QStringLiteral("A12"));
        for (qint32 c = 1; c <= compared; ++c) {
            const qint32 tree = youinKbn == 2 ? m->addRow(2, QStringLiteral("類似"), 10 + c)
                                              : m->addRow(3, QStringLiteral("公－%1").arg(c), 10 + c,
                                                          QStringLiteral("中央市本町一丁目1234番5"));
            // Individual rows were given this mark when they were added; regional rows carry it in
            // their record instead.
            if (youinKbn == 2)
                m->record(tree)->setCOLDATA(QStringLiteral("F_KOUJI_FUGOU"), QStringLiteral("公－%1").arg(c));
        }
        // The items that print as numbers, by the tables the pages are filled from.
        QList<std::pair<QString, QString>> numbers;
        // A part with a pattern prints as a number. When it names no item of its own, the row's
        // item is the one that holds the figure.
        const auto numbered = [&](const QString& jyoken, const QString& komoku, const QList<SurveyPart>& parts) {
            for (const SurveyPart& part : parts) {
                if (!part.pattern.isEmpty())
                    numbers.append({jyoken, part.item.isEmpty() ? komoku : part.item});
            }
        };
        if (youinKbn == 2) {
            for (const ChiikiRow& row : chiikiSheet(kind, youto == suburbanYouto()).rows)
                numbered(row.jyoken, row.komoku, row.parts);
        } else {
            // In the individual survey the marks of a row have parts too, and those with a pattern
            // need figures as well as the row's own parts.
            for (const SurveyRow& row : surveyRows(kind, youto == suburbanYouto())) {
                numbered(row.jyoken, row.komoku, row.parts);
                for (const SurveyMark& mark : row.marks)
                    numbered(row.jyoken, row.komoku, mark.parts);
            }
        }
        // Runs over the standard row and all compared ones, hence compared + 1.
        for (qint32 tree = 1; tree <= compared + 1; ++tree) {
            for (const YouinTitleLine& line : youinTitleLines(kind, youinKbn, youto)) {
                m->setItem(tree, line.jyoken, line.komoku, kPlace, QStringLiteral("やや劣る"), QStringLiteral("-12.5"));
                m->setJyokenTotal(tree, line.jyoken, QStringLiteral("87.5"));
            }
            // Comes after the places, so that an item in both lists ends with the figure its form
            // expects and not with the place.
            for (const auto& [jyoken, komoku] : numbers)
                m->setItem(tree, jyoken, komoku, kNumber, QStringLiteral("やや劣る"), QStringLiteral("-12.5"));
            m->setTotals(tree, QStringLiteral("87.5"), QStringLiteral("100.0"));
        }
        return m;
    }

    // The pages of every form of form 6 for every region kind and sheet, each filled.
    void printEveryForm() {
        Form6Report pages(job);
        qint32 fugou = 0;
        for (qint32 kind = 1; kind <= 8; ++kind) {
            for (bool suburban : {false, true}) {
                // Only region kind 3 has a suburban sheet, which makes nine rounds from the eight
                // kinds.
                if (suburban && kind != 3)
                    continue;
                const QString youto = sheetUses(kind, suburban).first();
                auto kobetsu = filledModel(kind, youto, 1);
                pages.printKobetsu(*kobetsu, 2, 0);
                auto chiiki = filledModel(kind, youto, 2);
                pages.printChiiki(*chiiki, 0);
                if (!suburban) {
                    for (qint32 tree = 2; tree <= 4; ++tree) {
                        // Gives the codes filledModel() gave to the compared lands: tree 2 has 10
                        // + 2 - 1 = 11. With other codes the criteria rows would belong to no land
                        // of the model.
                        const qint32 code = 10 + tree - 1;
                        // A row that prints words gets the first of them, and one without words
                        // gets a figure, so each cell is filled with the sort of content it takes.
                        for (const KobetsuRow& row : kobetsuRows(kind))
                            addKijunNinteiRow(folder.hikaku(), 1, code, kind, row.jyoken, row.komoku,
                                              row.words.isEmpty() ? kFigure : row.words.first(), kFigure);
                        if (kind == 2) {
                            for (const VillaBlock& block : villaBlocks()) {
                                for (int i = 0; i < kVillaBlockRows; ++i)
                                    addKijunNinteiRow(folder.hikaku(), 1, code, 2, block.jyoken,
                                                      QStringLiteral("建物の配置の状態%1").arg(i), kFigure);
                            }
                        }
                    }
                    pages.printKijunKobetsu(*kobetsu, kind, QStringLiteral("比準表"), youto, 2, 0);
                }
                // The counter runs on over all rounds, so the nine areas get the numbers 1 to 9
                // and none is used twice.
                const qint32 area = folder.addArea(++fugou, kind, youto);
                for (const ChiikiItem& item : chiikiItems(kind))
                    addKijunChiikiRow(folder.osmira(), kind, area, item.jyoken, item.komoku,
                                      {kFigure, kFigure, kFigure, kFigure, kFigure, kFigure, kFigure, kFigure,
                                       kFigure, kFigure});
                ClsTOMJyokyo record;
                record.setCOLDATA(QStringLiteral("F_CODE"), area);
                // The form is printed from a record, so the area just added is read back by its
                // key. A failed ASSERT leaves only this method; the test goes on and then misses
                // pages in its count.
                ASSERT_TRUE(record.ReadPrimary(folder.osmira()));
                pages.PrintKijunChiiki(record, 0);
            }
        }
    }

    // The job's pages as they print.
    ReportPages printed() const {
        QList<ReportSheet> sheets;
        const WorkbookPtr& book = job.excelJob().obOutBook;
        for (int i = 0; i < book->sheetCount(); ++i) {
            if (!book->sheet(i).name().contains(QStringLiteral("Sheet")))
                sheets.append(ReportSheet{book, i, std::nullopt});
        }
        return ReportPages(sheets);
    }

    // Declared before the job, so it is destroyed after it: the job holds pointers to this
    // folder's databases that do not keep them alive.
    CaseFolder folder{app.path(QStringLiteral("Case1"))};
    ClsRpt_CoRpt job{form6PagesFactory()};
};

QString sheetName(const ReportPages& pages, int index) {
    const ReportSheet& sheet = pages.sheet(pages.page(index).sheet);
    return sheet.book->sheet(sheet.sheetIndex).name();
}

}  // namespace

// Paints each page on the measuring device and collects the texts below six points. The list is
// compared with an empty one, so a failure names the texts and their sizes.
TEST_F(Form6PrintedSizeTest, EveryTextOfEveryForm6PagePrintsAtSixPointsOrMore) {
    printEveryForm();
    const ReportPages pages = printed();
    // Form 6-1 takes 17 papers, two for each of the nine sheets but one for kind 5, and form 6-3
    // takes 15, since six of its nine sheets split. The other 17 come from the eight and nine
    // calls for the criteria tables. A change in how a form divides has to be followed here.
    EXPECT_EQ(pages.pageCount(), 49);
    for (int i = 0; i < pages.pageCount(); ++i) {
        const QList<PrintedTextSizes::Text> texts = printedTexts(pages, i);
        // A page without texts would have no small ones either, so it must not pass unnoticed.
        ASSERT_FALSE(texts.isEmpty()) << sheetName(pages, i).toStdString();
        QStringList small;
        for (const PrintedTextSizes::Text& t : texts) {
            if (t.points < 6)
                small << QStringLiteral("%1 (%2 pt)").arg(t.text).arg(t.points, 0, 'f', 2);
        }
        EXPECT_EQ(small.join(QStringLiteral(", ")).left(300).toStdString(), "")
            << "page " << i + 1 << ", sheet " << sheetName(pages, i).toStdString();
    }
}

TEST_F(Form6PrintedSizeTest, WideSurveysPrintTheirAreasOnPapersThatTheirTablesFill) {
    // Forms 6-1 and 6-3 of every region kind and sheet: a long sheet prints on two papers (6-1
    // compared lands 1 and 2, then 3; 6-3 the standard area and compared area 1, then 2 and 3), the
    // second only when a compared land or area stands on it; a short one keeps both on one paper.
    struct Region {
        qint32 kind;
        bool suburban;
        bool kobetsuSplit;  // 6-1 on two papers
        bool chiikiSplit;   // 6-3 on two papers
    };
    // Kind 5 is the one whose form 6-1 stays on one paper, and kinds 6, 7 and 8 are those whose
    // form 6-3 does.
    const Region regions[] = {{1, false, true, true}, {2, false, true, true},  {3, false, true, true},
                              {3, true, true, true},  {4, false, true, true},  {5, false, false, true},
                              {6, false, true, false}, {7, false, true, false}, {8, false, true, false}};
    Form6Report forms(job);
    QList<int> papers;
    QStringList what;
    for (const Region& region : regions) {
        const QString youto = sheetUses(region.kind, region.suburban).first();
        for (qint32 form : {kKobetsu, kChiiki}) {
            for (qint32 compared = 1; compared <= 3; ++compared) {
                auto model = filledModel(region.kind, youto, form == kKobetsu ? 1 : 2, compared);
                if (form == kKobetsu) {
                    forms.printKobetsu(*model, 2, 0);
                    // A split 6-1 needs its second paper only for the third compared land, a split
                    // 6-3 already for the second area. For kind 1 with one, two and three compared
                    // this gives 1, 1, 2 and 1, 2, 2.
                    papers << (region.kobetsuSplit && compared == 3 ? 2 : 1);
                } else {
                    forms.printChiiki(*model, 0);
                    papers << (region.chiikiSplit && compared >= 2 ? 2 : 1);
                }
                // Kept in step with `papers`: entry i of both describes the sheet made by print
                // call i.
                what << QStringLiteral("form 6-%1 of region kind %2%3 with %4 compared")
                            .arg(form)
                            .arg(region.kind)
                            .arg(region.suburban ? QStringLiteral(" (suburban)") : QString())
                            .arg(compared);
            }
        }
    }
    const ReportPages pages = printed();
    // The workbook holds one sheet beside the printed ones, which printed() leaves out by its
    // name. Nine regions, two forms and three numbers of compared lands make 54 sheets.
    ASSERT_EQ(job.excelJob().obOutBook->sheetCount() - 1, papers.size());
    int page = 0;
    for (int i = 0; i < papers.size(); ++i) {
        const std::string sheet = what[i].toStdString();
        int printed = 0;
        // `page` runs on over all sheets while `printed` counts the papers of this one. The walk
        // works because the pages of a sheet stand together and the sheets follow the order of the
        // calls.
        for (; page < pages.pageCount() && pages.page(page).sheet == i; ++page, ++printed) {
            const PrintedPage& p = pages.page(page);
            const ReportSheet& rs = pages.sheet(p.sheet);
            const pel::Sheet& laid = rs.book->sheet(rs.sheetIndex);
            // Must be an ASSERT, as the print area is dereferenced below.
            ASSERT_TRUE(laid.printArea) << sheet;
            // Each paper prints its part whole: the first up to the break, the second after it.
            EXPECT_EQ(laid.rowBreaks.size(), papers[i] - 1) << sheet;
            EXPECT_EQ(p.col1, 1) << sheet;
            EXPECT_EQ(p.col2, laid.printArea->col2) << sheet;
            // A break is the last row of the first paper, so the second begins one row after it.
            // value(0) gives 0 on a sheet without breaks instead of reading past the end.
            EXPECT_EQ(p.row1, printed == 0 ? 1 : laid.rowBreaks.value(0) + 1) << sheet;
            EXPECT_EQ(p.row2, printed == 0 && papers[i] == 2 ? laid.rowBreaks.value(0) : laid.printArea->row2) << sheet;
            // The table keeps within the margins and fills them in height or width.
            const PageSetup& setup = laid.pageSetup;
            // Margins are in inches and the paper in points, hence the factor 72.
            const double roomW = p.paperSize.width() - 72 * (setup.leftMargin + setup.rightMargin);
            const double roomH = p.paperSize.height() - 72 * (setup.topMargin + setup.bottomMargin);
            const QSizeF table = pages.geometry(p.sheet).area(p.row1, p.col1, p.row2, p.col2).size() * p.scale;
            EXPECT_LE(table.width(), roomW) << sheet;
            // A spreadsheet whose stand-in for the default font has digits a sixth wider keeps each
            // part on its paper too.
            EXPECT_LE(table.width() * 7 / 6, roomW) << sheet;
            EXPECT_LE(table.height(), roomH) << sheet;
            // The larger of the two shares counts, since a table of other proportions than the
            // paper can fill only one direction. The check with 7 / 6 already holds the width to
            // six sevenths of the room, about 0.857, so a table that reaches 0.85 by its width
            // alone has little to spare.
            EXPECT_GE(std::max(table.width() / roomW, table.height() / roomH), 0.85) << sheet << ", paper " << printed + 1;
        }
        // Catches a sheet with too few or too many papers, and one with no page at all, for which
        // the loop above checks nothing.
        EXPECT_EQ(printed, papers[i]) << sheet;
    }
}
