#pragma once

#include "core/reports/form6/Form6Report.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pel::form6 {

// ---- Form 6-3 as data ----------------------------------------------------------------------------
//
// A 6-3 sheet has four columns: the compared areas in 1 to 3, the standard area in 4. A row is
// written for one tree row into one column: its contents (parts as 6-1 writes them, or shapes
// shown by a word of the content), a grade circle on its rank, and for a compared area its
// differential and, after the last row of a condition, the condition's total.

// Shapes shown by the word a content holds: word k of `words` shows stem + n + "_" + k + "_" +
// column ("" in words is a number no word takes; "a|b" two words of one number). A matched word
// `detailOn` writes the content of detailItem into the row's cell `detailCell` ("" F_DATAn_c);
// with clearDetail every other matched word writes that cell empty. A content that matches no
// word shows shape elseK (0 none) and counts as that word.
struct ChiikiMarks {
    QString item = {};  // "" the row's item
    QStringList words = {};
    QString detailItem = {};
    QString detailCell = {};
    qint32 detailOn = 0;
    bool clearDetail = false;
    qint32 elseK = 0;
    QString stem = QStringLiteral("F_DATA");
    bool shapes = true;    // False: only the detail cell, no shape
    qint32 after = 0;      // applied only when the marks before matched word `after`
};

// What a row does by the standard area's use (YoutoName): every use writes it whole, unless
// fullFor names uses; then those write it whole, the uses of blankFor (or every other use with
// otherBlank) only the differential asked with a blank rank, and the rest nothing. noKakusaFor:
// uses whose differential is not written.
struct ChiikiUse {
    QStringList fullFor = {};
    QStringList blankFor = {};
    bool otherBlank = false;
    QStringList noKakusaFor = {};
};

// The rank the differential is asked with.
enum class ChiikiRankArg {
    Rank,           // the rank read for the circles
    ContentOrRank,  // the content when it is not blank, else the rank
};

// How a row writes its content.
enum class ChiikiContent {
    Parts,          // the parts, in order
    PartsUnlessNo,  // the parts, unless the item's "-区分" holds 無
    Grading,        // the cost; the height by 区分 into part 2 (盛) or part 3 (切)
};

struct ChiikiRow {
    qint32 n = 0;
    QString jyoken = {};
    QString komoku = {};  // the item of rank and differential
    QList<SurveyPart> parts = {};  // content cells
    QList<ChiikiMarks> marks = {}; // content shapes
    // The grade circles: word g of the scale shows F_CIRn_g_c ("" a grade no word takes, "a|b"
    // two words of one grade); empty: no circles.
    QStringList scale = {};
    SurveyDiff diff = SurveyDiff::OneDecimal;
    ChiikiRankArg rankArg = ChiikiRankArg::Rank;
    ChiikiUse use = {};
    // The condition total written after the row (F_TOTALKAKUSAm_c); 0 none.
    qint32 total = 0;
    ChiikiContent content = ChiikiContent::Parts;
    // One set of circles for the three compared columns, named F_CIRn_k_4 with k = shared ×
    // (column − 1) + g; the standard column shows none. 0: circles of each column's own.
    qint32 shared = 0;
    // The contents are written for the compared areas only.
    bool comparedOnly = false;
    // The item variants of which the first the standard area ranks is the row's item; none
    // ranked leaves the row out.
    QStringList variants = {};
};

// A 6-3 sheet: its rows in the order the fillers write them, where the second filler begins (an
// index into rows; 0 one filler), and the use-name cells of the standard column written by each
// filler ("" none).
struct ChiikiSheet {
    QList<ChiikiRow> rows = {};
    qint32 second = 0;
    QString youto1 = {};
    QString youto2 = {};
    bool printForm = false;  // the use name in its printed form (GetPrintYoutoName)
    bool userTitle = false;  // the user's use title between the fillers
};

// The sheet of the region kind (1 to 8) and layout (the suburban commercial one when bSuburban);
// empty rows for any other kind.
const ChiikiSheet& chiikiSheet(qint32 eChiikiKbn, bool bSuburban);

}  // namespace pel::form6
