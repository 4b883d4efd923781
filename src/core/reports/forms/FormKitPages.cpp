// The fields of the drawn forms 7-2 and 8-1 as data, and their form files laid out from the same
// tables, so that every field a page sets is on its form.

#include "core/reports/forms/FormKitPages.h"

#include "core/common/MduMain.h"
#include "core/platform/text/Cp932.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/records/worksheets/WorksheetRecord.h"
#include "core/reports/form6/Form6Templates.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace pel {

namespace {

using formkit::CrfField;

const QString kAsIs;
const QString kN0 = QStringLiteral("#,##0");
const QString kN1 = QStringLiteral("#,##0.0");
const QString kN2 = QStringLiteral("#,##0.00");
const QString kN3 = QStringLiteral("#,##0.000");
const QString kN4 = QStringLiteral("#,##0.0000");
const QString kP4 = QStringLiteral("##0.0000");
const QString kBlankZero = QStringLiteral("#,###");

CrfField f(const char* field, const QString& format, const char* source = nullptr, bool onlyNonZero = false) {
    return CrfField{QLatin1String(field), format, source ? QLatin1String(source) : QString(), onlyNonZero};
}
CrfField nonZero(const char* field, const QString& format) {
    return f(field, format, nullptr, true);
}

}  // namespace

namespace formkit {

QList<CrfField> numbered(const QList<CrfField>& stems, int n) {
    QList<CrfField> fields;
    for (CrfField field : stems) {
        field.field = field.field.arg(n);
        if (!field.source.isEmpty())
            field.source = field.source.arg(n);
        fields << field;
    }
    return fields;
}

QString fieldText(const TableRecord& rec, const CrfField& f) {
    const QVariant value = rec.COLDATA(f.column());
    if (f.format.isEmpty())
        return CStr(NzStr(value));
    return Format(NzVal(value), f.format);
}

void setFields(const CrfFormPtr& obCrForm, const TableRecord& rec, const QList<CrfField>& fields) {
    for (const CrfField& field : fields) {
        if (field.onlyNonZero && NzVal(rec.COLDATA(field.column())) == 0)
            continue;
        SetCrfField(obCrForm, field.field, fieldText(rec, field));
    }
}

bool readWorksheet(WorksheetRecord& obSheet, const ClsTOMJyokyo& obTFmt, Database* obDB) {
    obSheet.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), obTFmt.COLDATA(QStringLiteral("F_CODE")));
    try {
        return obDB && obSheet.ReadOtherKey(*obDB);
    } catch (const std::exception&) {
        return false;
    }
}

QString areaSymbol(const ClsTOMJyokyo& obTFmt) {
    return QStringLiteral("標-") + CStr(NzStr(obTFmt.COLDATA(QStringLiteral("F_HYOJUN_FUGOU"))));
}

}  // namespace formkit

// ---- Form 7-2 -----------------------------------------------------------------------------------

namespace form72 {

const QList<CrfField>& building() {
    static const QList<CrfField> fields{
        f("F_YOUTO_NAME_GEN", kAsIs),   f("F_KOZO_GEN", kAsIs),          f("F_KAISO_UE_GEN", kAsIs),
        f("F_KAISO_SHITA_GEN", kAsIs),  f("F_YOUTO_NAME_YUKO", kAsIs),   f("F_KOZO_YUKO", kAsIs),
        f("F_KAISO_UE_YUKO", kAsIs),    f("F_KAISO_SHITA_YUKO", kAsIs),  f("F_CHIKUM2_GEN", kN2),
        f("F_NOBEM2_GEN", kN2),         f("F_CHIKUM2_YUKO", kN2),        f("F_NOBEM2_YUKO", kN2),
    };
    return fields;
}

const QList<CrfField>& siteBeforeFrontage() {
    static const QList<CrfField> fields{
        f("F_YOUTOCHIIKI", kAsIs),  f("F_CHIIKICHIKU", kAsIs),  f("F_BOUKA", kAsIs), f("F_KIJUNKENPEI", kAsIs),
        f("F_SHITEIYOSEKI", kAsIs), f("F_KIJUNYOSEKI", kAsIs), f("F_CHISEKI", kN2),
    };
    return fields;
}

const QList<CrfField>& siteAfterFrontage() {
    static const QList<CrfField> fields{
        f("F_DOURO_SHURUI", kAsIs), f("F_FUKUIN", kN1), nonZero("F_TOKUTEI", kN1),
        f("F_SHIYO_RIYU", kAsIs),   f("F_YUKOU", kAsIs), f("F_YUKOU_RIYU", kAsIs),
    };
    return fields;
}

const QList<CrfField>& rentalCase() {
    static const QList<CrfField> fields{
        f("F_JIREI%1_NO1", kAsIs),     f("F_JISSHITSU%1", kN0), f("F_SHIHARAI%1", kN0),
        f("F_SHISANJISSHITSU%1", kN0), f("F_SHISANSHIHARAI%1", kN0), f("F_JIJYO%1", kN2),
        f("F_JITEN%1", kN2),           f("F_HYOJUN%1", kN2),    f("F_TATE%1", kN2),
        f("F_KIJUNKAI%1", kN2),
    };
    return fields;
}

const QList<CrfField>& standardFloor() {
    static const QList<CrfField> fields{
        f("F_KIJUN_JISSHITSU", kN0), f("F_KIJUN_SHIHARAI", kN0), f("F_KIJUN_UE", kBlankZero),
        f("F_KIJUN_SHITA", kBlankZero),
    };
    return fields;
}

const QList<CrfField>& floorRow() {
    static const QList<CrfField> fields{
        nonZero("F_SHITA%1", kN0),       nonZero("F_UE%1", kN0),          f("F_YUKAM2_%1", kN2),
        f("F_YUKOUM2_%1", kN2),          f("F_YUKOU%1", kN1),             f("F_SHIHARAIM2_%1", kN0),
        f("F_SHIHARAI_%1", kN0),         nonZero("F_HOSHO_MONTH%1", kN1), nonZero("F_KENRI_MONTH%1", kN1),
        nonZero("F_HOSHO%1", kN0),       nonZero("F_KENRI%1", kN0),
    };
    return fields;
}

const QList<CrfField>& totals() {
    static const QList<CrfField> fields{
        f("F_YUKAM2_8", kN2),         f("F_YUKOUM2_8", kN2),           f("F_YUKOU8", kN1),
        f("F_SHIHARAI_8", kN0),       f("F_HOSHO8", kN0),              f("F_KENRI8", kN0),
        f("F_SHIHARAI_8_R", kN0, "F_SHIHARAI_8"), f("F_NEN_SHIHARAI", kN0), f("F_HOSHO8_R", kN0, "F_HOSHO8"),
        f("F_HOSHO_UNYO_RITSU", kN2), f("F_HOSHO_UNYOEKI", kN0),       f("F_KENRI8_R", kN0, "F_KENRI8"),
        f("F_SHOKYAKUNEN", kAsIs),    f("F_UNYO_RIMAWARI", kN2),       f("F_KENRI_RITSU", kN4),
        f("F_UNYOEKI", kN0),          f("F_ETC_TEKIYO", kAsIs),        f("F_ETC_SHUNYU", kN0),
        f("F_SOU_SHUEKI", kN0),       f("F_SOU_SHUEKI_M2", kN0),
    };
    return fields;
}

const QList<CrfField>& page2() {
    static const QList<CrfField> fields{
        f("F_SHUZEN", kN0),
        f("F_SOU_SHUEKI_R1", kN0, "F_SOU_SHUEKI"),
        f("F_SHUZEN_RITSU", kN1),
        f("F_IJIKANRI", kN0),
        f("F_NEN_SHIHARAI_R", kN0, "F_NEN_SHIHARAI"),
        f("F_IJIKANRI_RITSU", kN1),
        f("F_KOUSO_TOCHI", kN0),
        f("F_KOUSO_TOCHI_ZEISHU", kAsIs),
        f("F_KOUSO_TATE", kN0),
        f("F_TOUSHI_R1", kN0, "F_TOUSHI"),
        f("F_KOUSO_TATE_RITSU1", kN1),
        f("F_KOUSO_TATE_RITSU2", kN2),
        f("F_SONGAI", kN0),
        f("F_TOUSHI_R2", kN0, "F_TOUSHI"),
        f("F_SONGAI_RITSU", kN1),
        f("F_JUNBI", kN0),
        f("F_JUNBI_KONKYO", kAsIs),
        f("F_KUSHITSU", kN0),
        f("F_SOU_SHUEKI_R2", kN0, "F_SOU_SHUEKI"),
        f("F_KUSHITSU_RITSU", kN0),
        f("F_TORIKOWASHI", kN0),
        f("F_TOUSHI_R3", kN0, "F_TOUSHI"),
        f("F_TORIKOWASHI_RITSU", kN2),
        f("F_ETC_HIYOU", kN0),
        f("F_ETC_HIYOU_KONKYO", kAsIs),
        f("F_SOU_HIYOU", kN0),
        f("F_SOU_HIYOUM2", kN0),
        f("F_KEIHI_RITSU", kN1),
        f("F_R", kN1),
        f("F_A", kN0),
        f("F_B", kN0),
        f("F_M", kN1),
        f("F_G", kN1),
        f("F_NA", kN0),
        f("F_NB", kN0),
        f("F_ALPHA", kP4),
        f("F_TOUSHI", kN0),
        f("F_TOUSHI_M2", kN0),
        f("F_YUKAM2_8_R", kN0, "F_YUKAM2_8"),
        f("F_KANRI", kN2),
        f("F_SHOKAN", kN4),
        f("F_KUTAI", kN4),
        f("F_A_R", kN0, "F_A"),
        f("F_SETSUBI", kN4),
        f("F_B_R", kN0, "F_B"),
        f("F_TATE_JUN_SHUEKI", kN0),
        f("F_TATE_M2JUN_SHUEKI", kN0),
        f("F_SOU_SHUEKI_R3", kN0, "F_SOU_SHUEKI"),
        f("F_SOU_HIYOU_R", kN0, "F_SOU_HIYOU"),
        f("F_JUN_SHUEKI", kN0),
        f("F_TATE_JUN_SHUEKI_R", kN0, "F_TATE_JUN_SHUEKI"),
        f("F_TOCHI_JUN_SHUEKI", kN0),
        f("F_MISHUTOCHI_JUNSHUEKI", kN0),
        f("F_MISHUTOCHI_JUNSHUEKI_M2", kN0),
        f("F_RIMAWARI", kN1),
        f("F_TOCHI_SHUEKI", kN0),
        f("F_TOCHI_SHUEKIM2", kN0),
    };
    return fields;
}

}  // namespace form72

// ---- Form 8-1 -----------------------------------------------------------------------------------

namespace form81 {

const QList<CrfField>& buildingLandCase() {
    static const QList<CrfField> fields{
        f("F_TAKU%1_JIREI_NO", kAsIs), f("F_TAKU%1_SHOZAI", kAsIs), f("F_TAKU%1_KAKAKU", kN0),
        f("F_TAKU%1_JIJYO", kN2),      f("F_TAKU%1_JITEN", kN2),    f("F_TAKU%1_HYOJUN", kN2),
        f("F_TAKU%1_CHIIKI", kN2),     f("F_TAKU%1_SOCHI", kN0),    f("F_TAKU%1_ZOSEI", kN0),
        f("F_TAKU%1_SANTEI", kN0),     f("F_TAKU%1_SEKISAN", kN0),
    };
    return fields;
}

const QList<CrfField>& wholeEstate() {
    static const QList<CrfField> fields{
        f("F_DAN_SOCHI", kN0),   f("F_DAN_ZOSEI", kN0),   f("F_DAN_TOTAL", kN0),
        f("F_DAN_YUKOUM2", kN2), f("F_DAN_SEKISAN", kN0),
    };
    return fields;
}

const QList<CrfField>& prospectiveLand() {
    static const QList<CrfField> fields{
        f("F_MIKOM_SARACHI", kN0),
        f("F_MIKOM_SOCHI", kN0),
        f("F_MIKOM_SARACHI_2", kN0, "F_MIKOM_SARACHI"),
        f("F_MIKOM_SOCHI_2", kN0, "F_MIKOM_SOCHI"),
        f("F_MIKOM_TENKANSANTEI", kN0),
        f("F_MIKOM_ZOSEI", kN0),
        f("F_MIKOM_TOUKA_N", kN1),
        f("F_MIKOM_TOUKA_C", kN3),
        f("F_MIKOM_TOUKA", kN3),
        f("F_MIKOM_ZOSEISANTEI", kN0),
        f("F_MIKOM_FUTAI", kN0),
        f("F_MIKOM_FUTAISANTEI", kN0),
        f("F_MIKOM_ZOSEIGENKA", kN0),
        f("F_MIKOM_ZENKA_ND", kN1),
        f("F_MIKOM_ZENKA", kN2),
        f("F_MIKOM_JUKU_R", kN2),
        f("F_MIKOM_JUKU_M", kN1),
        f("F_MIKOM_JUKU", kN4),
        f("F_MIKOM_SEKISAN", kN0),
    };
    return fields;
}

const QList<CrfField>& always() {
    static const QList<CrfField> fields{f("F_SEKISAN", kN0), f("F_RIYU", kAsIs)};
    return fields;
}

}  // namespace form81

// ---- Form files ---------------------------------------------------------------------------------

namespace {

constexpr int kColumns = 12;
// A value cell of one column (ten digits wide) holds about 13 bytes of 9-point text on a line, and
// a line of 9-point text is 13 points high.
constexpr int kValueBytesPerColumn = 13;
constexpr double kValueLine = 13;
// A memo has no size of its own: the page gives it room for two texts' worth.
constexpr int kMemoBytes = 510;

// A field on the form: its name and the label printed beside or above it.
struct Placed {
    QString name;
    QString label;
    bool text = false;  // shown as stored: set left, figures right
    int longest = 0;    // the longest text it takes, in bytes (0: a figure)
};

// The lines a text of that many bytes takes in a value cell of that many columns.
int linesIn(int bytes, int columns) {
    const int perLine = std::max(1, kValueBytesPerColumn * columns - 2);
    return std::max(1, (bytes + perLine - 1) / perLine);
}

// The longest text a column takes, in bytes: what its screen lets a user type (事例番号 10
// characters, 所在及び地番 60), else the column's size; 0 for a column of figures.
int longestBytes(const TableDef& def, const QString& column) {
    static const QRegularExpression caseNumber(QStringLiteral("^F_(TAKU\\d_JIREI_NO|JIREI\\d_NO1)$"));
    static const QRegularExpression address(QStringLiteral("^F_TAKU\\d_SHOZAI$"));
    if (caseNumber.match(column).hasMatch())
        return 2 * 10;
    if (address.match(column).hasMatch())
        return 2 * 60;
    const qint32 at = def.position(column);
    if (at <= 0)
        return 0;
    const ColumnSlot& slot = def.column(at);
    if (slot.typeName == QLatin1String("Memo"))
        return kMemoBytes;
    return slot.typeName == QLatin1String("String") ? slot.dbLength : 0;
}

// The label of a worksheet column: its title without the block's number in brackets ("(宅地1)").
QString titleOf(const TableDef& def, const QString& column) {
    const qint32 at = def.position(column);
    QString title = at > 0 ? def.column(at).title : column;
    static const QRegularExpression numberedBracket(QStringLiteral("[(（][^()（）]*\\d[^()（）]*[)）]$"));
    return title.remove(numberedBracket);
}

// A label without the block's number ("賃貸事例番号1_1", "床面積8", "地域要因の比較1(％)") and
// without the head its block already shows.
QString blockLabel(QString label, const QString& head = QString()) {
    static const QRegularExpression digits(QStringLiteral("\\d+(_\\d+)?(?=([(（][^()（）]*[)）])?$)"));
    if (!head.isEmpty() && label.startsWith(head))
        label = label.mid(head.size());
    return label.remove(digits);
}

QList<Placed> placed(const TableDef& def, const QList<CrfField>& fields) {
    QList<Placed> out;
    for (const CrfField& field : fields) {
        const bool text = field.format.isEmpty();
        out << Placed{field.field, titleOf(def, field.column()), text, text ? longestBytes(def, field.column()) : 0};
    }
    return out;
}

// Numbered stems: the names as they stand ("F_SHITA%1"), the labels of block 1's columns.
QList<Placed> placedStems(const TableDef& def, const QList<CrfField>& stems) {
    QList<Placed> out = placed(def, formkit::numbered(stems, 1));
    for (int i = 0; i < out.size(); ++i) {
        out[i].name = stems[i].field;
        out[i].label = blockLabel(out[i].label, QStringLiteral("総収益："));
    }
    return out;
}

// Every field has room for the longest text it takes: at most two lines in its cell at the
// value's size; a longer text gets a row of its own across the page (pairs) or a wide cell in a
// grid of the block's texts (grid). What is longer still shrinks to fit when printed.
class FormLayout {
    // Half-width characters of the 8-point label font that fit in a label's two columns.
    static constexpr int kLabelBytesPerLine = 30;

public:
    FormLayout(TemplateBuilder& b, const QString& title) : m_b(b) {
        using namespace form6;
        m_title = addStyle(b, true, 14, HAlign::Center, false);
        m_head = addStyle(b, true, 8, HAlign::Center, true);
        m_label = addStyle(b, false, 8, HAlign::Left, true);
        m_value = addStyle(b, false, 9, HAlign::Right, true);
        m_text = addStyle(b, false, 9, HAlign::Left, true);
        box(b, 1, 1, kColumns - 3, m_title, title);
        box(b, 1, kColumns - 2, kColumns - 2, m_head, QStringLiteral("標準地"));
        box(b, 1, kColumns - 1, kColumns, m_value);
        b.defineName(QStringLiteral("F_CHIIKI"), form6::cells(1, kColumns - 1, kColumns));
        for (int c = 1; c <= kColumns; ++c)
            b.sheet().columnWidths[c] = 10;
        m_row = 2;
    }
    // Label and value side by side, three to a row; a text longer than two lines of its value
    // cell on a row of its own, its value across the rest of the row.
    void pairs(const QString& head, const QList<Placed>& fields) {
        heading(head);
        QList<Placed> wide;
        int i = 0;
        for (const Placed& field : fields) {
            if (field.text && linesIn(field.longest, 2) > 2) {
                wide << field;
                continue;
            }
            const int col = 1 + 4 * (i % 3);
            if (i++ % 3 == 0)
                ++m_row;
            label(field, col, col + 1);
            tallEnough(linesIn(field.longest, 2));
            form6::box(m_b, m_row, col + 2, col + 3, field.text ? m_text : m_value);
            m_b.defineName(field.name, form6::cells(m_row, col + 2, col + 3));
        }
        for (const Placed& field : wide) {
            ++m_row;
            label(field, 1, 2);
            tallEnough(linesIn(field.longest, kColumns - 2));
            form6::box(m_b, m_row, 3, kColumns, m_text);
            m_b.defineName(field.name, form6::cells(m_row, 3, kColumns));
        }
    }
    // One row per block (1 to count) under a row of labels. Texts that would take more than two
    // lines of one column go first into a grid of their own, the last of them across the rest of
    // the row, and the figures follow in a second grid.
    void grid(const QString& head, const QList<Placed>& stems, int count,
              const std::function<QString(const QString&, int)>& nameOf) {
        heading(head);
        QList<Placed> texts, figures;
        for (const Placed& stem : stems)
            (stem.text ? texts : figures) << stem;
        const bool apart = std::any_of(texts.begin(), texts.end(), [](const Placed& p) { return linesIn(p.longest, 1) > 2; });
        if (!apart) {
            table(stems, count, nameOf, false);
            return;
        }
        table(texts, count, nameOf, true);
        table(figures, count, nameOf, false);
    }
    void finish() {
        form6::pageSetup(m_b, m_row, kColumns);
        m_b.sheet().pageSetup.orientation = PageSetup::Orientation::Portrait;
    }

private:
    void heading(const QString& head) {
        m_row += 2;
        form6::box(m_b, m_row, 1, kColumns, m_head, head);
    }
    void label(const Placed& field, int col1, int col2) {
        form6::box(m_b, m_row, col1, col2, m_label, field.label);
        // A label longer than its two columns wraps: the row takes its lines whole.
        tallEnough((cp932::byteLength(field.label) + kLabelBytesPerLine - 1) / kLabelBytesPerLine, 12);
    }
    // The present row at least that many lines high.
    void tallEnough(int lines, double lineHeight = kValueLine) {
        if (lines > 1)
            m_b.sheet().rowHeights[m_row] = std::max(m_b.sheet().rowHeights.value(m_row), lineHeight * lines);
    }
    // A row of labels, then one row per block; with `lastAcross` the last stem spans the rest of
    // the row.
    void table(const QList<Placed>& stems, int count, const std::function<QString(const QString&, int)>& nameOf,
               bool lastAcross) {
        ++m_row;
        m_b.sheet().rowHeights[m_row] = 36;
        auto span = [&](int i) {
            const int first = 2 + i;
            return QPair<int, int>{first, lastAcross && i == stems.size() - 1 ? kColumns : first};
        };
        form6::box(m_b, m_row, 1, 1, m_head, QStringLiteral("No."));
        for (int i = 0; i < stems.size(); ++i)
            form6::box(m_b, m_row, span(i).first, span(i).second, m_head, stems[i].label);
        for (int n = 1; n <= count; ++n) {
            ++m_row;
            form6::box(m_b, m_row, 1, 1, m_head, QString::number(n));
            for (int i = 0; i < stems.size(); ++i) {
                const auto [first, last] = span(i);
                form6::box(m_b, m_row, first, last, stems[i].text ? m_text : m_value);
                m_b.defineName(nameOf(stems[i].name, n), form6::cells(m_row, first, last));
                if (stems[i].text)
                    tallEnough(linesIn(stems[i].longest, last - first + 1));
            }
        }
    }
    TemplateBuilder& m_b;
    int m_row = 1;
    int m_title = 0, m_head = 0, m_label = 0, m_value = 0, m_text = 0;
};

QString arg(const QString& stem, int n) {
    return stem.arg(n);
}

void buildShuekiChoku1(TemplateBuilder& b) {
    using namespace form72;
    const TableDef& def = ClsTOMShuekiChoku::definition();
    FormLayout form(b, QStringLiteral("収益価格算出表(直接)　その１"));
    form.pairs(QStringLiteral("建物"), placed(def, building()));
    QList<Placed> site = placed(def, siteBeforeFrontage());
    // Frontage by depth at their widest: "-1,258.5m×123,456,789,037.0m".
    site << Placed{QStringLiteral("F_MAGUCHI"), QStringLiteral("間口×奥行"), false, 30};
    site << placed(def, siteAfterFrontage());
    form.pairs(QStringLiteral("敷地"), site);
    QList<Placed> cases = placedStems(def, rentalCase());
    cases << Placed{QStringLiteral("F_CHIIKI%1"), blockLabel(titleOf(def, QStringLiteral("F_CHIIKI1")))};
    form.grid(QStringLiteral("賃貸事例"), cases, kRentalCases, arg);
    QList<Placed> floor = placed(def, standardFloor());
    for (int k = 1; k <= kStandardFloorMarks; ++k)
        floor << Placed{QStringLiteral("F_KIJUN_KAI_%1").arg(k), QStringLiteral("基準階%1").arg(k), true};
    form.pairs(QStringLiteral("基準階"), floor);
    QList<Placed> rows = placedStems(def, floorRow());
    form.grid(QStringLiteral("総収益"), rows, kFloorRows, arg);
    QList<Placed> sums = placed(def, totals());
    for (Placed& p : sums)
        p.label = blockLabel(p.label, QStringLiteral("総収益："));
    form.pairs(QStringLiteral("合計・総収益"), sums);
    form.finish();
}

void buildShuekiChoku2(TemplateBuilder& b) {
    FormLayout form(b, QStringLiteral("収益価格算出表(直接)　その２"));
    form.pairs(QStringLiteral("総費用・純収益"), placed(ClsTOMShuekiChoku::definition(), form72::page2()));
    form.finish();
}

void buildSekisan(TemplateBuilder& b) {
    using namespace form81;
    const TableDef& def = ClsTOMSekisan::definition();
    FormLayout form(b, QStringLiteral("積算価格算出表"));
    form.grid(QStringLiteral("宅地"), placedStems(def, buildingLandCase()), kBuildingLandCases, arg);
    form.pairs(QStringLiteral("一団地の宅地"), placed(def, wholeEstate()));
    form.pairs(QStringLiteral("見込地"), placed(def, prospectiveLand()));
    form.pairs(QStringLiteral("積算価格"), placed(def, always()));
    form.finish();
}

}  // namespace

void form72::addTemplates(TemplateSet& set) {
    set.add(templateFormKitFolder(), page1Stem(), buildShuekiChoku1);
    set.add(templateFormKitFolder(), page2Stem(), buildShuekiChoku2);
}

void form81::addTemplates(TemplateSet& set) {
    set.add(templateFormKitFolder(), stem(), buildSekisan);
}

}  // namespace pel
