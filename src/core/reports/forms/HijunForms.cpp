/*
 * Lists the comparables of an area and gives the number, date and price that the forms show for
 * each. GatherHikakuItems builds the items: it tags each with its kind and source, then has
 * findSlot look for the slot that adopts a case. HikakuNumberText later goes back through holder()
 * and caseSlot() to that same slot, while the date and price come from the item's own record. An
 * item's slot is therefore meaningful only together with its kind, its source and the area it was
 * gathered for.
 */
#include "core/reports/forms/HijunForms.h"

#include "core/common/ClsDate.h"
#include "core/common/MduMain.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/AreaRecord.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/reference/ComparableRecord.h"
#include "core/timeadjust/LinkedCases.h"

#include <exception>

namespace pel {

namespace {

// The form's kind of a calculator's DataKbn.
qint32 kindOfDataKbn(qint32 lnDataKbn) {
    // Kind 0 is neither a point nor a case, so such an item gets no slot and its number text is
    // empty.
    switch (lnDataKbn) {
    case casekind::kKouji: return 1;
    case casekind::kKijun: return 2;
    case casekind::kToriJirei: return 3;
    case casekind::kShueki: return 4;
    default: return 0;
    }
}

QString text(const TableRecord& record, const char* column) {
    return CStr(NzStr(record.COLDATA(QLatin1String(column))));
}

double number(const TableRecord& record, const char* column) {
    return NzVal(record.COLDATA(QLatin1String(column)));
}

// The first case slot 1 to 5 of the holder naming the case by its first and third number and its
// date (its second number being 0); 0 when none does.
qint32 findSlot(const TableRecord& holder, const ComparableRecord& comparable, bool bIncome) {
    if (number(comparable, "F_NUMBER2") != 0)
        return 0;
    for (qint32 k = 1; k <= 5; ++k) {
        // Transaction slots 1 to 5 stand at indexes 0 to 4 and income slots at 7 to 11, so slot 3
        // is index 2 or 9. HikakuItem::caseSlot uses the same arithmetic, and the two must change
        // together.
        const CaseSlot& slot = caseSlots()[size_t(bIncome ? 6 + k : k - 1)];
        // The holder's second number is compared with the comparable's third, as numbers; the
        // first number and the date are compared as text.
        if (text(holder, slot.number1) == text(comparable, "F_NUMBER1") &&
            number(holder, slot.number2) == number(comparable, "F_NUMBER3") &&
            text(holder, slot.date) == text(comparable, "F_JITEN"))
            return k;
    }
    return 0;
}

}  // namespace

const TableRecord& HikakuItem::holder(const ClsTOMJyokyo& obArea) const {
    // The reference points into the item's ruiji or into obArea, so it must not outlive either.
    if (source == 2 && ruiji)
        return *ruiji;
    return obArea;
}

const CaseSlot* HikakuItem::caseSlot() const {
    switch (kind) {
    case 1: return &publishedPointSlot();
    case 2: return &benchmarkPointSlot();
    // The range test comes before the subtraction, because slot 0 means that no slot adopts the
    // case and would give an index outside the table.
    case 3: return slot >= 1 && slot <= 5 ? &caseSlots()[size_t(slot - 1)] : nullptr;
    case 4: return slot >= 1 && slot <= 5 ? &caseSlots()[size_t(6 + slot)] : nullptr;
    default: return nullptr;
    }
}

// No DataKbn passes twice, so a comparable is listed at most once, and one that fits no pass is
// left out.
bool CheckHikakuOrder(qint32 lnPass, qint32 lnDataKbn) {
    switch (lnPass) {
    case 1: return lnDataKbn == casekind::kToriJirei;
    case 2: return lnDataKbn == casekind::kKouji || lnDataKbn == casekind::kKijun;
    case 3: return lnDataKbn == casekind::kShueki;
    default: return false;
    }
}

QList<HikakuItem> GatherHikakuItems(const CaseFolderCases& obJiten, const ClsTOMJyokyo& obArea, bool bCalcKingaku) {
    const auto append = [&](QList<HikakuItem>& items, qint32 dataKbn, std::shared_ptr<ComparableRecord> record,
                            std::shared_ptr<ClsTOMRuiji> ruiji) {
        HikakuItem item;
        item.kind = kindOfDataKbn(dataKbn);
        // The source is decided before ruiji is moved from below, after which the parameter would
        // be null.
        item.source = ruiji ? 2 : 1;
        item.record = std::move(record);
        item.ruiji = std::move(ruiji);
        // holder() reads the source and ruiji set above, so the search comes last.
        if (item.isCase() && item.record)
            item.slot = findSlot(item.holder(obArea), *item.record, item.kind == 4);
        items.append(item);
    };
    QList<HikakuItem> items;
    const qint32 similar = obJiten.RuijiTreeCnt(obArea);
    if (bCalcKingaku) {
        // The try stands inside the loop, so one failing record does not keep the next from being
        // repriced.
        for (qint32 r = 1; r <= similar; ++r) {
            try {
                obJiten.RuijiObj(obArea, r)->CalcKingaku();
            } catch (const std::exception&) {
                // A price that cannot be worked out stays as stored; the form shows the rest.
            }
        }
    }
    // The pass is the outer loop, so kind outranks origin: the area's own transaction case comes
    // before a published point of a similar area.
    for (qint32 pass = 1; pass <= 3; ++pass) {
        for (qint32 r = 1; r <= similar; ++r)
            for (qint32 h = 1; h <= obJiten.HikakuCnt(obArea, r); ++h)
                if (CheckHikakuOrder(pass, obJiten.DataKbn(obArea, r, h)))
                    append(items, obJiten.DataKbn(obArea, r, h), obJiten.HikakuDataObj(obArea, r, h),
                           obJiten.RuijiObj(obArea, r));
        for (qint32 h = 1; h <= obJiten.KinrinHikakuCnt(obArea); ++h)
            if (CheckHikakuOrder(pass, obJiten.KinrinDataKbn(obArea, h)))
                append(items, obJiten.KinrinDataKbn(obArea, h), obJiten.KinrinHikakuDataObj(obArea, h), nullptr);
    }
    return items;
}

QString HikakuNumberText(const HikakuItem& item, const ClsTOMJyokyo& obArea) {
    const TableRecord& holder = item.holder(obArea);
    const CaseSlot* slot = item.caseSlot();
    // Points have a slot whatever their slot number, so this stops only unadopted cases and
    // unknown kinds.
    if (!slot)
        return QString();
    switch (item.kind) {
    case 3: {
        const double second = number(holder, slot->number2);
        QString number1 = text(holder, slot->number1);
        return second != 0 ? number1 + QLatin1Char('-') + CStr(second) : number1;
    }
    case 4: return QStringLiteral("収-") + text(holder, slot->symbol);
    case 1: return (item.source == 1 ? QStringLiteral("公-") : QString()) + text(holder, slot->symbol);
    case 2: return (item.source == 1 ? QStringLiteral("基-") : QString()) + text(holder, slot->symbol);
    default: return QString();
    }
}

QString HikakuPriceDate(const HikakuItem& item) {
    if (!item.record)
        return QString();
    if (item.isPoint())
        return text(*item.record, "F_JITEN");
    return EraCaseDate(*item.record);
}

// An item without a record gives 0, the same as a stored price of 0.
double HikakuPrice(const HikakuItem& item) {
    if (!item.record)
        return 0;
    return number(*item.record, item.isPoint() ? "F_KOUKI_KAKAKU" : "F_JIREI_KAKAKU");
}

QString HijunPeriodDate(const QString& szDate) {
    if (szDate.length() != 8)
        return QString();
    return FormatWareki(FormatSlashDate(szDate), QStringLiteral("ge.m.d"));
}

}  // namespace pel
