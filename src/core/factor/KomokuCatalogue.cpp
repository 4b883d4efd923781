/*
 * Turns the catalogue's rows, written in a compact text notation, into one table per region kind,
 * use and factor kind. expandKomokuLists checks the lists, finds the one serving each table, and
 * sends each row through readNotes and expandRow, which resolve per-use values, cell types, choice
 * lists and enabled cells. Text that breaks the notation raises std::logic_error instead of
 * yielding a doubtful item. komokuCatalogueTables keeps the expanded result for the whole process.
 */
#include "core/factor/KomokuCatalogue.h"

#include "core/records/MduPelvaro.h"

#include <QRegularExpression>
#include <stdexcept>

namespace pel {

namespace {

// Marks a field without a value. It is an em dash; a plain hyphen is not recognised.
const QString kDash = QStringLiteral("—");

// The choice lists the rows name instead of spelling them out.
struct NamedChoices {
    const char* name;
    const char* entries;
};
// choiceList matches a name as a whole and then splits the entries at " / " like a list written
// out in a row.
constexpr NamedChoices kNamedChoices[] = {
    {"paving list", "(empty) / アスファルト / 防塵 / コンクリート / 未"},
    {"supply list", "(empty) / 有 / 可能 / 無"},
    {"zoning list",
     "(empty) / 近隣商業地域 / 商業地域 / 工業専用地域 / 工業地域 / 準工業地域 / 第１種低層住居専用地域 / "
     "第２種低層住居専用地域 / 第１種中高層住居専用地域 / 第２種中高層住居専用地域 / 第１種住居地域 / "
     "第２種住居地域 / 準住居地域 / 用途地域の指定はない"},
};

// Does not return, so callers go on without an else. The three texts go into one arg call, so a
// percent sign within one of them is not taken for a placeholder.
[[noreturn]] void malformed(const KomokuRow& row, const QString& what) {
    throw std::logic_error(QStringLiteral("catalogue row %1 %2/%3: %4")
                               .arg(row.no)
                               .arg(QString::fromUtf8(row.jyoken), QString::fromUtf8(row.komoku), what)
                               .toStdString());
}

// The separator is a comma with one blank; with other spacing the names would not match the region
// kind's uses.
QStringList splitUses(const QString& uses) {
    return uses.split(QStringLiteral(", "));
}

// The value of a field for one use: the first value serves every use that no later
// "value for uses" names.
QString valueForUse(const KomokuRow& row, const char* field, const QString& use, const QStringList& listUses) {
    // "5; 3 for 農家集落地域" yields 3 for that use and 5 for each other one.
    const QStringList variants = QString::fromUtf8(field).split(QStringLiteral("; "));
    QString value = variants.first();
    if (value.contains(QStringLiteral(" for ")))
        malformed(row, QStringLiteral("the first value names uses: ") + value);
    // The loop goes on after a match, so a misspelled use is reported whichever use is being
    // expanded. If two variants name the same use, the later one wins.
    for (qsizetype i = 1; i < variants.size(); ++i) {
        const qsizetype at = variants[i].indexOf(QStringLiteral(" for "));
        if (at < 0)
            malformed(row, QStringLiteral("a further value names no use: ") + variants[i]);
        // 5 is the length of " for ".
        const QStringList uses = splitUses(variants[i].mid(at + 5));
        for (const QString& u : uses)
            if (!listUses.contains(u))
                malformed(row, QStringLiteral("not a use of the list: ") + u);
        if (uses.contains(use))
            value = variants[i].left(at);
    }
    return value;
}

QString unquoted(const KomokuRow& row, const QString& value) {
    if (value == kDash)
        return QString();
    // The size test catches a lone quotation mark, which would pass as both the opening and the
    // closing one.
    if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
        malformed(row, QStringLiteral("not a quoted text: ") + value);
    return value.mid(1, value.size() - 2);
}

QString rankString(const KomokuRow& row, const QString& value) {
    if (value == QLatin1String("3"))
        return QStringLiteral("優る,普通,劣る");
    if (value == QLatin1String("5"))
        return QStringLiteral("優る,やや優る,普通,やや劣る,劣る");
    return unquoted(row, value);
}

// The parts of a comma-separated list, untrimmed; none when the text is only blanks.
QStringList splitList(const QString& text) {
    // An empty text counts as blank too; splitting it would give one empty part, and the item
    // would gain a rank or column it does not have.
    bool blank = true;
    for (QChar c : text)
        blank = blank && c == QLatin1Char(' ');
    return blank ? QStringList() : text.split(QLatin1Char(','));
}

QString choiceList(const KomokuRow& row, const QString& choices) {
    QString entries = choices;
    for (const NamedChoices& named : kNamedChoices)
        if (choices == QLatin1String(named.name))
            entries = QString::fromUtf8(named.entries);
    // A choice list needs at least two entries. This also catches a misspelled list name, which is
    // left as plain text here.
    if (!entries.contains(QStringLiteral(" / ")))
        malformed(row, QStringLiteral("not a choice list: ") + choices);
    // Entries are joined with tabs, the empty choice as an empty part: "(empty) / 良 / 悪" becomes a
    // tab, 良, a tab, 悪.
    QStringList parts = entries.split(QStringLiteral(" / "));
    for (QString& p : parts)
        if (p == QLatin1String("(empty)"))
            p.clear();
    return parts.join(QLatin1Char('\t'));
}

// "3, 4" → {3, 4}
std::vector<int> columnNumbers(const KomokuRow& row, const QString& text) {
    std::vector<int> columns;
    // Commas and the word "and" both separate, so "1, 2 and 3" gives 1, 2, 3.
    for (const QString& part : text.split(QRegularExpression(QStringLiteral(",\\s*|\\s+and\\s+")))) {
        bool ok = false;
        const int column = part.toInt(&ok);
        if (!ok || column < 1)
            malformed(row, QStringLiteral("not a column number: ") + text);
        columns.push_back(column);
    }
    return columns;
}

// The tags of the cells field, split at the commas outside parentheses.
QStringList cellTags(const QString& value) {
    // No tags at all, which fits an item without criteria columns.
    if (value == kDash)
        return {};
    QStringList tags;
    QString current;
    int depth = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // Counting parentheses keeps the commas of a number tag inside it: "T90, N(100, 0, 1)"
        // gives the two tags "T90" and "N(100, 0, 1)".
        depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        if (c == QLatin1Char(',') && depth == 0) {
            tags << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // The last tag has no comma after it, so it is added here.
    tags << current.trimmed();
    return tags;
}

// Fills the entries of one 0-based column from its tag. The lists must already have their full
// length, which expandRow sees to.
void setColumn(KomokuItem& item, const KomokuRow& row, qsizetype column, const QString& tag) {
    static const QRegularExpression text(QStringLiteral("^([TL])(\\d+)$"));
    // Maximum and minimum are kept as the text written in the tag; the places are a single digit.
    static const QRegularExpression number(QStringLiteral("^N\\(([^,]+), ([^,]+), (\\d)\\)$"));
    auto setNumber = [&](const QString& max, const QString& min, int places) {
        item.DataType[column] = QStringLiteral("Double");
        item.Max[column] = max;
        item.Min[column] = min;
        item.Places[size_t(column)] = qint16(places);
    };
    if (const QRegularExpressionMatch m = text.match(tag); m.hasMatch()) {
        item.DataType[column] = m.captured(1) == QLatin1String("T") ? QStringLiteral("String") : QStringLiteral("Combo");
        // T90 becomes String with length 90, L20 Combo with length 20. Number columns keep the
        // length 0 that expandRow assigned.
        item.DataLength[size_t(column)] = qint16(m.captured(2).toInt());
    } else if (tag == QLatin1String("N0")) {
        setNumber(QStringLiteral("99999"), QStringLiteral("-99999"), 0);
    } else if (tag == QLatin1String("N1")) {
        setNumber(QStringLiteral("9999.9"), QStringLiteral("-9999.9"), 1);
    } else if (const QRegularExpressionMatch n = number.match(tag); n.hasMatch()) {
        setNumber(n.captured(1), n.captured(2), n.captured(3).toInt());
    } else {
        malformed(row, QStringLiteral("not a cell type: ") + tag);
    }
}

// What the notes field of one row says, read once per row and table before the item is built.
struct Notes {
    QStringList notFor;
    bool rankEnable = true;
    // Column (0: every choice column) → the choice list.
    std::vector<std::pair<int, QString>> lists;
    // Rank row → its enabled columns, for open bounds spelled out cell by cell.
    std::vector<std::pair<int, std::vector<int>>> enabledCells;
    // Kept apart from the cell list so that applyOpenBounds can compare it with the open-bounds
    // field.
    bool hasEnabledCells = false;
};

Notes readNotes(const KomokuRow& row, const QStringList& listUses) {
    Notes notes;
    // The column number is optional: "list: …" captures nothing, which toInt turns into 0, meaning
    // every choice column, while "list 2: …" gives 2.
    static const QRegularExpression listNote(QStringLiteral("^list(?: (\\d+))?: (.+)$"));
    static const QRegularExpression cellRow(QStringLiteral("^row (\\d+) columns? (.+)$"));
    for (const QString& raw : QString::fromUtf8(row.notes).split(QStringLiteral("; "))) {
        const QString note = raw.trimmed();
        if (note.isEmpty())
            continue;
        if (note.startsWith(QLatin1String("not for "))) {
            // 8 is the length of "not for ".
            notes.notFor = splitUses(note.mid(8));
            for (const QString& u : notes.notFor)
                if (!listUses.contains(u))
                    malformed(row, QStringLiteral("not a use of the list: ") + u);
        } else if (note == QLatin1String("GetRankEnable False")) {
            notes.rankEnable = false;
        } else if (const QRegularExpressionMatch m = listNote.match(note); m.hasMatch()) {
            notes.lists.emplace_back(m.captured(1).toInt(), choiceList(row, m.captured(2)));
        } else if (note.startsWith(QLatin1String("enabled cells: "))) {
            notes.hasEnabledCells = true;
            // Single commas also separate column numbers, so the split is at ", row ". "row 1
            // column 1, row 2 columns 1 and 2" gives "row 1 column 1" and "2 columns 1 and 2"; the
            // second gets its "row " back before matching.
            for (const QString& cell : note.mid(15).split(QStringLiteral(", row "))) {
                const QString spelled = cell.startsWith(QLatin1String("row ")) ? cell : QStringLiteral("row ") + cell;
                const QRegularExpressionMatch c = cellRow.match(spelled);
                if (!c.hasMatch())
                    malformed(row, QStringLiteral("not an enabled-cells entry: ") + cell);
                notes.enabledCells.emplace_back(c.captured(1).toInt(), columnNumbers(row, c.captured(2)));
            }
        } else {
            malformed(row, QStringLiteral("not a note: ") + note);
        }
    }
    return notes;
}

// Row and column count from 1, Enable from 0, row by row: with 4 columns, row 2 column 3 is index
// (2 - 1) * 4 + 3 - 1 = 6. The range check comes first, as a wrong column could otherwise hit a
// cell of another row.
void setEnable(KomokuItem& item, const KomokuRow& row, int rankRow, int column, bool enabled) {
    if (rankRow < 1 || rankRow > item.RankCnt() || column < 1 || column > item.JyokenTitleCnt())
        malformed(row, QStringLiteral("no cell at row %1, column %2").arg(rankRow).arg(column));
    item.Enable[size_t((rankRow - 1) * item.JyokenTitleCnt() + column - 1)] = enabled;
}

void applyOpenBounds(KomokuItem& item, const KomokuRow& row, const Notes& notes) {
    const QString bounds = QString::fromUtf8(row.openBounds);
    const bool spelledOut = bounds == QLatin1String("see Notes");
    // Each side needs the other: "see Notes" without an enabled-cells note is refused, and so is
    // such a note beside other bounds.
    if (spelledOut != notes.hasEnabledCells)
        malformed(row, QStringLiteral("open bounds and enabled cells disagree"));
    // An item without ranks or without criteria columns has no cells to switch.
    if (item.Enable.empty())
        return;
    // The two notations work in opposite directions: spelled-out cells start from all disabled,
    // open bounds from all enabled.
    if (spelledOut) {
        std::fill(item.Enable.begin(), item.Enable.end(), false);
        for (const auto& [rankRow, columns] : notes.enabledCells)
            for (int column : columns)
                setEnable(item, row, rankRow, column, true);
        return;
    }
    std::fill(item.Enable.begin(), item.Enable.end(), true);
    if (bounds == kDash)
        return;
    // "best 3, 4; worst 3, 4" on five ranks disables columns 3 and 4 in rows 1 and 5.
    for (const QString& part : bounds.split(QStringLiteral("; "))) {
        int rankRow = 0;
        if (part.startsWith(QLatin1String("best ")))
            rankRow = 1;
        else if (part.startsWith(QLatin1String("worst ")))
            rankRow = item.RankCnt();
        else
            malformed(row, QStringLiteral("not an open bound: ") + part);
        for (int column : columnNumbers(row, part.mid(part.indexOf(QLatin1Char(' ')) + 1)))
            setEnable(item, row, rankRow, column, false);
    }
}

// Builds the item for one use. The order matters: the titles fix the column count, the tags set
// the types, the choice lists look for Combo columns, and the bounds need Enable at its final
// size.
KomokuItem expandRow(const KomokuRow& row, const QString& use, const QStringList& listUses, const Notes& notes) {
    KomokuItem item;
    item.JyokenName = QString::fromUtf8(row.jyoken);
    item.KomokuName = QString::fromUtf8(row.komoku);
    item.RankString = rankString(row, valueForUse(row, row.ranks, use, listUses));
    item.JyokenTitleString = unquoted(row, valueForUse(row, row.titles, use, listUses));
    item.Rank = splitList(item.RankString);
    item.JyokenTitle = splitList(item.JyokenTitleString);

    const qsizetype columns = item.JyokenTitle.size();
    const QStringList tags = cellTags(valueForUse(row, row.cells, use, listUses));
    // Titles and cells can each vary by use, so their counts are compared after both are resolved
    // for this one.
    if (tags.size() != columns)
        malformed(row, QStringLiteral("%1 cell types for %2 criteria columns").arg(tags.size()).arg(columns));
    if (columns > 0) {
        item.DataType = item.Max = item.Min = item.Combo = QStringList(columns, QString());
        item.DataLength.assign(size_t(columns), 0);
        item.Places.assign(size_t(columns), 0);
        if (item.RankCnt() > 0)
            item.Enable.assign(size_t(item.RankCnt() * columns), false);
    }
    item.GetRankEnable = notes.rankEnable;
    for (qsizetype c = 0; c < columns; ++c)
        setColumn(item, row, c, tags[c]);
    // A later list replaces an earlier one on the same column. A list that meets no choice column
    // is an error, except where this use has no criteria columns at all.
    for (const auto& [column, choices] : notes.lists) {
        bool used = false;
        for (qsizetype c = 0; c < columns; ++c) {
            if ((column == 0 || column == c + 1) && item.DataType[c] == QLatin1String("Combo")) {
                item.Combo[c] = choices;
                used = true;
            }
        }
        if (!used && columns > 0)
            malformed(row, QStringLiteral("a choice list without its choice column"));
    }
    for (qsizetype c = 0; c < columns; ++c)
        if (item.DataType[c] == QLatin1String("Combo") && item.Combo[c].isEmpty())
            malformed(row, QStringLiteral("a choice column without its list"));
    applyOpenBounds(item, row, notes);
    return item;
}

QStringList usesOf(const KomokuList& list) {
    if (list.uses)
        return splitUses(QString::fromUtf8(list.uses));
    QStringList uses;
    const qint16 kind = qint16(list.chiikiKbn);
    // A start index below 1 gives no uses.
    for (qint16 i = GetYoutoStartIndex(kind); i >= 1 && i <= GetYoutoEndIndex(kind); ++i)
        uses << GetYoutoName(kind, i);
    return uses;
}

}  // namespace

std::vector<KomokuTable> expandKomokuLists(std::span<const KomokuList> lists) {
    for (const KomokuList& list : lists) {
        // A null uses field makes usesOf answer with every use of the region kind, the set the
        // list's own uses are checked against.
        const QStringList kindUses = usesOf({list.chiikiKbn, list.youinKbn, nullptr, {}});
        for (const QString& use : usesOf(list))
            if (!kindUses.contains(use))
                throw std::logic_error("catalogue list for a use the region kind does not have");
        // Rows must be numbered 1, 2, 3 … without gaps, so a dropped or swapped row is noticed.
        for (size_t i = 0; i < list.rows.size(); ++i)
            if (list.rows[i].no != int(i) + 1)
                malformed(list.rows[i], QStringLiteral("out of order"));
    }
    std::vector<KomokuTable> tables;
    for (qint16 kind = 1; kind <= 8; ++kind) {
        for (qint16 index = GetYoutoStartIndex(kind); index >= 1 && index <= GetYoutoEndIndex(kind); ++index) {
            const QString use = GetYoutoName(kind, index);
            for (qint32 youin = 1; youin <= 2; ++youin) {
                const KomokuList* serving = nullptr;
                for (const KomokuList& list : lists) {
                    // Several lists may share a region and factor kind as long as their uses do
                    // not overlap; an overlap raises the error below.
                    if (list.chiikiKbn != kind || list.youinKbn != youin || !usesOf(list).contains(use))
                        continue;
                    if (serving)
                        throw std::logic_error("two catalogue lists serve one table");
                    serving = &list;
                }
                // A use that no list serves gets no table, not an empty one.
                if (!serving)
                    continue;
                KomokuTable table;
                table.ChiikiKbn = kind;
                table.YouinKbn = youin;
                table.YoutoName = use;
                const QStringList listUses = usesOf(*serving);
                for (const KomokuRow& row : serving->rows) {
                    // The notes are read before the use is tested, so a faulty note is reported
                    // even for a use the row leaves out.
                    const Notes notes = readNotes(row, listUses);
                    if (!notes.notFor.contains(use))
                        table.Komoku.push_back(expandRow(row, use, listUses, notes));
                }
                tables.push_back(std::move(table));
            }
        }
    }
    return tables;
}

const std::vector<KomokuTable>& komokuCatalogueTables() {
    // Initialised on the first call, with concurrent callers waiting for it. If the expansion
    // throws, nothing is kept and the next call tries again.
    static const std::vector<KomokuTable> tables = expandKomokuLists(komokuCatalogueLists());
    return tables;
}

}  // namespace pel
