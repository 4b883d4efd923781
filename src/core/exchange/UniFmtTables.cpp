/*
 * Answers questions about an exchange file from constant tables: which layout builder suits its
 * name and basis, which version a line has by its number of fields, and which columns hold area
 * names. The functions walk their table from the top and take the first row that fits, so the
 * order of rows matters where several could. File names are compared through nameOf, which turns a
 * second-generation entry into the real name by way of the file-name table. A builder is returned
 * only as a name; the table behind it comes from the registry of layout builders. Nothing here
 * keeps state between calls.
 */
#include "core/exchange/UniFmtTables.h"

namespace pel {

namespace {

// A file kind: its names, and the builders for 基準地 and 標準地 (nullptr: no layout). A name
// ending in ".TXT" is fixed; any other is an entry of the second generation's file-name table.
// Lists of names and of columns end at their first nullptr or 0.
using Names = const char* [6];
using Columns = qint32[2];

// Where both bases share a layout, the same builder stands in both places, as for JIREI10.TXT in
// the second generation.
struct LayoutRow {
    Names names;
    const char* kijun;
    const char* hyojun;
};

// clang-format off
const LayoutRow kFirstGeneration[] = {
    {{"JIREI10.TXT"}, "LayoutH18_JIREI10_Kijun", "LayoutH18_JIREI10_Hyojun"},
    {{"JIREI20.TXT"}, "LayoutH18_JIREI20_Kijun", "LayoutH18_JIREI20_Hyojun"},
    {{"JIREI31.TXT"}, "LayoutH18_JIREI31_Kijun", "LayoutH18_JIREI31_Hyojun"},
    {{"JIREI32.TXT"}, "LayoutH18_JIREI32_Kijun", "LayoutH18_JIREI32_Hyojun"},
    {{"JIREI33.TXT"}, "LayoutH18_JIREI33_Kijun", "LayoutH18_JIREI33_Hyojun"},
    {{"JIREI41.TXT"}, "LayoutH18_JIREI41_Kijun", "LayoutH18_JIREI41_Hyojun"},
    {{"JIREI42.TXT"}, "LayoutH18_JIREI42_Kijun", "LayoutH18_JIREI42_Hyojun"},
    {{"JIREI50.TXT"}, "LayoutH18_JIREI50_Kijun", "LayoutH18_JIREI50_Hyojun"},
    {{"TAKUT111.TXT"}, "LayoutH18_TAKUT111_Kijun", "LayoutH18_TAKUT111_Hyojun"},
    {{"TAKUT112.TXT"}, "LayoutH18_TAKUT112_Kijun", "LayoutH18_TAKUT112_Hyojun"},
    {{"TAKUTI12.TXT"}, "LayoutH18_TAKUTI12_Kijun", "LayoutH18_TAKUTI12_Hyojun"},
    {{"TAKUTI13.TXT"}, "LayoutH18_TAKUTI13_Kijun", nullptr},
    {{"TAKUTI20.TXT"}, "LayoutH18_TAKUTI20_Kijun", "LayoutH18_TAKUTI20_Hyojun"},
    {{"TAKUTI2A.TXT", "TAKUTI2B.TXT", "TAKUTI2C.TXT", "TAKUTI2D.TXT", "TAKUTI2E.TXT"},
     "LayoutH18_TAKUTI2A_2E_Kijun", "LayoutH18_TAKUTI2A_2E_Hyojun"},
    {{"TAKUTI31.TXT"}, "LayoutH18_TAKUTI31_Kijun", "LayoutH18_TAKUTI31_Hyojun"},
    {{"TAKUTI32.TXT"}, "LayoutH18_TAKUTI32_Kijun", "LayoutH18_TAKUTI32_Hyojun"},
    {{"TAKUTI4.TXT"}, "LayoutH18_TAKUTI4_Kijun", "LayoutH18_TAKUTI4_Hyojun"},
    {{"TAKUTI5.TXT"}, "LayoutH18_TAKUTI5_Kijun", "LayoutH18_TAKUTI5_Hyojun"},
    {{"MIKOM111.TXT"}, "LayoutH18_MIKOM111_Kijun", "LayoutH18_MIKOM111_Hyojun"},
    {{"MIKOM112.TXT"}, "LayoutH18_MIKOM112_Kijun", "LayoutH18_MIKOM112_Hyojun"},
    {{"MIKOMI12.TXT"}, "LayoutH18_MIKOMI12_Kijun", "LayoutH18_MIKOMI12_Hyojun"},
    {{"MIKOMI20.TXT"}, "LayoutH18_MIKOMI20_Kijun", "LayoutH18_MIKOMI20_Hyojun"},
    {{"MIKOMI2A.TXT", "MIKOMI2B.TXT", "MIKOMI2C.TXT", "MIKOMI2D.TXT", "MIKOMI2E.TXT"},
     "LayoutH18_MIKOMI2A_2E_Kijun", "LayoutH18_MIKOMI2A_2E_Hyojun"},
    {{"MIKOMI31.TXT"}, "LayoutH18_MIKOMI31_Kijun", "LayoutH18_MIKOMI31_Hyojun"},
    {{"MIKOMI32.TXT"}, "LayoutH18_MIKOMI32_Kijun", "LayoutH18_MIKOMI32_Hyojun"},
    {{"MIKOMI3A.TXT", "MIKOMI3B.TXT", "MIKOMI3C.TXT"}, "LayoutH18_MIKOMI3A_3C_Kijun", "LayoutH18_MIKOMI3A_3C_Hyojun"},
    {{"RINCH111.TXT"}, "LayoutH18_RINCH111_Kijun", "LayoutH18_RINCH111_Hyojun"},
    {{"RINCH112.TXT"}, "LayoutH18_RINCH112_Kijun", "LayoutH18_RINCH112_Hyojun"},
    {{"RINCHI12.TXT"}, "LayoutH18_RINCHI12_Kijun", "LayoutH18_RINCHI12_Hyojun"},
    {{"RINCHI20.TXT"}, "LayoutH18_RINCHI20_Kijun", "LayoutH18_RINCHI20_Hyojun"},
    {{"RINCHI2A.TXT", "RINCHI2B.TXT", "RINCHI2C.TXT", "RINCHI2D.TXT", "RINCHI2E.TXT"},
     "LayoutH18_RINCHI2A_2E_Kijun", "LayoutH18_RINCHI2A_2E_Hyojun"},
    {{"RINCHI31.TXT"}, "LayoutH18_RINCHI31_Kijun", "LayoutH18_RINCHI31_Hyojun"},
    {{"RINCHI32.TXT"}, "LayoutH18_RINCHI32_Kijun", "LayoutH18_RINCHI32_Hyojun"},
    {{"RINCHI3A.TXT", "RINCHI3B.TXT", "RINCHI3C.TXT"}, "LayoutH18_RINCHI3A_3C_Kijun", "LayoutH18_RINCHI3A_3C_Hyojun"},
    {{"RINCHI4.TXT"}, "LayoutH18_RINCHI4_Kijun", "LayoutH18_RINCHI4_Hyojun"},
};

// Only the JIREI names are fixed in this table. The other names are keys that have to go through
// the file-name table before they can be compared with a real file name.
const LayoutRow kSecondGeneration[] = {
    {{"JIREI10.TXT"}, "LayoutH23_JIREI10_Both", "LayoutH23_JIREI10_Both"},
    {{"JIREI20.TXT"}, "LayoutH23_JIREI20_Kijun", "LayoutH23_JIREI20_Hyojun"},
    {{"JIREI31.TXT"}, "LayoutH23_JIREI31_Both", "LayoutH23_JIREI31_Both"},
    {{"JIREI32.TXT"}, "LayoutH23_JIREI32_Both", "LayoutH23_JIREI32_Both"},
    {{"JIREI33.TXT"}, "LayoutH23_JIREI33_Both", "LayoutH23_JIREI33_Both"},
    {{"JIREI41.TXT"}, "LayoutH23_JIREI41_Both", "LayoutH23_JIREI41_Both"},
    {{"JIREI42.TXT"}, "LayoutH23_JIREI42_Both", "LayoutH23_JIREI42_Both"},
    {{"JIREI50.TXT"}, "LayoutH23_JIREI50_Both", "LayoutH23_JIREI50_Both"},
    {{"TAKUTI11"}, "LayoutH23_TAKUTI11_Kijun", "LayoutH23_TAKUTI11_Hyojun"},
    {{"TAKUTI12"}, "LayoutH23_TAKUTI12_Kijun", "LayoutH23_TAKUTI12_Hyojun"},
    {{"TAKUTI13"}, "LayoutH23_TAKUTI13_Kijun", "LayoutH23_TAKUTI13_Hyojun"},
    {{"TAKUTI14"}, "LayoutH23_TAKUTI14_Kijun", nullptr},
    {{"TAKUTI20"}, "LayoutH23_TAKUTI20_Kijun", "LayoutH23_TAKUTI20_Hyojun"},
    {{"TAKUTI2A", "TAKUTI2B", "TAKUTI2C", "TAKUTI2D", "TAKUTI2E"},
     "LayoutH23_TAKUTI2A_2E_Kijun", "LayoutH23_TAKUTI2A_2E_Hyojun"},
    {{"TAKUTI31"}, "LayoutH23_TAKUTI31_Kijun", "LayoutH23_TAKUTI31_Hyojun"},
    {{"TAKUTI32"}, "LayoutH23_TAKUTI32_Kijun", "LayoutH23_TAKUTI32_Hyojun"},
    {{"TAKUTI4"}, "LayoutH23_TAKUTI4_Kijun", "LayoutH23_TAKUTI4_Hyojun"},
    {{"TAKUTI5"}, "LayoutH23_TAKUTI5_Kijun", "LayoutH23_TAKUTI5_Hyojun"},
    {{"MIKOMI11"}, "LayoutH23_MIKOMI11_Kijun", "LayoutH23_MIKOMI11_Hyojun"},
    {{"MIKOMI12"}, "LayoutH23_MIKOMI12_Kijun", "LayoutH23_MIKOMI12_Hyojun"},
    {{"MIKOMI13"}, "LayoutH23_MIKOMI13_Kijun", "LayoutH23_MIKOMI13_Hyojun"},
    {{"MIKOMI20"}, "LayoutH23_MIKOMI20_Kijun", "LayoutH23_MIKOMI20_Hyojun"},
    {{"MIKOMI2A", "MIKOMI2B", "MIKOMI2C", "MIKOMI2D", "MIKOMI2E"},
     "LayoutH23_MIKOMI2A_2E_Kijun", "LayoutH23_MIKOMI2A_2E_Hyojun"},
    {{"MIKOMI31"}, "LayoutH23_MIKOMI31_Kijun", "LayoutH23_MIKOMI31_Hyojun"},
    {{"MIKOMI32"}, "LayoutH23_MIKOMI32_Kijun", "LayoutH23_MIKOMI32_Hyojun"},
    {{"MIKOMI3A", "MIKOMI3B", "MIKOMI3C"}, "LayoutH23_MIKOMI3A_3C_Kijun", "LayoutH23_MIKOMI3A_3C_Hyojun"},
    {{"RINCHI11"}, "LayoutH23_RINCHI11_Kijun", "LayoutH23_RINCHI11_Hyojun"},
    {{"RINCHI12"}, "LayoutH23_RINCHI12_Kijun", "LayoutH23_RINCHI12_Hyojun"},
    {{"RINCHI13"}, "LayoutH23_RINCHI13_Kijun", "LayoutH23_RINCHI13_Hyojun"},
    {{"RINCHI20"}, "LayoutH23_RINCHI20_Kijun", "LayoutH23_RINCHI20_Hyojun"},
    {{"RINCHI2A", "RINCHI2B", "RINCHI2C", "RINCHI2D", "RINCHI2E"},
     "LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun"},
    {{"RINCHI31"}, "LayoutH23_RINCHI31_Kijun", "LayoutH23_RINCHI31_Hyojun"},
    {{"RINCHI32"}, "LayoutH23_RINCHI32_Kijun", "LayoutH23_RINCHI32_Hyojun"},
    {{"RINCHI3A", "RINCHI3B", "RINCHI3C"}, "LayoutH23_RINCHI3A_3C_Kijun", "LayoutH23_RINCHI3A_3C_Hyojun"},
    {{"RINCHI4"}, "LayoutH23_RINCHI4_Kijun", "LayoutH23_RINCHI4_Hyojun"},
};
// clang-format on

// The file name a table entry stands for: a fixed name as it is, an entry through the table.
QString nameOf(const char* name, const UniFmt2011FileNames& names) {
    // The ending alone tells the two kinds of name apart, so a key of the file-name table must not
    // end in ".TXT", or it would be compared as it stands.
    const QString text = QString::fromLatin1(name);
    return text.endsWith(QLatin1String(".TXT")) ? text : names.value(text);
}

// Compares whole names with letter case counting, so a first-generation name must arrive in upper
// case to match.
bool isNamed(const Names& list, const QString& fileName, const UniFmt2011FileNames& names) {
    for (const char* name : list) {
        // A shorter list is padded with nullptr. A list of six names, such as the one from
        // RINCHI20.TXT to RINCHI2E.TXT, fills the array and ends with the loop instead.
        if (!name)
            break;
        if (nameOf(name, names) == fileName)
            return true;
    }
    return false;
}

// ---- Older versions of first-generation lines -------------------------------------------------

constexpr FieldRun kTakut111H11[] = {{1, 25, 1}, {28, 58, 26}, {59, 85, 58}, {86, 86, 89}, {87, 90, 91}, {91, 94, 98}};
// A run gives its first field, its last field and the column of the first one: {86, 89, 91} puts
// fields 86 to 89 into columns 91 to 94. The 93 fields end in column 101, the last one of an "H18"
// line, while columns 85 to 88, 90 and 95 to 97 receive no field.
constexpr FieldRun kTakut111H16[] = {{1, 84, 1}, {85, 85, 89}, {86, 89, 91}, {90, 93, 98}};
// Fields 26 and 27 are in no run and are dropped, so field 28 goes to column 26. The gaps after
// that outweigh the loss: field 88 ends in column 95, and columns 51, 79 to 82, 84 and 89 to 91
// receive nothing.
constexpr FieldRun kMikom111H11[] = {{1, 25, 1}, {28, 52, 26}, {53, 79, 52}, {80, 80, 83}, {81, 84, 85}, {85, 88, 92}};
// Fields 1 to 78 keep their numbers. Field 79 then skips to column 83, and field 87 ends in column
// 95.
constexpr FieldRun kMikom111H16[] = {{1, 78, 1}, {79, 79, 83}, {80, 83, 85}, {84, 87, 92}};
// Column 38 receives no field, so each field from 38 on lands one column further along: field 141
// in column 142.
constexpr FieldRun kTakuti2xH11[] = {{1, 37, 1}, {38, 141, 39}};
// The same shift by one, with column 35 left out: field 133 lands in column 134.
constexpr FieldRun kMikomi2xH11[] = {{1, 34, 1}, {35, 133, 36}};
// Column 27 is left out, and field 125 lands in column 126.
constexpr FieldRun kMikomi31H11[] = {{1, 26, 1}, {27, 125, 28}};
// Fields 26, 27 and 69 to 71 of the 74-field version have no column any more.
constexpr FieldRun kRinch111Of74[] = {{1, 25, 1}, {28, 68, 26}, {72, 74, 73}};
// The 73-field version: its last field finds no column, so such a line does not fit.
constexpr FieldRun kRinch111Of73[] = {{1, 68, 1}, {72, 72, 75}};
// Column 27 is left out here as well, but the line is one field shorter: field 124 lands in column
// 125.
constexpr FieldRun kRinchi31H11[] = {{1, 26, 1}, {27, 124, 28}};
// Column 9 is left out, and field 27 lands in column 28.
constexpr FieldRun kRinchi4H11[] = {{1, 8, 1}, {9, 27, 10}};
// Only the last field moves, from 185 to column 186.
constexpr FieldRun kJirei10H11[] = {{1, 184, 1}, {185, 185, 186}};

// One version of a file kind, recognised by the number of fields in the line. A row whose count is
// 0 accepts every count, so it has to stand after the other rows of the same file or it would hide
// them. The flag is true in exactly the rows that carry runs.
struct VersionRow {
    Names names;
    qint32 fields;  // 0: any count not listed before
    LineVersion version;
};

// clang-format off
const VersionRow kFirstGenerationVersions[] = {
    {{"TAKUT111.TXT"}, 94, {"H11", true, kTakut111H11}},
    {{"TAKUT111.TXT"}, 93, {"H16", true, kTakut111H16}},
    {{"TAKUT111.TXT"}, 101, {"H18", false, {}}},
    {{"TAKUT111.TXT"}, 0, {nullptr, false, {}}},
    {{"MIKOM111.TXT"}, 88, {"H11", true, kMikom111H11}},
    {{"MIKOM111.TXT"}, 87, {"H16", true, kMikom111H16}},
    {{"MIKOM111.TXT"}, 95, {"H18", false, {}}},
    {{"MIKOM111.TXT"}, 0, {nullptr, false, {}}},
    {{"TAKUTI2A.TXT", "TAKUTI2B.TXT", "TAKUTI2C.TXT", "TAKUTI2D.TXT", "TAKUTI2E.TXT"}, 141, {"H11", true, kTakuti2xH11}},
    {{"MIKOMI2A.TXT", "MIKOMI2B.TXT", "MIKOMI2C.TXT", "MIKOMI2D.TXT", "MIKOMI2E.TXT"}, 133, {"H11", true, kMikomi2xH11}},
    {{"MIKOMI31.TXT"}, 125, {"H11", true, kMikomi31H11}},
    {{"RINCH111.TXT"}, 74, {nullptr, true, kRinch111Of74}},
    {{"RINCH111.TXT"}, 73, {nullptr, true, kRinch111Of73}},
    {{"RINCH111.TXT"}, 0, {nullptr, false, {}}},
    {{"RINCHI31.TXT"}, 124, {"H11", true, kRinchi31H11}},
    {{"RINCHI4.TXT"}, 27, {"H11", true, kRinchi4H11}},
    {{"JIREI10.TXT"}, 185, {"H11", true, kJirei10H11}},
};

// Unlike VersionRow this has no runs: in the second generation a count decides the version text
// and moves no field.
struct CountRow {
    const char* name;
    qint32 fields;
    const char* formatVer;
};

// The count alone does not identify a row, since three file kinds have one for 16 fields. The name
// must match too.
const CountRow kSecondGenerationVersions[] = {
    {"TAKUTI11", 102, "H22"},
    {"TAKUTI12", 16, "H22"},
    {"TAKUTI32.TXT", 91, "H22"},
    {"TAKUTI4.TXT", 168, "H22"},
    {"TAKUTI5.TXT", 26, "H22"},
    {"MIKOMI11", 96, "H22"},
    {"MIKOMI12", 16, "H22"},
    {"RINCHI11", 76, "H22"},
    {"RINCHI12", 16, "H22"},
    {"RINCHI32", 37, "H22"},
    {"JIREI10.TXT", 210, "H23KO"},
    {"JIREI20.TXT", 147, "H23KO"},
    {"JIREI41.TXT", 129, "H23KO"},
    {"JIREI42.TXT", 118, "H23KO"},
    {"JIREI50.TXT", 82, "H23KO"},
};

// ---- Area-name columns of the forest-land files ---------------------------------------------------

struct AreaNameRow {
    Names names;
    Columns kijunColumns;  // basis 1
    Columns otherColumns;  // every other basis
};

// The basis makes a difference only for RINCHI31.TXT, whose second area name is in column 73 for
// basis 1 and in column 74 otherwise.
const AreaNameRow kFirstGenerationAreaNames[] = {
    {{"RINCH111.TXT"}, {4, 9}, {4, 9}},
    {{"RINCH112.TXT"}, {4}, {4}},
    {{"RINCHI12.TXT"}, {4, 11}, {4, 11}},
    {{"RINCHI20.TXT", "RINCHI2A.TXT", "RINCHI2B.TXT", "RINCHI2C.TXT", "RINCHI2D.TXT", "RINCHI2E.TXT"}, {4}, {4}},
    {{"RINCHI31.TXT"}, {4, 73}, {4, 74}},
    {{"RINCHI32.TXT", "RINCHI3A.TXT", "RINCHI3B.TXT", "RINCHI3C.TXT", "RINCHI4.TXT"}, {4}, {4}},
};

// Both column lists agree in every row here, so the basis does not affect the result for this
// generation.
const AreaNameRow kSecondGenerationAreaNames[] = {
    {{"RINCHI11"}, {4, 9}, {4, 9}},
    {{"RINCHI12"}, {4}, {4}},
    {{"RINCHI13"}, {4, 11}, {4, 11}},
    {{"RINCHI20", "RINCHI2A", "RINCHI2B", "RINCHI2C", "RINCHI2D", "RINCHI2E"}, {4}, {4}},
    {{"RINCHI31"}, {4, 74}, {4, 74}},
    {{"RINCHI32", "RINCHI3A", "RINCHI3B", "RINCHI3C", "RINCHI4"}, {4}, {4}},
};
// clang-format on

}  // namespace

// Settles first which of a row's two builders the basis asks for, then searches the generation's
// table for the file. The first generation accepts bases 1 and 2, the second 1 to 4, where the odd
// ones take the 基準地 builder and the even ones the 標準地 builder. Any other basis gives "". For
// example, the second generation with basis 3 and "JIREI20.TXT" gives "LayoutH23_JIREI20_Kijun".
QString ChooseLayoutBuilder(UniFmtGeneration generation, qint32 nKouki, const QString& fileName) {
    const bool first = generation == UniFmtGeneration::First;
    bool kijun = false;
    if (first && (nKouki == 1 || nKouki == 2))
        kijun = nKouki == 1;
    else if (!first && nKouki >= 1 && nKouki <= 4)
        kijun = nKouki == 1 || nKouki == 3;
    else
        return QString();
    // The table may stay empty for the first generation, whose names all end in ".TXT" and are
    // compared without it. The second generation needs it filled for the basis at hand before the
    // search.
    UniFmt2011FileNames names;
    if (!first)
        BuildFileNames(nKouki, names);
    // Makes "jirei10.txt" match the upper-case names of the first generation. A second-generation
    // name is compared as it was given, so there its letter case counts.
    const QString name = first ? fileName.toUpper() : fileName;
    // Naming the span in one branch makes the other array convert to it, so a single loop serves
    // both tables.
    for (const LayoutRow& row : first ? std::span<const LayoutRow>(kFirstGeneration) : kSecondGeneration) {
        if (isNamed(row.names, name, names)) {
            const char* builder = kijun ? row.kijun : row.hyojun;
            // The file kind is known but has no layout for this basis, as TAKUTI13.TXT of the
            // first generation with basis 2. The search ends here with the same "" as for an
            // unknown name, which buildChosenLayout answers with False.
            return builder ? QString::fromLatin1(builder) : QString();
        }
    }
    return QString();
}

// Expects the file name in upper case, because it is compared without conversion.
LineVersion FirstGenerationLineVersion(const QString& fileName, qint32 fields) {
    // An empty table is enough, since the names in the first-generation rows are all fixed ones.
    const UniFmt2011FileNames none;
    for (const VersionRow& row : kFirstGenerationVersions) {
        // A TAKUT111.TXT line of 100 fields passes over the rows for 94, 93 and 101 and stops at
        // the row with count 0, which has neither a version text nor runs.
        if ((row.fields == 0 || row.fields == fields) && isNamed(row.names, fileName, none))
            return row.version;
    }
    // Reached by files that have no row, and by those with rows but none for this count: a
    // TAKUTI2A.TXT line of 142 fields is "H18". Without runs, field k goes into column k.
    return {"H18", false, {}};
}

// The names must be those of the object's basis, since keys such as TAKUTI11 are compared only
// through them. A line of 210 fields in JIREI10.TXT gives "H23KO"; one of 209 matches no row and
// gives "H18".
QString SecondGenerationLineVersion(const QString& fileName, qint32 fields, const UniFmt2011FileNames& names) {
    for (const CountRow& row : kSecondGenerationVersions) {
        if (row.fields == fields && nameOf(row.name, names) == fileName)
            return QString::fromLatin1(row.formatVer);
    }
    return QStringLiteral("H18");
}

// Gives the column numbers in the order of the table, counted from 1 as in the layout. The file
// name is compared as it stands, so a first-generation name must already be in upper case.
std::vector<qint32> AreaNameColumns(UniFmtGeneration generation, const QString& fileName, qint32 nKouki,
                                    const UniFmt2011FileNames& names) {
    const bool first = generation == UniFmtGeneration::First;
    for (const AreaNameRow& row :
         first ? std::span<const AreaNameRow>(kFirstGenerationAreaNames) : kSecondGenerationAreaNames) {
        if (isNamed(row.names, fileName, names)) {
            std::vector<qint32> columns;
            // Only basis 1 reads the first list. Basis 3 reads the other one, although it takes
            // the 基準地 builder when the layout is chosen.
            for (qint32 column : nKouki == 1 ? row.kijunColumns : row.otherColumns) {
                // A list with a single column, such as {4}, is filled up with 0, which is no
                // column number and must not reach the caller.
                if (column != 0)
                    columns.push_back(column);
            }
            return columns;
        }
    }
    // A file that is in no row has no area names to process, so the caller gets an empty list.
    return {};
}

}  // namespace pel
