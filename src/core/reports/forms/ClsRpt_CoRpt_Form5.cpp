// Form 5 (標準地、取引事例地等調査カード): the survey cards of a neighbourhood area, the standard
// land's first, then one per adopted comparable of its similar areas and of the area itself.

#include "core/reports/ClsRpt_CoRpt.h"

#include "core/common/ClsDate.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/reports/forms/Form5Cards.h"
#include "core/timeadjust/ClsJitenShuseiT.h"

#include <functional>
#include <memory>

namespace pel {

namespace {

// The kind of a comparable decides the record class that is read, how the slot's numbers form its
// key, the word heading the card, and which date, price and remarks texts are printed. A new kind
// needs a branch in comparableOf and kubunOf as well as rows in kCardSlots.
enum class CardKind { Transaction, Published, Benchmark };

// The adopted comparables of an area or similar-area record that have a card, in card order
// (transaction-case slots 04 and 05 have none).
struct CardSlot {
    CardKind kind;
    // These members hold column names, not values; they are looked up in whichever record is
    // passed as the slots. An empty text in the no1 column means the slot is unused.
    const char* no1;
    const char* no2;
    const char* no3;  // nullptr for a transaction case
    // Copied into the comparable's F_JITEN for every kind, and for published and benchmark points
    // also printed as the price date.
    const char* jiten;
    const char* fugou;
};
// The rows are walked from top to bottom, so their order is the order of the cards. The same names
// are read from the area record and from the similar-area records, so a column named here must
// exist in both.
const CardSlot kCardSlots[] = {
    {CardKind::Transaction, "F_TJIREI_01_NO1", "F_TJIREI_01_NO2", nullptr, "F_TJIREI_01_JITEN", "F_TJIREI_01_FUGOU"},
    {CardKind::Transaction, "F_TJIREI_02_NO1", "F_TJIREI_02_NO2", nullptr, "F_TJIREI_02_JITEN", "F_TJIREI_02_FUGOU"},
    {CardKind::Transaction, "F_TJIREI_03_NO1", "F_TJIREI_03_NO2", nullptr, "F_TJIREI_03_JITEN", "F_TJIREI_03_FUGOU"},
    {CardKind::Published, "F_KOUJI_NO1", "F_KOUJI_NO2", "F_KOUJI_NO3", "F_KOUJI_JITEN", "F_KOUJI_FUGOU"},
    {CardKind::Benchmark, "F_KIJUN_NO1", "F_KIJUN_NO2", "F_KIJUN_NO3", "F_KIJUN_JITEN", "F_KIJUN_FUGOU"},
};

// The name has to be a real one: no3 is nullptr for transaction cases, so callers read it only for
// published and benchmark slots.
QVariant col(const TableRecord& rec, const char* name) {
    return rec.COLDATA(QLatin1String(name));
}

QString text(const TableRecord& rec, const char* name) {
    return NzStr(col(rec, name)).toString();
}

// Runs one step of a card; a step that fails leaves its field as the sheet has it.
void passOver(const std::function<void()>& step) {
    // Only std::exception and its subclasses are swallowed. What the step had already done stays
    // done, so a step of several actions can end halfway.
    try {
        step();
    } catch (const std::exception&) {
    }
}

// The area in square metres: two decimals when the record's flag asks for them.
QString chisekiText(const TableRecord& rec) {
    // With the flag set 1234.56 prints as "1,234.56", without it as "1,235".
    return Format(NzVal(col(rec, "F_CHISEKI")),
                  NzVal(col(rec, "F_CHISEKI_CHECK")) != 0 ? QStringLiteral("###,##0.00") : QStringLiteral("###,##0"));
}

// A transaction date as an era date text ("令和05年04月01日"); "" when the date is all zeros.
QString transactionDateText(const TableRecord& rec) {
    QString digits;
    // Each part is padded to two digits, so year 5, month 4, day 1 gives "050401", and a date
    // whose three parts are all 0 is exactly "000000", the one text cleared below.
    for (const char* part : {"F_JIREI_JITEN_YY", "F_JIREI_JITEN_MM", "F_JIREI_JITEN_DD"})
        digits += Format(NzVal(col(rec, part)), QStringLiteral("00"));
    if (digits == QLatin1String("000000"))
        digits.clear();
    return text(rec, "F_JIREI_JITEN_ERA") + FormatNengappi(digits, false, false);
}

// The job's stored-rates calculator (ClsRpt_CoRpt::storedRates) when it loads; otherwise `fresh`
// loaded, raising what fails.
ClsJitenShuseiT& storedRatesOr(ClsJitenShuseiT* stored, ClsJitenShuseiT& fresh, const QString& szPath) {
    // The stored calculator is used as it stands, and szPath then plays no part. The result is a
    // reference to one of the two arguments, so the caller has to keep `fresh` alive for as long
    // as it uses the result.
    if (stored)
        return *stored;
    // The path has to be set first, since LoadData reads from the database it names.
    fresh.DBPath(szPath);
    fresh.LoadData();
    return fresh;
}

// The months from a date ("YYYYMMDD") to the valuation date over the area's fluctuation periods.
QString monthCount(ClsJitenShuseiT& obJiten, const QString& szDate, const ClsTOMJyokyo& obTFmt) {
    // GetHendoTBL works out the periods for this date and leaves the total in the calculator,
    // where the next line picks it up. One calculator serves many cards, so the total must be read
    // before the next date is passed in.
    obJiten.GetHendoTBL(szDate, obTFmt);
    return QString::number(obJiten.GetHendoTBLlnTotalMonth()) + QStringLiteral("ヶ月");
}

// A point as its slot names it: number 1, number 2 unless it is 0, 13 or 20, "-" and number 3.
QString pointLabel(const TableRecord& obSlots, const CardSlot& slot) {
    // With number 1 "千代田", number 2 equal to 5 and number 3 equal to 1 the label is "千代田5-1"; with
    // number 2 equal to 0 it is "千代田-1".
    QString label = text(obSlots, slot.no1);
    const double no2 = NzVal(col(obSlots, slot.no2));
    if (no2 != 0 && no2 != 13 && no2 != 20)
        label += CStr(col(obSlots, slot.no2));
    return label + QLatin1Char('-') + CStr(NzStr(col(obSlots, slot.no3)));
}

// Builds a record that holds only its key fields, taken from the slot. Nothing is read here: the
// caller runs ReadNo to fill in the rest, and owns the record.
std::unique_ptr<ComparableRecord> comparableOf(const TableRecord& obSlots, const CardSlot& slot) {
    std::unique_ptr<ComparableRecord> rec;
    switch (slot.kind) {
    case CardKind::Transaction: rec = std::make_unique<ClsTToriJirei>(); break;
    case CardKind::Published: rec = std::make_unique<ClsTKouji>(); break;
    case CardKind::Benchmark: rec = std::make_unique<ClsTKijun>(); break;
    }
    rec->setCOLDATA(QStringLiteral("F_NUMBER1"), col(obSlots, slot.no1));
    // A transaction slot has only two numbers. Its second one belongs in F_NUMBER3 with F_NUMBER2
    // fixed at 0, whereas a point passes its three numbers straight through.
    if (slot.kind == CardKind::Transaction) {
        rec->setCOLDATA(QStringLiteral("F_NUMBER2"), 0);
        rec->setCOLDATA(QStringLiteral("F_NUMBER3"), col(obSlots, slot.no2));
    } else {
        rec->setCOLDATA(QStringLiteral("F_NUMBER2"), col(obSlots, slot.no2));
        rec->setCOLDATA(QStringLiteral("F_NUMBER3"), col(obSlots, slot.no3));
    }
    rec->setCOLDATA(QStringLiteral("F_JITEN"), col(obSlots, slot.jiten));
    return rec;
}

// The cases cover every enumerator, so the empty text after the switch is reached only by a value
// outside the enum.
QString kubunOf(CardKind kind) {
    switch (kind) {
    case CardKind::Transaction: return QStringLiteral("取引事例地");
    case CardKind::Published: return QStringLiteral("公示標準地");
    case CardKind::Benchmark: return QStringLiteral("地価調査地");
    }
    return QString();
}

}  // namespace

// form5::cardName joins the stem and the card number into the range name. The number counts within
// the current output sheet, so it starts again at 1 on each new one.
void ClsRpt_CoRpt::setCardField(qint32 lnCard, const QString& szStem, const QString& szText) {
    SetRangeValue(m_job.obOutSheet, form5::cardName(szStem, lnCard), szText);
}

// lnPageLine is the number of the last card taken on the current sheet; it is moved on and
// returned as the card to fill. When it already equals kCardsPerSheet a page is added, the count
// goes back to 0 and the answer is 1.
qint32 ClsRpt_CoRpt::startCard(qint32& lnPageLine) {
    // A sheet holds so many cards; the next one goes to card 1 of a fresh copy of the sheet, so
    // that no card is lost.
    if (lnPageLine + 1 > form5::kCardsPerSheet) {
        // The throw comes before the count is reset, so lnPageLine keeps its old value when no
        // sheet could be added.
        if (!addPage())
            throw VbError(vberr::ObjectNotSet, QStringLiteral("調査カードの新しいシートを作れませんでした。"));
        lnPageLine = 0;
    }
    return ++lnPageLine;
}

// Fills the standard land's card, then lets the similar areas and finally the area itself add
// their comparables. All of them advance the same m_job.lnPageLine through a reference, which is
// what keeps the cards from landing on each other. The sheet must be open and the count set before
// the call, as Print06 does.
void ClsRpt_CoRpt::PrintChosaCard(ClsTOMJyokyo& obTFmt, ClsTOMTitle& obTitle) {
    qint32& lnPageLine = m_job.lnPageLine;
    qint32 card = lnPageLine;
    // A count of 1 means that card 1 of the sheet is the one to fill, so no new card is taken; a
    // higher count means cards are in use and the next one is started.
    passOver([&] {
        if (lnPageLine > 1)
            startCard(lnPageLine);
        card = lnPageLine;
    });
    // The value comes as a function so that reading and converting it also happen inside passOver.
    // A column that fails costs only its own field, and the fields after it are still written.
    const auto put = [&](const char* stem, const std::function<QString()>& value) {
        passOver([&] { setCardField(card, QLatin1String(stem), value()); });
    };
    put("F_KUBUN", [] { return QStringLiteral("標 準 地"); });
    // The symbol is widened to match the full-width prefix: "1" becomes "標－１".
    put("F_BANGOU",
        [&] { return QStringLiteral("標－") + StrConv(CStr(col(obTFmt, "F_HYOJUN_FUGOU")), vbWide); });
    put("F_SHOZAI", [&] { return text(obTFmt, "F_HYOJUN_SHOZAI"); });
    // The standard land is priced at the valuation date, so this date comes from the title record
    // and not from the area. No month count is written for this card.
    put("F_KAKAKU_JITEN", [&] { return FormatWareki(GetKakakuJitenString(obTitle), QStringLiteral("ge.m.d")); });
    put("F_CHIIKI", [&] { return form5::regionWord(qint32(NzVal(col(obTFmt, "F_CHIIKI_KBN")))); });
    put("F_SHURUI", [&] { return form5::landKindWord(text(obTFmt, "F_TOCHI_SYURUI")); });
    put("F_JIREI_CHIIKI", [] { return QStringLiteral("近隣地域"); });
    put("F_CHIMEI_KOUBO", [&] { return text(obTFmt, "F_KOUBO_CHIMOKU"); });
    put("F_CHIMEI_GENKYOU", [&] { return text(obTFmt, "F_GENKYOU_CHIMOKU"); });
    put("F_KEIJYOU", [&] { return text(obTFmt, "F_KEIJYOU"); });
    put("F_CHISEKI", [&] { return chisekiText(obTFmt); });
    put("F_SETUMEN", [&] { return text(obTFmt, "F_SETUMEN_DOURO"); });
    put("F_BIKO", [&] { return text(obTFmt, "F_BIKO"); });
    // The two runs are guarded separately: if the similar areas fail midway, the cards they made
    // stay and the area's own comparables are still tried, starting from wherever the count
    // stands.
    passOver([&] { PrintChosaCardRuiji(obTFmt, lnPageLine); });
    passOver([&] { PrintChosaCardKinrin(obTFmt, lnPageLine); });
}

void ClsRpt_CoRpt::PrintChosaCardRuiji(ClsTOMJyokyo& obTFmt, qint32& lnPageLine) {
    ClsJitenShuseiT fresh;
    // obJiten may refer to `fresh`, so `fresh` is declared in this function and lives until the
    // last card is done.
    ClsJitenShuseiT& obJiten = storedRatesOr(storedRates(), fresh, m_path);
    if (!m_dbOsmira)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("オブジェクト変数が設定されていません。"));
    // The area's F_CODE selects its similar areas and F_GYO fixes their order, which becomes the
    // order of the cards.
    RecordsetPtr rows = m_dbOsmira->openSnapshot(
        QStringLiteral("SELECT * FROM %1 WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO").arg(ClsTOMRuiji::definition().name()),
        {col(obTFmt, "F_CODE")});
    ClsTOMRuiji obRuiji;
    for (; !rows->eof(); rows->moveNext()) {
        obRuiji.RsToObj(*rows);
        // The similar area supplies the slots, while obTFmt still supplies the fluctuation periods
        // for the month counts.
        printCaseCards(obRuiji, obTFmt, obJiten, QStringLiteral("類似地域"), lnPageLine);
    }
    CloseRecordset(rows);
}

void ClsRpt_CoRpt::PrintChosaCardKinrin(ClsTOMJyokyo& obTFmt, qint32& lnPageLine) {
    ClsJitenShuseiT fresh;
    ClsJitenShuseiT& obJiten = storedRatesOr(storedRates(), fresh, m_path);
    // The area record is passed twice, once for its own comparable slots and once for its
    // fluctuation periods.
    printCaseCards(obTFmt, obTFmt, obJiten, QStringLiteral("近隣地域"), lnPageLine);
}

// Makes one card for each filled slot of obSlots. The fields are not guarded one by one here: an
// exception leaves the loop and is caught in PrintChosaCard, so the remaining slots of this run
// get no cards.
void ClsRpt_CoRpt::printCaseCards(const TableRecord& obSlots, const ClsTOMJyokyo& obTFmt, ClsJitenShuseiT& obJiten,
                                  const QString& szAreaWord, qint32& lnPageLine) {
    for (const CardSlot& slot : kCardSlots) {
        // The test comes before startCard, so an empty slot uses up no card and the cards stay
        // without gaps.
        if (text(obSlots, slot.no1).isEmpty())
            continue;
        const qint32 card = startCard(lnPageLine);
        // Kind and symbol come from the slot, so they are written before the lookup and stand even
        // when the record cannot be read.
        setCardField(card, QStringLiteral("F_KUBUN"), kubunOf(slot.kind));
        setCardField(card, QStringLiteral("F_BANGOU"), text(obSlots, slot.fugou));
        std::unique_ptr<ComparableRecord> rec = comparableOf(obSlots, slot);
        bool found = false;
        try {
            // Without the comparables database ReadNo is not called, and a lookup that throws
            // counts as not found, so the loop goes on to the next slot either way.
            found = m_dbHikaku && rec->ReadNo(*m_dbHikaku);
        } catch (const std::exception&) {
            found = false;
        }
        // A comparable that is not there keeps its card with the kind and symbol alone.
        if (!found)
            continue;
        const bool point = slot.kind != CardKind::Transaction;
        if (point) {
            // A point's date is taken from the slot already in the digit form that monthCount
            // expects, and is turned into era text only for printing.
            const QString date = text(obSlots, slot.jiten);
            setCardField(card, QStringLiteral("F_KAKAKU_JITEN"),
                         FormatWareki(SeirekiToWarekiText(date), QStringLiteral("ge.m.d")));
            setCardField(card, QStringLiteral("F_KAKAKU_MONTH"), monthCount(obJiten, date, obTFmt));
        } else {
            // A transaction's date comes from its own record as era text, so it goes the other
            // way: "令和05年04月01日" is turned into "20230401" for the month count below.
            const QString date = transactionDateText(*rec);
            setCardField(card, QStringLiteral("F_KAKAKU_JITEN"), FormatWareki(date, QStringLiteral("ge.m.d")));
            setCardField(card, QStringLiteral("F_KAKAKU_MONTH"),
                         monthCount(obJiten, FormatWareki(date, QStringLiteral("YYYYMMDD")), obTFmt));
        }
        // Points and transaction cases keep their price in different columns, so the kind chooses
        // the name.
        setCardField(card, QStringLiteral("F_KAKAKU"),
                     Format(NzVal(col(*rec, point ? "F_KOUKI_KAKAKU" : "F_JIREI_KAKAKU")), QStringLiteral("###,##0")));
        setCardField(card, QStringLiteral("F_SHOZAI"), text(*rec, "F_SHOZAI"));
        setCardField(card, QStringLiteral("F_CHIIKI"), form5::regionWord(qint32(NzVal(col(*rec, "F_CHIIKI_KBN")))));
        setCardField(card, QStringLiteral("F_SHURUI"), form5::landKindWord(text(*rec, "F_TOCHI_SYURUI")));
        setCardField(card, QStringLiteral("F_JIREI_CHIIKI"), szAreaWord);
        setCardField(card, QStringLiteral("F_CHIMEI_KOUBO"), text(*rec, "F_KOUBO_CHIMOKU"));
        setCardField(card, QStringLiteral("F_CHIMEI_GENKYOU"), text(*rec, "F_GENKYOU_CHIMOKU"));
        setCardField(card, QStringLiteral("F_KEIJYOU"), text(*rec, "F_KEIJYOU"));
        setCardField(card, QStringLiteral("F_CHISEKI"), chisekiText(*rec));
        setCardField(card, QStringLiteral("F_SETUMEN"), text(*rec, "F_SETUMEN_DOURO"));
        // A point's remarks start with a line holding its label, since F_BANGOU carries only the
        // slot's symbol. The label uses the slot's numbers, not those of the record.
        setCardField(card, QStringLiteral("F_BIKO"),
                     point ? pointLabel(obSlots, slot) + QStringLiteral("\r\n") + text(*rec, "F_BIKO")
                           : text(*rec, "F_BIKO"));
    }
}

// Prints the cards of one area as a job of its own and answers whether a page was added. Fields
// that failed inside PrintChosaCard do not change the answer, because only pages are counted.
bool ClsRpt_CoRpt::Print06(ClsTOMJyokyo& obTFmt) {
    m_singlePrint = true;
    const qint32 before = reportPageCount();
    // addPage runs only once the template is open; if either fails the filling is skipped, and
    // closeTemplate still runs.
    if (openTemplate(form5::templateStem() + reportFileExtension(), form5::sheetName()) && addPage()) {
        ClsTOMTitle obTitle;
        readTitle(obTitle);
        // A count of 1 makes PrintChosaCard fill card 1 of the sheet just added.
        m_job.lnPageLine = 1;
        PrintChosaCard(obTFmt, obTitle);
    }
    closeTemplate();
    return reportPageCount() > before;
}

}  // namespace pel
