#include <gtest/gtest.h>

#include "core/platform/VbError.h"
#include "core/platform/workbook/Workbook.h"

using namespace pel;

namespace {

CellStyle styled(void (*change)(CellStyle&)) {
    CellStyle s;
    change(s);
    return s;
}

}  // namespace

TEST(Workbook, ColumnLettersBothWays) {
    struct Case {
        int column;
        const char* letters;
    };
    const Case cases[] = {
        {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {256, "IV"}, {257, "IW"}, {702, "ZZ"},
        {703, "AAA"}, {16384, "XFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(columnLetter(c.column), QString::fromLatin1(c.letters)) << c.column;
        EXPECT_EQ(columnNumber(QString::fromLatin1(c.letters)), c.column) << c.letters;
    }
    EXPECT_EQ(columnLetter(0), QString());
    EXPECT_EQ(columnNumber(QStringLiteral("iw")), 257);
    for (const char* bad : {"", "A1", "XFE", "AAAA", "$A", "Ａ"})
        EXPECT_EQ(columnNumber(QString::fromUtf8(bad)), 0) << bad;
}

TEST(Workbook, A1AddressesParseAndPrint) {
    struct Case {
        const char* text;
        int row1, col1, row2, col2;
        const char* printed;
    };
    const Case cases[] = {
        {"B3", 3, 2, 3, 2, "$B$3"},
        {"$b$3", 3, 2, 3, 2, "$B$3"},
        {"B3:D5", 3, 2, 5, 4, "$B$3:$D$5"},
        {"D5:B3", 3, 2, 5, 4, "$B$3:$D$5"},  // corners put in order
        {"$IW$1:$IW$1048576", 1, 257, 1048576, 257, "$IW$1:$IW$1048576"},
        {" b0000003 ", 3, 2, 3, 2, "$B$3"},  // blanks around, leading zeros (seven digits at most)
        {"xfd1048576", 1048576, 16384, 1048576, 16384, "$XFD$1048576"},
    };
    for (const Case& c : cases) {
        const auto a = parseArea(QString::fromLatin1(c.text));
        ASSERT_TRUE(a) << c.text;
        EXPECT_EQ(*a, (CellArea{-1, c.row1, c.col1, c.row2, c.col2})) << c.text;
        EXPECT_EQ(areaAddress(*a), QString::fromLatin1(c.printed));
    }
    for (const char* bad : {"", "B", "3", "B0", "A1048577", "XFE1", "A1:B2:C3", "Sheet1!A1", "A 1", "AAAA1", "B00000003",
                            "$$A1", "A$$1", "A1$", "B3 :D5", "A1:", ":A1", "Ａ1", "A１"})
        EXPECT_FALSE(parseArea(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(cellAddress(3, 257), QStringLiteral("IW3"));
}

TEST(Workbook, NewWorkbookHoldsSheet1AndTheDefaultStyle) {
    Workbook book;
    ASSERT_EQ(book.sheetCount(), 1);
    EXPECT_EQ(book.sheet(0).name(), QStringLiteral("Sheet1"));
    EXPECT_EQ(book.styleCount(), 1);
    EXPECT_EQ(book.style(0), CellStyle{});
}

TEST(Workbook, CellsKeepTextAsTextAndNumbersAsNumbers) {
    Workbook book;
    Sheet& s = book.sheet(0);
    s.setValue(1, 1, QStringLiteral("001"));
    s.setValue(1, 2, 12);
    s.setValue(1, 3, QStringLiteral("1,234"));
    EXPECT_TRUE(s.cell(1, 1).isText());
    EXPECT_EQ(s.cell(1, 1).value.toString(), QStringLiteral("001"));
    EXPECT_TRUE(s.cell(1, 2).isNumber());
    EXPECT_TRUE(s.cell(1, 3).isText());

    // Emptying a styled cell keeps its style; emptying a plain one removes it.
    s.setStyle(2, 1, book.addStyle(styled([](CellStyle& s) { s.bold = true; })));
    s.setText(2, 1, QStringLiteral("x"));
    s.setValue(2, 1, QVariant());
    s.setValue(1, 2, QVariant());
    EXPECT_EQ(s.cells().size(), 3u);
    EXPECT_FALSE(s.cell(2, 1).value.isValid());
    EXPECT_EQ(s.cell(2, 1).style, 1);
}

TEST(Workbook, StylesAreKeptOnce) {
    Workbook book;
    CellStyle bold;
    bold.bold = true;
    const int a = book.addStyle(bold);
    EXPECT_EQ(book.addStyle(bold), a);
    EXPECT_EQ(book.addStyle(CellStyle{}), 0);
    bold.fontSize = 9;
    EXPECT_NE(book.addStyle(bold), a);
    EXPECT_EQ(book.styleCount(), 3);
}

TEST(Workbook, SheetNamesAreCheckedIgnoringCase) {
    Workbook book;
    for (const char* bad : {"", "sheet1", "a:b", "a/b", "a\\b", "a?b", "a*b", "[a]", "'a", "0123456789012345678901234567890x"})
        EXPECT_THROW(book.addSheet(QString::fromLatin1(bad)), VbError) << bad;
    book.addSheet(QStringLiteral("9-1"));
    EXPECT_EQ(book.sheetIndex(QStringLiteral("9-1")), 1);
    EXPECT_EQ(book.sheetIndex(QStringLiteral("SHEET1")), 0);
}

TEST(Workbook, NamesResolveSheetScopeFirstThenWorkbook) {
    Workbook book;
    const int first = book.sheet(0).id();
    const int second = book.addSheet(QStringLiteral("2")).id();
    const int third = book.addSheet(QStringLiteral("3")).id();
    book.addName(QStringLiteral("F_DATA1_1"), {first, 1, 1, 1, 1});
    book.addName(QStringLiteral("f_data1_1"), {second, 2, 2, 2, 2}, second);

    struct Case {
        const char* name;
        int fromSheet;
        std::optional<CellArea> expected;
    };
    const Case cases[] = {
        {"F_DATA1_1", 0, CellArea{first, 1, 1, 1, 1}},
        {"F_DATA1_1", 1, CellArea{second, 2, 2, 2, 2}},  // the sheet's own name hides the workbook's
        {"F_DATA1_1", 2, CellArea{first, 1, 1, 1, 1}},
        {"f_Data1_1", -1, CellArea{first, 1, 1, 1, 1}},
        {"F_DATA1_2", 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(book.resolveName(QString::fromLatin1(c.name), c.fromSheet), c.expected) << c.name << " " << c.fromSheet;

    // Adding again replaces; removing the sheet takes its names and the names into it along.
    book.addName(QStringLiteral("F_DATA1_1"), {third, 5, 5, 5, 5});
    EXPECT_EQ(book.names().size(), 2);
    book.removeSheet(2);
    EXPECT_FALSE(book.resolveName(QStringLiteral("F_DATA1_1"), 0));
    EXPECT_TRUE(book.resolveName(QStringLiteral("F_DATA1_1"), 1));
    book.removeSheet(1);
    EXPECT_TRUE(book.names().isEmpty());
}

TEST(Workbook, CopiesAreNamedAsTheSpreadsheetNamesThem) {
    Workbook book;
    book.renameSheet(0, QStringLiteral("9-1"));
    const QString long31 = QString(31, QLatin1Char('x'));
    book.addSheet(long31);
    struct Case {
        const char* base;
        QString expected;
    };
    const Case cases[] = {
        {"9-2", QStringLiteral("9-2")},
        {"9-1", QStringLiteral("9-1 (2)")},
        {"9-1 (2)", QStringLiteral("9-1 (2)")},
        {nullptr, QString(27, QLatin1Char('x')) + QStringLiteral(" (2)")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(book.freeSheetName(c.base ? QString::fromLatin1(c.base) : long31), c.expected);

    book.copySheet(book, 0);
    book.copySheet(book, 0);
    EXPECT_EQ(book.sheet(2).name(), QStringLiteral("9-1 (2)"));
    EXPECT_EQ(book.sheet(3).name(), QStringLiteral("9-1 (3)"));
    for (int i = 0; i < 12; ++i)
        book.copySheet(book, 1);
    for (int i = 0; i < book.sheetCount(); ++i)
        EXPECT_LE(book.sheet(i).name().size(), kMaxSheetNameLength);
    EXPECT_EQ(book.sheet(book.sheetCount() - 1).name(), QString(26, QLatin1Char('x')) + QStringLiteral(" (13)"));
}

TEST(Workbook, CopyNamesStayFirstFreeThroughThousandsOfCopiesRenamesAndRemovals) {
    Workbook book;
    book.renameSheet(0, QStringLiteral("9-1"));
    for (int i = 0; i < 1000; ++i)
        book.copySheet(book, 0);
    ASSERT_EQ(book.sheetCount(), 1001);
    EXPECT_EQ(book.sheet(1000).name(), QStringLiteral("9-1 (1001)"));
    for (int i = 1; i < book.sheetCount(); ++i)
        ASSERT_EQ(book.sheetIndex(QStringLiteral("9-1 (%1)").arg(i + 1)), i);

    // A name a rename or a removal frees is the next copy's again; the new name is taken.
    const int renamed = book.sheetIndex(QStringLiteral("9-1 (500)"));
    book.renameSheet(renamed, QStringLiteral("9-1(標1)"));
    book.removeSheet(book.sheetIndex(QStringLiteral("9-1 (7)")));
    EXPECT_EQ(book.sheetIndex(QStringLiteral("9-1 (500)")), -1);
    EXPECT_EQ(book.sheetIndex(QStringLiteral("9-1 (7)")), -1);
    EXPECT_EQ(book.sheetIndex(QStringLiteral("9-1(標1)")), renamed - 1);
    EXPECT_THROW(book.addSheet(QStringLiteral("9-1(標1)")), VbError);
    EXPECT_EQ(book.copySheet(book, 0).name(), QStringLiteral("9-1 (7)"));
    EXPECT_EQ(book.copySheet(book, 0).name(), QStringLiteral("9-1 (500)"));
    EXPECT_EQ(book.copySheet(book, 0).name(), QStringLiteral("9-1 (1002)"));
    // A sheet may take its own name in another case; no other sheet may take it then.
    book.renameSheet(0, QStringLiteral("SHEET-A"));
    book.renameSheet(0, QStringLiteral("sheet-a"));
    EXPECT_EQ(book.sheetIndex(QStringLiteral("Sheet-A")), 0);
    EXPECT_EQ(book.freeSheetName(QStringLiteral("SHEET-a")), QStringLiteral("SHEET-a (2)"));
    EXPECT_EQ(book.freeSheetName(QStringLiteral("9-1")), QStringLiteral("9-1"));

    // A copy of the workbook finds its names, and goes on apart from the original.
    Workbook copy = book;
    copy.removeSheet(copy.sheetIndex(QStringLiteral("9-1 (2)")));
    EXPECT_EQ(copy.freeSheetName(QStringLiteral("9-1 (2)")), QStringLiteral("9-1 (2)"));
    EXPECT_EQ(book.freeSheetName(QStringLiteral("9-1 (2)")), QStringLiteral("9-1 (2) (2)"));
    EXPECT_EQ(copy.sheetIndex(QStringLiteral("9-1 (1002)")), copy.sheetCount() - 1);
}

// The names copies get as sheets come and go: a name a removal or a rename frees is the first free
// again, for its own base only; a base that already ends in " (n)" gets a suffix of its own; a
// base of 31 characters is shortened, and shares its shortened names with the bases that begin
// the same way.
TEST(Workbook, CopyNamesAreTheFirstFreeWhateverWasAddedRenamedOrRemovedBefore) {
    enum class Op { Copy, Free, Add, Remove, Rename };
    struct Step {
        Op op;
        QString name;      // the sheet copied, added, removed or renamed; the base asked for
        QString expected;  // the copy's name or the free name; a rename's new name
    };
    const QString x31(31, QLatin1Char('x'));
    const QString y31 = QString(27, QLatin1Char('x')) + QStringLiteral("yyyy");
    const auto x = [](int n) {
        return QString(31 - 3 - QString::number(n).size(), QLatin1Char('x')) + QStringLiteral(" (%1)").arg(n);
    };
    const Step steps[] = {
        {Op::Copy, QStringLiteral("9-1"), QStringLiteral("9-1 (2)")},
        {Op::Copy, QStringLiteral("9-1"), QStringLiteral("9-1 (3)")},
        {Op::Copy, QStringLiteral("9-1 (3)"), QStringLiteral("9-1 (3) (2)")},
        {Op::Copy, QStringLiteral("9-1"), QStringLiteral("9-1 (4)")},
        {Op::Remove, QStringLiteral("9-1 (3)"), {}},
        {Op::Free, QStringLiteral("9-1 (3)"), QStringLiteral("9-1 (3)")},
        {Op::Copy, QStringLiteral("9-1"), QStringLiteral("9-1 (3)")},
        {Op::Copy, QStringLiteral("9-1"), QStringLiteral("9-1 (5)")},
        {Op::Rename, QStringLiteral("9-1 (2)"), QStringLiteral("表紙")},
        {Op::Free, QStringLiteral("9-1 (3)"), QStringLiteral("9-1 (3) (3)")},
        {Op::Copy, QStringLiteral("9-1"), QStringLiteral("9-1 (2)")},
        // Names taken by adds and renames are passed over.
        {Op::Add, QStringLiteral("9-1 (6)"), {}},
        {Op::Rename, QStringLiteral("表紙"), QStringLiteral("9-1 (8)")},
        {Op::Copy, QStringLiteral("9-1"), QStringLiteral("9-1 (7)")},
        {Op::Copy, QStringLiteral("9-1"), QStringLiteral("9-1 (9)")},
        // Freed in another case, taken in another case: letter case is ignored.
        {Op::Rename, QStringLiteral("9-1 (4)"), QStringLiteral("Sheet")},
        {Op::Add, QStringLiteral("SHEET (2)"), {}},
        {Op::Free, QStringLiteral("sheet"), QStringLiteral("sheet (3)")},
        {Op::Remove, QStringLiteral("sheet (2)"), {}},
        {Op::Free, QStringLiteral("Sheet"), QStringLiteral("Sheet (2)")},
        {Op::Copy, QStringLiteral("9-1"), QStringLiteral("9-1 (4)")},
        // A name freed that is no copy's name of the base changes nothing.
        {Op::Rename, QStringLiteral("9-1 (9)"), QStringLiteral("9-1 (09)")},
        {Op::Copy, QStringLiteral("9-1"), QStringLiteral("9-1 (9)")},
        {Op::Remove, QStringLiteral("9-1 (09)"), {}},
        {Op::Copy, QStringLiteral("9-1"), QStringLiteral("9-1 (10)")},
        // The base itself, once free, is its own first free name.
        {Op::Remove, QStringLiteral("9-1"), {}},
        {Op::Free, QStringLiteral("9-1"), QStringLiteral("9-1")},
        {Op::Copy, QStringLiteral("9-1 (2)"), QStringLiteral("9-1 (2) (2)")},
        {Op::Add, QStringLiteral("9-1"), {}},
        {Op::Free, QStringLiteral("9-1"), QStringLiteral("9-1 (11)")},
        // Long bases: shortened, and one base's copies are the names the other would take.
        {Op::Add, x31, {}},
        {Op::Copy, x31, x(2)},
        {Op::Copy, x31, x(3)},
        {Op::Copy, x31, x(4)},
        {Op::Add, y31, {}},
        {Op::Copy, y31, x(5)},
        {Op::Remove, x(3), {}},
        {Op::Copy, y31, x(3)},
        {Op::Rename, x(2), QStringLiteral("短い")},
        {Op::Copy, x31, x(2)},
        {Op::Copy, x31, x(6)},
        {Op::Copy, y31, x(7)},
        {Op::Copy, y31, x(8)},
        {Op::Copy, y31, x(9)},
        {Op::Copy, y31, x(10)},
        {Op::Remove, x(4), {}},
        {Op::Free, y31, x(4)},
        {Op::Copy, x31, x(4)},
        {Op::Copy, x31, x(11)},
    };
    Workbook book;
    book.renameSheet(0, QStringLiteral("9-1"));
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << ++i << " " << step.name.toStdString());
        const int index = book.sheetIndex(step.name);
        switch (step.op) {
        case Op::Copy:
            ASSERT_GE(index, 0);
            EXPECT_EQ(book.copySheet(book, index).name(), step.expected);
            break;
        case Op::Free: EXPECT_EQ(book.freeSheetName(step.name), step.expected); break;
        case Op::Add: book.addSheet(step.name); break;
        case Op::Remove:
            ASSERT_GE(index, 0);
            book.removeSheet(index);
            break;
        case Op::Rename:
            ASSERT_GE(index, 0);
            book.renameSheet(index, step.expected);
            break;
        }
    }
}

// A long run of copies, removals and renames over a few bases, long ones among them: after every
// step each base's free name is the first one free, as trying every suffix from 2 finds it.
TEST(Workbook, CopyNamesMatchTryingEverySuffixThroughALongRunOfChanges) {
    const QStringList bases = {QStringLiteral("9-1"),
                               QStringLiteral("9-1 (2)"),
                               QStringLiteral("様式"),
                               QString(31, QLatin1Char('x')),
                               QString(29, QLatin1Char('x')) + QStringLiteral("ab"),
                               QString(26, QLatin1Char('x'))};
    const auto firstFree = [](const Workbook& book, const QString& base) {
        if (book.sheetIndex(base) < 0)
            return base;
        for (int n = 2;; ++n) {
            const QString suffix = QStringLiteral(" (%1)").arg(n);
            const QString candidate = base.left(kMaxSheetNameLength - suffix.size()) + suffix;
            if (book.sheetIndex(candidate) < 0)
                return candidate;
        }
    };
    Workbook book;
    book.renameSheet(0, QStringLiteral("9-1"));
    quint32 seed = 12345;
    const auto next = [&seed](quint32 below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (int step = 0; step < 2000; ++step) {
        const QString base = bases[qsizetype(next(quint32(bases.size())))];
        const quint32 what = next(10);
        if (what < 5 || book.sheetCount() < 3) {
            const QString expected = firstFree(book, base);
            ASSERT_EQ(book.freeSheetName(base), expected) << step;
            book.addSheet(expected);
        } else if (what < 8) {
            book.removeSheet(int(next(quint32(book.sheetCount()))));
        } else {
            // Renamed to a plain name, or to a copy's name of a base while that is free.
            const int index = int(next(quint32(book.sheetCount())));
            const QString suffix = QStringLiteral(" (%1)").arg(2 + next(40));
            QString name = base.left(kMaxSheetNameLength - suffix.size()) + suffix;
            if (what == 8 || book.sheetIndex(name) >= 0)
                name = QStringLiteral("r%1").arg(step);
            book.renameSheet(index, name);
        }
        for (const QString& each : bases)
            ASSERT_EQ(book.freeSheetName(each), firstFree(book, each)) << step << " " << each.toStdString();
    }
}

// Every change of the sheet list keeps finding a sheet by its id right: each sheet is found at its
// position after every step, and the id of a removed sheet finds nothing.
TEST(Workbook, SheetsAreFoundByIdThroughAddsCopiesMovesAndRemovals) {
    enum class Op { Add, Copy, CopyFromOther, Move, Remove };
    struct Step {
        const char* what;
        Op op;
        int a;  // the position added at (-1 = the end), the sheet copied, moved or removed
        int b;  // the position copied or moved to (-1 = the end)
    };
    const Step steps[] = {
        {"add at the end", Op::Add, -1, 0},
        {"add at the front", Op::Add, 0, 0},
        {"add in the middle", Op::Add, 1, 0},
        {"add past the end", Op::Add, 99, 0},
        {"copy the first to the end", Op::Copy, 0, -1},
        {"copy the last to the front", Op::Copy, 4, 0},
        {"copy into the middle", Op::Copy, 2, 3},
        {"copy from another workbook", Op::CopyFromOther, 0, 1},
        {"move the first to the end", Op::Move, 0, 7},
        {"move the last to the front", Op::Move, 7, 0},
        {"move forwards", Op::Move, 1, 5},
        {"move backwards", Op::Move, 6, 2},
        {"move onto itself", Op::Move, 3, 3},
        {"move past the end", Op::Move, 2, 99},
        {"remove the first", Op::Remove, 0, 0},
        {"remove in the middle", Op::Remove, 3, 0},
        {"remove the last", Op::Remove, 5, 0},
        {"add after removals", Op::Add, 2, 0},
    };

    Workbook other;
    Workbook book;
    QSet<int> issued{book.sheet(0).id()};
    const auto expectEveryIdFound = [&](const Workbook& b, const char* what) {
        QSet<int> present;
        for (int i = 0; i < b.sheetCount(); ++i) {
            const int id = b.sheet(i).id();
            present.insert(id);
            EXPECT_EQ(b.sheetIndexOfId(id), i) << what << ": sheet " << b.sheet(i).name().toStdString();
            EXPECT_EQ(b.sheetById(id), &b.sheet(i)) << what;
        }
        for (const int id : issued) {
            if (!present.contains(id)) {
                EXPECT_EQ(b.sheetIndexOfId(id), -1) << what << ": removed id " << id;
                EXPECT_EQ(b.sheetById(id), nullptr) << what << ": removed id " << id;
            }
        }
        EXPECT_EQ(b.sheetIndexOfId(-1), -1) << what;
        EXPECT_EQ(b.sheetIndexOfId(1000), -1) << what;
    };

    int added = 0;
    for (const Step& step : steps) {
        const int countBefore = book.sheetCount();
        switch (step.op) {
        case Op::Add: issued.insert(book.addSheet(QStringLiteral("S%1").arg(++added), step.a).id()); break;
        case Op::Copy: issued.insert(book.copySheet(book, step.a, step.b).id()); break;
        case Op::CopyFromOther: issued.insert(book.copySheet(other, step.a, step.b).id()); break;
        case Op::Move: book.moveSheet(step.a, step.b); break;
        case Op::Remove: book.removeSheet(step.a); break;
        }
        const int change = step.op == Op::Move ? 0 : step.op == Op::Remove ? -1 : 1;
        ASSERT_EQ(book.sheetCount(), countBefore + change) << step.what;
        expectEveryIdFound(book, step.what);
    }

    // A copy of the workbook finds its sheets by id, and goes on apart from the workbook it was copied from.
    Workbook copy = book;
    expectEveryIdFound(copy, "the copy");
    const int firstId = copy.sheet(0).id();
    copy.removeSheet(0);
    copy.moveSheet(0, copy.sheetCount() - 1);
    expectEveryIdFound(copy, "the copy changed");
    EXPECT_EQ(copy.sheetIndexOfId(firstId), -1);
    EXPECT_EQ(book.sheetIndexOfId(firstId), 0);
    expectEveryIdFound(book, "the workbook copied from, after its copy changed");
    book = copy;
    expectEveryIdFound(book, "assigned");
}

TEST(Workbook, SheetNamesMatchExactlyWhenTheyCompareEqualIgnoringCase) {
    // Letters beyond ASCII, a letter with two lower forms, letters outside the basic plane and
    // full-width letters: a name is found in another spelling exactly when QString::compare
    // ignoring case finds the two equal.
    const char16_t* pairs[][2] = {
        {u"Äb", u"äB"},           {u"Σ", u"ς"},          {u"Σ", u"σ"},         {u"ß", u"SS"},
        {u"\U00010400", u"\U00010428"}, {u"\U00010400", u"\U00010401"}, {u"Ａｂ", u"ａＢ"},
        {u"İ", u"i"},             {u"K", u"\u212A"},     {u"様式", u"様式"},    {u"9-1", u"9-1 "},
    };
    for (const auto& [a, b] : pairs) {
        const QString first = QString::fromUtf16(a);
        const QString second = QString::fromUtf16(b);
        Workbook book;
        book.addSheet(first);
        const bool equal = first.compare(second, Qt::CaseInsensitive) == 0;
        EXPECT_EQ(book.sheetIndex(second), equal ? 1 : -1) << first.toStdString() << " " << second.toStdString();
        EXPECT_EQ(book.freeSheetName(second) == second, !equal) << first.toStdString() << " " << second.toStdString();
    }
}

TEST(Workbook, CopiedPageBringsCellsStylesShapesAndItsOwnNames) {
    Workbook templ;
    Sheet& form = templ.sheet(0);
    templ.renameSheet(0, QStringLiteral("9-1"));
    templ.addStyle(styled([](CellStyle& s) { s.fontSize = 20; }));  // a style the page does not use
    CellStyle boxed;
    boxed.left = boxed.right = boxed.top = boxed.bottom = BorderLine::Thin;
    form.setText(2, 3, QStringLiteral("地番"));
    form.setStyle(2, 3, templ.addStyle(boxed));
    form.merges.append({-1, 2, 3, 2, 5});
    form.rowBreaks = {40};
    form.printArea = CellArea{-1, 1, 1, 80, 10};
    Shape mark;
    mark.kind = Shape::Kind::Picture;
    mark.name = QStringLiteral("PIC_1");
    mark.media = templ.addMedia({QByteArray("png-bytes"), QStringLiteral("png")});
    form.shapes.append(mark);
    templ.addName(QStringLiteral("F_DATA1_1"), {form.id(), 2, 3, 2, 3});
    const int other = templ.addSheet(QStringLiteral("other")).id();
    templ.addName(QStringLiteral("F_ELSEWHERE"), {other, 1, 1, 1, 1});

    Workbook out;
    out.renameSheet(0, QStringLiteral("9-1"));
    out.addStyle(styled([](CellStyle& s) { s.italic = true; }));  // the target's styles are numbered differently
    const Sheet& page1 = out.copySheet(templ, 0);
    const Sheet& page2 = out.copySheet(templ, 0);
    EXPECT_EQ(page1.name(), QStringLiteral("9-1 (2)"));
    EXPECT_EQ(page2.name(), QStringLiteral("9-1 (3)"));

    const Cell c = page2.cell(2, 3);
    EXPECT_EQ(c.value.toString(), QStringLiteral("地番"));
    EXPECT_EQ(out.style(c.style), boxed);
    EXPECT_EQ(page2.merges, form.merges);
    EXPECT_EQ(page2.rowBreaks, form.rowBreaks);
    EXPECT_EQ(page2.printArea, form.printArea);
    ASSERT_EQ(page2.shapes.size(), 1);
    EXPECT_EQ(out.media(page2.shapes[0].media).data, QByteArray("png-bytes"));
    EXPECT_EQ(out.mediaCount(), 1);  // both pages show one picture

    // Each page's F_DATA1_1 is its own; a name pointing elsewhere stays behind.
    EXPECT_EQ(out.resolveName(QStringLiteral("F_DATA1_1"), out.sheetIndex(QStringLiteral("9-1 (2)")))->sheetId, page1.id());
    EXPECT_EQ(out.resolveName(QStringLiteral("F_DATA1_1"), out.sheetIndex(QStringLiteral("9-1 (3)")))->sheetId, page2.id());
    EXPECT_FALSE(out.resolveName(QStringLiteral("F_DATA1_1"), 0));
    EXPECT_FALSE(out.resolveName(QStringLiteral("F_ELSEWHERE"), 1));
    EXPECT_EQ(out.names().size(), 2);
}

TEST(Workbook, RangeTextsResolveAsAddressesOrNames) {
    Workbook book;
    book.renameSheet(0, QStringLiteral("9-1"));
    const int first = book.sheet(0).id();
    const int second = book.addSheet(QStringLiteral("O'Brien")).id();
    book.addName(QStringLiteral("F_TITLE"), {first, 1, 1, 1, 6});
    book.addName(QStringLiteral("F_DATA1_1"), {second, 4, 4, 4, 4}, second);

    struct Case {
        const char* text;
        int fromSheet;
        std::optional<CellArea> expected;
    };
    const Case cases[] = {
        {"B3", 0, CellArea{first, 3, 2, 3, 2}},
        {"$B$3:$D$5", 1, CellArea{second, 3, 2, 5, 4}},
        {"'O''Brien'!B3", 0, CellArea{second, 3, 2, 3, 2}},
        {"'9-1'!F_TITLE", 1, CellArea{first, 1, 1, 1, 6}},
        {"F_TITLE", -1, CellArea{first, 1, 1, 1, 6}},
        {"'O''Brien'!F_DATA1_1", 0, CellArea{second, 4, 4, 4, 4}},
        {"F_DATA1_1", 0, std::nullopt},
        {"B3", -1, std::nullopt},          // an address needs a sheet
        {"nosuch!B3", 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(book.resolveRange(QString::fromUtf8(c.text), c.fromSheet), c.expected) << c.text;
}
