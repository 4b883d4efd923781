#pragma once

#include "core/exchange/mdlUniFmt2011.h"

#include <QString>
#include <span>
#include <vector>

namespace pel {

// What the exchange classes decide by file name: the layout a file gets, how an older version of
// a file is read, which version a second-generation line is, and which columns hold area names.

enum class UniFmtGeneration { First, Second };

// The name of the layout builder for a file of the generation and basis; "" when there is none:
//   first generation: basis 1 基準地 or 2 標準地, the name compared in upper case;
//   second generation: basis 1 or 3 基準地, 2 or 4 標準地, the name compared exactly, the names
//   that carry the basis letter built by BuildFileNames for the basis.
// A file kind without a layout for the basis (TAKUTI13.TXT, TAKUTI14_x.TXT for 標準地), another
// basis or an unknown name gives "".
QString ChooseLayoutBuilder(UniFmtGeneration generation, qint32 nKouki, const QString& fileName);

// Fields firstField..lastField of a line go into the columns from firstColumn on.
struct FieldRun {
    qint32 firstField;
    qint32 lastField;
    qint32 firstColumn;
};

// How the first generation reads a line of a standard-land (basis 2) file.
struct LineVersion {
    // The version the line is of; nullptr leaves FormatVer as it was.
    const char* formatVer;
    // True for a line of an older version whose fields move to the current columns.
    bool oldFormat;
    // Where the fields go; empty: field k into column k. Fields outside every run are skipped.
    std::span<const FieldRun> runs;
};

// The version of a first-generation standard-land line by the file's (upper-case) name and the
// line's field count: the older versions of TAKUT111, MIKOM111, TAKUTI2A-2E, MIKOMI2A-2E,
// MIKOMI31, RINCH111, RINCHI31, RINCHI4 and JIREI10 move their fields to the current columns;
// TAKUT111, MIKOM111 and RINCH111 of another count leave FormatVer alone; every other line is
// "H18" in order.
LineVersion FirstGenerationLineVersion(const QString& fileName, qint32 fields);

// The version of a second-generation line of a standard-land (basis 2) file: "H22" for the
// H22 field counts of TAKUTI11, 12, 32, 4, 5, MIKOMI11, 12, RINCHI11, 12, 32; "H23KO" for the
// field counts of JIREI10, 20, 41, 42, 50; "H18" otherwise. The names with a basis letter are
// those of the table.
QString SecondGenerationLineVersion(const QString& fileName, qint32 fields, const UniFmt2011FileNames& names);

// The area-name columns of a forest-land file, from which EraseRin removes the forest mark;
// none for any other file. The second generation's names are those of the table.
std::vector<qint32> AreaNameColumns(UniFmtGeneration generation, const QString& fileName, qint32 nKouki,
                                    const UniFmt2011FileNames& names);

}  // namespace pel
