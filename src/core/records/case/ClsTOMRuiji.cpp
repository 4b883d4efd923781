/*
 * Deletes similar-area rows with what depends on them, and finds which comparables in the second
 * database are left without an adopter. DeletePrimary stays within the case file. DeleteParentCode
 * spans both files: it makes sure of the comparables database, then deleteAcrossFiles deletes the
 * rows through deleteRowsOfArea and hands the gathered list to deleteUnadopted. That order
 * matters, since rows still present would count as adopters of their own comparables. Errors are
 * raised inside the shared transaction, so both files go back together.
 */
#include "core/records/case/ClsTOMRuiji.h"

#include "core/platform/db/TransactionAcross.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/FactorRowRecord.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMFukurochi.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuijiChiiki.h"
#include "core/records/case/ClsTOMRuijiHyojun.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTToriJirei.h"

namespace pel {

namespace {

const ColumnDef kHead[] = {
    {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
    {"F_FUGOU", "符号", "String", 250, 255},
    {"F_JYOKYO_CODE", "同一状況符号ｺｰﾄﾞ", "Long", 0, 0},
    {"F_HYOJUN_FUGOU", "類似地域標準地符号", "String", 250, 255},
    {"F_SHOZAI", "現所在地", "String", 250, 255},
    {"F_SHOYU", "現所有者", "String", 250, 255},
    {"F_RUIKEI", "類型", "String", 250, 255},
    {"F_TATE_KBN", "建付減価補正区分", "Double", 0, 0},
    {"F_TATE_HOSEI", "建付減価補正", "Double", 0, 0},
    {"F_KOTEI", "固定資産価格", "Double", 0, 0},
    {"F_SOURO", "相続税路線価格", "Double", 0, 0},
    {"F_GYO", "行", "Long", 0, 0},
};

const ColumnDef kComparisonTables[] = {
    {"F_HYOJUN_HIJUN_NAME", "比準表名-標準", "String", 250, 255},
    {"F_CHIIKI_HIJUN_NAME", "比準表名-標準", "String", 250, 255},
};

const ColumnDef kTail[] = {
    {"F_TOKUCHO", "用途的特徴", "Memo", 0, 0},
    {"F_TEKIYO", "摘要", "String", 250, 255},
    {"F_SHOYU_ADDR", "所有者住所", "String", 250, 255},
};

}  // namespace

const TableDef& ClsTOMRuiji::definition() {
    // The joined columns are static as well, because the definition is given only a span over
    // them: the storage behind it must last as long as the definition does.
    static const std::vector<ColumnDef> columns =
        joinColumns({kHead, slotColumns(), adoptionFlagColumns(), kComparisonTables, resultColumns(), kTail});
    static const TableDef def("T_RUIJI", std::span<const ColumnDef>(columns));
    return def;
}

ClsTOMRuiji::ClsTOMRuiji() : AreaRecord(definition(), true) {}

double ClsTOMRuiji::KoujiKakaku() const {
    return MarumeKakaku(CDbl(COLDATA(QStringLiteral("F_KOUJI_KAKAKU"))));
}

double ClsTOMRuiji::KijunKakaku() const {
    return MarumeKakaku(CDbl(COLDATA(QStringLiteral("F_KIJUN_KAKAKU"))));
}

bool ClsTOMRuiji::DeletePrimary(Database& obDB) {
    return deleteWithChildren(obDB, {QStringLiteral("F_CODE")}, [this](Database& db) { deleteFactorSheets(db); });
}

// Takes the code from the row now loaded, so it has to run once for each deleted row, inside the
// callback of deleteWithChildren. When deleting by area the caller sets only F_JYOKYO_CODE, and
// the children's key is known only from the loaded row.
void ClsTOMRuiji::deleteFactorSheets(Database& obDB) {
    const QVariant code = COLDATA(QStringLiteral("F_CODE"));
    deleteFactorSheet<ClsTOMRuijiHyojun>(obDB, code);
    deleteFactorSheet<ClsTOMRuijiChiiki>(obDB, code);
    // Left behind, the worksheet would pass to the next similar area given the freed code.
    ClsTOMFukurochi fukurochi;
    fukurochi.setCOLDATA(QStringLiteral("F_TAISHO_CODE"), code);
    fukurochi.setCOLDATA(QStringLiteral("F_DATA_KBN"), ClsTOMFukurochi::kRuiji);
    fukurochi.DeleteParentCode(obDB);
}

bool ClsTOMRuiji::DeleteParentCode(Database& obDB) {
    // A database already attached is kept. Opening one has to come before the shared transaction,
    // because deleteAcrossFiles works with whatever is attached when it starts.
    if (!comparablesDatabase())
        DBPath(caseFolder());
    QList<AdoptedComparable> adopted;
    return deleteAcrossFiles(obDB, adopted, [&] { deleteRowsOfArea(obDB, adopted); });
}

bool ClsTOMRuiji::deleteAcrossFiles(Database& obDB, QList<AdoptedComparable>& adopted,
                                    const std::function<void()>& deleteRows) {
    // The comparables go after the rows that adopted them, in the same commit: a kill in between
    // leaves neither an area without its comparables nor comparables without their area.
    return inOneTransactionAcross(obDB, comparablesDatabase(), [&] {
        deleteRows();
        deleteUnadopted(obDB, adopted);
    });
}

// Runs inside the transaction of deleteAcrossFiles. deleteWithChildren reports failure as False,
// which requireSuccess turns into an exception; otherwise the outer transaction would go on and
// commit. The adopted comparables are read from each row while it is loaded, as the table no
// longer holds them afterwards.
void ClsTOMRuiji::deleteRowsOfArea(Database& obDB, QList<AdoptedComparable>& adopted) {
    // The similar-area screen keeps a row's comparable in transaction slot 1 or a point slot.
    requireSuccess(deleteWithChildren(obDB, {QStringLiteral("F_JYOKYO_CODE")}, [&](Database& db) {
        deleteFactorSheets(db);
        for (const CaseSlot* slot : {&transactionSlot(1), &publishedPointSlot(), &benchmarkPointSlot()})
            if (const auto comparable = adoptedBy(*this, *slot))
                adopted.append(*comparable);
    }));
}

namespace {

// Whether any slot of the comparable's kind in any row of the table still names it.
bool stillAdopted(Database& obDB, const QString& table, const AdoptedComparable& c) {
    for (const CaseSlot& slot : caseSlots()) {
        // Only slots of the same kind are compared: a published point and a transaction case may
        // carry equal numbers without being the same comparable.
        if (slot.kind != c.kind)
            continue;
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // the table definitions and the slot list; the comparable's values are bound.
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                          .arg(table, QLatin1String(slot.number1), QLatin1String(slot.number2), QLatin1String(slot.date));
        // The second column of a point slot is matched with number2, that of any other slot with
        // number3. A slot that has a third number column is matched on number3 there too.
        QVariantList params{c.number1, slot.isPoint() ? c.number2 : c.number3, c.date};
        if (slot.number3) {
            sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(slot.number3));
            params << c.number3;
        }
        // One hit is enough. If a deleted row and slot 5 of another area name the same transaction
        // case, the count for slot 5 is 1 and the case stays.
        if (obDB.scalar(sql, params).toLongLong() > 0)
            return true;
    }
    return false;
}

// Fits any record class with these four key columns and a DeleteOtherKey. A False result is
// raised, which undoes the deletion of the areas' rows too.
template <class Comparable>
void deleteComparable(Database& obHikaku, const AdoptedComparable& c) {
    Comparable comparable;
    comparable.setCOLDATA(QStringLiteral("F_NUMBER1"), c.number1);
    comparable.setCOLDATA(QStringLiteral("F_NUMBER2"), c.number2);
    comparable.setCOLDATA(QStringLiteral("F_NUMBER3"), c.number3);
    comparable.setCOLDATA(QStringLiteral("F_JITEN"), c.date);
    requireSuccess(comparable.DeleteOtherKey(obHikaku));
}

}  // namespace

void ClsTOMRuiji::deleteUnadopted(Database& obDB, const QList<AdoptedComparable>& adopted) {
    Database* hikaku = comparablesDatabase();
    // Without a comparables database the rows' own deletion still stands and commits.
    if (!hikaku)
        return;
    for (const AdoptedComparable& c : adopted) {
        try {
            // Both tables are asked, because a comparable gathered from a similar area may also be
            // adopted directly by a neighbourhood area.
            if (stillAdopted(obDB, ClsTOMJyokyo::definition().name(), c) ||
                stillAdopted(obDB, definition().name(), c))
                continue;
        } catch (const std::exception&) {
            continue;  // when in doubt, the comparable stays
        }
        // This stands outside the try: a failed count merely keeps the comparable, but a failed
        // deletion has to raise and take both files back.
        switch (c.kind) {
        case CaseSlot::Kind::Transaction: deleteComparable<ClsTToriJirei>(*hikaku, c); break;
        case CaseSlot::Kind::PublishedPoint: deleteComparable<ClsTKouji>(*hikaku, c); break;
        case CaseSlot::Kind::BenchmarkPoint: deleteComparable<ClsTKijun>(*hikaku, c); break;
        case CaseSlot::Kind::Income: break;  // the similar-area rows adopt no income case
        }
    }
}

void ClsTOMRuiji::setDefaults() {
    setCOLDATA(QStringLiteral("F_TATE_HOSEI"), 0);
    setCOLDATA(QStringLiteral("F_TATE_KBN"), 1);
}

}  // namespace pel
