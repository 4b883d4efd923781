/*
 * Checks the building of report templates, from a single named cell to the full set the program
 * ships. A TemplateBuilder lays names, merged areas and shapes onto one workbook and throws a
 * VbError when a layout is wrong. A TemplateSet pairs such building functions with a folder and a
 * file name, and writeAll turns them into files, reporting a failure through its message instead
 * of throwing. The written files are then loaded again, since the names in them are how the
 * reports find their fields.
 */
#include <gtest/gtest.h>

#include "core/platform/VbError.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/reports/MduPrint.h"
#include "core/reports/ProgramTemplates.h"
#include "core/reports/TemplateBuilder.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFileInfo>

using namespace pel;

namespace {

// Where each name points, as "B3" or "B3:D3".
QString addressOf(const Workbook& book, const QString& name) {
    const std::optional<CellArea> area = book.resolveName(name);
    // An unknown name becomes a readable text, so a failing comparison shows which slot is missing
    // and no empty optional is dereferenced.
    if (!area)
        return QStringLiteral("(none)");
    // The dollar signs of an absolute address are dropped, so the expected tables can be written
    // as "B3:D3".
    const QString a = areaAddress(*area).remove(QLatin1Char('$'));
    return a;
}

}  // namespace

// Slot n starts n - 1 strides from the first area and keeps its size: A1:C2 with strides 3 and 4
// puts the second slot at E4:G5. A count of 0 defines nothing and returns an empty list, and with
// a count of 1 the strides have no effect.
TEST(TemplateBuilder, SlotsAreNamedAndPlacedAtTheirSteps) {
    struct Case {
        const char* pattern;
        const char* first;
        int count, rowStride, colStride;
        QStringList expected;  // "name=address"
    };
    const Case cases[] = {
        {"F_NO_%1", "B10", 3, 1, 0, {"F_NO_1=B10", "F_NO_2=B11", "F_NO_3=B12"}},
        {"F_KIKAN%1", "C4", 3, 0, 2, {"F_KIKAN1=C4", "F_KIKAN2=E4", "F_KIKAN3=G4"}},
        {"F_PANEL_%1", "A1:C2", 2, 3, 4, {"F_PANEL_1=A1:C2", "F_PANEL_2=E4:G5"}},
        // The lowest placeholder left takes the slot number.
        {"F_DATA3_%2", "Z1", 2, 2, 0, {"F_DATA3_1=Z1", "F_DATA3_2=Z3"}},
        {"F_ONE_%1", "IV5", 1, 9, 9, {"F_ONE_1=IV5"}},
        {"F_NONE_%1", "A1", 0, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        TemplateBuilder b;
        const QStringList names = b.defineSlots(QString::fromUtf8(c.pattern), QString::fromUtf8(c.first), c.count,
                                                c.rowStride, c.colStride);
        QStringList placed;
        for (const QString& name : names)
            placed << name + QLatin1Char('=') + addressOf(b.book(), name);
        EXPECT_EQ(placed, c.expected);
        // Areas of several cells are only named here; merging has to be asked for with the last
        // argument, as the next test does.
        EXPECT_TRUE(b.sheet().merges.isEmpty());
    }
}

TEST(TemplateBuilder, MergedSlotsAndGridsOfSlots) {
    TemplateBuilder b(QStringLiteral("7-2"));
    EXPECT_EQ(b.book().sheet(0).name(), "7-2");
    b.defineSlots(QStringLiteral("F_BIKO_%1"), QStringLiteral("B2:D2"), 2, 1, 0, true);
    b.defineName(QStringLiteral("F_ONE"), QStringLiteral("F9"), true);  // a single cell is never merged
    // arg(c) fills %1 and leaves %2 for the slot number. The blocks start at columns 2, 6 and 10,
    // that is B, F and J, so the second slot of block 2 lies one row below F10, at F11.
    for (int c = 1; c <= 3; ++c)
        b.defineSlots(QStringLiteral("F_DATA%1_%2").arg(c), cellAddress(10, 2 + 4 * (c - 1)), 2, 1, 0);
    // After the leading -1 the numbers are top row, left column, bottom row and right column: 2,
    // 2, 2, 4 is B2:D2. The single cell F9 adds no entry.
    EXPECT_EQ(b.sheet().merges, QList<CellArea>({CellArea{-1, 2, 2, 2, 4}, CellArea{-1, 3, 2, 3, 4}}));
    EXPECT_EQ(addressOf(b.book(), QStringLiteral("F_DATA1_1")), "B10");
    EXPECT_EQ(addressOf(b.book(), QStringLiteral("F_DATA2_2")), "F11");
    EXPECT_EQ(addressOf(b.book(), QStringLiteral("F_DATA3_1")), "J10");
}

TEST(TemplateBuilder, CircleSlotsAreNamedShapesOverTheirCells) {
    TemplateBuilder b(QStringLiteral("6-2"));
    // Grade circles of row 3: four words in a row, one column of compared lands apart.
    const QStringList names = b.defineShapeSlots(QStringLiteral("F_CIR3_%1_2"), QStringLiteral("G7"), 4, 0, 1);
    EXPECT_EQ(names, (QStringList{"F_CIR3_1_2", "F_CIR3_2_2", "F_CIR3_3_2", "F_CIR3_4_2"}));
    b.defineShape(QStringLiteral("F_DATA8_1_1"), QStringLiteral("B2:C3"), Shape::Kind::Rectangle, QStringLiteral("有"));
    ASSERT_EQ(b.sheet().shapes.size(), 5);
    const Shape& third = b.sheet().shapes[2];
    EXPECT_EQ(third.kind, Shape::Kind::Ellipse);
    // The end of an anchor is the corner of the cell after the last one covered. The third slot is
    // two columns right of G7, so it starts at row 7, column 9 and ends at row 8, column 10. B2:C3
    // likewise ends at 4, 4.
    EXPECT_EQ(third.anchor, (ShapeAnchor{7, 9, 0, 0, 8, 10, 0, 0})) << "from I7's top left to its bottom right";
    const Shape& mark = b.sheet().shapes[4];
    EXPECT_EQ(mark.anchor, (ShapeAnchor{2, 2, 0, 0, 4, 4, 0, 0}));
    EXPECT_EQ(mark.text, QStringLiteral("有"));
    EXPECT_FALSE(mark.hidden);
    EXPECT_TRUE(b.book().names().isEmpty()) << "shapes are no ranges";
    // Names are compared without regard to case, so the lower-case spelling clashes with the
    // circle already defined.
    EXPECT_THROW(b.defineShape(QStringLiteral("f_cir3_1_2"), QStringLiteral("A1")), VbError) << "a name is given once";
    // Two slots need a placeholder to tell their names apart; without one both would be called
    // F_CIR.
    EXPECT_THROW(b.defineShapeSlots(QStringLiteral("F_CIR"), QStringLiteral("A1"), 2, 0, 1), VbError);
}

TEST(TemplateBuilder, AWrongLayoutIsRefused) {
    // Each function breaks one rule: a row 0, a text that is no address, a name used twice in
    // different case, several slots without a placeholder, or a stride that leaves the sheet. From
    // B2 with a stride of -1 the slots fall on rows 2, 1 and 0, so only the third is impossible.
    const std::function<void(TemplateBuilder&)> wrong[] = {
        [](TemplateBuilder& b) { b.defineName(QStringLiteral("F_A"), QStringLiteral("B0")); },
        [](TemplateBuilder& b) { b.defineName(QStringLiteral("F_A"), QStringLiteral("F_B")); },
        [](TemplateBuilder& b) {
            b.defineName(QStringLiteral("F_A"), QStringLiteral("B2"));
            b.defineName(QStringLiteral("f_a"), QStringLiteral("C2"));
        },
        [](TemplateBuilder& b) { b.defineSlots(QStringLiteral("F_NO"), QStringLiteral("B2"), 2, 1, 0); },
        [](TemplateBuilder& b) { b.defineSlots(QStringLiteral("F_NO_%1"), QStringLiteral("B2"), 3, -1, 0); },
        // An area merged where a frame has merged it already, or over a part of another.
        [](TemplateBuilder& b) {
            // This is B2:D2, the very area that the name then asks to merge. An identical merge is
            // refused just like an overlapping one.
            b.merge(2, 2, 2, 4);
            b.defineName(QStringLiteral("F_A"), QStringLiteral("B2:D2"), true);
        },
        [](TemplateBuilder& b) {
            // The slots cover B2:C3 and B4:C5. The merge that follows takes C3:D4 and so cuts into
            // both, at C3 and at C4.
            b.defineSlots(QStringLiteral("F_NO_%1"), QStringLiteral("B2:C3"), 2, 2, 0, true);
            b.merge(3, 3, 4, 4);
        },
    };
    int n = 0;
    for (const auto& build : wrong) {
        SCOPED_TRACE(n++);
        // A fresh builder for each case, so that names and merges of one wrong layout cannot cause
        // the refusal of the next.
        TemplateBuilder b;
        try {
            build(b);
            ADD_FAILURE() << "accepted";
        } catch (const VbError& e) {
            // 1004 is the number Excel uses for its own range and name errors. Checking it makes
            // sure that the layout was refused and that no other failure was caught.
            EXPECT_EQ(e.number(), 1004);
        }
    }
}

TEST(TemplateSet, WritesBothFoldersAndTemplatesThatLoadWithTheirNames) {
    pel::test::TestApp app;
    TemplateSet set;
    set.add(templateWorkbookFolder(), QStringLiteral("Rpt_Test_09"),
             [](TemplateBuilder& b) {
                 b.sheet().setText(1, 1, QStringLiteral("様式第９号"));
                 // Twenty rows starting at row 5 end at row 24, which gives the B24:C24 checked
                 // below, with one name and one merged area for each slot.
                 b.defineSlots(QStringLiteral("F_BAISHU_NO_%1"), QStringLiteral("B5:C5"), 20, 1, 0, true);
             },
             QStringLiteral("9-1"));
    set.add(templateFormKitFolder(), QStringLiteral("Rpt_Form_09"), [](TemplateBuilder& b) {
                 b.sheet().pageSetup.paperSize = 12;
                 b.defineName(QStringLiteral("F_FUGOU"), QStringLiteral("C3"));
             });
    QString message;
    ASSERT_TRUE(set.writeAll(app.programFolder(), message)) << message.toStdString();

    QString why;
    // Loaded straight from the path, without the form kit, to show that the names, merges, sheet
    // name and texts survive the way through the file.
    const std::optional<Workbook> book =
        xlsx::load(app.programFolder() + QStringLiteral("Xls/Rpt_Test_09") + xlsx::kExtension, why);
    ASSERT_TRUE(book) << why.toStdString();
    EXPECT_EQ(book->sheetCount(), 1);
    EXPECT_EQ(book->sheet(0).name(), "9-1");
    EXPECT_EQ(book->sheet(0).cell(1, 1).value.toString(), "様式第９号");
    EXPECT_EQ(book->names().size(), 20);
    EXPECT_EQ(addressOf(*book, QStringLiteral("F_BAISHU_NO_20")), "B24:C24");
    EXPECT_EQ(book->sheet(0).merges.size(), 20);

    // The form kit finds its form where the program looks for it, and fills its field.
    const CrfFormPtr form = LoadCrfForm(crfFormPath(QStringLiteral("Rpt_Form_09")));
    ASSERT_TRUE(form);
    // The paper code set by the builder comes back as the form's placement, so it was stored in
    // the file's page setup.
    EXPECT_EQ(form->placement.paperCode, 12);
    SetCrfField(form, QStringLiteral("F_FUGOU"), QStringLiteral("A-1"));
    EXPECT_EQ(form->book->sheet(0).cell(3, 3).value.toString(), "A-1");
}

// The exception thrown inside a building function must not leave writeAll. It becomes a false
// result with a message naming both the file and the text that was refused, and no file is left
// under that name.
TEST(TemplateSet, AFailingBuilderStopsWithItsFileAndReason) {
    pel::test::TestApp app;
    TemplateSet set;
    set.add(templateFormKitFolder(), QStringLiteral("Bad"),
             [](TemplateBuilder& b) { b.defineName(QStringLiteral("F_A"), QStringLiteral("nowhere")); });
    QString message;
    EXPECT_FALSE(set.writeAll(app.programFolder(), message));
    EXPECT_TRUE(message.contains(QStringLiteral("CorV8/Bad.xlsx"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("nowhere"))) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(app.programFolder() + QStringLiteral("CorV8/Bad.xlsx")));
}

// The writer refuses a sheet whose merged areas share a cell (XlsxTest), so that every template
// written is one every spreadsheet program opens as it is.
TEST(TemplateSet, TheProgramsTemplatesAllBuild) {
    pel::test::TestApp app;
    QString message;
    const TemplateSet templates = programTemplates();
    // Runs every layout the program registers, so one overlapping merge or repeated name in any of
    // them fails here with its file name in the message. What the templates contain is not
    // compared.
    EXPECT_TRUE(templates.writeAll(app.programFolder(), message)) << message.toStdString();
    EXPECT_TRUE(QFileInfo(app.programFolder() + templateWorkbookFolder()).isDir());
    EXPECT_TRUE(QFileInfo(app.programFolder() + templateFormKitFolder()).isDir());
}
