#pragma once

#include "core/platform/db/Database.h"
#include "core/records/worksheets/ClsTOMZanchi.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace pel {

// How a field shows its column: the value itself; the value divided by 100 (a percentage as a
// factor, shown only); the value as text in the pattern "#,##0" (shown only).
enum class ZanchiView { Value, Hundredth, Text };

// One item of a line of the remaining-land screen: a caption (column empty) or a field of a column.
struct ZanchiItem {
    QString text;
    QString column;
    ZanchiView view = ZanchiView::Value;
};
using ZanchiLine = QList<ZanchiItem>;

// A panel of the screen: the header (the parcel), the rights panel, or one of the three sheets.
struct ZanchiPanel {
    QString name;
    QStringList titles;
    QList<ZanchiLine> lines;
};

// What kind of input a column's field is.
struct ZanchiFieldFormat {
    enum class Kind { Text, Memo, Number, List, EditableList };
    Kind kind = Kind::Text;
    int decimals = 0;
    double maximum = 0;  // the smallest is its negative
    QString pattern;     // the display format of a number
    // The least number the user may type: an area is never negative; any other figure down to
    // the negative of its maximum.
    double typedMinimum = 0;
};

// The remaining-land screen (残地補償額算定表, forms 10-2-1 to 10-2-3) without its widgets: the
// compensation record of one remaining parcel with the case's Osmira.MDB and ZanchiRitu.MDB it
// works on, where each column is shown, and what loading and saving read and write.
class ZanchiSheet {
public:
    enum Panel { kHeader = 0, kKenri = 1, kSheet1 = 2, kSheet2 = 3, kSheet3 = 4 };
    enum class LoadResult { Loaded, Missing, Failed };

    ZanchiSheet();

    ClsTOMZanchi& record() { return m_record; }
    DatabasePtr& osmira() { return m_osmira; }
    DatabasePtr& zanchiRitu() { return m_zanchiRitu; }

    // The panels in the order above, each line from left to right.
    static const QList<ZanchiPanel>& Panels();
    // The 28 input columns in the order Enter walks them.
    static const QStringList& EnterOrder();
    // The kind of field of a column (Number for the numeric columns).
    static ZanchiFieldFormat FieldFormat(const QString& szColumn);
    // How many fields show the column, over every panel.
    static int PlaceCount(const QString& szColumn);
    // The sheet panel of an F_SHAKUTI_KBN value: 1 and 2 their sheets, anything else 10-2-1.
    static Panel SheetOf(const QVariant& vShakutiKbn);
    // A column's value as a field of the view shows it (a number, or a text for ZanchiView::Text).
    static QVariant Shown(const QVariant& vValue, ZanchiView eView);
    // A number as a field of the pattern shows it: the compensation per m² as form 10-1 prints it
    // (up to two decimals, no trailing point), every other pattern through Format.
    static QString NumberText(double dValue, const QString& szPattern);
    // What a number field stores when the user has typed text: the number, an emptied field 0.
    static double TypedNumber(const QString& szText);

    // The parcel lnTaishoCode: its T_TAISHO row (Missing when none), its symbol and area code,
    // then the record through LoadData with both databases (Failed when LoadData failed, having
    // shown its box). Raises an error of the parcel's read. Unless Loaded, no parcel is loaded
    // afterwards, so that saving writes nothing.
    LoadResult Load(qint32 lnTaishoCode);
    // The loaded parcel's code (0: none), its symbol and its area's code.
    qint32 loadedCode() const { return m_loaded; }
    QString fugou() const { return m_fugou; }
    qint32 areaCode() const { return m_area; }

    // Writes the record as it stands, recalculation off meanwhile: inserted when it has no
    // F_CODE yet, else updated. True, writing nothing, when no parcel is loaded; False when the
    // write failed (nothing written).
    bool Save();

private:
    ClsTOMZanchi m_record;
    DatabasePtr m_osmira;
    DatabasePtr m_zanchiRitu;
    qint32 m_loaded = 0;
    qint32 m_area = 0;
    QString m_fugou;
};

}  // namespace pel
