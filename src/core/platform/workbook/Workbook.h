#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pel {

// A workbook of our own: the pages a report fills and saves, and the templates it starts from.
// It holds the part of a spreadsheet a printed form needs and nothing more: sheets of sparse cells
// (a text or a number, with a style), column widths, row heights, hidden rows and columns, merged
// areas, drawn shapes and pictures, page setup, print area, row breaks; names of cells and areas,
// scoped to the workbook or to one sheet; styles and pictures shared by the sheets.
//
// Rows and columns count from 1, as in an A1 address ("B3" is row 3, column 2).
//
//     Workbook book;                       // one sheet, "Sheet1"
//     Sheet& s = book.sheet(0);
//     s.setText(1, 1, "地番");
//     book.addName("F_DATA1_1", CellArea{s.id(), 2, 3, 2, 3});
//     if (auto a = book.resolveName("F_DATA1_1", 0)) s.setNumber(a->row1, a->col1, 120.5);

// Column letters as the spreadsheet shows them: 1 → "A", 27 → "AA", 257 → "IW". Empty for 0 or less.
QString columnLetter(int column);
// The column of its letters, ignoring case: "iw" → 257. 0 when the text is not letters only or
// names a column past the last (16384, "XFD").
int columnNumber(const QString& letters);
// "B3" for row 3, column 2; with absolute marks "$B$3".
QString cellAddress(int row, int column, bool absolute = false);

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
// The longest sheet name a spreadsheet accepts.
constexpr int kMaxSheetNameLength = 31;

// A rectangle of cells on one sheet, given by the sheet's id (stable while sheets are added,
// moved or removed). A single cell has row1 == row2 and col1 == col2.
struct CellArea {
    int sheetId = -1;
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool operator==(const CellArea&) const = default;
    bool isSingleCell() const { return row1 == row2 && col1 == col2; }
    bool contains(int row, int column) const { return row >= row1 && row <= row2 && column >= col1 && column <= col2; }
    // Whether the two share a cell; the sheets are not compared.
    bool overlaps(const CellArea& other) const {
        return row1 <= other.row2 && other.row1 <= row2 && col1 <= other.col2 && other.col1 <= col2;
    }
};

// Parses "B3", "$B$3", "B3:D5" or "$B$3:$D$5" (ignoring case) into rows and columns; the
// corners are put in order. sheetId is left -1. Nothing for anything else.
std::optional<CellArea> parseArea(QStringView a1);
// "$B$3" or "$B$3:$D$5", without a sheet.
QString areaAddress(const CellArea& area);
// Splits "'Sheet 1'!$A$1:$B$2" or "Sheet1!A1" into the sheet's name (quotes removed, doubled
// quotes made single) and the text after the "!"; false when there is no sheet part.
bool splitSheetReference(const QString& reference, QString& sheetName, QString& rest);

enum class BorderLine { None, Thin, Medium, Thick, Dashed, Dotted, Double, Hair };
enum class HAlign { General, Left, Center, Right, Fill, Justify, CenterAcross, Distributed };
enum class VAlign { Bottom, Center, Top, Justify, Distributed };

// How a cell looks. Colours are "RRGGBB"; empty is automatic (black text, no fill).
// A style compares by value, so the workbook keeps each look once.
struct CellStyle {
    QString fontName = QStringLiteral("ＭＳ 明朝");
    double fontSize = 11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString fontColor;
    QString fillColor;
    BorderLine left = BorderLine::None, right = BorderLine::None, top = BorderLine::None, bottom = BorderLine::None;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    bool shrinkToFit = false;
    // Characters stacked one under another (vertical writing).
    bool vertical = false;
    // The number format code ("General", "#,##0", "0.00" …), applied when the cell is shown.
    QString numberFormat = QStringLiteral("General");
    bool operator==(const CellStyle&) const = default;
};
size_t qHash(const CellStyle& style, size_t seed = 0);

// One cell: empty, a text or a number, and its style (an index into the workbook's styles; 0 is
// the default look). A text stays a text whatever it holds: "001" is never the number 1.
struct Cell {
    QVariant value;  // QString, double, or invalid for an empty cell
    int style = 0;
    bool isText() const { return value.typeId() == QMetaType::QString; }
    bool isNumber() const { return value.typeId() == QMetaType::Double; }
};

// Where a shape lies: from a cell's corner plus an offset to another's, offsets in points.
struct ShapeAnchor {
    int fromRow = 1, fromCol = 1;
    double fromRowOffset = 0, fromColOffset = 0;
    int toRow = 1, toCol = 1;
    double toRowOffset = 0, toColOffset = 0;
    bool operator==(const ShapeAnchor&) const = default;
};

struct Shape {
    enum class Kind { Rectangle, Ellipse, Line, TextBox, Picture };
    Kind kind = Kind::Rectangle;
    QString name;
    ShapeAnchor anchor;
    bool lineVisible = true;
    QString lineColor = QStringLiteral("000000");
    double lineWidth = 0.75;  // points
    bool fillVisible = false;
    QString fillColor = QStringLiteral("FFFFFF");
    bool hidden = false;
    QString text;       // the text a text box, rectangle or ellipse holds; lines end with "\n"
    // How the text looks: its font (empty: the workbook's default font), size in points (0: the
    // default font's size), weight, slant and colour ("RRGGBB", empty: automatic), and where it lies
    // within the shape (left, centre, right or distributed; top, centre or bottom).
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    QString fontColor;
    HAlign textHAlign = HAlign::Left;
    VAlign textVAlign = VAlign::Top;
    int media = -1;     // a picture's index in the workbook's media
    bool operator==(const Shape&) const = default;
};

// A picture the workbook carries once, however many sheets show it.
struct Media {
    QByteArray data;
    QString extension;  // "png", "jpeg", "emf" …
    bool operator==(const Media&) const = default;
};

struct PageSetup {
    enum class Orientation { Portrait, Landscape };
    int paperSize = 9;  // the spreadsheet's paper code: 9 = A4, 8 = A3, 13 = B5
    Orientation orientation = Orientation::Portrait;
    int scale = 100;    // percent, used when fitToPage is false
    bool fitToPage = false;
    int fitWidth = 1, fitHeight = 1;  // pages across and down when fitToPage; 0 = as many as needed
    // Margins in inches, as the spreadsheet keeps them.
    double leftMargin = 0.7, rightMargin = 0.7, topMargin = 0.75, bottomMargin = 0.75;
    double headerMargin = 0.3, footerMargin = 0.3;
    bool centerHorizontally = false, centerVertically = false;
    bool operator==(const PageSetup&) const = default;
};

class Workbook;

// One sheet. Cells are kept sparse: only cells with a value or a style other than 0 exist.
class Sheet {
public:
    int id() const { return m_id; }
    const QString& name() const { return m_name; }

    // Empty Cell when the cell was never set.
    Cell cell(int row, int column) const;
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double number);
    // A QString as a text, a number type as a number, an invalid or null QVariant empties the value.
    void setValue(int row, int column, const QVariant& value);
    void setStyle(int row, int column, int style);
    void clear(int row, int column);
    // Cells in row-then-column order, keyed by cellKey.
    const std::map<qint64, Cell>& cells() const { return m_cells; }
    static qint64 cellKey(int row, int column) { return (qint64(row) << 20) | column; }
    static int keyRow(qint64 key) { return int(key >> 20); }
    static int keyColumn(qint64 key) { return int(key & 0xFFFFF); }

    // Widths in the spreadsheet's character units, heights in points; absent = the default.
    QMap<int, double> columnWidths;
    QMap<int, double> rowHeights;
    double defaultColumnWidth = 8.43;
    double defaultRowHeight = 15;
    QSet<int> hiddenRows;
    QSet<int> hiddenColumns;
    // Merged areas; no two may share a cell (spreadsheet programs refuse or repair such a file,
    // so xlsx::save refuses it).
    QList<CellArea> merges;  // sheetId unused
    QList<Shape> shapes;
    PageSetup pageSetup;
    std::optional<CellArea> printArea;  // sheetId unused
    // Rows after which a new page starts, ascending.
    QList<int> rowBreaks;

    // The first shape of that name (ignoring case), or null.
    Shape* shape(const QString& name);
    // The first two merged areas that share a cell, in the order of merges; nothing when no two do.
    std::optional<std::pair<CellArea, CellArea>> overlappingMerges() const;

private:
    friend class Workbook;
    int m_id = -1;
    QString m_name;
    std::map<qint64, Cell> m_cells;
};

// A defined name: a name for a cell or area, visible in the whole workbook (scopeSheetId -1) or
// in one sheet only. A sheet-scoped name hides a workbook-scoped one of the same name on its sheet.
struct DefinedName {
    QString name;
    int scopeSheetId = -1;
    CellArea area;
};

class Workbook {
public:
    // A new workbook: one empty sheet, "Sheet1", and the default style.
    Workbook();
    Workbook(const Workbook&);
    Workbook& operator=(const Workbook&);
    ~Workbook();

    int sheetCount() const { return int(m_sheets.size()); }
    Sheet& sheet(int index) { return *m_sheets.at(size_t(index)); }
    const Sheet& sheet(int index) const { return *m_sheets.at(size_t(index)); }
    // The sheet's position, ignoring case of the name (as QString::compare ignores it); -1 when
    // there is none. Found through an index of the names, so a workbook of many pages does not
    // compare every name.
    int sheetIndex(const QString& name) const;
    // The position of the sheet with that id; -1 when there is none (a removed sheet's id among
    // them). Found through an index of the ids: every name and range a page fills is looked up
    // by its sheet's id, so a workbook of many pages must not scan its sheets for each.
    int sheetIndexOfId(int sheetId) const;
    Sheet* sheetById(int sheetId);
    const Sheet* sheetById(int sheetId) const;
    // Adds an empty sheet at position `index` (-1 = at the end). A name already used or not valid
    // (empty, too long, holding : \ / ? * [ ]) throws VbError 1004.
    Sheet& addSheet(const QString& name, int index = -1);
    void renameSheet(int index, const QString& name);
    void moveSheet(int from, int to);
    // Removes the sheet, its scoped names and the names pointing into it.
    void removeSheet(int index);
    // The name a spreadsheet gives a copy of a sheet called `base` here: `base` itself while it is
    // free, then the first free of "base (2)", "base (3)" … with `base` shortened to keep 31
    // characters at most. It starts from where the last answer for the same base was found, so
    // a batch that copies one page after another finds each name in a step or two. Like every
    // other member, not to be called from two threads at once.
    QString freeSheetName(const QString& base) const;
    static bool isValidSheetName(const QString& name);

    // Copies the sheet of `source` into this workbook at `index` (-1 = at the end): cells with their
    // styles, sizes, merges, shapes with their pictures, page setup, print area, breaks. Names of
    // `source` pointing into the sheet come along as names scoped to the copy, so each copied page
    // has its own. The copy is named by freeSheetName. Copying within one workbook works the same.
    Sheet& copySheet(const Workbook& source, int sourceIndex, int index = -1);

    // Styles: index 0 is the default. addStyle answers the index of an equal style when there is one.
    int addStyle(const CellStyle& style);
    const CellStyle& style(int index) const { return m_styles.at(index); }
    int styleCount() const { return int(m_styles.size()); }

    int addMedia(const Media& media);
    const Media& media(int index) const { return m_media.at(index); }
    int mediaCount() const { return int(m_media.size()); }

    // Adds or replaces the name in its scope. Names compare ignoring case.
    void addName(const QString& name, const CellArea& area, int scopeSheetId = -1);
    bool removeName(const QString& name, int scopeSheetId = -1);
    // The area a name stands for as seen from the sheet at `sheetIndex` (-1 = from no sheet):
    // a name scoped to that sheet first, then a workbook-scoped one; nothing when neither exists.
    std::optional<CellArea> resolveName(const QString& name, int sheetIndex = -1) const;
    // What a range text stands for as seen from the sheet at `sheetIndex`: an A1 address on that
    // sheet ("B3", "$B$3:$D$5"), a name as resolveName finds it, or either after a sheet's name
    // ("'9-1'!B3", "'9-1'!F_DATA1_1", the latter that sheet's own name first). Nothing when the
    // text names no sheet, cell or name here.
    std::optional<CellArea> resolveRange(const QString& text, int sheetIndex) const;
    // Every name, in the order added.
    QList<DefinedName> names() const;

private:
    static QString nameKey(int scopeSheetId, const QString& name);
    void rebuildNameIndex();
    // Records the positions of the sheets from `first` to `last` in m_sheetPositions.
    void renumberSheets(int first, int last);
    // A sheet name's key in m_sheetIds: its characters folded as QString::compare folds them when
    // it ignores case, so two names have one key exactly when they compare equal so.
    static QByteArray sheetNameKey(const QString& name);
    // Tells the suffixes that freeSheetName starts from that `name` is free again.
    void sheetNameFreed(const QString& name);
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    // The id of the sheet of each name, by sheetNameKey. Sheet names are unique ignoring case, and
    // only addSheet, renameSheet and removeSheet change them (copySheet and the loader go through
    // addSheet), which keep it, as the copy and assignment do.
    QHash<QByteArray, int> m_sheetIds;
    // The position in m_sheets of each sheet, by id. addSheet, moveSheet and removeSheet are all
    // that change m_sheets (copySheet and the loader go through addSheet); each renumbers the
    // positions it shifted through renumberSheets, and the copy and assignment take it along.
    QHash<int, int> m_sheetPositions;
    // Where freeSheetName starts trying " (n)" for a base, by the base's sheetNameKey: every name
    // of a smaller n was taken when it last looked. Names added only take more, so they leave it
    // true; a name that renameSheet or removeSheet frees lowers it again (sheetNameFreed). The copy
    // and assignment take it along. A base without an entry starts from 2.
    mutable QHash<QByteArray, int> m_freeSuffixFrom;
    int m_nextSheetId = 0;
    QList<CellStyle> m_styles;
    QHash<CellStyle, int> m_styleIndex;
    QList<Media> m_media;
    QList<DefinedName> m_names;
    QHash<QString, int> m_nameIndex;  // nameKey → position in m_names
};

}  // namespace pel
