// Form 2 (様式第２号 標準地評価調書), the standard lands of the case with every price held for them.

#include "core/reports/ClsRpt_CoRpt.h"

#include "core/common/CoRpt.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/reports/forms/CoverForms.h"

namespace pel {

using cover::passOver;

namespace {

// Lays out the standard lands side by side, one numbered column each, in the order of F_FUGOU. A
// first pass over the areas recomputes their highest and lowest prices and saves what changed; a
// second pass reads the areas again, puts the computed figures over the stored ones and writes the
// rows that the form's table describes. The two passes are joined by area code, so an area missing
// from the first still prints from its record. A new page is begun when an area no longer fits,
// and most steps run under passOver so that one failure does not end the form.
const QString kPricePattern = QStringLiteral("###,###");

// Both passes use this query; its order decides which column and page an area gets.
QString areaQuery() {
    return QStringLiteral("SELECT * FROM %1 ORDER BY F_FUGOU").arg(ClsTOMJyokyo::definition().name());
}

// The first similar area of the area whose point column is filled, loaded into obRuiji.
bool readFirstRuiji(Database* db, ClsTOMJyokyo& obJyokyo, ClsTOMRuiji& obRuiji, const QString& szNoColumn) {
    // Clearing first keeps the points of the area read before from showing through when this one
    // has none.
    obRuiji.Clear();
    RecordsetPtr rows;
    bool found = false;
    try {
        // A column name cannot be bound as a parameter, so it goes into the SQL text and must be a
        // fixed name, as both callers pass; the area code is bound. The comparison with '' drops
        // NULL as well as empty values.
        rows = db->openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE ((F_JYOKYO_CODE = ?) AND (%2 <> '')) ORDER BY F_GYO")
                                    .arg(ClsTOMRuiji::definition().name(), szNoColumn),
                                {obJyokyo.COLDATA(QStringLiteral("F_CODE"))});
        if (!rows->eof()) {
            obRuiji.RsToObj(*rows);
            found = true;
        }
    } catch (const std::exception&) {
    }
    // This stands outside the try so that the recordset is closed after a failed load too; it is
    // null when opening it failed.
    if (rows)
        CloseRecordset(rows);
    // False covers both no matching row and a failed read, and callers cannot tell them apart.
    return found;
}

}  // namespace

bool ClsRpt_CoRpt::Print02(qint32 ePrintMode) {
    m_singlePrint = true;
    const qint32 before = reportPageCount();
    ClsTOMTitle title;
    readTitle(title);
    PrintHyojunChosho(title, ePrintMode, 0);
    return reportPageCount() > before;
}

// Maps area code to the pair highest, lowest. The database is dereferenced without a check, so the
// caller must make sure it is open.
QHash<qint32, std::pair<double, double>> ClsRpt_CoRpt::ReSaveKobetsuYouin() {
    QHash<qint32, std::pair<double, double>> prices;
    ClsYouinAll youin;
    youin.setTree(true);
    youin.DBPath(m_path);
    youin.setYouinKbn(1);
    youin.setHyojunHikakuKbn(1);
    youin.setDBObj(*m_dbOsmira);
    youin.setSanteiKbn(1);
    RecordsetPtr areas = m_dbOsmira->openSnapshot(areaQuery());
    ClsTOMJyokyo area;
    for (; !areas->eof(); areas->moveNext()) {
        area.RsToObj(*areas);
        const qint32 code = CLng(NzVal(area.COLDATA(QStringLiteral("F_CODE"))));
        // An empty code reads as 0 and could not be matched to its area later.
        if (code == 0)
            continue;
        // The prices are filed before the save, so a save that throws does not lose them; a load
        // that throws leaves no entry for the area.
        passOver([&] {
            youin.LoadData(area);
            prices.insert(code, {youin.SaikouKakaku(), youin.SaiteiKakaku()});
            // What is stored already is not written again; a file that cannot be written keeps
            // what it holds, and the figures just computed print all the same.
            youin.SaveChangedData();
        });
    }
    CloseRecordset(areas);
    return prices;
}

bool ClsRpt_CoRpt::ReadFirstRuijiKouji(ClsTOMJyokyo& obJyokyo, ClsTOMRuiji& obRuiji) {
    return readFirstRuiji(m_dbOsmira.get(), obJyokyo, obRuiji, QStringLiteral("F_KOUJI_NO1"));
}

bool ClsRpt_CoRpt::ReadFirstRuijiKijun(ClsTOMJyokyo& obJyokyo, ClsTOMRuiji& obRuiji) {
    return readFirstRuiji(m_dbOsmira.get(), obJyokyo, obRuiji, QStringLiteral("F_KIJUN_NO1"));
}

void ClsRpt_CoRpt::PrintHyojunChosho(ClsTOMTitle& obTitle, qint32, qint32) {
    if (!m_dbOsmira)
        return;
    // Printing the form brings the parcel prices and the areas' highest and lowest prices up to
    // date first, and prints the figures computed; an area that cannot be computed prints what
    // is stored.
    QHash<qint32, std::pair<double, double>> computed;
    // The map is assigned only when the whole pass returns. If it throws, the map stays empty and
    // every area prints its stored prices.
    passOver([&] { computed = ReSaveKobetsuYouin(); });

    // Opened after the recomputation so that the rows carry what it has just saved.
    RecordsetPtr areas;
    passOver([&] { areas = m_dbOsmira->openSnapshot(areaQuery()); });
    if (!areas || areas->eof()) {
        if (areas)
            CloseRecordset(areas);
        return;
    }
    // From here on each return, including those inside the loop, closes the recordset and then the
    // template. The early return above has to close the recordset itself.
    struct Closing {
        ClsRpt_CoRpt& job;
        RecordsetPtr& areas;
        ~Closing() {
            CloseRecordset(areas);
            job.closeTemplate();
        }
    } closing{*this, areas};
    if (!openTemplate(cover::kChoshoStem + reportFileExtension(), cover::kChoshoSheet) || !addPage())
        return;

    // The sheet is looked up at each call, so after addPage the same lambda writes to the new
    // page.
    const auto put = [&](const QString& name, const QVariant& value) {
        passOver([&] { SetRangeValue(m_job.obOutSheet, name, value); });
    };
    // Made once because every page carries it; month and day are not padded, as in 4月1日.
    QString jiten;
    passOver([&] {
        jiten = NzStr(obTitle.COLDATA(QStringLiteral("F_JITEN_ERA"))).toString() +
                FormatEraYear(CLng(NzVal(obTitle.COLDATA(QStringLiteral("F_JITEN_YEAR")))), QString()) +
                QStringLiteral("年") + QString::number(CLng(NzVal(obTitle.COLDATA(QStringLiteral("F_JITEN_MONTH"))))) +
                QStringLiteral("月") + QString::number(CLng(NzVal(obTitle.COLDATA(QStringLiteral("F_JITEN_DAY"))))) +
                QStringLiteral("日");
    });

    ClsTOMJyokyo area;
    ClsTOMRuiji ruiji;
    QVariant kanteiA;
    QVariant kanteiB;
    bool first = true;
    qint32 i = 1;
    // i is the column on the current page, not a count of areas.
    for (; !areas->eof(); areas->moveNext(), ++i) {
        passOver([&] { area.RsToObj(*areas); });
        const auto figures = computed.constFind(CLng(NzVal(area.COLDATA(QStringLiteral("F_CODE")))));
        if (figures != computed.cend()) {
            // Only the record in memory is changed here, for the Price rows to read.
            area.setCOLDATA(QStringLiteral("F_TOUGAI_SAIKOU_KAKAKU"), figures->first);
            area.setCOLDATA(QStringLiteral("F_TOUGAI_SAITEI_KAKAKU"), figures->second);
        }
        if (first) {
            first = false;
            kanteiA = area.COLDATA(QStringLiteral("F_KANTEI_A"));
            kanteiB = area.COLDATA(QStringLiteral("F_KANTEI_B"));
            put(cover::kTekiyo, obTitle.COLDATA(QStringLiteral("F_CHOSHO_SONOTA")));
        }
        // The test runs when a further area arrives, so an exactly full page is not followed by an
        // empty one. The date must be written before addPage moves the output to the next sheet;
        // the area in hand then takes column 1.
        if (i > cover::kChoshoAreas) {
            put(cover::kJiten, jiten);
            if (!addPage())
                return;
            i = 1;
        }
        // Every sheet shows the first standard land's appraisal firms.
        if (i == 1) {
            put(cover::kKanteiA, kanteiA);
            put(cover::kKanteiB, kanteiB);
        }
        const QString column = QStringLiteral("_%1").arg(i);
        for (const cover::ChoshoRow& row : cover::choshoRows()) {
            passOver([&] {
                switch (row.value) {
                case cover::ChoshoValue::AsStored:
                    put(row.stem + column, NzStr(area.COLDATA(row.column)).toString());
                    break;
                case cover::ChoshoValue::Fixed:
                    // For a Fixed row, column holds the text to print, not the name of a database
                    // column.
                    put(row.stem + column, row.column);
                    break;
                case cover::ChoshoValue::Wide:
                    put(row.stem + column, StrConv(NzStr(area.COLDATA(row.column)).toString(), vbWide));
                    break;
                case cover::ChoshoValue::Price: {
                    const double price = CDbl(NzVal(area.COLDATA(row.column)));
                    // A price of zero or below leaves both the figure and its unit as the template
                    // has them.
                    if (price > 0) {
                        put(row.stem + column, Format(price, kPricePattern));
                        if (!row.unit.isEmpty())
                            put(row.unit + column, cover::kYenPerM2);
                    }
                    break;
                }
                case cover::ChoshoValue::Kijun: {
                    // A benchmark point, written after a published one, takes the column's places.
                    const auto point = [&](double price, const char* no1, const char* no2, const char* no3) {
                        put(cover::kijunStem(i) + column, Format(price, kPricePattern));
                        put(cover::kijunUnitStem(i) + column, cover::kYenPerM2);
                        put(QStringLiteral("F_KIJUN_NAME") + column,
                            cover::pointNumber(NzStr(ruiji.COLDATA(QLatin1String(no1))).toString(),
                                               CLng(NzVal(ruiji.COLDATA(QLatin1String(no2)))),
                                               CLng(NzVal(ruiji.COLDATA(QLatin1String(no3))))));
                    };
                    // Both reads fill the same ruiji, so the published point has to be written
                    // before the next read clears it.
                    if (ReadFirstRuijiKouji(area, ruiji))
                        passOver([&] { point(ruiji.KoujiKakaku(), "F_KOUJI_NO1", "F_KOUJI_NO2", "F_KOUJI_NO3"); });
                    // When no benchmark point is found, the published one written above stays.
                    if (ReadFirstRuijiKijun(area, ruiji))
                        passOver([&] { point(ruiji.KijunKakaku(), "F_KIJUN_NO1", "F_KIJUN_NO2", "F_KIJUN_NO3"); });
                    break;
                }
                case cover::ChoshoValue::KijunName:
                    // Written with the price above.
                    break;
                }
            });
        }
    }
    // The loop dates only the pages it leaves, so the last page gets its date here.
    put(cover::kJiten, jiten);
}

}  // namespace pel
