/*
 * Checks how a file name and a basis number lead to a layout, first as a bare choice and then
 * through the objects that load it. The first two tests cross tables of file kinds with the
 * numbers in kBases, build the expected builder name by rule and compare it with the result of
 * ChooseLayoutBuilder, where an empty string means no layout. The next two call InitClass
 * repeatedly on the same objects, so the order of their steps matters: later expectations rest on
 * state left by earlier calls. The last test covers splitting paths and file names.
 */
#include "core/exchange/UniFmtTables.h"
#include "core/exchange/clsUniFmt.h"
#include "core/exchange/clsUniFmt2011.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

// Both sides of the accepted ranges are covered: the first generation takes 1 and 2, the second
// takes 1 to 4, and 0, 5 and 7 must be refused by both.
const qint32 kBases[] = {0, 1, 2, 3, 4, 5, 7};

// A file kind of the first generation: its names, the stem of its builders' names, and which
// bases it has a layout for.
struct FirstKind {
    QStringList names;
    // Several names can share one stem: TAKUTI2A.TXT to TAKUTI2E.TXT all lead to TAKUTI2A_2E.
    const char* stem;
    // Basis 1 needs this flag and basis 2 needs hyojun. Both default to true, so a table row
    // spells them out only when a layout is absent, as for TAKUTI13, which has none for basis 2.
    bool kijun = true;
    bool hyojun = true;
};

QStringList range(const QString& prefix, char from, char to, const QString& suffix = QStringLiteral(".TXT")) {
    QStringList names;
    for (char c = from; c <= to; ++c)
        names << prefix + QLatin1Char(c) + suffix;
    return names;
}

TEST(LayoutChoice, FirstGenerationChoosesByUpperCaseNameAndBasisOneOrTwo) {
    const FirstKind kinds[] = {
        {{"JIREI10.TXT"}, "JIREI10"},
        {{"JIREI20.TXT"}, "JIREI20"},
        {{"JIREI31.TXT"}, "JIREI31"},
        {{"JIREI32.TXT"}, "JIREI32"},
        {{"JIREI33.TXT"}, "JIREI33"},
        {{"JIREI41.TXT"}, "JIREI41"},
        {{"JIREI42.TXT"}, "JIREI42"},
        {{"JIREI50.TXT"}, "JIREI50"},
        {{"TAKUT111.TXT"}, "TAKUT111"},
        {{"TAKUT112.TXT"}, "TAKUT112"},
        {{"TAKUTI12.TXT"}, "TAKUTI12"},
        {{"TAKUTI13.TXT"}, "TAKUTI13", true, false},
        {{"TAKUTI20.TXT"}, "TAKUTI20"},
        {range(QStringLiteral("TAKUTI2"), 'A', 'E'), "TAKUTI2A_2E"},
        {{"TAKUTI31.TXT"}, "TAKUTI31"},
        {{"TAKUTI32.TXT"}, "TAKUTI32"},
        {{"TAKUTI4.TXT"}, "TAKUTI4"},
        {{"TAKUTI5.TXT"}, "TAKUTI5"},
        {{"MIKOM111.TXT"}, "MIKOM111"},
        {{"MIKOM112.TXT"}, "MIKOM112"},
        {{"MIKOMI12.TXT"}, "MIKOMI12"},
        {{"MIKOMI20.TXT"}, "MIKOMI20"},
        {range(QStringLiteral("MIKOMI2"), 'A', 'E'), "MIKOMI2A_2E"},
        {{"MIKOMI31.TXT"}, "MIKOMI31"},
        {{"MIKOMI32.TXT"}, "MIKOMI32"},
        {range(QStringLiteral("MIKOMI3"), 'A', 'C'), "MIKOMI3A_3C"},
        {{"RINCH111.TXT"}, "RINCH111"},
        {{"RINCH112.TXT"}, "RINCH112"},
        {{"RINCHI12.TXT"}, "RINCHI12"},
        {{"RINCHI20.TXT"}, "RINCHI20"},
        {range(QStringLiteral("RINCHI2"), 'A', 'E'), "RINCHI2A_2E"},
        {{"RINCHI31.TXT"}, "RINCHI31"},
        {{"RINCHI32.TXT"}, "RINCHI32"},
        {range(QStringLiteral("RINCHI3"), 'A', 'C'), "RINCHI3A_3C"},
        {{"RINCHI4.TXT"}, "RINCHI4"},
    };
    for (const FirstKind& kind : kinds) {
        for (const QString& name : kind.names) {
            for (qint32 basis : kBases) {
                SCOPED_TRACE(testing::Message() << name.toStdString() << " basis " << basis);
                QString expected;
                // Anything that fails this condition leaves expected empty, which is the answer
                // for no layout. TAKUTI2C.TXT with basis 1 gives LayoutH18_TAKUTI2A_2E_Kijun,
                // while TAKUTI13.TXT with basis 2 stays empty.
                if ((basis == 1 && kind.kijun) || (basis == 2 && kind.hyojun))
                    expected = QStringLiteral("LayoutH18_%1_%2")
                                   .arg(QLatin1String(kind.stem), basis == 1 ? "Kijun" : "Hyojun");
                EXPECT_EQ(ChooseLayoutBuilder(UniFmtGeneration::First, basis, name), expected);
                // Case must not matter in this generation, so the lower-case spelling has to give
                // the very same builder, or the same refusal.
                EXPECT_EQ(ChooseLayoutBuilder(UniFmtGeneration::First, basis, name.toLower()), expected);
            }
        }
    }
    // Near misses show that the whole name has to match: a letter just past the A to E range, a
    // number not in the table, a missing extension, an empty name and an extra extension.
    for (const char* unknown : {"TAKUTI2F.TXT", "JIREI11.TXT", "JIREI10", "", "JIREI10.TXT.BAK"})
        EXPECT_EQ(ChooseLayoutBuilder(UniFmtGeneration::First, 2, QString::fromLatin1(unknown)), QString()) << unknown;
}

// A file kind of the second generation: its names, where "x" stands for the basis letter, the stem
// of its builders' names, and whether one builder serves both bases.
struct SecondKind {
    QStringList names;
    const char* stem;
    // When set, the builder name ends in Both whatever the valid basis; otherwise the ending is
    // Kijun for 1 and 3 and Hyojun for 2 and 4.
    bool both = false;
    // False means bases 2 and 4 have no layout, as for TAKUTI14. Rows are filled by position, so
    // such a row must also write out the value of both.
    bool hyojun = true;
};

TEST(LayoutChoice, SecondGenerationChoosesByExactNameWithTheBasisLetter) {
    const SecondKind kinds[] = {
        {{"JIREI10.TXT"}, "JIREI10", true},
        {{"JIREI20.TXT"}, "JIREI20"},
        {{"JIREI31.TXT"}, "JIREI31", true},
        {{"JIREI32.TXT"}, "JIREI32", true},
        {{"JIREI33.TXT"}, "JIREI33", true},
        {{"JIREI41.TXT"}, "JIREI41", true},
        {{"JIREI42.TXT"}, "JIREI42", true},
        {{"JIREI50.TXT"}, "JIREI50", true},
        {{"TAKUTI11_x.TXT"}, "TAKUTI11"},
        {{"TAKUTI12_x.TXT"}, "TAKUTI12"},
        {{"TAKUTI13_x.TXT"}, "TAKUTI13"},
        {{"TAKUTI14_x.TXT"}, "TAKUTI14", false, false},
        {{"TAKUTI20.TXT"}, "TAKUTI20"},
        {range(QStringLiteral("TAKUTI2"), 'A', 'E'), "TAKUTI2A_2E"},
        {{"TAKUTI31.TXT"}, "TAKUTI31"},
        {{"TAKUTI32.TXT"}, "TAKUTI32"},
        {{"TAKUTI4.TXT"}, "TAKUTI4"},
        {{"TAKUTI5.TXT"}, "TAKUTI5"},
        {{"MIKOMI11_x.TXT"}, "MIKOMI11"},
        {{"MIKOMI12_x.TXT"}, "MIKOMI12"},
        {{"MIKOMI13_x.TXT"}, "MIKOMI13"},
        {{"MIKOMI20.TXT"}, "MIKOMI20"},
        {range(QStringLiteral("MIKOMI2"), 'A', 'E'), "MIKOMI2A_2E"},
        {{"MIKOMI31.TXT"}, "MIKOMI31"},
        {{"MIKOMI32.TXT"}, "MIKOMI32"},
        {range(QStringLiteral("MIKOMI3"), 'A', 'C'), "MIKOMI3A_3C"},
        {{"xRINCHI11.TXT"}, "RINCHI11"},
        {{"xRINCHI12.TXT"}, "RINCHI12"},
        {{"xRINCHI13.TXT"}, "RINCHI13"},
        {{"xRINCHI20.TXT"}, "RINCHI20"},
        {range(QStringLiteral("xRINCHI2"), 'A', 'E'), "RINCHI2A_2E"},
        {{"xRINCHI31.TXT"}, "RINCHI31"},
        {{"xRINCHI32.TXT"}, "RINCHI32"},
        {range(QStringLiteral("xRINCHI3"), 'A', 'C'), "RINCHI3A_3C"},
        {{"xRINCHI4.TXT"}, "RINCHI4"},
    };
    // Bases 3 and 4 share the letter l, so the name alone cannot tell them apart and the basis
    // still decides the builder: TAKUTI11_l.TXT gives the Kijun one for 3 and the Hyojun one for
    // 4.
    const auto letterOf = [](qint32 basis) -> QString {
        return basis == 1                 ? QStringLiteral("c")
               : basis == 2               ? QStringLiteral("k")
               : basis == 3 || basis == 4 ? QStringLiteral("l")
                                          : QString();
    };
    for (const SecondKind& kind : kinds) {
        for (const QString& pattern : kind.names) {
            // The name as every basis spells it, and without a letter.
            for (const QString& letter : {QStringLiteral("c"), QStringLiteral("k"), QStringLiteral("l"), QString()}) {
                // The placeholder is a lower-case x and the search is case-sensitive, so the
                // capital X in .TXT neither counts as a placeholder nor gets replaced below.
                const bool lettered = pattern.contains(QLatin1Char('x'));
                // A name without a placeholder would come out the same for each letter, so it is
                // tried only once, in the round with the empty letter.
                if (!lettered && !letter.isEmpty())
                    continue;
                QString name = pattern;
                name.replace(QLatin1Char('x'), letter);
                for (qint32 basis : kBases) {
                    SCOPED_TRACE(testing::Message() << name.toStdString() << " basis " << basis);
                    QString expected;
                    // The range check is needed besides the letter check: for basis 0, 5 or 7
                    // letterOf returns an empty string, which would equal the empty letter and
                    // make a name such as TAKUTI11_.TXT look valid.
                    const bool valid = basis >= 1 && basis <= 4 && (!lettered || letter == letterOf(basis));
                    const bool kijun = basis == 1 || basis == 3;
                    if (valid && (kijun || kind.hyojun))
                        expected = QStringLiteral("LayoutH23_%1_%2")
                                       .arg(QLatin1String(kind.stem), kind.both ? "Both"
                                                                      : kijun   ? "Kijun"
                                                                                : "Hyojun");
                    EXPECT_EQ(ChooseLayoutBuilder(UniFmtGeneration::Second, basis, name), expected);
                    // Unlike the first generation, a lower-cased name must be refused. The guard
                    // skips names that lower-casing leaves unchanged, since the expectation above
                    // already covers them.
                    if (name != name.toLower()) {
                        EXPECT_EQ(ChooseLayoutBuilder(UniFmtGeneration::Second, basis, name.toLower()), QString());
                    }
                }
            }
        }
    }
    // The basis letter is case-sensitive too: TAKUTI11_k.TXT is accepted for basis 2, but the
    // capital K is not.
    EXPECT_EQ(ChooseLayoutBuilder(UniFmtGeneration::Second, 2, QStringLiteral("TAKUTI11_K.TXT")), QString());
    EXPECT_EQ(ChooseLayoutBuilder(UniFmtGeneration::Second, 2, QStringLiteral("TAKUTI2F.TXT")), QString());
}

TEST(LayoutChoice, InitClassBuildsTheCarriedLayoutsAndKeepsTheOldOneOtherwise) {
    clsUniFmt first;
    // The directory is dropped and the name is reported in upper case. With no third argument the
    // start column is 3, and item 186 is readable when the count is 186, so item numbers run up to
    // the count itself.
    EXPECT_TRUE(first.InitClass(2, QStringLiteral("C:\\DATA\\jirei10.txt")));
    EXPECT_EQ(first.DataCnt(), 186);
    EXPECT_EQ(first.TextFileName(), QStringLiteral("JIREI10.TXT"));
    EXPECT_EQ(first.StartColNo(), 3);
    EXPECT_EQ(first.LongName(186), QStringLiteral("[その他特記事項]"));

    struct Refused {
        qint32 basis;
        const char* path;
    };
    // Covers a kind lacking that basis, bases out of range, an empty path, a path ending in a
    // separator and so having no file name, and an unknown name.
    const Refused refusedByFirst[] = {
        {2, "TAKUTI13.TXT"}, {3, "JIREI10.TXT"}, {0, "JIREI31.TXT"}, {2, ""}, {2, "C:\\DATA\\"}, {2, "JIREI99.TXT"},
    };
    for (const Refused& r : refusedByFirst) {
        // Passing 5 as the start column shows that a refused call changes nothing: the count, name
        // and column must still be those of the JIREI10 load above.
        EXPECT_FALSE(first.InitClass(r.basis, QString::fromLatin1(r.path), 5)) << r.path << " " << r.basis;
        EXPECT_EQ(first.DataCnt(), 186);
        EXPECT_EQ(first.TextFileName(), QStringLiteral("JIREI10.TXT"));
        EXPECT_EQ(first.StartColNo(), 3);
    }

    EXPECT_TRUE(first.InitClass(2, QStringLiteral("JIREI31.TXT"), 4));
    EXPECT_EQ(first.DataCnt(), 124);
    EXPECT_EQ(first.StartColNo(), 4);
    for (qint32 basis : {1, 2}) {
        EXPECT_TRUE(first.InitClass(basis, QStringLiteral("/data/Jirei50.txt")));
        EXPECT_EQ(first.DataCnt(), 85);
        // Both bases yield 85 items, so the count cannot show which layout was loaded; the value
        // at item 71 differs and can.
        EXPECT_EQ(first.NaviNo(71), basis == 1 ? 16 : 40);
    }

    clsUniFmt2011 second;
    for (qint32 basis : {1, 2, 3, 4}) {
        EXPECT_TRUE(second.InitClass(basis, QStringLiteral("JIREI10.TXT")));
        EXPECT_EQ(second.DataCnt(), 210);
    }
    // Refusals come from a wrong case, a basis out of range, and also from JIREI31.TXT, for which
    // ChooseLayoutBuilder does return a builder name. A chosen name is therefore not enough for
    // InitClass to succeed.
    EXPECT_FALSE(second.InitClass(2, QStringLiteral("jirei10.txt")));
    EXPECT_FALSE(second.InitClass(2, QStringLiteral("JIREI31.TXT")));  // a layout this program does not carry
    EXPECT_FALSE(second.InitClass(5, QStringLiteral("JIREI10.TXT")));
    EXPECT_EQ(second.DataCnt(), 210);
    EXPECT_EQ(second.TextFileName(), QStringLiteral("JIREI10.TXT"));
}

// The file names and the loaded layout can drift apart: a failing call still rewrites the names
// for its basis but leaves the layout alone. Each step relies on the one before, so they cannot be
// reordered freely.
TEST(LayoutChoice, SecondGenerationFileNamesFollowTheLastInitClassEvenWhenItFails) {
    clsUniFmt2011 obj;
    EXPECT_EQ(obj.fileNames().value(QStringLiteral("TAKUTI14")), QString());

    EXPECT_TRUE(obj.InitClass(1, QStringLiteral("JIREI10.TXT")));
    EXPECT_EQ(obj.fileNames().value(QStringLiteral("TAKUTI11")), QStringLiteral("TAKUTI11_c.TXT"));
    EXPECT_EQ(obj.fileNames().value(QStringLiteral("TAKUTI14")), QStringLiteral("TAKUTI14_c.TXT"));
    EXPECT_EQ(obj.fileNames().value(QStringLiteral("RINCHI2C")), QStringLiteral("cRINCHI2C.TXT"));
    EXPECT_EQ(obj.fileNames().value(QStringLiteral("MIKOMI3B")), QStringLiteral("MIKOMI3B.TXT"));

    // Basis 2 keeps the benchmark-land name TAKUTI14 had.
    EXPECT_FALSE(obj.InitClass(2, QString()));
    EXPECT_EQ(obj.fileNames().value(QStringLiteral("TAKUTI11")), QStringLiteral("TAKUTI11_k.TXT"));
    EXPECT_EQ(obj.fileNames().value(QStringLiteral("TAKUTI14")), QStringLiteral("TAKUTI14_c.TXT"));
    EXPECT_EQ(obj.fileNames().value(QStringLiteral("RINCHI4")), QStringLiteral("kRINCHI4.TXT"));

    // Basis 7 has no letter, so the names are rebuilt with nothing in its place. The path matches
    // such a rebuilt name exactly, and the call still fails.
    EXPECT_FALSE(obj.InitClass(7, QStringLiteral("TAKUTI11_.TXT")));
    EXPECT_EQ(obj.fileNames().value(QStringLiteral("TAKUTI11")), QStringLiteral("TAKUTI11_.TXT"));
    EXPECT_EQ(obj.fileNames().value(QStringLiteral("RINCHI11")), QStringLiteral("RINCHI11.TXT"));
    EXPECT_EQ(obj.DataCnt(), 210);  // the layout of the first call stays

    EXPECT_FALSE(obj.InitClass(3, QStringLiteral("JIREI99.TXT")));
    // Basis 3 does replace the TAKUTI14 name, which had kept its c through the call with basis 2.
    EXPECT_EQ(obj.fileNames().value(QStringLiteral("TAKUTI14")), QStringLiteral("TAKUTI14_l.TXT"));
    EXPECT_EQ(obj.fileNames().value(QStringLiteral("RINCHI31")), QStringLiteral("lRINCHI31.TXT"));
}

TEST(LayoutChoice, PathsSplitAtTheLastSeparator) {
    const clsUniFmt obj;
    struct Case {
        const char* path;
        const char* fileName;
        const char* dirName;
    };
    // Either kind of slash separates, even mixed in one path, and the last one wins. That
    // separator belongs to neither part, and without one the directory is empty.
    const Case cases[] = {
        {"C:\\DATA\\JIREI10.TXT", "JIREI10.TXT", "C:\\DATA"},
        {"/home/user/data/JIREI10.TXT", "JIREI10.TXT", "/home/user/data"},
        {"C:\\DATA/sub\\JIREI31.TXT", "JIREI31.TXT", "C:\\DATA/sub"},
        {"JIREI10.TXT", "JIREI10.TXT", ""},
        {"C:\\DATA\\", "", "C:\\DATA"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(obj.GetFileName(path), QString::fromLatin1(c.fileName)) << c.path;
        EXPECT_EQ(obj.GetDirName(path), QString::fromLatin1(c.dirName)) << c.path;
    }
    EXPECT_EQ(obj.GetExistSimbolNameFromFileName(QStringLiteral("JIREI10.TXT")), QStringLiteral("JIREI10"));
    // Only the part after the last dot is cut, so a double extension keeps its first half, and a
    // name without a dot comes back whole.
    EXPECT_EQ(obj.GetExistSimbolNameFromFileName(QStringLiteral("JIREI10.TXT.BAK")), QStringLiteral("JIREI10.TXT"));
    EXPECT_EQ(obj.GetExistSimbolNameFromFileName(QStringLiteral("JIREI10")), QStringLiteral("JIREI10"));
}

}  // namespace
