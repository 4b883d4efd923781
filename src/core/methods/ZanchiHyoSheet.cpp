/*
 * Runs the table of remaining-land parcels of one area: it builds the grid, fills it from the
 * parcel and compensation tables, and writes it back. Open must come first, as it stores the
 * databases, path and area that the other methods use and sets the grid up without rows; LoadRows
 * then fills it. The grid itself is the working state: hidden cells carry a row's own key and the
 * key of its acquired parcel, and these decide whether the row is new, can be saved or gets a
 * factor breakdown. Deleting, reordering and saving each write inside a transaction and adjust the
 * grid to match its outcome.
 */
#include "core/methods/ZanchiHyoSheet.h"

#include "core/areas/OwnedRowEdit.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/methods/KakuchiKakusaBun.h"
#include "core/methods/ZanchiSheet.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/TableRecord.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/worksheets/ClsTOMZanchi.h"

#include <memory>

namespace pel {

namespace {

using Col = ZanchiHyoSheet::Col;

constexpr quint32 kFore = RGB(0, 0, 255);
constexpr quint32 kBack = RGB(219, 231, 242);
constexpr int kEnterMovesRight = 5;
constexpr double kTitleHeight = 46;
constexpr double kRowHeight = 30;
constexpr int kFrozenCols = 6;

// With the parcel's code, these two names form the key of the factor row into which saveRow writes
// the remaining area.
const QString kJyoken = QStringLiteral("画地条件");
const QString kKomoku = QStringLiteral("地積");

// An area is a number the user types within the remaining-land screen's range for it: what one
// screen takes, the other shows.
enum class Kind { Hidden, Check, Button, Text, MultiLine, Combo, Number, Area };

struct ZanchiColumn {
    const char* title;
    Kind kind;
    qint32 lengthOrPlaces;  // characters of a text, decimals of a number
    const char* maximum;    // a number's range: -maximum to maximum ("9" for 0 to 9)
    double width;
    bool editable;
    bool hidden;
};

// Column 1 first, as the sheet lays them out.
const ZanchiColumn kColumns[ZanchiHyoSheet::kColCount] = {
    {"", Kind::Hidden, 0, "", 5, false, true},
    {"印", Kind::Check, 0, "", 5, true, false},
    {"取得に係る\r\n画地参照", Kind::Button, 0, "", 15, true, false},
    {"", Kind::Hidden, 0, "", 5, false, true},
    {"取得に係る\r\n画地の番号", Kind::Text, 60, "", 20, false, false},
    {"残地番号", Kind::Text, 60, "", 10, false, true},
    {"所在", Kind::MultiLine, 96, "", 33, true, false},
    {"地番", Kind::MultiLine, 48, "", 17, true, false},
    {"地目", Kind::Combo, 0, "", 15, true, false},
    {"取得前の地積(㎡)", Kind::Area, 2, "999999999999.99", 20, false, false},
    {"取得面積(㎡)", Kind::Area, 2, "999999999999.99", 15, true, false},
    {"残地面積(㎡)", Kind::Area, 2, "999999999999.99", 15, true, false},
    {"摘要", Kind::Combo, 0, "", 20, true, false},
    {"所有者(住所)", Kind::Text, 132, "", 40, true, false},
    {"所有者(氏名)", Kind::Text, 132, "", 20, true, false},
    {"所有者(摘要)", Kind::Text, 20, "", 20, true, false},
    {"内訳", Kind::Button, 0, "", 6, true, false},
    {"標準地価格(円)", Kind::Number, 0, "9999999999", 11, false, false},
    {"取得に係る画地の格差率   (％)", Kind::Number, 2, "999.99", 10, false, false},
    {"買収価格  (円)", Kind::Number, 0, "9999999999", 11, false, false},
    {"残地の補正率(％)", Kind::Number, 2, "999.99", 10, false, false},
    {"残地価格  (円)", Kind::Number, 0, "9999999999", 11, false, false},
    {"借地権区分", Kind::Number, 0, "9", 5, false, true},
    {"残地売却損率(％)", Kind::Number, 0, "999", 10, false, false},
    {"残地売却損計算価格(円)", Kind::Number, 0, "9999999999", 11, false, true},
    {"残地補償額(円)", Kind::Number, 0, "9999999999999", 15, false, false},
    {"残地補償単価(円／㎡)", Kind::Number, 2, "9999999999.99", 11, false, false},
    {"", Kind::Hidden, 255, "", 10, false, true},
    {"", Kind::Hidden, 255, "", 10, false, true},
    {"備考", Kind::Text, 18, "", 20, true, false},
};

// Grid columns count from 1 and the table from 0. The column must be within 1 to kColCount, since
// nothing is checked here.
const ZanchiColumn& def(qint32 col) {
    return kColumns[col - 1];
}

// The worksheet's columns that a row shows, in the order they are put in.
const std::pair<Col, const char*> kShown[] = {
    {Col::kShozai, "F_SHOZAI"},
    {Col::kChiban, "F_CHIBAN"},
    {Col::kChimoku, "F_CHIMOKU"},
    {Col::kMaeChiseki, "F_SHUTOKUMAE_CHISEKI"},
    {Col::kShutoku, "F_SHUTOKU_MENSEKI"},
    {Col::kZanchi, "F_ZANCHI_MENSEKI"},
    {Col::kTekiyo1, "F_TEKIYO1"},
    {Col::kShoyuShozai, "F_SHOYU_SHOZAI"},
    {Col::kShoyuName, "F_SHOYU_NAME"},
    {Col::kTekiyo2, "F_TEKIYO2"},
    {Col::kHyojunKakaku, "F_HYOJUNCHI_KAKAKU"},
    {Col::kKakuchiKakusa, "F_KAKUCHI_KAKUSA"},
    {Col::kKakuchiKakaku, "F_KAKUCHI_KAKAKU"},
    {Col::kZanchiHosei, "F_ZANCHI_HOSEI"},
    {Col::kZanchiKakaku, "F_ZANCHI_KAKAKU"},
    {Col::kShakuti, "F_SHAKUTI_KBN"},
    {Col::kBaikyaku, "F_BAIKYAKU_HOSEI"},
    {Col::kBaikyakuKakaku, "F_ZANCHI_BAIKYAKU_KAKAKU"},
    {Col::kHoshogaku, "F_HOSHOGAKU"},
    {Col::kHoshoTanka, "F_HOSHOGAKU_TANKA"},
    {Col::kTekiyo3, "F_TEKIYO3"},
    {Col::kKakusaBun, "F_KAKUCHI_KAKUSA_BUN"},
};

// The worksheet's columns a save assigns, in the order they are assigned (the record recalculates
// on each); the first three are right-trimmed.
const std::pair<Col, const char*> kSaved[] = {
    {Col::kShozai, "F_SHOZAI"},
    {Col::kChiban, "F_CHIBAN"},
    {Col::kChimoku, "F_CHIMOKU"},
    {Col::kMaeChiseki, "F_SHUTOKUMAE_CHISEKI"},
    {Col::kShutoku, "F_SHUTOKU_MENSEKI"},
    {Col::kZanchi, "F_ZANCHI_MENSEKI"},
    {Col::kTekiyo1, "F_TEKIYO1"},
    {Col::kShoyuShozai, "F_SHOYU_SHOZAI"},
    {Col::kShoyuName, "F_SHOYU_NAME"},
    {Col::kTekiyo2, "F_TEKIYO2"},
    {Col::kTekiyo3, "F_TEKIYO3"},
    {Col::kKakusaBun, "F_KAKUCHI_KAKUSA_BUN"},
    {Col::kKakuchiKakusa, "F_KAKUCHI_KAKUSA"},
    {Col::kKakuchiKakaku, "F_KAKUCHI_KAKAKU"},
};

// Decides in both directions whether a column travels as a number or as text: when a record is
// shown and when a row is saved.
bool isNumber(qint32 col) {
    return def(col).kind == Kind::Number || def(col).kind == Kind::Area;
}

// The worksheet's column a grid column shows.
QString columnOf(qint32 col) {
    // Columns filled from the parcel table, such as the keys and the remarks, are not in kShown
    // and give an empty name. The three area columns are in it, which SetupGrid relies on when it
    // asks for their input range.
    for (const auto& [shown, column] : kShown)
        if (shown == col)
            return QLatin1String(column);
    return QString();
}

// The title of a column as one line, for a message.
QString titleOf(qint32 col) {
    // The line break inside a header is dropped, so "取得に係る\r\n画地参照" reads "取得に係る画地参照". A column
    // without a title is named by its number, as in "4列".
    QString title = QString::fromUtf8(def(col).title);
    title.replace(QStringLiteral("\r\n"), QString());
    return title.isEmpty() ? QString::number(col) + QStringLiteral("列") : title;
}

}  // namespace

// The spread helper is bound to the grid once here and stays bound, so SetupGrid can use it
// directly.
ZanchiHyoSheet::ZanchiHyoSheet() {
    m_spd.StartObject(m_grid);
}

ZanchiHyoSheet::~ZanchiHyoSheet() = default;

// The names must match exactly. SetupGrid unlocks the area before acquisition by this test and
// RowsNotStored counts it as typed by the same test, so the two stay in agreement.
bool ZanchiHyoSheet::ChisekiEditable(const QString& szChiikiName) {
    return szChiikiName == QStringLiteral("林地地域") || szChiikiName == QStringLiteral("宅地見込地地域");
}

// For paddy and dry-field regions the square metres are turned into ares: 350 becomes 3.5. Other
// regions keep the figure, so 350 stays 350.
double ZanchiHyoSheet::FactorChiseki(double dZanchiMenseki, const QString& szChiikiName) {
    if (szChiikiName == QStringLiteral("田地地域") || szChiikiName == QStringLiteral("畑地地域"))
        return dZanchiMenseki / 100;
    return dZanchiMenseki;
}

// Removes the existing rows, so a reload has to follow. The region name matters because it decides
// whether the area before acquisition can be typed.
void ZanchiHyoSheet::SetupGrid(const QString& szChiikiName) {
    ClaSpread& sp = m_spd;
    m_grid.setRedraw(false);
    m_grid.setMaxRows(0);
    m_grid.setMaxCols(kColCount);
    const bool chisekiOpen = ChisekiEditable(szChiikiName);
    const QStringList chimoku = ChimokuSpdCboString().split(QLatin1Char('\t'));
    const QString bunsho = BunshoSpdCboString(GetCardMDBPath(), 22);
    for (qint32 col = 1; col <= kColCount; ++col) {
        const ZanchiColumn& c = def(col);
        const QString max = QString::fromLatin1(c.maximum);
        switch (c.kind) {
        case Kind::Hidden:
        case Kind::Text:
            sp.SetupCellTypeEdit(col, -1, 0, c.lengthOrPlaces, col == Col::kOyaFugou || col == Col::kFugou ? 0 : 6, 1,
                                 false);
            break;
        case Kind::MultiLine:
            sp.SetupCellTypeEdit(col, -1, 0, c.lengthOrPlaces, 6, 1, true);
            break;
        case Kind::Check:
            sp.SetupCellTypeCheck(col, -1, true);
            break;
        case Kind::Button:
            sp.SetupCellTypeButton(col, -1, true, col == Col::kSansho ? QStringLiteral("参照") : QStringLiteral("内訳"));
            break;
        case Kind::Combo:
            sp.SetupCellTypeComboBox(col, -1, true);
            // The second list is tested for emptiness first, because splitting an empty string
            // would give a list with one blank entry instead of none.
            if (col == Col::kChimoku)
                m_grid.setComboItems(col, -1, chimoku);
            else
                m_grid.setComboItems(col, -1, bunsho.isEmpty() ? QStringList() : bunsho.split(QLatin1Char('\t')));
            break;
        case Kind::Number:
        case Kind::Area:
            // The range is symmetrical, -maximum to maximum, except for kShakuti, whose lower
            // limit is 0.
            sp.SetupCellTypeFloat(col, -1, 1, max, col == Col::kShakuti ? QStringLiteral("0") : QStringLiteral("-") + max,
                                  qint16(c.lengthOrPlaces), false, true);
            if (c.kind == Kind::Area) {
                // Never typed negative, as the remaining-land screen refuses it; one stored before
                // still shows as it stands.
                const ZanchiFieldFormat area = ZanchiSheet::FieldFormat(columnOf(col));
                m_grid.modifyCellType(col, -1, [&area](GridCellType& type) {
                    type.typedMinText = QString::number(area.typedMinimum, 'f', area.decimals);
                    type.typedMaxText = QString::number(area.maximum, 'f', area.decimals);
                });
            }
            break;
        }
        sp.setCellText(col, 0, QString::fromUtf8(c.title));
        sp.setColWidth(col, c.width);
        m_grid.setColHidden(col, c.hidden);
        // The table marks kMaeChiseki as read-only; the region can open it, and this is the one
        // column whose lock depends on more than the table.
        const bool editable = c.editable || (col == Col::kMaeChiseki && chisekiOpen);
        sp.setCellLock(col, -1, !editable);
        // Black on white marks the cells the user types or picks in. The tick and button columns
        // are unlocked too but keep the blue text, and of these the tick column alone gets a white
        // background.
        const bool white = editable && col != Col::kMark && col != Col::kSansho && col != Col::kUchiwake;
        sp.setCellForeColor(col, -1, white ? vbBlack : kFore);
        sp.setCellBackColor(col, -1, white || col == Col::kMark ? vbWhite : kBack);
    }
    sp.setRowHeight(0, kTitleHeight);
    m_grid.setColsFrozen(kFrozenCols);
    m_grid.setEditEnterAction(kEnterMovesRight);
    m_grid.setRedraw(true);
}

// Stores what the later calls work with and prepares an empty grid; no parcel is read until
// LoadRows. The region name is kept as well, for RowsNotStored and the factor area in saveRow.
void ZanchiHyoSheet::Open(const DatabasePtr& obDB, const DatabasePtr& obZanchiRitu, const QString& szPath,
                          qint32 lnJyokyoCode, const QString& szChiikiName) {
    m_db = obDB;
    m_zanchiRitu = obZanchiRitu;
    m_path = szPath;
    m_area = lnJyokyoCode;
    m_chiikiName = szChiikiName;
    SetupGrid(szChiikiName);
}

// A blank cell counts as 0, which is why a row whose key cells were never filled is taken as new
// and without an acquired parcel.
double ZanchiHyoSheet::number(qint32 col, qint32 row) const {
    const QString t = m_grid.cellText(col, row).trimmed();
    return t.isEmpty() ? 0.0 : NzVal(t);
}

QString ZanchiHyoSheet::text(qint32 col, qint32 row) const {
    return m_grid.cellText(col, row);
}

void ZanchiHyoSheet::putNumber(qint32 col, qint32 row, double dValue) {
    // A figure the cell cannot hold is never shown cut or empty: a save would store it so.
    if (!m_grid.setCellNumber(col, row, dValue))
        throw VbError(vberr::Overflow, QStringLiteral("「%1」に %2 は表示できません。").arg(titleOf(col), CStr(dValue)));
}

void ZanchiHyoSheet::putText(qint32 col, qint32 row, const QString& szText) {
    if (!m_grid.setCellText(col, row, szText))
        throw VbError(vberr::Overflow, QStringLiteral("「%1」に「%2」は表示できません。").arg(titleOf(col), szText));
}

qint32 ZanchiHyoSheet::ParentOf(qint32 lnRow) const {
    return CLng(number(Col::kOyaCode, lnRow));
}

// Answers 0 when each row has an acquired parcel and also when the grid has no rows; row numbers
// start at 1, so 0 cannot be mistaken for a row.
qint32 ZanchiHyoSheet::FirstRowWithoutParent() const {
    for (qint32 r = 1; r <= m_grid.MaxRows(); ++r)
        if (ParentOf(r) <= 0)
            return r;
    return 0;
}

// A result of 0 means that the row has no parcel in the database yet. Deleting, reordering and
// loading the compensation skip such rows, and saving gives them a key.
qint32 ZanchiHyoSheet::CodeOf(qint32 lnRow) const {
    return CLng(number(Col::kCode, lnRow));
}

// Finds the rows that Save will pass over although the user has entered something in them. A row
// appended and left blank is not reported, nor is one where just the tick box was used.
QList<qint32> ZanchiHyoSheet::RowsNotStored() const {
    const auto typedIn = [this](qint32 col) {
        // Ticks and buttons are unlocked but hold no data of the parcel, so they are ruled out
        // before the editable flag is looked at.
        const Kind kind = def(col).kind;
        if (kind == Kind::Check || kind == Kind::Button)
            return false;
        return def(col).editable || (col == Col::kMaeChiseki && ChisekiEditable(m_chiikiName));
    };
    QList<qint32> rows;
    for (qint32 r = 1; r <= m_grid.MaxRows(); ++r) {
        // As the save tells the rows it stores.
        if (number(Col::kOyaCode, r) > 0)
            continue;
        for (qint32 col = 1; col <= kColCount; ++col) {
            // One filled cell is enough; leaving the inner loop here keeps a row from being listed
            // twice.
            if (typedIn(col) && !text(col, r).trimmed().isEmpty()) {
                rows << r;
                break;
            }
        }
    }
    return rows;
}

// Gives an empty text when there is nothing to report, so the caller can test the result to decide
// whether to show a message. It reads the grid as it stands and changes nothing.
QString ZanchiHyoSheet::NotStoredText() const {
    const QList<qint32> rows = RowsNotStored();
    if (rows.isEmpty())
        return {};
    // Enough rows to find them by; the rest counted, so that the box stays within the screen.
    constexpr qsizetype kNamed = 10;
    QStringList lines{QStringLiteral("取得に係る画地が選ばれていない行は保存していません。")};
    for (qsizetype i = 0; i < rows.size() && i < kNamed; ++i) {
        QString line = QStringLiteral("　%1行目").arg(rows[i]);
        // The lot number cell takes several lines; simplified() folds its line breaks and runs of
        // spaces so that each row stays on one line of the message.
        if (const QString chiban = text(Col::kChiban, rows[i]).simplified(); !chiban.isEmpty())
            line += QStringLiteral("（地番：%1）").arg(chiban);
        lines << line;
    }
    // With 13 such rows the first 10 are named and this line says "ほか3行".
    if (rows.size() > kNamed)
        lines << QStringLiteral("　ほか%1行").arg(rows.size() - kNamed);
    lines << QStringLiteral("「参照」で取得に係る画地を選ぶと保存できます。");
    return lines.join(QStringLiteral("\r\n"));
}

// The new row has blank key cells, so it counts as unsaved until a save stores it.
qint32 ZanchiHyoSheet::AppendRow() {
    const qint32 row = m_grid.MaxRows() + 1;
    m_grid.setMaxRows(row);
    m_grid.setRowHeight(row, kRowHeight);
    return row;
}

// Starts from an empty grid and adds a row for each remaining-land parcel in F_GYO order, the
// position that Save and MoveRow write. False means that a compensation record did not load: the
// rows before it stay in the grid, the failing one is taken out and the rest are not read.
bool ZanchiHyoSheet::LoadRows() {
    m_grid.setMaxRows(0);
    RecordsetPtr rs = m_db->openSnapshot(
        QStringLiteral("SELECT * FROM T_TAISHO WHERE F_JYOKYO_CODE = ? AND F_ZAN_KBN = ? ORDER BY F_GYO"),
        {m_area, ClsTOMTaisho::kZanKbnZanchi});
    // The factor model of the area, loaded for the first row that needs it and kept for the rest.
    std::unique_ptr<KakuchiKakusaBun> bun;
    for (; !rs->eof(); rs->moveNext()) {
        const qint32 r = AppendRow();
        try {
            // The key goes in first because LoadCompensation takes the parcel's code from this
            // cell.
            putText(Col::kCode, r, CStr(NzVal(rs->value(QStringLiteral("F_CODE")))));
            putText(Col::kFugou, r, NzStr(rs->value(QStringLiteral("F_FUGOU"))).toString());
            // A NULL parent becomes 0, which the rest of the class reads as no acquired parcel;
            // neither its mark nor a breakdown is then looked up.
            const qint32 oya = CLng(NzVal(rs->value(QStringLiteral("F_ZAN_OYA_CODE"))));
            putText(Col::kOyaCode, r, QString::number(oya));
            if (oya > 0)
                putText(Col::kOyaFugou, r,
                        NzStr(m_db->scalar(QStringLiteral("SELECT F_FUGOU FROM T_TAISHO WHERE F_CODE = ?"), {oya}))
                            .toString());
            putText(Col::kBikou, r, NzStr(rs->value(QStringLiteral("F_BIKOU"))).toString());
            if (!LoadCompensation(r)) {
                m_grid.removeRowsAt(r);
                return false;
            }
            if (oya > 0) {
                if (!bun)
                    bun = std::make_unique<KakuchiKakusaBun>(m_path, *m_db, m_area);
                // Runs after the stored compensation has been shown, so the adjustment rate, price
                // and breakdown worked out now replace the stored ones. Passing false keeps an
                // area the user typed where the region has no area item.
                applyBreakdown(r, oya, *bun, false);
            }
        } catch (...) {
            // The half-filled row is removed before the error goes on; left in the grid, it could
            // be saved over the good data in the database.
            m_grid.removeRowsAt(r);
            throw;
        }
    }
    return true;
}

// A row without a key has nothing stored, so it succeeds with its cells untouched. False is kept
// for a record that could not be loaded.
bool ZanchiHyoSheet::LoadCompensation(qint32 lnRow) {
    const qint32 code = CodeOf(lnRow);
    if (code <= 0)
        return true;
    ClsTOMZanchi rec;
    if (!rec.LoadData(*m_db, m_zanchiRitu, code))
        return false;
    putRecordColumns(lnRow, rec);
    return true;
}

void ZanchiHyoSheet::putRecordColumns(qint32 lnRow, const ClsTOMZanchi& obRec) {
    // A figure refused part way gives the row back what it showed.
    QStringList shown;
    // The old texts are collected in kShown order, and the restore below walks the same table, so
    // the nth text belongs to the nth column.
    for (const auto& [col, column] : kShown)
        shown << m_grid.cellText(col, lnRow);
    try {
        for (const auto& [col, column] : kShown) {
            const QVariant value = obRec.COLDATA(QLatin1String(column));
            if (isNumber(col))
                putNumber(col, lnRow, NzVal(value));
            else
                putText(col, lnRow, NzStr(value).toString());
        }
    } catch (...) {
        // Writes the texts back with the grid's own call instead of putText, which could raise a
        // second error here and hide the first.
        qsizetype i = 0;
        for (const auto& [col, column] : kShown)
            m_grid.setCellText(col, lnRow, shown[i++]);
        throw;
    }
}

// Copies the adjustment worked out for the acquired parcel into the row. When the parcel gives no
// result, the row keeps the figures it has. bChosen tells a parcel just picked by the user, whose
// area is always taken over, from one met while loading.
void ZanchiHyoSheet::applyBreakdown(qint32 lnRow, qint32 lnOya, KakuchiKakusaBun& obBun, bool bChosen) {
    const std::optional<KakuchiKakusaRow> row = obBun.SetKakuchiKakusaBun(lnOya);
    if (!row)
        return;
    // Where the region kind has no area item the user types the area: loading keeps it.
    if (row->hasAreaItem || bChosen)
        putNumber(Col::kMaeChiseki, lnRow, row->chiseki);
    putText(Col::kTekiyo3, lnRow, row->list);
    putText(Col::kKakusaBun, lnRow, row->breakdown);
    putNumber(Col::kKakuchiKakusa, lnRow, row->kakusa);
    putNumber(Col::kKakuchiKakaku, lnRow, row->kakaku);
}

// Links a row to the acquired parcel picked for it. A code of 0 or less removes the link but
// leaves the figures of the previous parcel in the cells. Nothing is written to the database until
// Save.
void ZanchiHyoSheet::SetParent(qint32 lnRow, const QString& szFugou, qint32 lnCode) {
    putText(Col::kOyaFugou, lnRow, szFugou);
    putText(Col::kOyaCode, lnRow, QString::number(lnCode));
    if (lnCode <= 0)
        return;
    // The model is built anew for each choice, unlike in LoadRows, where one serves the whole run.
    KakuchiKakusaBun bun(m_path, *m_db, m_area);
    applyBreakdown(lnRow, lnCode, bun, true);
}

QList<qint32> ZanchiHyoSheet::TickedRows() const {
    QList<qint32> rows;
    for (qint32 r = 1; r <= m_grid.MaxRows(); ++r)
        if (m_grid.cellText(Col::kMark, r) == QStringLiteral("1"))
            rows << r;
    return rows;
}

// The database comes first: if the transaction fails, the grid keeps its rows and still matches
// what is stored. The rows left keep their F_GYO values until the next save or move, and the gaps
// do not disturb their order.
bool ZanchiHyoSheet::DeleteTicked() {
    const QList<qint32> rows = TickedRows();
    const bool deleted = inOneTransaction(*m_db, [&] {
        for (qint32 r : rows) {
            const qint32 code = CodeOf(r);
            // A row that was never saved has nothing to delete in the database; it is just taken
            // off the grid below.
            if (code <= 0)
                continue;
            ClsTOMTaisho parcel;
            parcel.setCOLDATA(QStringLiteral("F_CODE"), code);
            requireSuccess(parcel.DeletePrimary(*m_db));
        }
    });
    if (!deleted)
        return false;
    // From the bottom up, because each removal moves the rows below it. With rows 2 and 5 ticked,
    // removing 2 first would turn 5 into 4 and the wrong row would go.
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        m_grid.removeRowsAt(rows[i]);
    return true;
}

// Moves the active row by iDelta places by exchanging it with the row there: row 3 with -1 changes
// places with row 2. Past either end, or without rows, it answers false and changes nothing. The
// new order is stored at once, but other unsaved edits in the rows are not.
bool ZanchiHyoSheet::MoveRow(int iDelta) {
    const qint32 from = m_grid.activeRow();
    const qint32 to = from + iDelta;
    if (m_grid.MaxRows() == 0 || from < 1 || from > m_grid.MaxRows() || to < 1 || to > m_grid.MaxRows())
        return false;
    const auto swap = [this](qint32 a, qint32 b) {
        // The hidden columns are exchanged too, so the keys travel with the data they belong to.
        for (qint32 col = 1; col <= kColCount; ++col) {
            const QString ta = m_grid.cellText(col, a);
            m_grid.setCellText(col, a, m_grid.cellText(col, b));
            m_grid.setCellText(col, b, ta);
        }
    };
    // Must come before the write, since writeOrder takes the positions from the grid.
    swap(from, to);
    try {
        Transaction writing(*m_db);
        writeOrder();
        writing.commit();
    } catch (...) {
        // Exchanging the same two rows again restores the old order, so the grid agrees with the
        // database after a failed write.
        swap(from, to);
        throw;
    }
    // The active cell follows the moved row, so a repeated call carries the same parcel further.
    m_grid.setActiveCell(m_grid.activeCol(), to);
    return true;
}

// Stores each parcel's row number in the grid. Unsaved rows take up a number without being
// written: with row 2 unsaved, rows 1 and 3 get 1 and 3. It opens no transaction itself; MoveRow
// puts one around it.
void ZanchiHyoSheet::writeOrder() {
    for (qint32 r = 1; r <= m_grid.MaxRows(); ++r) {
        const qint32 code = CodeOf(r);
        if (code > 0)
            m_db->execute(QStringLiteral("UPDATE T_TAISHO SET F_GYO = ? WHERE F_CODE = ?"), {r, code});
    }
}

// Stores the rows that have an acquired parcel, either together or not at all. An empty result
// means success; otherwise it is the refusal text of the first row with a value too long. Database
// errors are raised instead.
QString ZanchiHyoSheet::Save() {
    QList<std::pair<qint32, qint32>> keys;  // rows given a new key, and the key
    {
        Transaction writing(*m_db);
        for (qint32 r = 1; r <= m_grid.MaxRows(); ++r) {
            // A row without an acquired parcel is neither stored nor given a key.
            if (number(Col::kOyaCode, r) <= 0)
                continue;
            qint32 code = CodeOf(r);
            const qint32 before = code;
            if (const QString refused = saveRow(r, code); !refused.isEmpty())
                return refused;  // rolled back
            // saveRow changes the code when it adds a parcel. The new key is noted and reaches the
            // grid after the commit.
            if (code != before)
                keys.push_back({r, code});
        }
        writing.commit();
    }
    // Keys only for rows that are stored: a failed save leaves the rows as new as they were.
    for (const auto& [row, code] : keys)
        putText(Col::kCode, row, QString::number(code));
    return {};
}

// Writes one row into three places: the parcel, its compensation record and the area factor.
// lnCode goes in as the row's key and comes back as the key used, and the second and third writes
// need it, so the parcel has to be first. It relies on the transaction opened by Save to undo a
// row refused half way.
QString ZanchiHyoSheet::saveRow(qint32 lnRow, qint32& lnCode) {
    ClsTOMTaisho parcel;
    {
        const RecordsetPtr rs = EditOrAddOwnedRow(*m_db, parcel, lnCode, QStringLiteral("F_JYOKYO_CODE"), m_area);
        parcel.setCOLDATA(QStringLiteral("F_GYO"), lnRow);
        // The parcel's mark is taken from the lot number cell, not from the hidden kFugou cell,
        // which goes on showing the earlier mark until the rows are loaded again.
        parcel.setCOLDATA(QStringLiteral("F_FUGOU"), RTrim(text(Col::kChiban, lnRow)));
        parcel.setCOLDATA(QStringLiteral("F_ZAN_OYA_CODE"), ParentOf(lnRow));
        parcel.setCOLDATA(QStringLiteral("F_ZAN_KBN"), ClsTOMTaisho::kZanKbnZanchi);
        parcel.setCOLDATA(QStringLiteral("F_BIKOU"), RTrim(text(Col::kBikou, lnRow)));
        // Tested before the values go into the recordset, so a text that does not fit is refused
        // with a message and not stored.
        if (const QString tooLong = TextTooLongRefusal(parcel); !tooLong.isEmpty())
            return tooLong;
        parcel.ObjToRs(*rs);
        rs->update();
    }

    ClsTOMZanchi rec;
    // Recalculated with the rates the screen holds open, so that the stored sale-loss rate and
    // compensation are those the row shows once loaded again.
    rec.setDBZanchiRituObj(m_zanchiRitu);
    {
        const RecordsetPtr rs =
            m_db->openDynaset(QStringLiteral("SELECT * FROM T_ZANCHIHOSHO WHERE F_TAISHO_CODE = ?"), {lnCode});
        // An existing record is read before the cells are assigned, so that columns outside kSaved
        // start from their stored values. A new one starts from the defaults and gets its own key
        // and the parcel's code.
        if (rs->eof()) {
            rs->addNew();
            rec.Clear();
            rec.setCOLDATA(QStringLiteral("F_CODE"), NextFreeCode(*m_db, rec.TableName()));
            rec.setCOLDATA(QStringLiteral("F_TAISHO_CODE"), lnCode);
        } else {
            rs->edit();
            rec.RsToObj(*rs);
        }
        // The remaining-land price, the compensation and the other columns missing from kSaved are
        // not copied from the grid; what is stored for them is what the record holds after these
        // assignments.
        for (const auto& [col, column] : kSaved) {
            QVariant value;
            if (isNumber(col))
                value = number(col, lnRow);
            else if (col == Col::kShozai || col == Col::kChiban || col == Col::kChimoku)
                value = RTrim(text(col, lnRow));
            else
                value = text(col, lnRow);
            rec.setCOLDATA(QLatin1String(column), value);
        }
        if (const QString tooLong = TextTooLongRefusal(rec); !tooLong.isEmpty())
            return tooLong;
        rec.ObjToRs(*rs);
        rs->update();
    }

    ClsTOMTaishoHyojun factor;
    factor.Clear();
    factor.setCOLDATA(QStringLiteral("F_PARENT_CODE"), lnCode);
    factor.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), kJyoken);
    factor.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), kKomoku);
    // The three key columns must be set before this lookup, and F_DATA after it, because a
    // successful read would replace the new area with the stored one.
    const bool found = factor.ReadOtherKey(*m_db);
    // In a paddy region a remaining area of 1234 ㎡ is stored as 12.34.
    factor.setCOLDATA(QStringLiteral("F_DATA"), FactorChiseki(number(Col::kZanchi, lnRow), m_chiikiName));
    requireSuccess(found ? factor.UpdateRec(*m_db) : factor.InsertRec(*m_db));
    return {};
}

// Lists the parcels of an area that are not remaining land, as pairs of mark and code in F_GYO
// order. The NULL test is needed because in SQL a comparison with NULL is not true, and parcels
// without a kind would drop out of the list. An area without such parcels gives an empty list.
QList<QPair<QString, qint32>> BaishuParcels(Database& obDB, qint32 lnJyokyoCode) {
    QList<QPair<QString, qint32>> parcels;
    RecordsetPtr rs = obDB.openSnapshot(QStringLiteral("SELECT F_CODE, F_FUGOU FROM T_TAISHO WHERE F_JYOKYO_CODE = ? "
                                                       "AND (F_ZAN_KBN <> ? OR F_ZAN_KBN IS NULL) ORDER BY F_GYO"),
                                        {lnJyokyoCode, ClsTOMTaisho::kZanKbnZanchi});
    for (; !rs->eof(); rs->moveNext())
        parcels.append({NzStr(rs->value(1)).toString(), CLng(NzVal(rs->value(0)))});
    return parcels;
}

}  // namespace pel
