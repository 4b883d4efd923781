/*
 * Describes the remaining-land screen as data and loads and saves the record behind it. A fixed
 * table of panels, lines and items says which caption or column stands where, and the format, view
 * and text helpers settle how a column's value is shown and typed. The amounts are not worked out
 * here: the sheets lay out figures held in the ClsTOMZanchi record. Load must succeed before Save
 * writes anything, and the loaded parcel's code, 0 for none, is the state that links the two.
 */
#include "core/methods/ZanchiSheet.h"

#include "core/common/MduMain.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/reports/forms/FormUchiwake.h"
#include "core/records/case/ClsTOMTaisho.h"

namespace pel {

namespace {

// Captions are Japanese literals and so are read as UTF-8. The column stays empty, which is what
// marks the item as a caption.
ZanchiItem t(const char* text) {
    return {QString::fromUtf8(text), {}, ZanchiView::Value};
}
// Column names are plain ASCII, so Latin-1 is enough. The name must match the record's column
// exactly, because FieldFormat and PlaceCount compare it as text.
ZanchiItem f(const char* column, ZanchiView view = ZanchiView::Value) {
    return {{}, QString::fromLatin1(column), view};
}

// The largest figures the number fields take. Prices and rates use the same limit with a minus
// sign as their lower bound, while areas stop at 0.
constexpr double kPriceMax = 9999999999.0;
constexpr double kAreaMax = 999999999.99;
constexpr double kRateMax = 9999.99;

// The panels must be appended in the order of ZanchiSheet::Panel, since its values 0 to 4 are
// their positions in this list. A column may stand in several places; each is a separate item
// showing the same value.
QList<ZanchiPanel> buildPanels() {
    const ZanchiItem yen = t("円/㎡");
    const ZanchiItem cut = t("(円未満切捨て)");
    const ZanchiItem cut100 = t("(百円未満切捨て)");
    using Calc = ClsTOMZanchi::CalcSheet;
    // The sheet titles come from the record class, so that the screen and the record name a sheet
    // alike.
    const auto title = [](Calc sheet) { return ClsTOMZanchi::SheetTitle(sheet); };
    QList<ZanchiPanel> panels;
    panels << ZanchiPanel{QStringLiteral("PanHeader"),
                          {QStringLiteral("対象土地   (画地)    の表示")},
                          {
                              {t("所在"), f("F_SHOZAI"), t("地番"), f("F_CHIBAN"), t("地目"), f("F_CHIMOKU")},
                              {t("取得前の地積"), f("F_SHUTOKUMAE_CHISEKI"), t("㎡"), t("取得面積"),
                               f("F_SHUTOKU_MENSEKI"), t("㎡"), t("残地面積①"), f("F_ZANCHI_MENSEKI"), t("㎡")},
                              {t("摘要"), f("F_TEKIYO1")},
                              {t("所有者 (住所)"), f("F_SHOYU_SHOZAI"), t("(氏名)"), f("F_SHOYU_NAME"), t("摘要"),
                               f("F_TEKIYO2")},
                          }};
    // F_KENRI_WARI is a percentage that sheets 2 and 3 show again inside their formulas, so one
    // column feeds fields on three panels.
    panels << ZanchiPanel{QStringLiteral("PanKenri"),
                          {QStringLiteral("借地権等の内容"), QStringLiteral("様式第10号－２－２，３")},
                          {
                              {t("権利の種類"), f("F_KENRI_SHURUI"), t("対象面積"), f("F_TAIHO_MENSEKI"), t("㎡"),
                               t("権利の割合"), f("F_KENRI_WARI"), t("％")},
                              {t("権利者 (住所)"), f("F_KENRI_SHOZAI"), t("(氏名)"), f("F_KENRI_NAME")},
                              {t("摘要"), f("F_TEKIYO5")},
                          }};
    // The formula line shows the loss rate as a factor: 10 on the rate lines becomes 0.1 there, to
    // fit "1 －". With ② 50,000, ③ 40,000, a loss rate of 10 and 20 ㎡, the captions read 50,000 －
    // 40,000 × 0.9 = 14,000 per ㎡, and 280,000 in all. The closing line on rounding is a caption;
    // nothing in this table rounds.
    panels << ZanchiPanel{
        QStringLiteral("PanSheet_0"),
        {title(Calc::NoLeasehold), QStringLiteral("（借地権等の権利のない残地）")},
        {
            {t("用途的分類"), f("F_CHIIKI_KBN"), f("F_YOUTO_NAME")},
            {t("標準地価格"), f("F_HYOJUNCHI_KAKAKU"), yen, t("×  取得に係る画地の格差率"), f("F_KAKUCHI_KAKUSA"),
             t("/100 ＝"), f("F_KAKUCHI_SKAKAKU"), yen, t("→  取得に係る画地の評価格②"), f("F_KAKUCHI_KAKAKU"), yen},
            {t("取得に係る画地の格差率"), f("F_KAKUCHI_KAKUSA"), t("内訳"), f("F_KAKUCHI_KAKUSA_BUN"), t("摘要"),
             f("F_TEKIYO3")},
            {t("標準地価格"), f("F_HYOJUNCHI_KAKAKU"), yen, t("×  残地の補正率"), f("F_ZANCHI_HOSEI"), t("/100 ＝"),
             f("F_ZANCHI_SKAKAKU"), yen, t("→  残地の評価格③"), f("F_ZANCHI_KAKAKU"), yen},
            {t("残地の補正率"), f("F_ZANCHI_HOSEI"), t("内訳"), f("F_ZANCHI_HOSEI_BUN"), t("摘要"), f("F_TEKIYO4")},
            {t("画地条件についての標準地に対する残地の格差率    標準地"), f("F_HYOJUN_KAKUSA"), t("[格差率] 100－"),
             f("F_ZANCHI_HOSEI_KAKUTI"), t("＝"), f("F_ZANCHI_HOSEI_T")},
            {t("[早急性の程度]"), f("F_SOKYU_BUN"), f("F_SOKYU_BUN2"), t("売却損率"), f("F_BAIKYAKU_HOSEI"), t("％")},
            {t("売却損率"), f("F_BAIKYAKU_HOSEI"), t("％  内訳"), f("F_ZANCHI_BAIKYAKU_BUN")},
            {t("補償額の算定    補償額 ＝ 残地面積① × {取得に係る画地の評価格② － 残地の評価格③ × (1 － 売却損率)}")},
            {t("＝"), f("F_ZANCHI_MENSEKI"), t("㎡ × {"), f("F_KAKUCHI_KAKAKU", ZanchiView::Text), t("円/㎡ －"),
             f("F_ZANCHI_KAKAKU"), t("円/㎡ × (1 －"), f("F_BAIKYAKU_HOSEI", ZanchiView::Hundredth), t(")}")},
            {t("補償額単価 ＝ ②"), f("F_KAKUCHI_KAKAKU"), t("－ 残地の売却価格"), f("F_ZANCHI_BAIKYAKU_KAKAKU"),
             t("＝"), f("F_HOSHOGAKU_TANKA"), yen, t("    補償額"), f("F_HOSHOGAKU"), t("円")},
            {t("摘要"), f("F_TEKIYO6")},
            {t("100円未満のとき １円未満切捨て    100円以上10,000円未満のとき 10円未満切捨て    "
               "10,000円以上のとき 100円未満切捨て")},
        }};
    // Each step shows its SKAKAKU figure, an arrow, then the KAKAKU figure that later steps take
    // up. With ① 50,000, ② 40,000, a right of 60%, a loss rate of 10% and 20 ㎡: ③ 30,000, ④
    // 21,600, ⑤ 8,400, ⑥ 168,000, ⑦ 14,000, ⑧ 280,000, and the owner's share is 280,000 － 168,000
    // = 112,000. A ① after 残地面積 is the area from the header panel, not step ① of this sheet.
    panels << ZanchiPanel{
        QStringLiteral("PanSheet_1"),
        {title(Calc::Leasehold), QStringLiteral("（借地権が設定されている残地）"),
         QStringLiteral("様式第10-2-3以外の場合")},
        {
            {t("① 取得に係る画地の評価格"), f("F_HYOJUNCHI_KAKAKU"), t("×"), f("F_KAKUCHI_KAKUSA"), t("/100 ＝"),
             f("F_S2_1_SKAKAKU"), t("→"), f("F_S2_1_KAKAKU"), yen, cut},
            {t("② 残地の評価格"), f("F_HYOJUNCHI_KAKAKU"), t("×"), f("F_ZANCHI_HOSEI"), t("/100 ＝"),
             f("F_S2_2_SKAKAKU"), t("→"), f("F_S2_2_KAKAKU"), yen, cut},
            {t("③ 消滅させる借地権等に係る画地の借地権等の評価格  ①"), f("F_S2_1_KAKAKU"), t("× 権利の割合"),
             f("F_KENRI_WARI"), t("％ ＝"), f("F_S2_3_SKAKAKU"), t("→"), f("F_S2_3_KAKAKU"), yen, cut},
            {t("④ 残借地権等の評価格  ②"), f("F_S2_2_KAKAKU"), t("× 権利の割合"), f("F_KENRI_WARI"),
             t("％ × (1 － 売却損率"), f("F_BAIKYAKU_HOSEI"), t("％) ＝"), f("F_S2_4_SKAKAKU"), t("→"),
             f("F_S2_4_KAKAKU"), yen, cut},
            {t("⑤ 残借地権補償価格  ③"), f("F_S2_3_KAKAKU"), t("－ ④"), f("F_S2_4_KAKAKU"), t("＝"),
             f("F_S2_5_SKAKAKU"), t("→"), f("F_S2_5_KAKAKU"), yen, cut100},
            {t("⑥ 残借地権等補償額  ⑤"), f("F_S2_5_KAKAKU"), t("× 残地面積①"), f("F_ZANCHI_MENSEKI"), t("㎡ ＝"),
             f("F_S2_6_SKAKAKU"), t("→"), f("F_S2_6_KAKAKU"), t("円"), cut},
            {t("⑦ 残地の価値減価格  ①"), f("F_S2_1_KAKAKU"), t("－ ②"), f("F_S2_2_KAKAKU"),
             t("× (1 － 売却損率"), f("F_BAIKYAKU_HOSEI"), t("％) ＝"), f("F_S2_7_SKAKAKU"), t("→"),
             f("F_S2_7_KAKAKU"), yen, cut},
            {t("⑧ 残地補償価額  ⑦"), f("F_S2_7_KAKAKU"), t("× 残地面積①"), f("F_ZANCHI_MENSEKI"), t("㎡ ＝"),
             f("F_S2_8_SKAKAKU"), t("→"), f("F_S2_8_KAKAKU"), t("円"), cut100},
            {t("残地所有権補償額  ⑧"), f("F_S2_8_KAKAKU"), t("－ ⑥"), f("F_S2_6_KAKAKU"), t("＝"),
             f("F_S2_9_SKAKAKU"), t("→"), f("F_S2_9_KAKAKU"), t("円")},
        }};
    // Column numbers follow the step numbers up to ⑥; the unnumbered amount below it uses the
    // F_S3_62 columns, so a caption's number does not always give the column. With ① 50,000, ②
    // 40,000, a right of 60% in ④ and ⑤, a market loss of 10% and 20 ㎡: ③ 10,000, ④ 6,000, ⑤
    // 2,400, ⑥ 8,400, amount 168,000.
    panels << ZanchiPanel{
        QStringLiteral("PanSheet_2"),
        {title(Calc::LeaseholdNoRelocation), QStringLiteral("（借地権が設定されている残地）"),
         QStringLiteral("残地が通常妥当と認められる移転先とならない場合")},
        {
            {t("① 取得に係る画地の評価格"), f("F_HYOJUNCHI_KAKAKU"), t("×"), f("F_KAKUCHI_KAKUSA"), t("/100 ＝"),
             f("F_S3_1_SKAKAKU"), t("→"), f("F_S3_1_KAKAKU"), yen, cut},
            {t("② 残地の評価格"), f("F_HYOJUNCHI_KAKAKU"), t("×"), f("F_ZANCHI_HOSEI"), t("/100 ＝"),
             f("F_S3_2_SKAKAKU"), t("→"), f("F_S3_2_KAKAKU"), yen, cut},
            {t("③ 残借地の価値減価格  ①"), f("F_S3_1_KAKAKU"), t("－ ②"), f("F_S3_2_KAKAKU"), t("＝"),
             f("F_S3_3_SKAKAKU"), t("→"), f("F_S3_3_KAKAKU"), yen},
            {t("④ 残借地権等の価値減価格  ③"), f("F_S3_3_KAKAKU"), t("× 借地権等の権利の割合"), f("F_KENRI_WARI"),
             t("％ ＝"), f("F_S3_4_SKAKAKU"), t("→"), f("F_S3_4_KAKAKU"), yen, cut},
            {t("⑤ 残借地の市場性の減退による減価格  ②"), f("F_S3_2_KAKAKU"), t("× 残借地権等の権利割合"),
             f("F_S3_5_KENRI"), t("％ × 市場性の減退"), f("F_S3_5_SIJO"), t("％ ＝"), f("F_S3_5_SKAKAKU"), t("→"),
             f("F_S3_5_KAKAKU"), yen, cut},
            {t("⑥ 残借地権補償価格  ④"), f("F_S3_4_KAKAKU"), t("＋ ⑤"), f("F_S3_5_KAKAKU"), t("＝"),
             f("F_S3_6_SKAKAKU"), t("→"), f("F_S3_6_KAKAKU"), yen, cut100},
            {t("残借地権等補償額  ⑥"), f("F_S3_6_KAKAKU"), t("× 残地面積①"), f("F_ZANCHI_MENSEKI"), t("㎡ ＝"),
             f("F_S3_62_SKAKAKU"), t("→"), f("F_S3_62_KAKAKU"), t("円"), cut},
            {t("⑦ 残地補償価格  ③"), f("F_S3_3_KAKAKU"), t("× 所有権の権利割合"), f("F_KENRI_WARI"), t("％ ＝"),
             f("F_S3_7_SKAKAKU"), t("→"), f("F_S3_7_KAKAKU"), yen, cut100},
            {t("残地所有権補償額  ⑦"), f("F_S3_7_KAKAKU"), t("× 残地面積①"), f("F_ZANCHI_MENSEKI"), t("㎡ ＝"),
             f("F_S3_8_SKAKAKU"), t("→"), f("F_S3_8_KAKAKU"), t("円"), cut},
        }};
    return panels;
}

}  // namespace

ZanchiSheet::ZanchiSheet() = default;

const QList<ZanchiPanel>& ZanchiSheet::Panels() {
    // Built on the first call and shared from then on, so callers may keep the reference.
    static const QList<ZanchiPanel> panels = buildPanels();
    return panels;
}

const QStringList& ZanchiSheet::EnterOrder() {
    // The pieces join into one string that is split at single spaces. Every piece but the last
    // must end in exactly one space: without it two names fuse into one, and a doubled space
    // yields an empty name. A column shown in several fields is listed once.
    static const QStringList order = QStringLiteral(
                                         "F_SHOZAI F_CHIBAN F_CHIMOKU F_SHUTOKUMAE_CHISEKI F_SHUTOKU_MENSEKI "
                                         "F_ZANCHI_MENSEKI F_TEKIYO1 F_SHOYU_SHOZAI F_SHOYU_NAME F_TEKIYO2 F_TEKIYO3 "
                                         "F_TEKIYO4 F_TEKIYO6 F_KAKUCHI_KAKUSA_BUN F_ZANCHI_HOSEI F_ZANCHI_HOSEI_BUN "
                                         "F_ZANCHI_BAIKYAKU_BUN F_SOKYU_BUN F_SOKYU_BUN2 F_BAIKYAKU_HOSEI "
                                         "F_KENRI_SHURUI F_TAIHO_MENSEKI F_KENRI_WARI F_KENRI_SHOZAI F_KENRI_NAME "
                                         "F_TEKIYO5 F_S3_5_KENRI F_S3_5_SIJO")
                                         .split(QLatin1Char(' '));
    return order;
}

// The tests run from the special to the general, and the first match wins. Moving the type tests
// ahead of the name lists would give the list and area columns a different format.
ZanchiFieldFormat ZanchiSheet::FieldFormat(const QString& szColumn) {
    using Kind = ZanchiFieldFormat::Kind;
    static const QStringList lists{QStringLiteral("F_CHIIKI_KBN"), QStringLiteral("F_YOUTO_NAME")};
    static const QStringList editableLists{QStringLiteral("F_CHIMOKU"), QStringLiteral("F_SOKYU_BUN"),
                                           QStringLiteral("F_KENRI_SHURUI")};
    // The breakdowns and the remarks of the sheet run over several lines.
    static const QStringList memos{QStringLiteral("F_KAKUCHI_KAKUSA_BUN"), QStringLiteral("F_ZANCHI_HOSEI_BUN"),
                                   QStringLiteral("F_ZANCHI_BAIKYAKU_BUN"), QStringLiteral("F_TEKIYO3"),
                                   QStringLiteral("F_TEKIYO4"), QStringLiteral("F_TEKIYO6")};
    static const QStringList areas{QStringLiteral("F_SHUTOKUMAE_CHISEKI"), QStringLiteral("F_SHUTOKU_MENSEKI"),
                                   QStringLiteral("F_ZANCHI_MENSEKI"), QStringLiteral("F_TAIHO_MENSEKI")};
    if (lists.contains(szColumn))
        return {Kind::List, 0, 0, {}};
    if (editableLists.contains(szColumn))
        return {Kind::EditableList, 0, 0, {}};
    const TableDef& def = ClsTOMZanchi::definition();
    const qint32 at = def.position(szColumn);
    // A position past the last column leaves the type empty instead of asking for a column that is
    // not there. Such a name, if none of the lists holds it, ends in the whole-number price format
    // at the bottom.
    const QString type = at <= def.columnCount() ? def.column(at).typeName : QString();
    // A name in the memo list counts only when its column is a String.
    if (type == QLatin1String("String"))
        return {memos.contains(szColumn) ? Kind::Memo : Kind::Text, 0, 0, {}};
    // Areas come before the rates so that, whatever their column type, they get the larger maximum
    // and refuse negative input.
    if (areas.contains(szColumn))
        return {Kind::Number, 2, kAreaMax, QStringLiteral("#,##0.00"), 0};
    // Integer columns share the rate format and so also show two decimals, from -9,999.99 to
    // 9,999.99.
    if (type == QLatin1String("Double") || type == QLatin1String("Integer"))
        return {Kind::Number, 2, kRateMax, QStringLiteral("#,##0.00"), -kRateMax};
    // The sale price keeps two places and the compensation per m² four; both show as form 10-1
    // prints them.
    if (szColumn == QLatin1String("F_ZANCHI_BAIKYAKU_KAKAKU") || szColumn == QLatin1String("F_HOSHOGAKU_TANKA"))
        return {Kind::Number, szColumn == QLatin1String("F_HOSHOGAKU_TANKA") ? 4 : 2, kPriceMax,
                uchiwake::ichiranCell(szColumn).pattern, -kPriceMax};
    return {Kind::Number, 0, kPriceMax, QStringLiteral("#,##0"), -kPriceMax};
}

// Counts every view of the column, not just the plain value: F_BAIKYAKU_HOSEI gives 5, three on
// the first sheet, one of them as a factor, and two on the second. Captions have an empty column,
// so an empty name would count the captions.
int ZanchiSheet::PlaceCount(const QString& szColumn) {
    int n = 0;
    for (const ZanchiPanel& panel : Panels())
        for (const ZanchiLine& line : panel.lines)
            for (const ZanchiItem& item : line)
                n += item.column == szColumn ? 1 : 0;
    return n;
}

// The record class decides which sheet a value means; this only turns its answer into a panel
// position. Any answer without a case of its own ends on the first sheet.
ZanchiSheet::Panel ZanchiSheet::SheetOf(const QVariant& vShakutiKbn) {
    switch (ClsTOMZanchi::SheetOf(vShakutiKbn)) {
    case ClsTOMZanchi::CalcSheet::Leasehold: return kSheet2;
    case ClsTOMZanchi::CalcSheet::LeaseholdNoRelocation: return kSheet3;
    case ClsTOMZanchi::CalcSheet::NoLeasehold: break;
    }
    return kSheet1;
}

// A value that is not numeric counts as 0, so an empty column shows as zero in every view. For
// example, 30 gives 0.3 as Hundredth, and 12345 gives "12,345" as Text.
QVariant ZanchiSheet::Shown(const QVariant& vValue, ZanchiView eView) {
    const double value = IsNumeric(vValue) ? CDbl(vValue) : 0.0;
    switch (eView) {
    case ZanchiView::Hundredth:
        return value / 100.0;
    case ZanchiView::Text:
        return Format(value, QStringLiteral("#,##0"));
    case ZanchiView::Value:
        break;
    }
    return value;
}

// Goes through the same uchiwake code that supplies FieldFormat's pattern for the sale price and
// the unit compensation, so those patterns are understood here.
QString ZanchiSheet::NumberText(double dValue, const QString& szPattern) {
    return uchiwake::ichiranFigure(dValue, szPattern);
}

// Text of blanks alone also counts as emptied. The result is not held to the limits of
// FieldFormat; the caller has to apply them.
double ZanchiSheet::TypedNumber(const QString& szText) {
    const QString text = szText.trimmed();
    return text.isEmpty() ? 0.0 : Val(text);
}

// Judge the outcome by the result or loadedCode(), not by the symbol or area code: after Missing
// these still belong to the earlier parcel, and after Failed already to the new one. The code 0
// stands for no parcel, so a real parcel needs another.
ZanchiSheet::LoadResult ZanchiSheet::Load(qint32 lnTaishoCode) {
    // Nothing half read is ever written back: until the load succeeds no parcel is loaded.
    m_loaded = 0;
    ClsTOMTaisho parcel;
    parcel.setCOLDATA(QStringLiteral("F_CODE"), lnTaishoCode);
    // The database is tested before it is dereferenced; without one the answer is Missing too.
    if (!m_osmira || !parcel.ReadPrimary(*m_osmira))
        return LoadResult::Missing;
    m_fugou = CStr(Nz(parcel.COLDATA(QStringLiteral("F_FUGOU")), QString()));
    m_area = CLng(NzVal(parcel.COLDATA(QStringLiteral("F_JYOKYO_CODE"))));
    if (!m_record.LoadData(*m_osmira, m_zanchiRitu, lnTaishoCode))
        return LoadResult::Failed;
    // Set last, so that an early return or an error raised on the way leaves Save with nothing to
    // write.
    m_loaded = lnTaishoCode;
    return LoadResult::Loaded;
}

bool ZanchiSheet::Save() {
    if (m_loaded == 0)
        return true;
    // The values are written as they stand: a write gives the record its key, which must not
    // start a recalculation.
    m_record.setCalcEnable(false);
    // An F_CODE that is Null or 0 marks a record not yet stored. Once an insert has given it a
    // key, the next Save takes the update branch.
    const bool written = CLng(NzVal(m_record.COLDATA(QStringLiteral("F_CODE")))) == 0 ? m_record.InsertRec(*m_osmira)
                                                                                        : m_record.UpdateRec(*m_osmira);
    // Switched on again before the result is returned, so a write that answered False does not
    // leave the record without recalculation.
    m_record.setCalcEnable(true);
    return written;
}

}  // namespace pel
