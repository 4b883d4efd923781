// Forms 10-1 (標準地から残地補償額算定一覧表) and 10-2-1 (残地補償額算定表): the remaining-land
// compensation of an area's remaining parcels, from their compensation records.

#include "core/reports/ClsRpt_CoRpt.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/reports/MduExcel.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/worksheets/ClsTOMZanchi.h"
#include "core/reports/forms/FormUchiwake.h"

namespace pel {

using namespace uchiwake;

namespace uchiwake {

const QList<SanteiCell>& zanchiSanteiCells() {
    const auto text = [](const char* caption, QStringList names, const char* column) {
        return SanteiCell{QString::fromUtf8(caption), std::move(names), QString::fromLatin1(column), SanteiValue::Text,
                          QString()};
    };
    const auto number = [](const char* caption, QStringList names, const char* column, const char* pattern) {
        return SanteiCell{QString::fromUtf8(caption), std::move(names), QString::fromLatin1(column),
                          SanteiValue::Pattern, QString::fromLatin1(pattern)};
    };
    static const QList<SanteiCell> cells{
        text("所在", {"F_TAISHO_ADDRESS"}, "F_SHOZAI"),
        text("地番", {"F_CHIBAN"}, "F_CHIBAN"),
        text("地目", {"F_CHIMOKU"}, "F_CHIMOKU"),
        number("取得前地積（㎡）", {"F_SHUTOKUMAE_CHISEKI"}, "F_SHUTOKUMAE_CHISEKI", "#,##0.00"),
        number("取得面積（㎡）", {"F_SHUTOKU_MENSEKI"}, "F_SHUTOKU_MENSEKI", "#,##0.00"),
        number("残地面積（㎡）", {"F_ZANCHI_MENSEKI", "F_ZANCHI_MENSEKI_H"}, "F_ZANCHI_MENSEKI", "#,##0.00"),
        text("摘要", {"F_TEKIYO1"}, "F_TEKIYO1"),
        text("所有者住所", {"F_SHOYU_SHOZAI"}, "F_SHOYU_SHOZAI"),
        text("所有者氏名", {"F_SHOYU_NAME"}, "F_SHOYU_NAME"),
        text("摘要", {"F_TEKIYO2"}, "F_TEKIYO2"),
        number("画地価格（円／㎡）", {"F_KAKUCHI_KAKAKU", "F_KAKUCHI_KAKAKU_H"}, "F_KAKUCHI_KAKAKU", "#,##0"),
        number("標準地価格（円／㎡）", {"F_HYOJUNCHI_KAKAKU_2", "F_HYOJUNCHI_KAKAKU_3"}, "F_HYOJUNCHI_KAKAKU",
               "#,##0"),
        number("画地格差率", {"F_KAKUCHI_KAKUSA_2", "F_KAKUCHI_KAKUSA"}, "F_KAKUCHI_KAKUSA", "0.00"),
        number("画地試算価格（円／㎡）", {"F_KAKUCHI_SKAKAKU"}, "F_KAKUCHI_SKAKAKU", "#,##0"),
        text("摘要", {"F_TEKIYO3"}, "F_TEKIYO3"),
        number("残地価格（円／㎡）", {"F_ZANCHI_KAKAKU", "F_ZANCHI_KAKAKU_H"}, "F_ZANCHI_KAKAKU", "#,##0"),
        number("残地補正率", {"F_ZANCHI_HOSEI_3", "F_ZANCHI_HOSEI"}, "F_ZANCHI_HOSEI", "0.00"),
        number("残地試算価格（円／㎡）", {"F_ZANCHI_SKAKAKU"}, "F_ZANCHI_SKAKAKU", "#,##0"),
        text("摘要", {"F_TEKIYO4"}, "F_TEKIYO4"),
        number("売却損率（％）", {"F_BAIKYAKU_HOSEI", "F_BAIKYAKU_HOSEI_2"}, "F_BAIKYAKU_HOSEI", "0"),
        SanteiCell{QStringLiteral("売却損率"), {QStringLiteral("F_BAIKYAKU_HOSEI_H")}, QStringLiteral("F_BAIKYAKU_HOSEI"),
                   SanteiValue::BaikyakuRate, QStringLiteral("0.00")},
        number("補償額（円）", {"F_HOSHOGAKU"}, "F_HOSHOGAKU", "#,##0"),
        text("摘要", {"F_TEKIYO6"}, "F_TEKIYO6"),
        number("標準地格差率", {"F_HYOJUN_KAKUSA"}, "F_HYOJUN_KAKUSA", "0.00"),
        SanteiCell{QStringLiteral("用途的地域"), {QStringLiteral("F_YOUTO_NAME")}, QStringLiteral("F_YOUTO_NAME"),
                   SanteiValue::Youto, QString()},
        text("画地格差の内訳", {"F_KAKUCHI_KAKUSA_BUN"}, "F_KAKUCHI_KAKUSA_BUN"),
        text("残地補正の内訳", {"F_ZANCHI_HOSEI_BUN"}, "F_ZANCHI_HOSEI_BUN"),
        text("売却損の内訳", {"F_ZANCHI_BAIKYAKU_BUN"}, "F_ZANCHI_BAIKYAKU_BUN"),
        number("残地補正率（確定）", {"F_ZANCHI_HOSEI_2"}, "F_ZANCHI_HOSEI_KAKUTI", "0.00"),
        number("残地補正率（計）", {"F_ZANCHI_HOSEI_T"}, "F_ZANCHI_HOSEI_T", "0.00"),
        SanteiCell{QStringLiteral("早急の度合"), {QStringLiteral("F_SOKYU_BUN")}, QStringLiteral("F_SOKYU_BUN"),
                   SanteiValue::Sokyu, QString()},
    };
    return cells;
}

const QList<IchiranCell>& zanchiIchiranCells() {
    static const QList<IchiranCell> cells{
        {QStringLiteral("F_CHIBAN"), QStringLiteral("F_CHIBAN"), QString(), QString(), 16},
        {QStringLiteral("F_KAKUCHI_KAKAKU"), QStringLiteral("F_KAKUCHI_KAKAKU"), QStringLiteral("#,##0"),
         QStringLiteral(" 円／㎡"), 15},
        {QStringLiteral("F_ZANCHI_BAIKYAKU_KAKAKU"), QStringLiteral("F_ZANCHI_BAIKYAKU_KAKAKU"),
         QStringLiteral("#,##0.##"), QStringLiteral(" 円／㎡"), 15},
        {QStringLiteral("F_HOSHOGAKU_TANKA"), QStringLiteral("F_HOSHOGAKU_TANKA"), QStringLiteral("#,##0.##"),
         QStringLiteral(" 円／㎡"), 15},
        {QStringLiteral("F_ZANCHI_MENSEKI"), QStringLiteral("F_ZANCHI_MENSEKI"), QStringLiteral("#,##0.00"),
         QStringLiteral(" ㎡"), 13},
        {QStringLiteral("F_HOSHOGAKU"), QStringLiteral("F_HOSHOGAKU"), QStringLiteral("#,##0"), QStringLiteral(" 円"),
         16},
    };
    return cells;
}

const IchiranCell& ichiranCell(const QString& column) {
    for (const IchiranCell& cell : zanchiIchiranCells())
        if (cell.column == column)
            return cell;
    raiseVbError(vberr::SubscriptOutOfRange);
}

QString ichiranFigure(double value, const QString& pattern) {
    if (pattern.endsWith(QStringLiteral(".##")))
        return FormatNumberEx(value, pattern, 0);
    return Format(value, pattern);
}

}  // namespace uchiwake

namespace {

QString textOf(const TableRecord& record, const QString& column) {
    return CStr(NzStr(record.COLDATA(column)));
}

// What a place of a form 10-1 row shows: the compensation and its figure per m² of the sheet the
// parcel is on, the other places their column.
QVariant ichiranValue(const ClsTOMZanchi& record, const QString& column) {
    if (column == QLatin1String("F_HOSHOGAKU"))
        return record.Compensation();
    if (column == QLatin1String("F_HOSHOGAKU_TANKA"))
        return record.CompensationPerSquareMetre();
    return record.COLDATA(column);
}

// The two prices of a row, the acquired parcel's and the remaining land's sale price, whose
// difference is the compensation per m² of form 10-2-1.
const QString kParcelPrice = QStringLiteral("F_KAKUCHI_KAKAKU");
const QString kSalePrice = QStringLiteral("F_ZANCHI_BAIKYAKU_KAKAKU");

// What a row shows in place of the two prices for a parcel on a leasehold sheet, whose
// compensation per m² is no difference of two prices the row could show: the sheet whose
// figures the row carries and, for form 10-2-2, that its amount is cut to hundreds (form 10-2-3's
// amounts are its figures per m², cut to hundreds, times the area). "" for form 10-2-1.
QString leaseholdNote(ClsTOMZanchi::CalcSheet sheet) {
    switch (sheet) {
    case ClsTOMZanchi::CalcSheet::Leasehold:
        return ClsTOMZanchi::SheetTitle(sheet) + QStringLiteral("による\n（補償額は百円未満切捨て）");
    case ClsTOMZanchi::CalcSheet::LeaseholdNoRelocation:
        return ClsTOMZanchi::SheetTitle(sheet) + QStringLiteral("による");
    case ClsTOMZanchi::CalcSheet::NoLeasehold: break;
    }
    return QString();
}

}  // namespace

void ClsRpt_CoRpt::PrintZanchiIchiranRow(ClsTOMZanchi& obTFmt, qint32 n, qint32) {
    if (n == 1)
        SetRangeValue(m_job.obOutSheet, rowName(QStringLiteral("F_HYOJUNCHI_KAKAKU"), 1),
                      yenPerSquareMetre(NzVal(obTFmt.COLDATA(QStringLiteral("F_HYOJUNCHI_KAKAKU")))));
    const QString note = leaseholdNote(obTFmt.SheetInUse());
    for (const IchiranCell& cell : zanchiIchiranCells()) {
        const QString place = rowName(cell.stem, n);
        if (!note.isEmpty() && (cell.column == kParcelPrice || cell.column == kSalePrice)) {
            // The two places become one, which names the sheet in the lot number's smaller type, so
            // that two lines fit the row.
            if (cell.column == kParcelPrice) {
                MergeRange(m_job.obOutSheet, place, rowName(ichiranCell(kSalePrice).stem, n));
                SetRangeHAlign(m_job.obOutSheet, place, xl::kHAlignCenter);
                SetRangeFontSize(m_job.obOutSheet, place, kChibanSmallSize);
                SetRangeValue(m_job.obOutSheet, place, note);
            }
            continue;
        }
        const QVariant value = ichiranValue(obTFmt, cell.column);
        if (cell.pattern.isEmpty()) {
            const QString text = CStr(NzStr(value));
            if (GetRowMaxLength(text) > kChibanBytes)
                SetRangeFontSize(m_job.obOutSheet, place, kChibanSmallSize);
            SetRangeValue(m_job.obOutSheet, place, text);
        } else {
            SetRangeValue(m_job.obOutSheet, place, ichiranFigure(NzVal(value), cell.pattern) + cell.unit);
        }
    }
}

void ClsRpt_CoRpt::PrintZanchiIchiran(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) {
    if (!m_dbOsmira)
        return;
    const QString jyokyo = ClsTOMJyokyo::definition().name();
    const QString taisho = ClsTOMTaisho::definition().name();
    RecordsetPtr parcels;
    skipFailure([&] {
        parcels = m_dbOsmira->openSnapshot(
            QStringLiteral("SELECT %1.F_HYOJUN_FUGOU, %2.* FROM %2, %1 WHERE ((%2.F_JYOKYO_CODE = %1.F_CODE) AND "
                           "(%1.F_CODE = ?) AND (F_ZAN_KBN = ?)) ORDER BY %1.F_FUGOU, %2.F_GYO")
                .arg(jyokyo, taisho),
            {obTFmt.COLDATA(QStringLiteral("F_CODE")), ClsTOMTaisho::kZanKbnZanchi});
    });
    if (!parcels || parcels->eof()) {
        CloseRecordset(parcels);
        return;
    }
    const FormSheet form = zanchiIchiran();
    if (openTemplate(form.stem + reportFileExtension(), form.sheet)) {
        // A page comes with its first row: parcels that do not load leave no empty page behind.
        qint32 n = kIchiranRows;
        qint32 i = -1;
        for (; !parcels->eof(); parcels->moveNext()) {
            ClsTOMZanchi record;
            QString symbol;
            QVariant bikou;
            qint32 code = 0;
            skipFailure([&] {
                symbol = CStr(NzStr(parcels->value(QStringLiteral("F_HYOJUN_FUGOU"))));
                bikou = parcels->value(QStringLiteral("F_BIKOU"));
                code = CLng(NzVal(parcels->value(QStringLiteral("F_CODE"))));
            });
            record.Clear();
            if (!record.LoadData(*m_dbOsmira, m_dbZanchiRitu, code))
                continue;
            if (++n > kIchiranRows) {
                if (!addPage())
                    break;
                ++i;
                n = 1;
            }
            if (n == 1) {
                putValue(QStringLiteral("F_CHIIKI"), QStringLiteral("（標－") + toWide(symbol) + QStringLiteral("）"));
                const QString number = i > 0 ? QStringLiteral("(%1)").arg(i) : QString();
                renamePage(m_job.obOutSheet.sheet().name() + number + QStringLiteral("(標") + toWide(symbol) +
                           QLatin1Char(')'));
            }
            putValue(rowName(QStringLiteral("F_BIKOU"), n), CStr(NzStr(bikou)));
            // A row that fails stops where it failed; the next parcel takes the next row.
            skipFailure([&] { PrintZanchiIchiranRow(record, n, ePrintMode); });
        }
    }
    closeTemplate();
    CloseRecordset(parcels);
}

bool ClsRpt_CoRpt::Print16(ClsTOMZanchi& obTFmt, qint32 ePrintMode) {
    m_singlePrint = true;
    PrintZanchiIchiranRow(obTFmt, ePrintMode, ePrintMode);
    return false;
}

bool ClsRpt_CoRpt::Print16Area(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) {
    m_singlePrint = true;
    const qint32 before = reportPageCount();
    PrintZanchiIchiran(obTFmt, ePrintMode);
    return reportPageCount() > before;
}

void ClsRpt_CoRpt::PrintZanchiSantei(ClsTOMZanchi& obTFmt, qint32) {
    // Forms 10-2-2 and 10-2-3 have no page: a parcel on one of them is not printed on 10-2-1's,
    // whose figures are not its compensation.
    if (!m_dbOsmira || obTFmt.SheetInUse() != ClsTOMZanchi::CalcSheet::NoLeasehold)
        return;
    ClsTOMTaisho parcel;
    parcel.Clear();
    parcel.setCOLDATA(QStringLiteral("F_CODE"), obTFmt.COLDATA(QStringLiteral("F_TAISHO_CODE")));
    parcel.ReadPrimary(*m_dbOsmira);
    ClsTOMJyokyo area;
    area.Clear();
    area.setCOLDATA(QStringLiteral("F_CODE"), parcel.COLDATA(QStringLiteral("F_JYOKYO_CODE")));
    area.ReadPrimary(*m_dbOsmira);

    const FormSheet form = zanchiSantei();
    // Errors reach the caller: the template is closed on the way out all the same.
    struct Closing {
        ClsRpt_CoRpt& job;
        ~Closing() { job.closeTemplate(); }
    } closing{*this};
    if (!openTemplate(form.stem + reportFileExtension(), form.sheet) || !addPage())
        return;
    // Parcels of one area printed one by one into a job still get names of their own.
    const QString symbol = toWide(textOf(area, QStringLiteral("F_HYOJUN_FUGOU")));
    const QString name = m_job.obOutSheet.sheet().name();
    QString suffix = QStringLiteral("(標") + symbol + QLatin1Char(')');
    for (qint32 k = 2; SheetExists(m_job.obOutBook, name + suffix); ++k)
        suffix = QStringLiteral("(標") + symbol + QStringLiteral("－") + QString::number(k) + QLatin1Char(')');
    m_job.obOutBook->renameSheet(m_job.obOutSheet.index(), name + suffix);

    QString baikyaku;
    for (const SanteiCell& cell : zanchiSanteiCells()) {
        QString value;
        switch (cell.value) {
        case SanteiValue::Text: value = textOf(obTFmt, cell.column); break;
        case SanteiValue::Pattern: value = Format(NzVal(obTFmt.COLDATA(cell.column)), cell.pattern); break;
        case SanteiValue::Youto:
            value = NzVal(obTFmt.COLDATA(QStringLiteral("F_CHIIKI_KBN"))) == 5 ? QStringLiteral("宅地見込地地域")
                                                                                  : textOf(obTFmt, cell.column);
            break;
        case SanteiValue::BaikyakuRate: value = Format(Val(baikyaku) / 100, cell.pattern); break;
        case SanteiValue::Sokyu: {
            const QString second = textOf(obTFmt, QStringLiteral("F_SOKYU_BUN2"));
            value = textOf(obTFmt, cell.column) + (second.isEmpty() ? QString() : QLatin1Char('(') + second + QLatin1Char(')'));
            break;
        }
        }
        // The rate over 100 is the whole percentage as printed, not the stored one.
        if (cell.names.first() == QStringLiteral("F_BAIKYAKU_HOSEI"))
            baikyaku = value;
        for (const QString& place : cell.names)
            SetRangeValue(m_job.obOutSheet, place, value);
    }
}

bool ClsRpt_CoRpt::Print19(ClsTOMZanchi& obTFmt, qint32 ePrintMode) {
    m_singlePrint = true;
    const qint32 before = reportPageCount();
    PrintZanchiSantei(obTFmt, ePrintMode);
    return reportPageCount() > before;
}

}  // namespace pel
