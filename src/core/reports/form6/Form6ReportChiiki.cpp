// The fillers of form 6-3 (地域要因調査票及び算定表): one engine over the rows of Form6ChiikiTables.
// Errors pass through to the caller of the entry, but for the column labels, which print what
// they can read.

#include "core/reports/form6/Form6Chiiki.h"
#include "core/reports/form6/Form6Report.h"

#include "core/common/MduMain.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/TableRecord.h"

namespace pel {

using namespace form6;

namespace {

// The label code below calls this inside a catch for each column, so one name that cannot be read
// costs only its own symbol.
QString column(const TableRecord& record, const QString& name) {
    return CStr(NzStr(record.COLDATA(name)));
}

// The case symbols of a similar area, of which its label is the first filled one.
const QStringList& caseSymbolColumns() {
    // The order is the priority: the F_TJIREI symbols win over the F_SJIREI ones, and
    // F_KIJUN_FUGOU counts only when the eleven before it are blank.
    static const QStringList columns{"F_TJIREI_01_FUGOU", "F_TJIREI_02_FUGOU", "F_TJIREI_03_FUGOU", "F_TJIREI_04_FUGOU",
                                     "F_TJIREI_05_FUGOU", "F_SJIREI_01_FUGOU", "F_SJIREI_02_FUGOU", "F_SJIREI_03_FUGOU",
                                     "F_SJIREI_04_FUGOU", "F_SJIREI_05_FUGOU", "F_KOUJI_FUGOU",     "F_KIJUN_FUGOU"};
    return columns;
}

enum class UseShows { Whole, DifferentialOnly, Nothing };

UseShows useShows(const ChiikiUse& use, const QString& youto) {
    // An empty fullFor means every use, so blankFor and otherBlank matter only for rows that do
    // list uses there. noKakusaFor is not looked at here; setChiikiRow tests it by itself when it
    // comes to the differential.
    if (use.fullFor.isEmpty() || use.fullFor.contains(youto))
        return UseShows::Whole;
    if (use.otherBlank || use.blankFor.contains(youto))
        return UseShows::DifferentialOnly;
    return UseShows::Nothing;
}

}  // namespace

// Column 4 takes the standard symbol and the other columns the first filled case symbol. The cell
// is written in every case, so a record that is missing or cannot be read replaces the template's
// text with an empty label.
void Form6Report::setChiikiHeader(Form6Model& obYouin, qint32 lnTreeIndex, qint32 lnCol, qint32 part) {
    QString label;
    const TableRecord* record = nullptr;
    try {
        record = obYouin.DataObj(lnTreeIndex);
    } catch (const std::exception&) {
        // An empty label.
    }
    if (record && lnCol == 4) {
        try {
            label = QStringLiteral("標－") + toWide(column(*record, QStringLiteral("F_HYOJUN_FUGOU")));
        } catch (const std::exception&) {
            label.clear();
        }
    } else if (record) {
        for (const QString& name : caseSymbolColumns()) {
            try {
                label = column(*record, name);
            } catch (const std::exception&) {
                label.clear();
            }
            if (!Trim(label).isEmpty())
                break;
        }
        // When every symbol is blank, label still holds the last one read, which may be spaces.
        if (Trim(label).isEmpty())
            label.clear();
    }
    put(QStringLiteral("F_DATA0_%1_%2").arg(part).arg(lnCol), label);
}

void Form6Report::setChiikiFiller(Form6Model& obYouin, const ChiikiSheet& sheet, qint32 filler, qint32 lnTreeIndex,
                                  qint32 lnCol) {
    const QString youto = obYouin.YoutoName();
    if (lnCol == 4) {
        const QString& cell = filler == 1 ? sheet.youto1 : sheet.youto2;
        if (!cell.isEmpty())
            put(cell, sheet.printForm ? GetPrintYoutoName(youto) : youto);
    }
    setChiikiHeader(obYouin, lnTreeIndex, lnCol, filler);
    // sheet.second is an index into rows, not a printed row number, and 0 means one filler. With
    // 20 rows and second = 12, filler 1 writes indexes 0 to 11 and filler 2 writes 12 to 19.
    const qint32 first = filler == 1 ? 0 : sheet.second;
    const qint32 last = filler == 1 && sheet.second > 0 ? sheet.second : qint32(sheet.rows.size());
    for (qint32 i = first; i < last; ++i)
        setChiikiRow(obYouin, sheet.rows[i], youto, lnTreeIndex, lnCol);
    // Only the filler that reaches the last row writes the grand total, so a sheet with two
    // fillers gets it once per column. Tree row 1 is the standard area and has none.
    if (lnTreeIndex > 1 && last == sheet.rows.size())
        put(QStringLiteral("F_TOTALKAKUSA_%1").arg(lnCol), obYouin.TotalShuseiKakusaString(lnTreeIndex));
}

void Form6Report::setChiikiRow(Form6Model& obYouin, const ChiikiRow& row, const QString& youto, qint32 lnTreeIndex,
                               qint32 lnCol) {
    const bool compared = lnTreeIndex > 1;
    const QString n = QString::number(row.n);
    const QString col = QString::number(lnCol);
    const auto cell = [&](const QString& part) {
        return part.isEmpty() ? QStringLiteral("F_DATA%1_%2").arg(n, col)
                              : QStringLiteral("F_DATA%1_%2_%3").arg(n, part, col);
    };
    const auto data = [&](const QString& item) {
        return obYouin.DataValue(lnTreeIndex, row.jyoken, item.isEmpty() ? row.komoku : item);
    };
    // Kept apart so that the early return below can write it too: a row left out for this use may
    // still be the one that carries its condition's total.
    const auto total = [&] {
        if (compared && row.total > 0)
            put(QStringLiteral("F_TOTALKAKUSA%1_%2").arg(row.total).arg(lnCol),
                obYouin.JyokenShuseiKakusaString(lnTreeIndex, row.jyoken));
    };
    const UseShows shows = useShows(row.use, youto);
    QString item = row.komoku;
    if (!row.variants.isEmpty()) {
        // The first variant the standard area is ranked on, for every column alike.
        item.clear();
        for (const QString& variant : row.variants) {
            if (!Trim(obYouin.RankValue(1, row.jyoken, variant)).isEmpty()) {
                item = variant;
                break;
            }
        }
    }
    if (shows == UseShows::Nothing || item.isEmpty()) {
        total();
        return;
    }
    QString rank;
    if (shows == UseShows::Whole) {
        if (!row.comparedOnly || compared) {
            const bool partsShown =
                row.content != ChiikiContent::PartsUnlessNo ||
                Trim(data(row.komoku + QStringLiteral("-区分"))) != QStringLiteral("無");
            for (const SurveyPart& part : row.parts) {
                if (!partsShown)
                    break;
                if (const std::optional<QString> text = partText(part, data(part.item)))
                    put(cell(part.cell), *text);
            }
            if (row.content == ChiikiContent::Grading) {
                // The height goes under 盛 (fill) or, failing that, 切 (cut).
                const QString kubun = data(row.komoku + QStringLiteral("-区分"));
                // 盛 is tested first, so a text with both words fills part 2 only. With neither
                // word no height is written.
                const QString part = kubun.contains(QStringLiteral("盛"))   ? QStringLiteral("2")
                                     : kubun.contains(QStringLiteral("切")) ? QStringLiteral("3")
                                                                            : QString();
                if (!part.isEmpty())
                    put(cell(part), Format(Val(data(row.komoku + QStringLiteral("-土高"))), QStringLiteral("#,##0.0")));
            }
            qint32 matched = 0;
            for (const ChiikiMarks& m : row.marks) {
                // matched holds the choice of the mark just before. A mark with after = 2 runs
                // only when that choice was 2; otherwise matched falls to 0, which also stops a
                // following mark that depends on it.
                if (m.after > 0 && matched != m.after) {
                    matched = 0;
                    continue;
                }
                qint32 k = gradeOf(m.words, Trim(data(m.item)));
                // A blank or unlisted word falls back to elseK. When that is 0 as well, neither
                // shape nor detail cell is touched, even with clearDetail set.
                if (k == 0)
                    k = m.elseK;
                matched = k;
                if (k == 0)
                    continue;
                if (m.shapes)
                    show(QStringLiteral("%1%2_%3_%4").arg(m.stem, n).arg(k).arg(col), true);
                if (m.detailOn > 0 && k == m.detailOn)
                    put(cell(m.detailCell), data(m.detailItem));
                else if (m.clearDetail && m.detailOn > 0)
                    put(cell(m.detailCell), QString());
            }
        }
        rank = obYouin.RankValue(lnTreeIndex, row.jyoken, item);
        const qint32 g = gradeOf(row.scale, rank);
        // With shared set, the three compared columns use one run of circles in column 4. For
        // shared = 5, column 2 and grade 3 the circle is 5 * (2 - 1) + 3 = 8, named F_CIRn_8_4.
        // The standard column then shows none.
        if (g > 0 && row.shared == 0)
            show(QStringLiteral("F_CIR%1_%2_%3").arg(n).arg(g).arg(col), true);
        else if (g > 0 && compared && lnCol <= 3)
            show(QStringLiteral("F_CIR%1_%2_4").arg(n).arg(row.shared * (lnCol - 1) + g), true);
    }
    if (compared && !row.use.noKakusaFor.contains(youto)) {
        // For a differential-only use rank was never read, so the differential is asked for with
        // an empty one. Under ContentOrRank a content that is not blank takes the place of the
        // rank.
        QString asked = rank;
        if (row.rankArg == ChiikiRankArg::ContentOrRank && shows == UseShows::Whole) {
            const QString content = data(QString());
            if (!Trim(content).isEmpty())
                asked = content;
        }
        put(QStringLiteral("F_KAKUSA%1_%2").arg(n, col),
            row.diff == SurveyDiff::OneDecimal ? obYouin.ShuseiKakusaString(lnTreeIndex, row.jyoken, item, 1, asked)
                                               : obYouin.ShuseiKakusaString2(lnTreeIndex, row.jyoken, item, 1, asked));
    }
    total();
}

}  // namespace pel
