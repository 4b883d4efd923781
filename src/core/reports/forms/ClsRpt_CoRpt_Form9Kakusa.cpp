// Forms 9-2 to 9-11 (標準地価格から各画地への比準の内訳): the single-form entry, the dispatcher by
// region kind, the nine fillers and the one engine that fills every page from its table.

#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/form6/Form6Model.h"
#include "core/reports/forms/Form9Kakusa.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTaisho.h"

namespace pel {

using namespace form9;

namespace form9 {

namespace {

// The pages of one area being filled.
class KakusaFiller {
public:
    // The job, page table and model are held by reference and must outlive the filler. `written`
    // may be null; when given, it collects the names of the ranges written and shapes shown.
    KakusaFiller(ClsRpt_CoRpt& job, const KakusaPage& page, const QString& youto, Form6Model& model, bool bZeroOutput,
                 QStringList* written)
        : m_job(job), m_page(page), m_youto(youto), m_model(model), m_zero(bZeroOutput), m_written(written) {}

    // Has to run once on every sheet before its parcels, since each copy needs its own heading.
    // The symbol is widened: "1" gives "(標－１)".
    void startSheet(const QString& hyojunFugou) {
        show(QString(), false);
        put(QStringLiteral("F_CHIIKI"), QStringLiteral("(標－") + toWide(hyojunFugou) + QStringLiteral(")"));
    }

    // Fills one parcel's slot by walking the page table. Cells are numbered straight through all
    // the conditions and ratios once per condition, with the total last: conditions of 3 and 2
    // items use cells 1 to 5, ratios 1 and 2, and ratio 3 for the total. The order of the table
    // therefore decides the range names, and moving an item moves every number after it.
    void parcel(qint32 slot, qint32 tree, const QString& fugou) {
        // indexOf answers -1 for a use the page does not list, which becomes 0 here and shows no
        // circle; the first listed use gives F_CIR_1.
        const qint32 mark = qint32(m_page.circles.indexOf(m_youto)) + 1;
        if (mark > 0)
            show(QStringLiteral("F_CIR_%1").arg(mark), true);
        const QString i = QString::number(slot);
        put(QStringLiteral("F_BAISHU_NO_") + i, fugou);
        qint32 n = 0;
        qint32 k = 0;
        for (const KakusaJyoken& jyoken : m_page.jyoken) {
            // The number goes up even when the cell ends up unwritten, so a skipped item does not
            // shift the ones after it.
            for (const KakusaItem& item : jyoken.items)
                cell(++n, i, tree, jyoken, item);
            ratio(++k, i, m_model.JyokenShuseiKakusaString(tree, jyoken.name),
                  m_page.sonotaTwoDecimals && jyoken.name == QStringLiteral("その他条件"));
        }
        ratio(++k, i, m_model.TotalShuseiKakusaString(tree), false);
    }

private:
    void put(const QString& name, const QString& text) {
        if (m_written)
            m_written->append(name);
        SetRangeValue(m_job.excelJob().obOutSheet, name, text);
    }
    // Only shapes being shown are added to the list; hiding leaves no entry.
    void show(const QString& name, bool visible) {
        if (m_written && visible)
            m_written->append(name);
        SetShapeVisible(m_job.excelJob().obOutSheet, name, visible);
    }
    // Writes the text unless it is neutral and only differentials print; red when everything prints
    // and the text differs from the neutral value.
    void write(const QString& name, double value, const QString& text, bool factor) {
        // With only differentials wanted, a value of 0 leaves the cell as the sheet has it.
        if (!m_zero && value == 0)
            return;
        put(name, text);
        // The comparison uses the printed text, so it works after rounding: a factor of 1.003
        // prints as "1.00" and stays uncoloured, while "1.05" turns red.
        if (m_zero && NzVal(text) != (factor ? 1.0 : 0.0))
            SetRangeFontColor(m_job.excelJob().obOutSheet, name, 255);
    }
    // The model gives the difference in percent. A condition printed as a factor turns -5 into
    // "0.95"; otherwise the model's own text is printed.
    void item(const QString& name, qint32 tree, const QString& jyoken, const QString& komoku, bool factor) {
        const QString s = m_model.ShuseiKakusaString(tree, jyoken, komoku, 0, QString());
        const double v = NzVal(s);
        write(name, v, factor ? Format(1 + v / 100, QStringLiteral("0.00")) : s, factor);
    }
    void cell(qint32 n, const QString& i, qint32 tree, const KakusaJyoken& jyoken, const KakusaItem& it) {
        const QString name = QStringLiteral("F_DATA%1_").arg(n) + i;
        switch (it.cell) {
        case KakusaCell::Item:
            item(name, tree, jyoken.name, it.komoku, jyoken.factor);
            break;
        case KakusaCell::MarkedUses:
            // For a use that the page does not circle the cell stays unwritten, even when neutral
            // values are to be printed.
            if (m_page.circles.contains(m_youto))
                item(name, tree, jyoken.name, it.komoku, jyoken.factor);
            break;
        case KakusaCell::Road:
            // The komoku of the table is not used for this kind; RatedRoadItem picks the item from
            // the model for each parcel.
            item(name, tree, jyoken.name, RatedRoadItem(m_model, tree, jyoken.name), jyoken.factor);
            break;
        case KakusaCell::Species: {
            item(name, tree, jyoken.name, it.komoku, jyoken.factor);
            // The species the standard land is rated on follows in the same cell.
            QString species = speciesItems().last();
            for (const QString& s : speciesItems().mid(0, speciesItems().size() - 1)) {
                if (!Trim(m_model.RankValue(1, jyoken.name, s)).isEmpty()) {
                    species = s;
                    break;
                }
            }
            // This second write goes to the same range and replaces the first. When only
            // differentials print, a species value of 0 writes nothing and the first text stays.
            item(name, tree, jyoken.name, species, jyoken.factor);
            break;
        }
        // The percentages are added first and converted once: 3 and -5 give -2 and print as
        // "0.98", not as the product of 1.03 and 0.95. The result is written as a factor whatever
        // the condition's own setting.
        case KakusaCell::Combined: {
            double sum = 0;
            for (const QString& komoku : combinedItems())
                sum += NzVal(m_model.ShuseiKakusaString(tree, jyoken.name, komoku, 0, QString()));
            write(name, sum, Format(sum / 100 + 1, QStringLiteral("0.00")), true);
            break;
        }
        }
    }
    // Ratios are printed whether or not neutral values were asked for. Both 0 and 100 become
    // "100.00"; 97.5 becomes "97.50" with twoDecimals and otherwise keeps the model's text. The
    // denominator is fixed at 100.
    void ratio(qint32 k, const QString& i, QString c, bool twoDecimals) {
        const double v = NzVal(c);
        if (v == 0 || v == 100)
            c = QStringLiteral("100.00");
        else if (twoDecimals)
            c = Format(v, QStringLiteral("0.00"));
        put(QStringLiteral("F_T%1_BUNSHI_").arg(k) + i, c);
        put(QStringLiteral("F_T%1_BUNBO_").arg(k) + i, QStringLiteral("100"));
    }

    ClsRpt_CoRpt& m_job;
    const KakusaPage& m_page;
    QString m_youto;
    Form6Model& m_model;
    // True prints neutral values too and marks the differing ones red; false prints only the
    // differences, uncoloured.
    bool m_zero;
    QStringList* m_written;
};

}  // namespace

void fillKakusaPages(ClsRpt_CoRpt& job, const KakusaPage& page, const QString& youto, const QString& hyojunFugou,
                     const QList<KakusaParcel>& parcels, Form6Model& model,
                     const std::function<qint32(qint32)>& treeIndex, bool bZeroOutput, QStringList* written) {
    // Returning before the template is opened means an area without parcels adds no page.
    if (parcels.isEmpty())
        return;
    if (job.openTemplate(page.stem + reportFileExtension(), page.page) && job.addPage()) {
        KakusaFiller filler(job, page, youto, model, bZeroOutput, written);
        filler.startSheet(hyojunFugou);
        qint32 slot = 1;
        for (const KakusaParcel& parcel : parcels) {
            // The check is made when a parcel is waiting, not after a slot is filled, so exactly
            // kKakusaSlots parcels stay on one sheet and one more starts the second.
            if (slot > kKakusaSlots) {
                // A failed copy drops this parcel and the rest; the sheets filled stay.
                if (!job.addPage())
                    break;
                filler.startSheet(hyojunFugou);
                slot = 1;
            }
            // The model knows parcels by tree index and the list by record code, so the code is
            // translated here for each parcel.
            filler.parcel(slot, treeIndex(parcel.code), parcel.fugou);
            ++slot;
        }
    }
    // Reached on every normal way out of the block above, including a template that did not open
    // and a page that could not be added.
    job.closeTemplate();
}

}  // namespace form9

// ---- Entry and dispatcher ---------------------------------------------------------------------------

bool ClsRpt_CoRpt::Print15Single(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 lnChiikiBunki,
                                 qint32 ePrintMode) {
    m_singlePrint = true;
    // Asked once, before any page is made, so that one answer holds for every sheet of the job.
    const bool bZeroOutput =
        MsgBox(QStringLiteral("提出用として格差の無い項目も値を出力しますか？"), vbYesNo | vbQuestion) == vbYes;
    // The fillers return nothing, so the growth of the page count is the only sign that something
    // was printed.
    const qint32 before = reportPageCount();
    Print15ByKind(lnChiikiBunki, obTFmt, szPath, ePrintMode, bZeroOutput);
    return reportPageCount() > before;
}

// Kinds 1 to 8 lead to pages 9-2 to 9-11. There are more pages than kinds because kinds 3 and 5
// each choose between two pages by the area's use name. Any other number prints nothing.
void ClsRpt_CoRpt::Print15ByKind(qint32 eChiikiKbn, ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode,
                                 bool bZeroOutput) {
    switch (eChiikiKbn) {
    case 1: PrintBaishuKakusaJyutaku(obTFmt, szPath, ePrintMode, bZeroOutput); break;
    case 2: PrintBaishuKakusaBessou(obTFmt, szPath, ePrintMode, bZeroOutput); break;
    case 3: PrintBaishuKakusaShogyo(obTFmt, szPath, ePrintMode, bZeroOutput); break;
    case 4: PrintBaishuKakusaKougyo(obTFmt, szPath, ePrintMode, bZeroOutput); break;
    case 5: PrintBaishuKakusaMikomi(obTFmt, szPath, ePrintMode, bZeroOutput); break;
    case 6: PrintBaishuKakusaRinchi(obTFmt, szPath, ePrintMode, bZeroOutput); break;
    case 7: PrintBaishuKakusaTachi(obTFmt, szPath, ePrintMode, bZeroOutput); break;
    case 8: PrintBaishuKakusaHatakechi(obTFmt, szPath, ePrintMode, bZeroOutput); break;
    default: break;
    }
}

// ---- The fillers ------------------------------------------------------------------------------------

struct ClsRpt_CoRpt::KakusaArea {
    // Owned here because the model and the tree lookup both refer to it while the pages are
    // filled; the area must outlive that work.
    std::unique_ptr<ClsYouinAll> youin;
    QList<KakusaParcel> parcels;
};

// Loads the factor data of the area and the list of its parcels in F_GYO order, which is the order
// of the slots on the pages. A missing database is raised as an error, not treated as an area
// without parcels.
ClsRpt_CoRpt::KakusaArea ClsRpt_CoRpt::loadKakusaArea(ClsTOMJyokyo& obTFmt, const QString& szPath) {
    if (!m_dbOsmira)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("オブジェクト変数が設定されていません。"));
    KakusaArea area;
    area.youin = std::make_unique<ClsYouinAll>();
    ClsYouinAll& youin = *area.youin;
    // The settings and the database have to be in place before LoadData, which loads under them.
    youin.setTree(true);
    youin.DBPath(szPath);
    youin.setYouinKbn(1);
    youin.setHyojunHikakuKbn(1);
    youin.setDBObj(*m_dbOsmira);
    youin.setSanteiKbn(1);
    youin.LoadData(obTFmt);
    // The acquired parcels: remaining parcels (F_ZAN_KBN 2) print on no page.
    RecordsetPtr rows = m_dbOsmira->openSnapshot(
        QStringLiteral("SELECT * FROM %1 WHERE (F_JYOKYO_CODE = ?) AND (F_ZAN_KBN <> 2 OR F_ZAN_KBN IS NULL) "
                       "ORDER BY F_GYO")
            .arg(ClsTOMTaisho::definition().name()),
        {obTFmt.COLDATA(QStringLiteral("F_CODE"))});
    // Rows whose F_ZAN_KBN is NULL are included: in SQL a comparison of NULL with 2 is never true,
    // so the query needs its separate IS NULL test to keep them.
    ClsTOMTaisho parcel;
    for (; !rows->eof(); rows->moveNext()) {
        parcel.RsToObj(*rows);
        // Only the code and the symbol are kept, so the one record can be reused for each row and
        // the recordset closed before any printing.
        area.parcels.append(KakusaParcel{CLng(NzVal(parcel.COLDATA(QStringLiteral("F_CODE")))),
                                         CStr(NzStr(parcel.COLDATA(QStringLiteral("F_FUGOU"))))});
    }
    CloseRecordset(rows);
    return area;
}

// The model and the lookup function share the area's factor data, so the indexes handed out by
// TreeIndex match the tree that the model reads. Both are used only during this call.
void ClsRpt_CoRpt::printBaishuKakusa(ClsTOMJyokyo& obTFmt, KakusaArea& area, const form9::KakusaPage& page,
                                     bool bZeroOutput) {
    YouinForm6Model model(*area.youin);
    ClsYouinAll& youin = *area.youin;
    fillKakusaPages(*this, page, CStr(NzStr(obTFmt.COLDATA(QStringLiteral("F_YOUTO_NAME")))),
                    CStr(NzStr(obTFmt.COLDATA(QStringLiteral("F_HYOJUN_FUGOU")))), area.parcels, model,
                    [&youin](qint32 code) { return youin.TreeIndex(code); }, bZeroOutput);
}

// Loads and prints in one go, for pages that can be chosen without looking at the parcels first.
void ClsRpt_CoRpt::printBaishuKakusaOn(const QString& szPage, ClsTOMJyokyo& obTFmt, const QString& szPath,
                                       bool bZeroOutput) {
    KakusaArea area = loadKakusaArea(obTFmt, szPath);
    printBaishuKakusa(obTFmt, area, kakusaPage(szPage), bZeroOutput);
}

// The print mode is left unnamed because it is not used; the parameter keeps the fillers alike for
// the dispatcher. The same goes for the others that leave it unnamed.
void ClsRpt_CoRpt::PrintBaishuKakusaJyutaku(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32, bool bZeroOutput) {
    printBaishuKakusaOn(QStringLiteral("9-2"), obTFmt, szPath, bZeroOutput);
}

void ClsRpt_CoRpt::PrintBaishuKakusaBessou(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32, bool bZeroOutput) {
    printBaishuKakusaOn(QStringLiteral("9-3"), obTFmt, szPath, bZeroOutput);
}

void ClsRpt_CoRpt::PrintBaishuKakusaShogyo(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32, bool bZeroOutput) {
    // The use name chooses the page: the suburban roadside one, or 9-4 for every other (also none).
    const bool kougai = CStr(NzStr(obTFmt.COLDATA(QStringLiteral("F_YOUTO_NAME")))) == kougaiYouto();
    printBaishuKakusaOn(kougai ? QStringLiteral("9-5") : QStringLiteral("9-4"), obTFmt, szPath, bZeroOutput);
}

void ClsRpt_CoRpt::PrintBaishuKakusaKougyo(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32, bool bZeroOutput) {
    printBaishuKakusaOn(QStringLiteral("9-6"), obTFmt, szPath, bZeroOutput);
}

void ClsRpt_CoRpt::PrintBaishuKakusaMikomi(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode,
                                           bool bZeroOutput) {
    // Loaded before the page is chosen because an area without parcels must stop here for either
    // page.
    KakusaArea area = loadKakusaArea(obTFmt, szPath);
    if (area.parcels.isEmpty())
        return;
    // The small-scale development uses have their own page, made by its own filler; when that adds
    // nothing, no 9-7 page stands in for it.
    if (shoukiboYoutos().contains(CStr(NzStr(obTFmt.COLDATA(QStringLiteral("F_YOUTO_NAME")))))) {
        // This filler loads the area again for itself; on this path the copy loaded above served
        // only for the test for parcels.
        PrintBaishuKakusaMikomiShoukibo(obTFmt, szPath, ePrintMode, bZeroOutput);
        return;
    }
    printBaishuKakusa(obTFmt, area, kakusaPage(QStringLiteral("9-7")), bZeroOutput);
}

// Kind 5 leads here by way of PrintBaishuKakusaMikomi; the dispatcher has no number for this page.
void ClsRpt_CoRpt::PrintBaishuKakusaMikomiShoukibo(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32,
                                                   bool bZeroOutput) {
    printBaishuKakusaOn(QStringLiteral("9-8"), obTFmt, szPath, bZeroOutput);
}

void ClsRpt_CoRpt::PrintBaishuKakusaRinchi(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32, bool bZeroOutput) {
    printBaishuKakusaOn(QStringLiteral("9-9"), obTFmt, szPath, bZeroOutput);
}

void ClsRpt_CoRpt::PrintBaishuKakusaTachi(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32, bool bZeroOutput) {
    printBaishuKakusaOn(QStringLiteral("9-10"), obTFmt, szPath, bZeroOutput);
}

void ClsRpt_CoRpt::PrintBaishuKakusaHatakechi(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32,
                                              bool bZeroOutput) {
    printBaishuKakusaOn(QStringLiteral("9-11"), obTFmt, szPath, bZeroOutput);
}

}  // namespace pel
