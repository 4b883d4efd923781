// Forms 3, 4-1 and 4-2 of a report job: the comparison table of cases, the time-adjustment table
// and the fluctuation-rate table of each standard land.

#include "core/reports/ClsRpt_CoRpt.h"

#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/AreaRecord.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/records/reference/ComparableRecord.h"
#include "core/reports/forms/HijunForms.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "core/timeadjust/HendoPeriodRows.h"

#include <QScopeGuard>

#include <cmath>
#include <exception>

namespace pel {

namespace {

// Forms 3 and 4-1 write what they can: a cell whose value cannot be made is left as the template
// has it, and the next cell is written.
template <class Step>
void eachStep(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

QString text(const TableRecord& record, const char* column) {
    return CStr(NzStr(record.COLDATA(QLatin1String(column))));
}

double number(const TableRecord& record, const char* column) {
    return NzVal(record.COLDATA(QLatin1String(column)));
}

// The second calculator of forms 3 and 4-1: the case folder's periods and rates as stored, without
// the appraisers' rates the job's own calculator was given.
void loadStoredRates(ClsJitenShuseiT& calc, const QString& szPath) {
    eachStep([&] {
        calc.DBPath(szPath);
        calc.LoadData();
    });
}

// The job's stored-rates calculator (ClsRpt_CoRpt::storedRates) when it loads; otherwise
// `fresh`, loaded as far as it goes.
ClsJitenShuseiT& storedRatesOr(ClsJitenShuseiT* stored, ClsJitenShuseiT& fresh, const QString& szPath) {
    if (stored)
        return *stored;
    loadStoredRates(fresh, szPath);
    return fresh;
}

// The circumstances note of a case: its content and the correction's distance from 100 in
// brackets, "(売急ぎ5%)"; "" when the correction is 100 or not entered.
QString jijyoNaiyo(const ComparableRecord& record) {
    const double d = 100 - number(record, "F_JIREI_JIJYO_HOSEI");
    if (d == 0 || d == 100)
        return QString();
    QString naiyo = Trim(text(record, "F_JIREI_JIJYO_NAIYO_ETC"));
    if (naiyo.isEmpty())
        naiyo = Trim(text(record, "F_JIREI_JIJYO_NAIYO"));
    return QStringLiteral("(") + naiyo + CStr(std::abs(d)) + QStringLiteral("%)");
}

}  // namespace

// ---- Form 3 -----------------------------------------------------------------------------------------

bool ClsRpt_CoRpt::Print03(ClsTOMJyokyo& obTFmt, qint32& lnIndex) {
    m_singlePrint = true;
    const qint32 before = reportPageCount();
    const auto close = qScopeGuard([this] { closeTemplate(); });
    if (!openTemplate(form3::kFile + reportFileExtension(), form3::kSheet))
        return false;
    if (lnIndex == 1 && !addPage())
        return false;
    ClsTOMTitle title;
    readTitle(title);
    PrintHijunKakaku(obTFmt, title, lnIndex);
    return reportPageCount() > before;
}

void ClsRpt_CoRpt::PrintHijunKakaku(ClsTOMJyokyo& obTFmt, ClsTOMTitle&, qint32 lnIndex) {
    using namespace form3;
    const ExcelSheet sheet = m_job.obOutSheet;
    const int p = lnIndex;
    // The rates of the job's calculator go into the records it holds, so that each similar area
    // prices its comparables with them.
    eachStep([&] { m_jiten->SaveData(false); });
    QList<HikakuItem> items;
    eachStep([&] { items = GatherHikakuItems(*m_jiten, obTFmt, true); });
    ClsJitenShuseiT fresh;
    ClsJitenShuseiT& calc = storedRatesOr(storedRates(), fresh, m_path);

    bool anyTransaction = false;
    for (int c = 1; c <= std::min<int>(kColumns, int(items.size())); ++c) {
        const HikakuItem& item = items[c - 1];
        const TableRecord& holder = item.holder(obTFmt);
        // A case that no slot adopts has no number, differential or price to show.
        const CaseSlot* slot = item.caseSlot();
        const auto put = [&](const QString& stem, const QVariant& value) {
            SetRangeValue(sheet, columnName(stem, p, c), value);
        };
        anyTransaction = anyTransaction || item.kind == 3;
        eachStep([&] {
            SetRangeValue(sheet, panelName(kHyojunFugou, p),
                          StrConv(text(obTFmt, "F_HYOJUN_FUGOU"), vbWide));
        });
        eachStep([&] {
            if (slot)
                put(QStringLiteral("F_NUMBER"), StrConv(HikakuNumberText(item, obTFmt), vbWide));
        });
        eachStep([&] {
            calc.GetHendoTBL(HikakuPriceDate(item), obTFmt);
            put(QStringLiteral("F_JITEN_MONTH"),
                QStringLiteral("( ") + CStr(calc.GetHendoTBLlnTotalMonth()) + QStringLiteral("ヶ月修正 )"));
            put(QStringLiteral("F_JITEN_BUNSHI"), Format(calc.GetHendoTBLdTotalJiten(), QStringLiteral("##0.00")));
            put(QStringLiteral("F_JITEN_BUNBO"), QStringLiteral("100"));
        });
        eachStep([&] { put(QStringLiteral("F_KAKAKU"), Format(HikakuPrice(item), QStringLiteral("###,##0"))); });
        eachStep([&] {
            put(QStringLiteral("F_JIJYO_BUNSHI"), QStringLiteral("100"));
            // The correction the price was divided by: one not entered (0) counts as 100.
            put(QStringLiteral("F_JIJYO_BUNBO"),
                item.isPoint() ? QStringLiteral("100")
                               : Format(caseCircumstancesFactor(*item.record), QStringLiteral("##0.00")));
            if (item.isPoint())
                return;
            const QString naiyo = jijyoNaiyo(*item.record);
            if (naiyo.isEmpty())
                return;
            // A text such as (5%) would otherwise be read as a number.
            SetRangeNumberFormat(sheet, columnName(QStringLiteral("F_JIJYO_NAIYO"), p, c), QStringLiteral("@"));
            put(QStringLiteral("F_JIJYO_NAIYO"), naiyo);
        });
        // The built-on reduction stands on every column, 100 where the price has none (a point,
        // a case with none entered or struck out).
        eachStep([&] {
            put(QStringLiteral("F_TATE_BUNSHI"), QStringLiteral("100"));
            put(QStringLiteral("F_TATE_BUNBO"),
                item.isPoint() ? QStringLiteral("100")
                               : Format(caseBuiltOnFactor(*item.record), QStringLiteral("##0.00")));
        });
        eachStep([&] {
            put(QStringLiteral("F_HYOJUN_BUNSHI"), QStringLiteral("100"));
            if (slot)
                put(QStringLiteral("F_HYOJUN_BUNBO"),
                    Format(100 + number(holder, slot->differential), QStringLiteral("##0.00")));
        });
        eachStep([&] {
            put(QStringLiteral("F_CHIIKI_BUNSHI"),
                item.source == 2 ? Format(100 + number(holder, "F_CHIIKI_SHUSEI_KAKUSA"), QStringLiteral("##0.00"))
                                 : QStringLiteral("/"));
            put(QStringLiteral("F_CHIIKI_BUNBO"), QStringLiteral("100"));
        });
        eachStep([&] {
            if (slot)
                put(QStringLiteral("F_SHISAN_KAKAKU"), Format(number(holder, slot->price), QStringLiteral("###,##0")));
            if (!item.isPoint())
                return;
            const bool kouji = item.kind == 1;
            const double kijunKakaku =
                item.source == 2 ? (kouji ? item.ruiji->KoujiKakaku() : item.ruiji->KijunKakaku())
                                 : number(obTFmt, kouji ? "F_KIJUN_KAKAKU_A" : "F_KIJUN_KAKAKU_B");
            put(QStringLiteral("F_HIJUN_KAKAKU"), Format(kijunKakaku, QStringLiteral("###,##0")));
        });
    }
    // Transaction cases come first: with one printed, column 1 carries the comparison price.
    eachStep([&] {
        if (anyTransaction)
            SetRangeValue(sheet, columnName(QStringLiteral("F_HIJUN_KAKAKU"), p, 1),
                          Format(number(obTFmt, "F_HIJUN_KAKAKU"), QStringLiteral("#,##0")));
    });
    eachStep([&] {
        SetRangeValue(sheet, panelName(kHijunRiyu, p),
                      NzStr(obTFmt.COLDATA(QStringLiteral("F_HIJUN_RIYU"))));
    });
}

// ---- Form 4-1 ---------------------------------------------------------------------------------------

bool ClsRpt_CoRpt::Print04(ClsTOMJyokyo& obTFmt) {
    m_singlePrint = true;
    const qint32 before = reportPageCount();
    const auto close = qScopeGuard([this] { closeTemplate(); });
    if (!openTemplate(form41::kFile + reportFileExtension(), form41::kSheet) || !addPage())
        return false;
    ClsTOMTitle title;
    readTitle(title);
    m_job.lnPageLine = 1;
    PrintJitenShuseiRitsu(obTFmt, title);
    return reportPageCount() > before;
}

void ClsRpt_CoRpt::PrintJitenShuseiRitsu(ClsTOMJyokyo& obTFmt, ClsTOMTitle&) {
    using namespace form41;
    QList<HikakuItem> items;
    eachStep([&] { items = GatherHikakuItems(*m_jiten, obTFmt, false); });
    ClsJitenShuseiT fresh;
    ClsJitenShuseiT& calc = storedRatesOr(storedRates(), fresh, m_path);

    qint32 r = m_job.lnPageLine;
    for (const HikakuItem& item : items) {
        // The rows of one standard land go on over a new page rather than past the sheet's last.
        if (r > kRows) {
            if (!addPage())
                break;
            r = 1;
        }
        const ExcelSheet sheet = m_job.obOutSheet;
        const auto put = [&](const QString& name, const QVariant& value) { SetRangeValue(sheet, name, value); };
        eachStep([&] { put(rowName(QStringLiteral("F_NUMBER"), r), HikakuNumberText(item, obTFmt)); });
        eachStep([&] {
            calc.GetHendoTBL(HikakuPriceDate(item), obTFmt);
            put(rowName(QStringLiteral("F_MONTH"), r), CStr(calc.GetHendoTBLlnTotalMonth()) + QStringLiteral("ヶ月"));
        });
        qint32 n = 0;
        eachStep([&] { n = std::min(calc.GetJitenShuseiHendoArrayCnt(obTFmt), qint32(kPeriods)); });
        for (qint32 k = 1; k <= n; ++k) {
            // Period 1, the newest, stands in the last column.
            const int c = n - k + 1;
            eachStep([&] {
                const QString start = HijunPeriodDate(QString::number(calc.GetJitenShuseiHendoStartDate(k)));
                const QString end = HijunPeriodDate(QString::number(calc.GetJitenShuseiHendoEndDate(k)));
                if (!start.isEmpty() && !end.isEmpty())
                    put(QStringLiteral("%1_%2").arg(kHeadStem).arg(c), start + QStringLiteral("～") + end);
            });
            qint32 months = 0;
            eachStep([&] { months = calc.GetHendoTBLJitenMonthCnt(k); });
            if (months < 1)
                continue;
            eachStep([&] {
                const double rate = calc.GetJitenShuseiHendoRitsu(k);
                put(periodName(QStringLiteral("F_YEARRITU"), c, r), Format(rate, QStringLiteral("0.0")));
                // The sign of a falling rate comes with the number: 1-0.015×6／12.
                put(periodName(QStringLiteral("F_BUNSHI"), c, r),
                    (rate >= 0 ? QStringLiteral("1+") : QStringLiteral("1")) +
                        Format(rate / 100, QStringLiteral("0.##0")) + QStringLiteral("×") + CStr(months) +
                        QStringLiteral("／12"));
            });
            eachStep([&] {
                put(periodName(QStringLiteral("F_JITEN"), c, r),
                    QStringLiteral("=") + Format(calc.GetHendoTBLdJitenRitu(k), QStringLiteral("0.###0")));
            });
            put(bracketName(c, r, 1), QStringLiteral("("));
            put(bracketName(c, r, 2), QStringLiteral(")"));
        }
        eachStep([&] {
            put(rowName(QStringLiteral("F_GOUKEI"), r), CStr(calc.GetHendoTBLdTotalJiten() / 100));
            put(rowName(QStringLiteral("F_SHUSEIRITU"), r), CStr(calc.GetHendoTBLdTotalJiten()));
        });
        ++r;
    }
    // One empty row between two standard lands.
    m_job.lnPageLine = r + 1;
}

// ---- Form 4-2 ---------------------------------------------------------------------------------------

bool ClsRpt_CoRpt::Print05(ClsJitenShuseiT& obJitenShusei, ClsTOMJyokyo& obTFmtJyokyo, qint32) {
    const qint32 before = reportPageCount();
    const auto close = qScopeGuard([this] { closeTemplate(); });
    if (!openTemplate(form42::kFile + reportFileExtension(), form42::kSheet))
        return false;
    hendoPages(obJitenShusei, obTFmtJyokyo);
    return reportPageCount() > before;
}

bool ClsRpt_CoRpt::hendoPages(ClsJitenShuseiT& obJitenShusei, ClsTOMJyokyo& obTFmt) {
    for (qint32 i = 1; i <= obJitenShusei.KanteishiCnt(obTFmt); ++i) {
        const QString start = obJitenShusei.StartYYMMKanteishi(obTFmt, i);
        const QString end = obJitenShusei.EndYYMMKanteishi(obTFmt, i);
        if (obJitenShusei.GetKikanMonthCntKinrin(obTFmt, start, end) <= 0)
            continue;
        if (!addPage())
            return false;
        PrintHendoRitsuHikaku(obJitenShusei, obTFmt, i);
    }
    return true;
}

void ClsRpt_CoRpt::PrintHendoRitsuHikaku(ClsJitenShuseiT& obJitenShusei, ClsTOMJyokyo& obTFmt, qint32 lnIndex) {
    using namespace form42;
    const ExcelSheet sheet = m_job.obOutSheet;
    const QString start = HijunPeriodDate(obJitenShusei.StartYYMMKanteishi(obTFmt, lnIndex));
    const QString end = HijunPeriodDate(obJitenShusei.EndYYMMKanteishi(obTFmt, lnIndex));
    SetRangeValue(sheet, kJiten, end.isEmpty() ? start : start + QStringLiteral(" ～ ") + end);
    const QString fugou = StrConv(text(obTFmt, "F_HYOJUN_FUGOU"), vbWide);
    SetRangeValue(sheet, kChiiki, QStringLiteral("( 標－") + fugou + QStringLiteral(" )"));
    if (!m_singlePrint && sheet) {
        QString name = sheet.sheet().name() + QStringLiteral("(標") + fugou;
        if (lnIndex > 1)
            name += QStringLiteral("－") + QString::number(lnIndex);
        sheet.workbook()->renameSheet(sheet.index(), name + QStringLiteral(")"));
    }

    if (!m_dbOsmira)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("オブジェクト変数が設定されていません。"));
    // The period's own row: two periods may start in one year, and each keeps its rates, as the
    // time adjustment reads them. Without a row every rate reads 0 and every note empty.
    QStringList starts;
    for (qint32 i = 1; i <= obJitenShusei.KanteishiCnt(obTFmt); ++i)
        starts << obJitenShusei.StartYYMMKanteishi(obTFmt, i);
    clsTOMHendo row;
    row.Clear();
    ReadHendoPeriod(*m_dbOsmira, row, CLng(obTFmt.COLDATA(QStringLiteral("F_CODE"))),
                    obJitenShusei.StartYYMMKanteishi(obTFmt, lnIndex), starts);
    for (const Source& source : kSources) {
        const double rate = NzVal(row.COLDATA(QStringLiteral("F_HENDO_") + source.key));
        const QString memo = CStr(NzStr(row.COLDATA(QStringLiteral("F_MEMO_") + source.key)));
        if (rate == 0 && memo.isEmpty())
            continue;
        SetRangeValue(sheet, QStringLiteral("F_HENDO_") + source.key, Format(rate, QStringLiteral("0.0")));
        SetRangeValue(sheet, QStringLiteral("F_MEMO_") + source.key, memo);
    }
}

}  // namespace pel
