/*
 * Keeps a workbook in memory: sheets of sparse cells, shared styles and media, defined names, and
 * the A1 addresses that refer to them. A sheet has an id that stays the same while its name and
 * position change; m_sheetIds leads from the folded name to the id and m_sheetPositions from the
 * id to the position, so changes to the sheet list must keep them in step. Cells hold indexes into
 * the workbook's styles and shapes into its media, so copySheet has to translate both.
 * resolveRange joins the parts: sheet prefix first, then address, then defined name.
 */
#include "core/platform/workbook/Workbook.h"

#include "core/platform/VbError.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace pel {

// Base 26 without a zero digit, hence the column - 1 in both steps: 28 gives rest 1 ("B") and
// leaves 1, which gives "A", so "AB". Zero or a negative column gives "".
QString columnLetter(int column) {
    QString letters;
    while (column > 0) {
        const int rest = (column - 1) % 26;
        letters.prepend(QChar(u'A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

// The reverse of columnLetter, in either case: "AB" is 1 * 26 + 2 = 28. 0 stands for anything that
// is not a column, as columns count from 1.
int columnNumber(const QString& letters) {
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int column = 0;
    for (const QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        column = column * 26 + (u - u'A' + 1);
    }
    return column <= kMaxColumns ? column : 0;
}

QString cellAddress(int row, int column, bool absolute) {
    const QString mark = absolute ? QStringLiteral("$") : QString();
    return mark + columnLetter(column) + mark + QString::number(row);
}

namespace {

// One corner of an area: "B3" or "$B$3" (letters in either case, up to three of them, up to seven
// digits), as the pattern ^\$?([A-Za-z]{1,3})\$?([0-9]{1,7})$ takes it, one line end after the
// digits included. Read by hand, as every cell of a workbook being read has its address.
bool parseCorner(QStringView text, int& row, int& column) {
    // row and column are written as reading goes on, so they mean nothing when the result is
    // false.
    qsizetype size = text.size();
    if (size > 0 && text[size - 1] == u'\n')
        --size;
    qsizetype i = 0;
    if (i < size && text[i] == u'$')
        ++i;
    column = 0;
    int letters = 0;
    for (; i < size; ++i) {
        char16_t u = text[i].unicode();
        if (u >= u'a' && u <= u'z')
            u = char16_t(u - u'a' + u'A');
        if (u < u'A' || u > u'Z')
            break;
        if (++letters > 3)
            return false;
        column = column * 26 + (u - u'A' + 1);
    }
    if (letters == 0 || column > kMaxColumns)
        return false;
    if (i < size && text[i] == u'$')
        ++i;
    row = 0;
    int digits = 0;
    for (; i < size && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Seven digits at most keep row within an int; the limit of the sheet is checked at the
        // end.
        if (++digits > 7)
            return false;
        row = row * 10 + (text[i].unicode() - u'0');
    }
    return i == size && digits > 0 && row >= 1 && row <= kMaxRows;
}

}  // namespace

// The area comes back without a sheet of its own; resolveRange fills in sheetId. Both corners need
// letters and digits, so "A:C" is no area here.
std::optional<CellArea> parseArea(QStringView a1) {
    const QStringView text = a1.trimmed();
    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0 && text.indexOf(u':', colon + 1) >= 0)
        return std::nullopt;
    int rows[2] = {0, 0}, cols[2] = {0, 0};
    if (colon < 0) {
        if (!parseCorner(text, rows[0], cols[0]))
            return std::nullopt;
        rows[1] = rows[0];
        cols[1] = cols[0];
    } else if (!parseCorner(text.first(colon), rows[0], cols[0]) ||
               !parseCorner(text.sliced(colon + 1), rows[1], cols[1])) {
        return std::nullopt;
    }
    CellArea area;
    // The corners may come in any order: "C5:A2" gives rows 2 to 5 and columns 1 to 3.
    area.row1 = std::min(rows[0], rows[1]);
    area.row2 = std::max(rows[0], rows[1]);
    area.col1 = std::min(cols[0], cols[1]);
    area.col2 = std::max(cols[0], cols[1]);
    return area;
}

QString areaAddress(const CellArea& area) {
    const QString first = cellAddress(area.row1, area.col1, true);
    return area.isSingleCell() ? first : first + QLatin1Char(':') + cellAddress(area.row2, area.col2, true);
}

bool splitSheetReference(const QString& reference, QString& sheetName, QString& rest) {
    // The last "!" separates, since a sheet name may itself contain one. Without it, or with
    // nothing before it, the outputs stay untouched.
    const qsizetype bang = reference.lastIndexOf(QLatin1Char('!'));
    if (bang <= 0)
        return false;
    sheetName = reference.left(bang);
    // Inside the quotes an apostrophe is written twice: 'It''s'!A1 names the sheet It's.
    if (sheetName.size() >= 2 && sheetName.startsWith(QLatin1Char('\'')) && sheetName.endsWith(QLatin1Char('\'')))
        sheetName = sheetName.mid(1, sheetName.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    // rest has to be written last: resolveRange passes the same string as reference and rest.
    rest = reference.mid(bang + 1);
    return true;
}

// Equal styles must hash alike, or addStyle would miss a stored style and append it again; a field
// that equality ignores must not be added here.
size_t qHash(const CellStyle& s, size_t seed) {
    return qHashMulti(seed, s.fontName, s.fontSize, s.bold, s.italic, s.underline, s.fontColor, s.fillColor,
                      int(s.left), int(s.right), int(s.top), int(s.bottom), int(s.hAlign), int(s.vAlign), s.wrap,
                      s.shrinkToFit, s.vertical, s.numberFormat);
}

// ---- Sheet

Cell Sheet::cell(int row, int column) const {
    // Looks up with find, as operator[] would add an entry for every blank cell that is read.
    const auto it = m_cells.find(cellKey(row, column));
    return it == m_cells.end() ? Cell{} : it->second;
}

void Sheet::setText(int row, int column, const QString& text) {
    // Creates the cell when it is absent; an existing one keeps its style.
    m_cells[cellKey(row, column)].value = text;
}

void Sheet::setNumber(int row, int column, double number) {
    m_cells[cellKey(row, column)].value = number;
}

void Sheet::setValue(int row, int column, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        const auto it = m_cells.find(cellKey(row, column));
        if (it == m_cells.end())
            return;
        it->second.value = QVariant();
        // A cell with neither value nor style is dropped to keep the map sparse; a styled one
        // stays, as its format still counts.
        if (it->second.style == 0)
            m_cells.erase(it);
    } else if (value.typeId() == QMetaType::QString) {
        setText(row, column, value.toString());
    } else {
        setNumber(row, column, value.toDouble());
    }
}

void Sheet::setStyle(int row, int column, int style) {
    m_cells[cellKey(row, column)].style = style;
}

void Sheet::clear(int row, int column) {
    // Value and style go together, unlike setValue with an empty value, which keeps the style.
    m_cells.erase(cellKey(row, column));
}

// The first shape with the name wins, letter case ignored. The pointer leads into shapes, so it
// should not be kept while shapes are added or removed.
Shape* Sheet::shape(const QString& name) {
    for (Shape& s : shapes)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Compares each pair once and stops at the first overlap, so the time grows with the square of the
// number of merges.
std::optional<std::pair<CellArea, CellArea>> Sheet::overlappingMerges() const {
    for (qsizetype i = 0; i < merges.size(); ++i)
        for (qsizetype j = i + 1; j < merges.size(); ++j)
            if (merges[i].overlaps(merges[j]))
                return std::pair{merges[i], merges[j]};
    return std::nullopt;
}

// ---- Workbook

Workbook::Workbook() {
    // The default style must come first: it takes index 0, which Sheet::setValue treats as "no
    // style".
    addStyle(CellStyle{});
    addSheet(QStringLiteral("Sheet1"));
}

Workbook::Workbook(const Workbook& other) {
    *this = other;
}

Workbook& Workbook::operator=(const Workbook& other) {
    // Without this test the clear below would destroy the sheets about to be copied.
    if (this == &other)
        return *this;
    m_sheets.clear();
    // Sheets are held by pointer, so each is cloned. The clones keep their ids, which lets the id,
    // position and name tables be copied as they are. References to the former sheets of this
    // workbook end here.
    for (const auto& s : other.m_sheets)
        m_sheets.push_back(std::make_unique<Sheet>(*s));
    m_sheetIds = other.m_sheetIds;
    m_sheetPositions = other.m_sheetPositions;
    m_freeSuffixFrom = other.m_freeSuffixFrom;
    m_nextSheetId = other.m_nextSheetId;
    m_styles = other.m_styles;
    m_styleIndex = other.m_styleIndex;
    m_media = other.m_media;
    m_names = other.m_names;
    m_nameIndex = other.m_nameIndex;
    return *this;
}

Workbook::~Workbook() = default;

QByteArray Workbook::sheetNameKey(const QString& name) {
    // Each UTF-16 unit as QString::compare takes it: a low surrogate after a high one as the
    // pair's code point, every unit case-folded on its own.
    QByteArray key;
    // Four bytes per UTF-16 unit, so "Sheet1" and "SHEET1" both give the same 24 bytes.
    key.reserve(name.size() * qsizetype(sizeof(char32_t)));
    char32_t last = 0;
    for (const QChar c : name) {
        char32_t unit = c.unicode();
        const char32_t point = QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last)
                                   ? QChar::surrogateToUcs4(char16_t(last), char16_t(unit))
                                   : unit;
        // The raw unit is kept, before folding, because the next pass needs it to recognise a
        // surrogate pair.
        last = unit;
        unit = QChar::toCaseFolded(point);
        key.append(reinterpret_cast<const char*>(&unit), sizeof(unit));
    }
    return key;
}

int Workbook::sheetIndex(const QString& name) const {
    const auto it = m_sheetIds.constFind(sheetNameKey(name));
    return it == m_sheetIds.constEnd() ? -1 : sheetIndexOfId(it.value());
}

int Workbook::sheetIndexOfId(int sheetId) const {
    return m_sheetPositions.value(sheetId, -1);
}

// Both ends are included, and first > last does nothing, as when removeSheet has just taken the
// last sheet.
void Workbook::renumberSheets(int first, int last) {
    for (int i = first; i <= last; ++i)
        m_sheetPositions.insert(m_sheets[size_t(i)]->m_id, i);
}

Sheet* Workbook::sheetById(int sheetId) {
    const int i = sheetIndexOfId(sheetId);
    return i < 0 ? nullptr : m_sheets[size_t(i)].get();
}

const Sheet* Workbook::sheetById(int sheetId) const {
    const int i = sheetIndexOfId(sheetId);
    return i < 0 ? nullptr : m_sheets[size_t(i)].get();
}

// Checks the form only; whether the name is already in use is for addSheet and renameSheet to
// test. An apostrophe at either end would be confused with the quotes splitSheetReference strips.
bool Workbook::isValidSheetName(const QString& name) {
    static const QRegularExpression forbidden(QStringLiteral("[:\\\\/?*\\[\\]]"));
    return !name.isEmpty() && name.size() <= kMaxSheetNameLength && !name.contains(forbidden) &&
           !name.startsWith(QLatin1Char('\'')) && !name.endsWith(QLatin1Char('\''));
}

Sheet& Workbook::addSheet(const QString& name, int index) {
    // Checked before anything changes, so a refused name leaves the workbook as it was.
    if (!isValidSheetName(name) || sheetIndex(name) >= 0)
        throw VbError(1004, QStringLiteral("シート名が正しくありません: %1").arg(name));
    auto sheet = std::make_unique<Sheet>();
    sheet->m_id = m_nextSheetId++;
    sheet->m_name = name;
    m_sheetIds.insert(sheetNameKey(name), sheet->m_id);
    // The sheet itself stays in place when the pointer moves into the list, so this reference
    // remains good.
    Sheet& added = *sheet;
    // Any index outside the present sheets means "at the end".
    if (index < 0 || index >= sheetCount())
        index = sheetCount();
    m_sheets.insert(m_sheets.begin() + index, std::move(sheet));
    renumberSheets(index, sheetCount() - 1);
    return added;
}

void Workbook::renameSheet(int index, const QString& name) {
    Sheet& s = sheet(index);
    // Finding the sheet itself is allowed, so "data" can become "Data".
    const int other = sheetIndex(name);
    if (!isValidSheetName(name) || (other >= 0 && other != index))
        throw VbError(1004, QStringLiteral("シート名が正しくありません: %1").arg(name));
    // Remove before insert: when only the letter case changes both names have the same key, and
    // the other order would delete the new entry.
    m_sheetIds.remove(sheetNameKey(s.m_name));
    m_sheetIds.insert(sheetNameKey(name), s.m_id);
    const QString old = std::exchange(s.m_name, name);
    sheetNameFreed(old);
}

void Workbook::moveSheet(int from, int to) {
    auto moved = std::move(m_sheets.at(size_t(from)));
    m_sheets.erase(m_sheets.begin() + from);
    // The count is already one lower here, so to is the final position: with three sheets, moving
    // 0 to 5 ends at 2.
    to = std::clamp(to, 0, sheetCount());
    m_sheets.insert(m_sheets.begin() + to, std::move(moved));
    // Only the sheets between the two positions have shifted.
    renumberSheets(std::min(from, to), std::max(from, to));
}

void Workbook::removeSheet(int index) {
    const int id = sheet(index).m_id;
    // Copied, because the sheet that owns the name is destroyed below.
    const QString name = sheet(index).m_name;
    m_sheetIds.remove(sheetNameKey(name));
    sheetNameFreed(name);
    m_sheetPositions.remove(id);
    m_sheets.erase(m_sheets.begin() + index);
    renumberSheets(index, sheetCount() - 1);
    // Names that belong to the sheet go, and so do those of any scope that point at it. The
    // remaining names shift in the list, hence the rebuild.
    m_names.removeIf([id](const DefinedName& n) { return n.scopeSheetId == id || n.area.sheetId == id; });
    rebuildNameIndex();
}

QString Workbook::freeSheetName(const QString& base) const {
    if (sheetIndex(base) < 0 && isValidSheetName(base))
        return base;
    // Holds the number from which to search; every lower one from 2 up is taken. This spares
    // repeated copies of one sheet from trying all suffixes again. The method is const but writes
    // this table.
    int& from = m_freeSuffixFrom[sheetNameKey(base)];
    for (int n = std::max(from, 2);; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // The base is shortened, not the suffix, so the result fits the longest name allowed.
        const QString candidate = base.left(kMaxSheetNameLength - suffix.size()) + suffix;
        if (!m_sheetIds.contains(sheetNameKey(candidate))) {
            // Not n + 1: the caller need not take the name.
            from = n;
            return candidate;
        }
    }
}

// Keeps the promise freeSheetName relies on, that no number below the stored one is free: with 5
// stored for "Data", freeing "Data (3)" lowers it to 3.
void Workbook::sheetNameFreed(const QString& name) {
    if (m_freeSuffixFrom.isEmpty())
        return;
    // The first group is greedy, so "Data (2) (3)" is copy 3 of "Data (2)".
    static const QRegularExpression suffixed(QStringLiteral("^(.*) \\(([1-9][0-9]*)\\)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = suffixed.match(name);
    bool isNumber = false;
    const int n = match.hasMatch() ? match.captured(2).toInt(&isNumber) : 0;
    // Also leaves here when the number is too large for an int.
    if (!isNumber)
        return;
    // A name of the longest length may be a copy's name of any base that begins with its first
    // part (the base shortened to fit): every base starts from 2 again.
    if (name.size() >= kMaxSheetNameLength) {
        m_freeSuffixFrom.clear();
        return;
    }
    // A shorter one is a copy's name of its first part alone.
    const auto it = m_freeSuffixFrom.find(sheetNameKey(match.captured(1)));
    if (it != m_freeSuffixFrom.end() && it.value() > n)
        it.value() = n;
}

Sheet& Workbook::copySheet(const Workbook& source, int sourceIndex, int index) {
    // Copy first: source may be this workbook, and adding a sheet may move its sheets.
    const Sheet original = source.sheet(sourceIndex);
    const int originalId = original.m_id;
    // Collected before any name is added, since addName may append to the very list being read.
    // Names scoped to another sheet are not carried over.
    QList<DefinedName> carried;
    for (const DefinedName& n : source.m_names)
        if (n.area.sheetId == originalId && (n.scopeSheetId == -1 || n.scopeSheetId == originalId))
            carried.append(n);
    // Indexes differ from one workbook to another, so each style and medium used is added here
    // once and its new index noted. Within one workbook addStyle finds the existing entry.
    QHash<int, int> styleMap;
    QHash<int, int> mediaMap;
    for (const auto& [key, c] : original.m_cells)
        if (!styleMap.contains(c.style))
            styleMap.insert(c.style, addStyle(source.style(c.style)));
    for (const Shape& s : original.shapes)
        if (s.media >= 0 && !mediaMap.contains(s.media))
            mediaMap.insert(s.media, addMedia(source.media(s.media)));

    Sheet& copy = addSheet(freeSheetName(original.m_name), index);
    // The assignment below overwrites id and name with the original's, while the tables already
    // know the copy by these; both must be put back.
    const int id = copy.m_id;
    const QString name = copy.m_name;
    copy = original;
    copy.m_id = id;
    copy.m_name = name;
    for (auto& [key, c] : copy.m_cells)
        c.style = styleMap.value(c.style);
    for (Shape& s : copy.shapes)
        if (s.media >= 0)
            s.media = mediaMap.value(s.media);
    for (DefinedName n : carried) {
        n.area.sheetId = id;
        // Scoped to the copy even where the original name was workbook-wide, so that one goes on
        // pointing at the original sheet.
        addName(n.name, n.area, id);
    }
    return copy;
}

int Workbook::addStyle(const CellStyle& style) {
    // An equal style is shared. Appending leaves the indexes already held by cells valid.
    const auto it = m_styleIndex.constFind(style);
    if (it != m_styleIndex.constEnd())
        return it.value();
    m_styles.append(style);
    m_styleIndex.insert(style, int(m_styles.size()) - 1);
    return int(m_styles.size()) - 1;
}

int Workbook::addMedia(const Media& media) {
    // Compares with the stored media one after another, so an image used by many shapes is kept
    // once.
    const int i = int(m_media.indexOf(media));
    if (i >= 0)
        return i;
    m_media.append(media);
    return int(m_media.size()) - 1;
}

QString Workbook::nameKey(int scopeSheetId, const QString& name) {
    // The scope is a number, so the first "|" ends it whatever the name contains: "Total" for the
    // whole workbook (-1) gives "-1|TOTAL".
    return QString::number(scopeSheetId) + QLatin1Char('|') + name.toUpper();
}

void Workbook::rebuildNameIndex() {
    m_nameIndex.clear();
    for (int i = 0; i < m_names.size(); ++i)
        m_nameIndex.insert(nameKey(m_names[i].scopeSheetId, m_names[i].name), i);
}

void Workbook::addName(const QString& name, const CellArea& area, int scopeSheetId) {
    const QString key = nameKey(scopeSheetId, name);
    const auto it = m_nameIndex.constFind(key);
    if (it != m_nameIndex.constEnd()) {
        // An existing name keeps its place and its first spelling; only the area changes.
        m_names[it.value()].area = area;
        return;
    }
    m_names.append(DefinedName{name, scopeSheetId, area});
    m_nameIndex.insert(key, int(m_names.size()) - 1);
}

bool Workbook::removeName(const QString& name, int scopeSheetId) {
    const auto it = m_nameIndex.constFind(nameKey(scopeSheetId, name));
    if (it == m_nameIndex.constEnd())
        return false;
    m_names.removeAt(it.value());
    // Every position after the removed one has dropped by one.
    rebuildNameIndex();
    return true;
}

// A name of the sheet hides a workbook-wide one of the same spelling. An index outside the sheets
// leaves only the workbook-wide names. The area found may lie on another sheet.
std::optional<CellArea> Workbook::resolveName(const QString& name, int sheetIndex) const {
    if (sheetIndex >= 0 && sheetIndex < sheetCount()) {
        const auto it = m_nameIndex.constFind(nameKey(sheet(sheetIndex).m_id, name));
        if (it != m_nameIndex.constEnd())
            return m_names[it.value()].area;
    }
    const auto it = m_nameIndex.constFind(nameKey(-1, name));
    if (it != m_nameIndex.constEnd())
        return m_names[it.value()].area;
    return std::nullopt;
}

std::optional<CellArea> Workbook::resolveRange(const QString& text, int sheetIndex) const {
    QString sheetName, rest = text.trimmed();
    if (splitSheetReference(rest, sheetName, rest)) {
        // A sheet written in the text overrides the one passed in; an unknown one fails instead of
        // falling back.
        sheetIndex = this->sheetIndex(sheetName);
        if (sheetIndex < 0)
            return std::nullopt;
    }
    // Addresses come before names, so a defined name that reads as a cell, such as "AB12", is not
    // reached from here.
    if (auto area = parseArea(rest)) {
        if (sheetIndex < 0 || sheetIndex >= sheetCount())
            return std::nullopt;
        area->sheetId = sheet(sheetIndex).m_id;
        return area;
    }
    return resolveName(rest, sheetIndex);
}

QList<DefinedName> Workbook::names() const {
    return m_names;
}

}  // namespace pel
