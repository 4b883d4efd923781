/*
 * Writes code list files into the program folder, loads them and checks what the lists then hold.
 * Lists are numbered from 1, and each number has a named section in the file. LoadCodeList puts
 * one section into the current AppContext, where CodeListCount and CodeListName read it, so a
 * change to the file shows only after another load. The tests therefore go in the order write,
 * load, compare. LoadCodeLists loads them all at once and is held to the same results as the
 * single loads.
 */
#include "core/common/AppContext.h"
#include "core/common/MduCode.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/text/Cp932.h"
#include "support/TestApp.h"

#include <QFile>

using namespace pel;

namespace {

// One line of a list as the tests compare it. The defaulted == compares both strings, which lets
// EXPECT_EQ work on whole lists.
struct Entry {
    QString code, name;
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this through the type's namespace and prints "code,name" for a failed
// comparison.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.code.toStdString() << "," << e.name.toStdString();
}

// Reads a list through the public functions, whose entries count from 1. They give the names
// alone, so the code is left empty.
QList<Entry> entriesOf(int no) {
    QList<Entry> out;
    for (int i = 1; i <= CodeListCount(no); ++i)
        out.append(Entry{QString(), CodeListName(no, i)});
    return out;
}

// Reads the context's own store to get the codes as well. List 1 is at index 0, so `no` must be a
// valid list number, at least 1.
QList<Entry> codesOf(int no) {
    QList<Entry> out;
    for (const CodeEntry& e : AppContext::current().codeLists().lists[no - 1])
        out.append(Entry{e.code, e.name});
    return out;
}

class CodeLists : public pel::test::AppTest {
protected:
    // Another program may have written the file: CP932 bytes and its own spelling of the name.
    void writeCodeIni(const QString& fileName, const QString& text) {
        QFile f(app.programFolder() + fileName);
        // A failure here leaves this helper but not the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text reaches the file at the latest when `f` is closed at the end of this function,
        // so a load may follow the call directly.
        f.write(cp932::encode(text));
    }
};

TEST_F(CodeLists, SectionsAreReadIntoCodesAndNames) {
    writeCodeIni(QStringLiteral("code.ini"),
                 QStringLiteral("[資格]\r\n"
                                "1,不動産鑑定士\r\n"
                                "2,不動産鑑定士補\r\n"
                                "[構造]\r\n"
                                "00,ＳＲＣ\r\n"
                                "0,ＲＣ\r\n"
                                "3,木造,平屋\r\n"  // two fields by the first line: the rest is the name
                                "[宅地－個別要因]\r\n"
                                "1111,街路,道路の系統・連続性\r\n"
                                "1112,街路,幅員\r\n"
                                "1121,交通・接近,最寄駅への接近性,徒歩\r\n"
                                "9999,その他\r\n"  // too few fields: no name
                                "[その他の地域・地区等]\r\n"
                                "ｺｰﾄﾞなし\r\n"
                                "[新築中古]\r\n"
                                "\r\n"
                                "; comment\r\n"
                                "[有無]\r\n"));
    struct Case {
        int no;
        QList<Entry> entries;
    };
    // The first line of a section sets its number of fields, and the last field takes the rest of
    // a line. List 26 starts with three, so "1121,交通・接近,最寄駅への接近性,徒歩" gives the name "最寄駅への接近性,徒歩",
    // and "9999,その他" has too few for a name. List 19 has one field, which is the code. Codes are
    // kept as text, so "00" and "0" stay apart.
    const Case cases[] = {
        {1, {{"1", "不動産鑑定士"}, {"2", "不動産鑑定士補"}}},
        {6, {{"00", "ＳＲＣ"}, {"0", "ＲＣ"}, {"3", "木造,平屋"}}},
        {26, {{"1111", "道路の系統・連続性"}, {"1112", "幅員"}, {"1121", "最寄駅への接近性,徒歩"}, {"9999", ""}}},
        {19, {{"ｺｰﾄﾞなし", ""}}},
        {67, {}},  // blank and comment lines only
        {47, {}},  // empty section
        {2, {}},   // missing section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no);
        LoadCodeList(c.no);
        EXPECT_EQ(codesOf(c.no), c.entries);
        EXPECT_EQ(CodeListCount(c.no), c.entries.size());
        // entriesOf leaves the codes empty, so the expected entries are rebuilt without theirs.
        QList<Entry> names;
        for (const Entry& e : c.entries)
            names.append(Entry{QString(), e.name});
        EXPECT_EQ(entriesOf(c.no), names);
    }
}

TEST_F(CodeLists, EveryListHasItsOwnSection) {
    // Written through the program's own INI routines, as the start-up code writes the defaults.
    const QString ini = app.programFolder() + QStringLiteral("Code.Ini");
    // All sections are written before the first is read. Each holds its own list number as the
    // name, so if two lists shared a section, the later write would replace the earlier and the
    // first of them would show the wrong number.
    for (int no = 1; no <= kCodeListCount; ++no)
        ASSERT_NE(WriteIniSection(codeListSection(no), ini, QStringLiteral("1,") + QString::number(no)), 0);
    for (int no = 1; no <= kCodeListCount; ++no) {
        LoadCodeList(no);
        ASSERT_EQ(CodeListCount(no), 1) << no;
        EXPECT_EQ(CodeListName(no, 1), QString::number(no));
    }
    struct Case {
        int no;
        QString section;
    };
    // The numbers just outside the range, 0 and 68, have no section and give an empty name.
    const Case cases[] = {{1, QStringLiteral("資格")},
                          {6, QStringLiteral("構造")},
                          {19, QStringLiteral("その他の地域・地区等")},
                          {26, QStringLiteral("宅地－個別要因")},
                          {31, QStringLiteral("林地－地域要因")},
                          {67, QStringLiteral("新築中古")},
                          {0, QString()},
                          {68, QString()}};
    for (const Case& c : cases)
        EXPECT_EQ(codeListSection(c.no), c.section) << c.no;
    // The third character must be the full-width hyphen U+FF0D. A look-alike such as U+2212 would
    // be a different section name.
    EXPECT_EQ(codeListSection(26).at(2), QChar(0xFF0D));
}

TEST_F(CodeLists, ReloadReplacesAndOtherNumbersAreIgnored) {
    writeCodeIni(QStringLiteral("Code.Ini"), QStringLiteral("[方位]\r\n1,北\r\n2,南\r\n"));
    EXPECT_EQ(CodeListCount(7), 0);  // not loaded yet
    LoadCodeList(7);
    EXPECT_EQ(CodeListCount(7), 2);

    writeCodeIni(QStringLiteral("Code.Ini"), QStringLiteral("[方位]\r\n3,東\r\n"));
    // Loading again replaces the entries rather than adding to them: one is left, not three.
    LoadCodeList(7);
    EXPECT_EQ(codesOf(7), (QList<Entry>{{"3", "東"}}));

    QFile::remove(app.programFolder() + QStringLiteral("Code.Ini"));
    // With the file gone a load empties the list; the old entries don't stay.
    LoadCodeList(7);
    EXPECT_EQ(CodeListCount(7), 0);

    // A number outside the range is ignored on loading and counts as empty, but asking for an
    // entry of it raises an error.
    for (int no : {0, 68, -1}) {
        LoadCodeList(no);
        EXPECT_EQ(CodeListCount(no), 0);
        EXPECT_THROW(CodeListName(no, 1), VbError);
    }
    try {
        // List 7 is a valid number but is empty by now, so even its first entry is out of range.
        CodeListName(7, 1);
        ADD_FAILURE() << "an entry of an empty list was given";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), vberr::SubscriptOutOfRange);
    }
}

// The hub loads every list at once, reading the file once: each list as loading it alone gives
// it, a section longer than the section buffer cut where it is cut then too.
TEST_F(CodeLists, LoadingEveryListAtOnceGivesWhatLoadingEachGives) {
    QString text = QStringLiteral("[資格]\r\n1,不動産鑑定士\r\n[構造]\r\n00,ＳＲＣ\r\n3,木造,平屋\r\n"
                                  "[宅地－個別要因]\r\n1111,街路,幅員\r\n9999,その他\r\n[新築中古]\r\n; comment\r\n"
                                  "[方位]\r\n");
    // These lines follow the heading [方位], list 7, and make its section longer than the section
    // buffer.
    for (int i = 1; i <= 4000; ++i)
        text += QStringLiteral("%1,方位の名前%1\r\n").arg(i);
    // A second section of the same name, after the long one. Whatever a single load makes of it,
    // loading all lists must give the same.
    text += QStringLiteral("[資格]\r\n9,後の同名の節\r\n");
    writeCodeIni(QStringLiteral("Code.Ini"), text);
    QList<QList<Entry>> each;
    for (int no = 1; no <= kCodeListCount; ++no) {
        LoadCodeList(no);
        each.append(codesOf(no));
    }
    // List 7 is at index 6. Fewer than 4000 entries proves that the section really was cut, and
    // more than 100 that a good part was read; without the cut this test would not cover the
    // buffer limit.
    ASSERT_GT(each[6].size(), 100);
    ASSERT_LT(each[6].size(), 4000);

    // Other lists on show first, so that every list must be read again.
    writeCodeIni(QStringLiteral("Code.Ini"), QStringLiteral("[資格]\r\n5,別\r\n[有無]\r\n1,有\r\n"));
    for (int no = 1; no <= kCodeListCount; ++no)
        LoadCodeList(no);
    writeCodeIni(QStringLiteral("Code.Ini"), text);
    LoadCodeLists();
    for (int no = 1; no <= kCodeListCount; ++no)
        EXPECT_EQ(codesOf(no), each[no - 1]) << no;

    QFile::remove(app.programFolder() + QStringLiteral("Code.Ini"));
    // Without the file, loading all lists must empty them, as a single load does.
    LoadCodeLists();
    for (int no = 1; no <= kCodeListCount; ++no)
        EXPECT_EQ(CodeListCount(no), 0) << no;
}

TEST_F(CodeLists, EachProgramRunKeepsItsOwnLists) {
    writeCodeIni(QStringLiteral("Code.Ini"), QStringLiteral("[方位]\r\n1,北\r\n"));
    LoadCodeList(7);
    {
        // Once installed, this context is the current one and its lists start empty. At the end of
        // the block the first context is current again, with list 7 still loaded.
        AppContext other(app.path(QStringLiteral("other")));
        other.install();
        EXPECT_EQ(CodeListCount(7), 0);
    }
    EXPECT_EQ(CodeListCount(7), 1);
}

}  // namespace
