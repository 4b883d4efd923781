// ClsYouinAll: the rows and items, the members that address them, the differential calculation,
// the rank from content and the derived contents. Loading and saving are in ClsYouinAllLoad.cpp.

#include "core/factor/ClsYouinAll.h"

#include "core/common/ClaSpread.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsHijun.h"
#include "core/factor/ClsHijunSettei.h"
#include "core/factor/ClsKomokuData.h"
#include "core/factor/YouinTemplate.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTHijunMain.h"

#include <algorithm>
#include <QHash>
#include <QStringList>
#include <exception>
#include <initializer_list>

namespace pel {

namespace {

// Each pair of names of a template and the position of its first entry (from 1).
QHash<std::pair<QString, QString>, qint32> templatePositions(std::span<const YouinTemplateEntry> entries) {
    // Builds the lookup SeekKomokuIndex uses in place of a scan. Positions count from 1, which
    // leaves 0 free to mean that a pair is not in the template.
    QHash<std::pair<QString, QString>, qint32> positions;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::pair<QString, QString> names{QString::fromUtf8(entries[i].jyoken),
                                                QString::fromUtf8(entries[i].komoku)};
        // A pair that occurs twice keeps its first position: entries 3 and 9 with the same names
        // both resolve to 3. The fallback scan in SeekKomokuIndex also stops at the first match,
        // so the two ways agree.
        if (!positions.contains(names))
            positions.insert(names, qint32(i + 1));
    }
    return positions;
}

// Each condition of a template and the positions (from 0) of its entries, in order.
QHash<QString, std::vector<size_t>> templateConditions(std::span<const YouinTemplateEntry> entries) {
    // Positions count from 0 here, unlike templatePositions, because CalcJyokenKakusa uses them
    // directly as subscripts of a row's item list.
    QHash<QString, std::vector<size_t>> members;
    for (size_t i = 0; i < entries.size(); ++i)
        members[QString::fromUtf8(entries[i].jyoken)].push_back(i);
    return members;
}

// The names of the row kinds 1 .. 7.
const char* const kDataKbnNames[] = {"近隣地域", "類似地域", "公示地", "基準地", "取引事例", "買収地", "収益事例"};

// Compared with and looked up by exact text. A spelling that differed from the template's would
// raise no error; the derived contents and ranks that depend on it would just stop being written.
const QString kGaikuJoken = QStringLiteral("画地条件");
const QString kKotsuJoken = QStringLiteral("交通・接近条件");

// Record values pass through here before they are compared or tested with isEmpty, so the code
// below works on plain text and not on variants.
QString text(const QVariant& value) {
    return CStr(NzStr(value));
}

}  // namespace

ClsYouinAll::ClsYouinAll() = default;

// The cached comparison tables were given the raw database pointer in hijunFor, so they are
// dropped here in the body, while the member m_dbHijun still exists. The grid is ended last, after
// rows and tables are gone.
ClsYouinAll::~ClsYouinAll() {
    ReleaseTree();
    m_hijun.clear();
    if (m_spd)
        m_spd->EndObject();
}

// ---- Rows and items ----------------------------------------------------------------------------

ClsYouinAll::YouinRow& ClsYouinAll::rowAt(qint32 lnTBLIndex) const {
    // Indexes run from 1 to TreeCnt, and 1 is the standard row the others are compared with.
    // Anything else raises error 9, the Visual Basic subscript error, so callers outside a try
    // block must pass a valid index.
    if (lnTBLIndex < 1 || lnTBLIndex > TreeCnt())
        raiseVbError(9);
    return *m_rows[size_t(lnTBLIndex - 1)];
}

// The same range check as rowAt, but a bad index gives nullptr. It suits callers that answer an
// unknown row with 0 or an empty text, including index 0 as returned by TBLIndexFromCol.
ClsYouinAll::YouinRow* ClsYouinAll::rowOrNull(qint32 lnTBLIndex) const {
    if (lnTBLIndex < 1 || lnTBLIndex > TreeCnt())
        return nullptr;
    return m_rows[size_t(lnTBLIndex - 1)].get();
}

// Kind 1 selects the individual factors and kind 2 the regional ones. Any other kind has no list,
// and callers must test for nullptr before they use a position.
ClsYouinAll::ItemList* ClsYouinAll::itemList(YouinRow& row, qint32 eYouinKbn) const {
    if (eYouinKbn == 1)
        return &row.KobetsuItem;
    if (eYouinKbn == 2)
        return &row.ChiikiItem;
    return nullptr;
}

// The result may be nullptr even for kinds 1 and 2, since a row can lack its settings object;
// CalcHijunKakusa skips such rows.
ClsHijunSettei* ClsYouinAll::settei(YouinRow& row, qint32 eYouinKbn) const {
    if (eYouinKbn == 1)
        return row.KobetsuHijunSettei.get();
    if (eYouinKbn == 2)
        return row.ChiikiHijunSettei.get();
    return nullptr;
}

// The region kind is the subscript itself, without subtracting 1: kind 5 reads element 5. A kind
// outside the array counts as not taking part, so the item is left out of calculations and of
// CheckKakusa.
bool ClsYouinAll::enabled(const YouinItem& item) const {
    return m_chiikiKbn >= 0 && m_chiikiKbn < qint32(item.Enable.size()) && item.Enable[size_t(m_chiikiKbn)];
}

// Returns the position from 1 of the first item with both names, or 0 when the row, the kind or
// the item does not exist. Kind 0 stands for the factor kind currently selected. The method is
// const yet updates a remembered lookup, so two threads must not call it on one object at the same
// time.
qint32 ClsYouinAll::SeekKomokuIndex(qint32 lnTBLIndex, qint32 eYouinKbn, const QString& szJyokenName,
                                    const QString& szKomokuName) const {
    YouinRow* row = rowOrNull(lnTBLIndex);
    if (!row)
        return 0;
    const qint32 kind = eYouinKbn == 0 ? m_youinKbn : eYouinKbn;
    const ItemList* list = itemList(*row, kind);
    if (!list)
        return 0;
    // A row's list is a copy of its template, one item per entry, the names as the entries hold
    // them: the template's own positions answer for it.
    const std::span<const YouinTemplateEntry> entries = kind == 1 ? kobetsuTemplate() : chiikiTemplate();
    // Equal length is the whole test for the list being an untouched template copy. Code that
    // reorders or renames items without changing their number would make the positions below point
    // at the wrong items.
    if (list->size() == entries.size()) {
        // Each map is built once, at the first lookup that reaches this point, and then shared by
        // all instances; this relies on the templates not changing while the program runs.
        static const QHash<std::pair<QString, QString>, qint32> kKobetsuPositions =
            templatePositions(kobetsuTemplate());
        static const QHash<std::pair<QString, QString>, qint32> kChiikiPositions = templatePositions(chiikiTemplate());
        // Remembers the last lookup. The row is not part of its key, because the template gives an
        // item the same position in every row. When CalcHijunKakusa writes one item to 30 rows,
        // the names are hashed at most once and the other rows reuse the answer.
        TemplatePositionSeen& seen = m_templatePositionSeen;
        if (!seen.known || seen.kind != kind || seen.komoku != szKomokuName || seen.jyoken != szJyokenName) {
            // A pair that is not found is remembered too, as position 0, so repeated questions
            // about an unknown item are answered without hashing again.
            seen.position = (kind == 1 ? kKobetsuPositions : kChiikiPositions).value({szJyokenName, szKomokuName}, 0);
            seen.known = true;
            seen.kind = kind;
            seen.jyoken = szJyokenName;
            seen.komoku = szKomokuName;
        }
        return seen.position;
    }
    // Reached when the list differs in length from the template; then just the names held by the
    // items themselves can be relied on.
    for (size_t i = 0; i < list->size(); ++i) {
        const YouinItem& item = (*list)[i];
        if (item.KomokuName == szKomokuName && item.JyokenName == szJyokenName)
            return qint32(i + 1);
    }
    return 0;
}

// The search runs with kind 0, so it looks in the same list that is indexed below. The returned
// pointer refers into the row's list and holds as long as that list is not resized or released.
ClsYouinAll::YouinItem* ClsYouinAll::seekItem(qint32 lnTBLIndex, const QString& szJyokenName,
                                              const QString& szKomokuName) {
    const qint32 position = SeekKomokuIndex(lnTBLIndex, 0, szJyokenName, szKomokuName);
    if (position == 0)
        return nullptr;
    return &(*itemList(rowAt(lnTBLIndex), m_youinKbn))[size_t(position - 1)];
}

// Raises error 91, the Visual Basic error for an object that is not set, when no grid is attached.
// The cell-based readers and setters catch it and then answer with an empty result or do nothing.
QString ClsYouinAll::spdText(qint32 lnCol, qint32 lnRow) const {
    if (!m_spd)
        raiseVbError(91);
    return m_spd->CellText(lnCol, lnRow).toString();
}

// Turns a grid cell into an item: the column gives the row of the tree, and the texts in grid
// columns 3 and 4 of the same line give the condition and item names. Any column from HojyoCol to
// CalcKakusaCol will do; writes are stricter, see positionOfCell.
ClsYouinAll::YouinItem* ClsYouinAll::seekItemByCell(qint32 lnCol, qint32 lnRow, qint32& lnTBLIndex) {
    lnTBLIndex = TBLIndexFromCol(lnCol);
    if (lnTBLIndex == 0)
        return nullptr;
    return seekItem(lnTBLIndex, spdText(3, lnRow), spdText(4, lnRow));
}

// Calculates the index from the column and then verifies it. If the first row begins at column 7,
// column 14 gives (14 - 7) / 6 = 1, which is index 2. Columns left of the first row give 0.
qint32 ClsYouinAll::TBLIndexFromCol(qint32 lnCol) const {
    if (m_rows.empty() || lnCol < m_rows.front()->HojyoCol)
        return 0;
    // Rows take six columns each, one after another (appendRow): the column names its row.
    const qint64 guess = (qint64(lnCol) - m_rows.front()->HojyoCol) / 6;
    // The guess counts only when the column really lies within that row's own range, so a row with
    // other column numbers is not answered wrongly.
    if (guess < qint64(m_rows.size())) {
        const YouinRow& row = *m_rows[size_t(guess)];
        if (lnCol >= row.HojyoCol && lnCol <= row.CalcKakusaCol)
            return qint32(guess + 1);
    }
    // Falls back to a search through the rows when the calculated row does not contain the column.
    // A column right of the last row ends here with 0.
    for (qint32 i = 1; i <= TreeCnt(); ++i) {
        const YouinRow& row = *m_rows[size_t(i - 1)];
        if (lnCol >= row.HojyoCol && lnCol <= row.CalcKakusaCol)
            return i;
    }
    return 0;
}

// Needs an attached grid; CopyKobetsuToChiiki tests m_spd before calling. The first line with both
// names wins, and 0 means the item has no line on the sheet.
qint32 ClsYouinAll::SeekSpdRow(const QString& szJyokenName, const QString& szKomokuName) const {
    const qint32 rows = m_spd->Spd().MaxRows();
    for (qint32 r = 1; r <= rows; ++r)
        if (spdText(3, r) == szJyokenName && spdText(4, r) == szKomokuName)
            return r;
    return 0;
}

// Reads the individual factors whatever kind is selected. This lets CopyKobetsuToChiiki fetch
// individual contents while its writes go to the regional list. An unknown row or item gives an
// empty text.
QString ClsYouinAll::GetKobetsuData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const {
    const qint32 position = SeekKomokuIndex(lnTBLIndex, 1, szJyokenName, szKomokuName);
    if (position == 0)
        return QString();
    return rowAt(lnTBLIndex).KobetsuItem[size_t(position - 1)].Data;
}

// ---- Writes that recompute ---------------------------------------------------------------------

void ClsYouinAll::writeData(qint32 lnTBLIndex, qint32 lnPosition, const QString& szData) {
    // The position must come from SeekKomokuIndex for the same row and the selected kind; it is
    // not checked again here.
    YouinItem& item = (*itemList(rowAt(lnTBLIndex), m_youinKbn))[size_t(lnPosition - 1)];
    item.Data = szData;
    // Copies: the derived writes below may address this very item again.
    const QString jyoken = item.JyokenName;
    const QString komoku = item.KomokuName;
    // The content is stored before this call because both steps read it back through DataValue.
    // Derived items are written first and pass through writeData themselves. The recursion ends
    // because no chain leads back to its source: the longest goes from 間口 to 奥行/間口 to 奥行長大.
    CalcLinkData(lnTBLIndex, jyoken, komoku);
    DataLinkRank(lnTBLIndex, jyoken, komoku);
}

void ClsYouinAll::writeRank(qint32 lnTBLIndex, qint32 lnPosition, const QString& szRank) {
    (*itemList(rowAt(lnTBLIndex), m_youinKbn))[size_t(lnPosition - 1)].Rank = szRank;
    // A new rank makes the differential taken from the comparison table out of date. For the
    // standard row this recalculates all the other rows, for another row just that one.
    CalcHijunKakusa(lnTBLIndex, lnPosition);
}

void ClsYouinAll::writeDifferential(qint32 lnTBLIndex, qint32 lnPosition, double dValue, bool bDecided) {
    // Sets either the decided or the calculated differential and leaves the other alone.
    // CheckKakusa later reports whether the two still agree.
    YouinItem& item = (*itemList(rowAt(lnTBLIndex), m_youinKbn))[size_t(lnPosition - 1)];
    (bDecided ? item.ShuseiKakusa : item.CalcKakusa) = dValue;
    // While conditions are being deferred, the totals are not recalculated here. The row and
    // condition are noted once, in the order first met, so ten writes to one condition leave a
    // single entry to work off.
    if (m_deferredConditions) {
        std::pair<qint32, QString> condition{lnTBLIndex, item.JyokenName};
        if (!m_deferredConditions->met.contains(condition)) {
            // The set takes its copy before the pair is moved into the ordered list. In the
            // opposite order the set would receive an emptied name and later duplicates would not
            // be recognised.
            m_deferredConditions->met.insert(condition);
            m_deferredConditions->order.push_back(std::move(condition));
        }
        return;
    }
    // Left empty on purpose: CalcJyokenKakusa then takes the condition name from the item at the
    // position.
    QString jyoken;
    CalcJyokenKakusa(lnTBLIndex, jyoken, lnPosition);
}

// ---- Set-up --------------------------------------------------------------------------------------

QString ClsYouinAll::HijunName() const {
    // The comparison table set is chosen once for the whole tree, in the record of the standard
    // row, with a separate column for individual and regional factors. Without any row rowAt
    // raises error 9.
    const YouinRow& row = rowAt(1);
    if (!row.DataObj || (m_youinKbn != 1 && m_youinKbn != 2))
        return QString();
    return text(row.DataObj->COLDATA(hijunNameColumn()));
}

// The first database given is kept. While one is held, a further one is closed and the held one
// stays in use, so cached tables keep their source.
void ClsYouinAll::setHijunDatabase(DatabasePtr obHijun) {
    if (m_dbHijun) {
        CloseDatabase(obHijun);
        return;
    }
    m_dbHijun = std::move(obHijun);
}

// Changes the name in the standard row's record and recalculates nothing. Tables cached under the
// old name stay in m_hijun without harm, as the name is part of their key; the new name takes
// effect at the next rank change.
void ClsYouinAll::setHijunName(const QString& szHijunName) {
    YouinRow& row = rowAt(1);
    if (row.DataObj && (m_youinKbn == 1 || m_youinKbn == 2))
        row.DataObj->setCOLDATA(hijunNameColumn(), szHijunName);
}

// Any kind other than 1 gives the regional column, so callers test for kinds 1 and 2 before they
// use the name.
QString ClsYouinAll::hijunNameColumn() const {
    return m_youinKbn == 1 ? QStringLiteral("F_HYOJUN_HIJUN_NAME") : QStringLiteral("F_CHIIKI_HIJUN_NAME");
}

// ---- Rows ----------------------------------------------------------------------------------------

QString ClsYouinAll::YoutoName() const {
    // The use name of the standard row stands for the whole tree: it enters every table key and
    // the catalogue lookup, also when another row is being rated.
    return rowAt(1).YoutoName;
}

// The search starts at index 2, so the code of the standard row itself gives 0; TopCode answers
// for that row. An error while reading one record ends the search with 0.
qint32 ClsYouinAll::TreeIndex(qint32 lnCode) const {
    try {
        for (qint32 i = 2; i <= TreeCnt(); ++i) {
            const YouinRow& row = *m_rows[size_t(i - 1)];
            if (row.DataObj && CLng(row.DataObj->COLDATA(QStringLiteral("F_CODE"))) == lnCode)
                return i;
        }
    } catch (const std::exception&) {
    }
    return 0;
}

// This and the five column readers below raise error 9 for an index outside the tree. They do not
// return 0, unlike the lookups that go from a column to a row.
qint32 ClsYouinAll::HojyoColFromIndex(qint32 lnTBLIndex) const {
    return rowAt(lnTBLIndex).HojyoCol;
}
qint32 ClsYouinAll::DataColFromIndex(qint32 lnTBLIndex) const {
    return rowAt(lnTBLIndex).DataCol;
}
qint32 ClsYouinAll::UnitColFromIndex(qint32 lnTBLIndex) const {
    return rowAt(lnTBLIndex).UnitCol;
}
qint32 ClsYouinAll::RankColFromIndex(qint32 lnTBLIndex) const {
    return rowAt(lnTBLIndex).RankCol;
}
qint32 ClsYouinAll::ShuseiKakusaColFromIndex(qint32 lnTBLIndex) const {
    return rowAt(lnTBLIndex).ShuseiKakusaCol;
}
qint32 ClsYouinAll::CalcKakusaColFromIndex(qint32 lnTBLIndex) const {
    return rowAt(lnTBLIndex).CalcKakusaCol;
}

// A row without settings, or an unknown factor kind, gives an empty text and not "0". An index
// outside the tree still raises.
QString ClsYouinAll::JyokenCntFromIndex(qint32 lnTBLIndex) const {
    const ClsHijunSettei* s = settei(rowAt(lnTBLIndex), m_youinKbn);
    return s ? QString::number(s->JyokenCnt()) : QString();
}

QString ClsYouinAll::JyokenNameFromIndex(qint32 lnTBLIndex, qint32 lnIndex) const {
    const ClsHijunSettei* s = settei(rowAt(lnTBLIndex), m_youinKbn);
    return s ? s->JyokenNameFromIndex(lnIndex) : QString();
}

QString ClsYouinAll::DataKbnStringFromIndex(qint32 lnTBLIndex) const {
    const qint32 kind = rowAt(lnTBLIndex).DataKbn;
    if (kind < 1 || kind > 7)
        return QString();
    // Kinds count from 1 and the array from 0: kind 5 reads element 4, 取引事例.
    return QString::fromUtf8(kDataKbnNames[kind - 1]);
}

// The first two characters are enough to tell the kinds apart: 類似地域 becomes 類似 and 取引事例 becomes
// 取引. An unknown kind stays empty.
QString ClsYouinAll::DataKbnShortStringFromIndex(qint32 lnTBLIndex) const {
    return DataKbnStringFromIndex(lnTBLIndex).left(2);
}

// Composes the symbol from stored numbers. Kinds 1, 2 and 6 read the row's own record; kinds 3, 4,
// 5 and 7 read numbered columns in the standard row's record. Any error, such as a row without a
// record, gives an empty text.
QString ClsYouinAll::FugouStringFromIndex(qint32 lnTBLIndex) const {
    try {
        const YouinRow& row = rowAt(lnTBLIndex);
        const TableRecord& first = *rowAt(1).DataObj;
        // Number 1, then "-" and each further number, a number 0 left out where the rule says. A
        // slot row 1's record does not have (that of a row past its five case slots, asked for
        // every such row as a sheet is laid out) names nothing: the empty text.
        auto numbers = [&](const QString& prefix, bool withThird) {
            const QString no[3] = {prefix + QStringLiteral("_NO1"), prefix + QStringLiteral("_NO2"),
                                   prefix + QStringLiteral("_NO3")};
            for (int i = 0; i < (withThird ? 3 : 2); ++i) {
                if (!first.CheckIndex(no[i]))
                    return QString();
            }
            QString result = text(first.COLDATA(no[0]));
            const QVariant second = first.COLDATA(no[1]);
            // A second number of 0 is dropped, while the third is appended whenever it is asked
            // for: 5, 0, 2 becomes "5-2" and 5, 3, 2 becomes "5-3-2". With two numbers, 5 and 0
            // become "5".
            if (NzVal(second) != 0)
                result += QLatin1Char('-') + text(second);
            if (withThird)
                result += QLatin1Char('-') + text(first.COLDATA(no[2]));
            return result;
        };
        // The slot follows from the row's place in the tree: index 3 gives "02" and so the column
        // F_TJIREI_02_NO1. Kinds 5 and 7 therefore depend on cases standing in the tree in the
        // order of their slots.
        const QString slot = QStringLiteral("%1").arg(lnTBLIndex - 1, 2, 10, QLatin1Char('0'));
        switch (row.DataKbn) {
        case 1:
        case 2: return QStringLiteral("標準地") + text(row.DataObj->COLDATA(QStringLiteral("F_HYOJUN_FUGOU")));
        case 6: return text(row.DataObj->COLDATA(QStringLiteral("F_FUGOU")));
        case 3: return numbers(QStringLiteral("F_KOUJI"), true);
        case 4: return numbers(QStringLiteral("F_KIJUN"), true);
        case 5: return numbers(QStringLiteral("F_TJIREI_") + slot, false);
        case 7: return numbers(QStringLiteral("F_SJIREI_") + slot, false);
        default: return QString();
        }
    } catch (const std::exception&) {
        return QString();
    }
}

// Reads stored symbols and does not compose them. Cases are found by comparing their numbers and
// date with the slots of the standard row, so the result does not depend on the row's place in the
// tree as it does in FugouStringFromIndex.
QString ClsYouinAll::PrintFugouFromIndex(qint32 lnTBLIndex) const {
    try {
        const YouinRow& row = rowAt(lnTBLIndex);
        const TableRecord& first = *rowAt(1).DataObj;
        const TableRecord& record = *row.DataObj;
        // The case slot of row 1 holding this case's numbers and date.
        auto caseSymbol = [&](const char* prefix) {
            // A slot is compared through two numbers, F_NUMBER1 and F_NUMBER3. A case that also
            // has an F_NUMBER2 could not be told from one without it, so it gets no symbol.
            if (NzVal(record.COLDATA(QStringLiteral("F_NUMBER2"))) != 0)
                return QString();
            for (int k = 1; k <= 5; ++k) {
                const QString slot = QStringLiteral("%1%2_").arg(QLatin1String(prefix)).arg(k, 2, 10, QLatin1Char('0'));
                // Both numbers and the date must agree; the same numbers with another date are a
                // different case. The first matching slot of the five supplies the symbol.
                if (sameStoredValue(first.COLDATA(slot + QStringLiteral("NO1")),
                                    record.COLDATA(QStringLiteral("F_NUMBER1"))) &&
                    sameStoredValue(first.COLDATA(slot + QStringLiteral("NO2")),
                                    record.COLDATA(QStringLiteral("F_NUMBER3"))) &&
                    sameStoredValue(first.COLDATA(slot + QStringLiteral("JITEN")),
                                    record.COLDATA(QStringLiteral("F_JITEN"))))
                    return text(first.COLDATA(slot + QStringLiteral("FUGOU")));
            }
            return QString();
        };
        switch (row.DataKbn) {
        case 1:
        case 2: return text(record.COLDATA(QStringLiteral("F_HYOJUN_FUGOU")));
        case 6: return text(record.COLDATA(QStringLiteral("F_FUGOU")));
        case 3: return text(first.COLDATA(QStringLiteral("F_KOUJI_FUGOU")));
        case 4: return text(first.COLDATA(QStringLiteral("F_KIJUN_FUGOU")));
        case 5: return caseSymbol("F_TJIREI_");
        case 7: return caseSymbol("F_SJIREI_");
        default: return QString();
        }
    } catch (const std::exception&) {
        return QString();
    }
}

// ---- Items by name -------------------------------------------------------------------------------

QString ClsYouinAll::DataValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) {
    // An unknown item, an unknown row and an error all give an empty text, so a caller cannot tell
    // them from an item whose content is empty.
    try {
        const YouinItem* item = seekItem(lnTBLIndex, szJyokenName, szKomokuName);
        return item ? item->Data : QString();
    } catch (const std::exception&) {
        return QString();
    }
}

// More than a plain store: derived contents, the rank and through it the differentials and totals
// may change as well. An unknown item is ignored without notice.
void ClsYouinAll::setDataValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                               const QString& szData) {
    try {
        if (const qint32 position = SeekKomokuIndex(lnTBLIndex, 0, szJyokenName, szKomokuName))
            writeData(lnTBLIndex, position, szData);
    } catch (const std::exception&) {
    }
}

QString ClsYouinAll::RankValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) {
    try {
        const YouinItem* item = seekItem(lnTBLIndex, szJyokenName, szKomokuName);
        return item ? item->Rank : QString();
    } catch (const std::exception&) {
        return QString();
    }
}

// Storing the rank also looks up the comparison table and renews the calculated differential.
// Setting it on row 1 touches all the other rows.
void ClsYouinAll::setRankValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                               const QString& szData) {
    try {
        if (const qint32 position = SeekKomokuIndex(lnTBLIndex, 0, szJyokenName, szKomokuName))
            writeRank(lnTBLIndex, position, szData);
    } catch (const std::exception&) {
    }
}

// 0 is both a real differential and the answer for an unknown item or an error.
double ClsYouinAll::ShuseiKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) {
    try {
        const YouinItem* item = seekItem(lnTBLIndex, szJyokenName, szKomokuName);
        return item ? item->ShuseiKakusa : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

void ClsYouinAll::setShuseiKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                                  double dData) {
    try {
        if (const qint32 position = SeekKomokuIndex(lnTBLIndex, 0, szJyokenName, szKomokuName))
            writeDifferential(lnTBLIndex, position, dData, true);
    } catch (const std::exception&) {
    }
}

double ClsYouinAll::CalcKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) {
    try {
        const YouinItem* item = seekItem(lnTBLIndex, szJyokenName, szKomokuName);
        return item ? item->CalcKakusa : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// CalcHijunKakusa stores its results through this setter, so each stored value also renews the
// totals of its condition, or notes the condition while they are deferred.
void ClsYouinAll::setCalcKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                                double dData) {
    try {
        if (const qint32 position = SeekKomokuIndex(lnTBLIndex, 0, szJyokenName, szKomokuName))
            writeDifferential(lnTBLIndex, position, dData, false);
    } catch (const std::exception&) {
    }
}

QString ClsYouinAll::ShuseiKakusaString(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                                        qint16 lnKBN, const QString& szRank) {
    try {
        const YouinItem* item = seekItem(lnTBLIndex, szJyokenName, szKomokuName);
        if (!item)
            return QString();
        const QString result = Format(item->ShuseiKakusa, QStringLiteral("##0.0"));
        // The test uses the formatted text, so it follows what the reader would see: 0.04 is shown
        // as "0.0" and becomes a dash. The dash needs mode 1 and a blank rank; with a rank given,
        // a true 0.0 is printed.
        if (lnKBN == 1 && Val(result) == 0 && szRank.trimmed().isEmpty())
            return QStringLiteral("－  ");
        return result;
    } catch (const std::exception&) {
        return QString();
    }
}

QString ClsYouinAll::ShuseiKakusaString2(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                                         qint16 lnKBN, const QString& szRank) {
    try {
        const YouinItem* item = seekItem(lnTBLIndex, szJyokenName, szKomokuName);
        if (!item)
            return QString();
        // Shows the differential as a factor: 5 becomes "1.05" and -3 becomes "0.97".
        const QString result = Format((100 + item->ShuseiKakusa) / 100, QStringLiteral("##0.00"));
        const double shown = Val(result);
        // A factor of 1 means no difference, so it takes the dash as 0.0 does in
        // ShuseiKakusaString. Again the rounded text decides: a differential of 0.4 gives 1.004,
        // shown as "1.00", and is replaced when no rank is given.
        if (lnKBN == 1 && (shown == 0 || shown == 1) && szRank.trimmed().isEmpty())
            return QStringLiteral("－  ");
        return result;
    } catch (const std::exception&) {
        return QString();
    }
}

// Settings 1 to 5 give one decimal fewer than their number: 1 prints whole numbers, 4 prints three
// decimals. The default covers 2 and any unknown setting with one decimal.
QString ClsYouinAll::totalFormat(const ClsHijunSettei& obSettei) {
    switch (obSettei.TotalKeta()) {
    case 1: return QStringLiteral("##0");
    case 3: return QStringLiteral("##0.00");
    case 4: return QStringLiteral("##0.000");
    case 5: return QStringLiteral("##0.0000");
    default: return QStringLiteral("##0.0");
    }
}

// Settings hold differentials as deviations from 100, so 100 is added for display: -3.5 is printed
// as "96.5" with one decimal. The number of decimals is that of the total, not of the condition.
QString ClsYouinAll::JyokenShuseiKakusaString(qint32 lnTreeIndex, const QString& szJyokenName) {
    try {
        YouinRow* row = rowOrNull(lnTreeIndex);
        ClsHijunSettei* s = row ? settei(*row, m_youinKbn) : nullptr;
        if (!s)
            return QString();
        return Format(100 + s->ShuseiKakusa(szJyokenName), totalFormat(*s));
    } catch (const std::exception&) {
        return QString();
    }
}

QString ClsYouinAll::TotalShuseiKakusaString(qint32 lnTreeIndex) {
    try {
        YouinRow* row = rowOrNull(lnTreeIndex);
        ClsHijunSettei* s = row ? settei(*row, m_youinKbn) : nullptr;
        if (!s)
            return QString();
        return Format(100 + s->TotalShuseiKakusa(), totalFormat(*s));
    } catch (const std::exception&) {
        return QString();
    }
}

// ---- Items by grid cell --------------------------------------------------------------------------

QString ClsYouinAll::DataValueRow(qint32 lnCol, qint32 lnRow) {
    try {
        qint32 index = 0;
        // Reading accepts any of the row's columns: a click on the rank cell also finds the
        // content of its item.
        const YouinItem* item = seekItemByCell(lnCol, lnRow, index);
        return item ? item->Data : QString();
    } catch (const std::exception&) {
        return QString();
    }
}

// The member pointer names the column a setter is responsible for. A write that arrives from
// another column of the same row gives 0 and is dropped, so a rank typed in the rank column cannot
// end up as content. The index is set before that test and may be non-zero even then.
qint32 ClsYouinAll::positionOfCell(qint32 lnCol, qint32 lnRow, qint32 YouinRow::*column, qint32& lnTBLIndex) {
    lnTBLIndex = TBLIndexFromCol(lnCol);
    if (lnTBLIndex == 0 || rowAt(lnTBLIndex).*column != lnCol)
        return 0;
    return SeekKomokuIndex(lnTBLIndex, 0, spdText(3, lnRow), spdText(4, lnRow));
}

// Takes the cell's text into the item with everything that follows from it. The grid itself is not
// written here; derived changes are announced through ChangeData and ChangeRank.
void ClsYouinAll::setDataValueRow(qint32 lnCol, qint32 lnRow, const QString& szData) {
    try {
        qint32 index = 0;
        if (const qint32 position = positionOfCell(lnCol, lnRow, &YouinRow::DataCol, index))
            writeData(index, position, szData);
    } catch (const std::exception&) {
    }
}

QString ClsYouinAll::RankValueRow(qint32 lnCol, qint32 lnRow) {
    try {
        qint32 index = 0;
        const YouinItem* item = seekItemByCell(lnCol, lnRow, index);
        return item ? item->Rank : QString();
    } catch (const std::exception&) {
        return QString();
    }
}

void ClsYouinAll::setRankValueRow(qint32 lnCol, qint32 lnRow, const QString& szData) {
    try {
        qint32 index = 0;
        if (const qint32 position = positionOfCell(lnCol, lnRow, &YouinRow::RankCol, index))
            writeRank(index, position, szData);
    } catch (const std::exception&) {
    }
}

double ClsYouinAll::ShuseiKakusaRow(qint32 lnCol, qint32 lnRow) {
    try {
        qint32 index = 0;
        const YouinItem* item = seekItemByCell(lnCol, lnRow, index);
        return item ? item->ShuseiKakusa : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

void ClsYouinAll::setShuseiKakusaRow(qint32 lnCol, qint32 lnRow, double dData) {
    try {
        qint32 index = 0;
        if (const qint32 position = positionOfCell(lnCol, lnRow, &YouinRow::ShuseiKakusaCol, index))
            writeDifferential(index, position, dData, true);
    } catch (const std::exception&) {
    }
}

// Reading has a side effect: the totals of the item's condition are recalculated and stored, even
// while writeDifferential is deferring them. The returned value is the item's own and is taken
// beforehand.
double ClsYouinAll::CalcKakusaRow(qint32 lnCol, qint32 lnRow) {
    try {
        qint32 index = 0;
        const YouinItem* item = seekItemByCell(lnCol, lnRow, index);
        if (!item)
            return 0;
        const double value = item->CalcKakusa;
        // A copy, because CalcJyokenKakusa takes the name by reference and may write to it. With
        // the name given, the position 0 is not used.
        QString jyoken = item->JyokenName;
        CalcJyokenKakusa(index, jyoken, 0);
        return value;
    } catch (const std::exception&) {
        return 0;
    }
}

void ClsYouinAll::setCalcKakusaRow(qint32 lnCol, qint32 lnRow, double dData) {
    try {
        qint32 index = 0;
        if (const qint32 position = positionOfCell(lnCol, lnRow, &YouinRow::CalcKakusaCol, index))
            writeDifferential(index, position, dData, false);
    } catch (const std::exception&) {
    }
}

// ---- Conditions and totals -----------------------------------------------------------------------

ClsHijunSettei* ClsYouinAll::setteiOfCol(qint32 lnCol) {
    // A column outside the tree gives index 0, for which rowOrNull returns nullptr, so no separate
    // test is needed.
    YouinRow* row = rowOrNull(TBLIndexFromCol(lnCol));
    return row ? settei(*row, m_youinKbn) : nullptr;
}

ClsHijunSettei* ClsYouinAll::setteiOfIndex(qint32 lnTreeIndex) {
    YouinRow* row = rowOrNull(lnTreeIndex);
    return row ? settei(*row, m_youinKbn) : nullptr;
}

// Returns the condition on the scale of 100: a differential of 2 gives 102. The 0 for a missing
// row or missing settings is therefore distinct from "no difference", which is 100.
double ClsYouinAll::JyokenShuseiKakusa(qint32 lnCol, const QString& szJyokenName) {
    try {
        const ClsHijunSettei* s = setteiOfCol(lnCol);
        return s ? 100 + s->ShuseiKakusa(szJyokenName) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

double ClsYouinAll::JyokenCalcKakusa(qint32 lnCol, const QString& szJyokenName) {
    try {
        const ClsHijunSettei* s = setteiOfCol(lnCol);
        return s ? 100 + s->CalcKakusa(szJyokenName) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Unlike JyokenShuseiKakusa this is the bare deviation without 100. Here 0 means either no
// difference or no settings.
double ClsYouinAll::TotalShuseiKakusa(qint32 lnCol) {
    try {
        const ClsHijunSettei* s = setteiOfCol(lnCol);
        return s ? s->TotalShuseiKakusa() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

double ClsYouinAll::TotalCalcKakusa(qint32 lnCol) {
    try {
        const ClsHijunSettei* s = setteiOfCol(lnCol);
        return s ? s->TotalCalcKakusa() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

double ClsYouinAll::TotalShuseiKakusaFromTreeIndex(qint32 lnTreeIndex) {
    try {
        const ClsHijunSettei* s = setteiOfIndex(lnTreeIndex);
        return s ? s->TotalShuseiKakusa() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

double ClsYouinAll::TotalKetaFromTreeIndex(qint32 lnTreeIndex) {
    try {
        const ClsHijunSettei* s = setteiOfIndex(lnTreeIndex);
        return s ? s->TotalKeta() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// The condition is addressed by its place in the settings and comes back as a deviation. Callers
// who mix it with JyokenShuseiKakusa must add 100 themselves.
double ClsYouinAll::JyokenShuseiKakusaFromTreeIndex(qint32 lnTreeIndex, qint32 lnIndex) {
    try {
        const ClsHijunSettei* s = setteiOfIndex(lnTreeIndex);
        return s ? s->ShuseiKakusaFromIndex(lnIndex) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// ---- Grid positions ------------------------------------------------------------------------------

QString ClsYouinAll::JyokenName(qint32 lnRow) {
    try {
        return spdText(3, lnRow);
    } catch (const std::exception&) {
        return QString();
    }
}

QString ClsYouinAll::KomokuName(qint32 lnRow) {
    try {
        return spdText(4, lnRow);
    } catch (const std::exception&) {
        return QString();
    }
}

qint32 ClsYouinAll::TBLIndex(qint32 lnCol) {
    return TBLIndexFromCol(lnCol);
}

QString ClsYouinAll::DataKbnStringFromCol(qint32 lnCol) {
    try {
        const qint32 index = TBLIndexFromCol(lnCol);
        return index == 0 ? QString() : DataKbnStringFromIndex(index);
    } catch (const std::exception&) {
        return QString();
    }
}

// Needs no try block of its own: the column lookup answers 0 for a foreign column, and
// FugouStringFromIndex catches its errors itself.
QString ClsYouinAll::Fugou(qint32 lnCol) {
    const qint32 index = TBLIndexFromCol(lnCol);
    return index == 0 ? QString() : FugouStringFromIndex(index);
}

// Shared by the four checks below. A column outside the tree belongs to no row and gives false.
bool ClsYouinAll::isColumnOf(qint32 lnCol, qint32 YouinRow::*column) const {
    const YouinRow* row = rowOrNull(TBLIndexFromCol(lnCol));
    return row && row->*column == lnCol;
}

bool ClsYouinAll::CheckDataCol(qint32 lnCol) {
    return isColumnOf(lnCol, &YouinRow::DataCol);
}
bool ClsYouinAll::CheckRankCol(qint32 lnCol) {
    return isColumnOf(lnCol, &YouinRow::RankCol);
}
bool ClsYouinAll::CheckShuseiKakusaCol(qint32 lnCol) {
    return isColumnOf(lnCol, &YouinRow::ShuseiKakusaCol);
}
bool ClsYouinAll::CheckCalcKakusaCol(qint32 lnCol) {
    return isColumnOf(lnCol, &YouinRow::CalcKakusaCol);
}

// ---- Prices and records --------------------------------------------------------------------------

double ClsYouinAll::ShuseiKakaku(qint32 lnTreeIndex) {
    // Prices exist for individual factors alone; for the regional kind the answer is 0. The
    // standard row is read straight from its record, so an edited price shows at once, while other
    // rows return what CalcJyokenKakusa last stored.
    try {
        const YouinRow* row = rowOrNull(lnTreeIndex);
        if (m_youinKbn != 1 || !row)
            return 0;
        if (lnTreeIndex == 1)
            return CDbl(row->DataObj->COLDATA(QStringLiteral("F_HYOKA_KAKAKU")));
        return row->ShuseiKakaku;
    } catch (const std::exception&) {
        return 0;
    }
}

double ClsYouinAll::BaishuKakaku(qint32 lnTreeIndex) {
    try {
        const YouinRow* row = rowOrNull(lnTreeIndex);
        if (m_youinKbn != 1 || !row)
            return 0;
        // Comes from its own column in the record and not from the BaishuKakaku field that
        // CalcJyokenKakusa sets on row 1, so the two may differ.
        if (lnTreeIndex == 1)
            return CDbl(row->DataObj->COLDATA(QStringLiteral("F_BAISHU_KAKAKU")));
        return row->BaishuKakaku;
    } catch (const std::exception&) {
        return 0;
    }
}

// The row keeps the record; the caller borrows the pointer and must not use it after the tree has
// been released.
TableRecord* ClsYouinAll::DataObj(qint32 lnTBLIndex) {
    const YouinRow* row = rowOrNull(lnTBLIndex);
    return row ? row->DataObj.get() : nullptr;
}

qint32 ClsYouinAll::DataKbn(qint32 lnTBLIndex) {
    const YouinRow* row = rowOrNull(lnTBLIndex);
    return row ? row->DataKbn : 0;
}

qint32 ClsYouinAll::TopCode() {
    try {
        const YouinRow* row = rowOrNull(1);
        return row && row->DataObj ? CLng(row->DataObj->COLDATA(QStringLiteral("F_CODE"))) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

namespace {

// The column prefix of the first adopted transaction slot 01 .. 05 of an area record, empty
// when none adopts a case; raises for a record without those columns.
QString firstTransactionSlot(const TableRecord& record, const char* numberPrefix) {
    // Returns just the two digits, such as "02", which callers place into other column names, for
    // example F_TJ02_KAKAKU. Slots are tried in ascending order, so a lower filled slot hides the
    // later ones.
    for (int k = 1; k <= 5; ++k) {
        const QString no1 = QStringLiteral("%1%2_NO1").arg(QLatin1String(numberPrefix)).arg(k, 2, 10, QLatin1Char('0'));
        if (!text(record.COLDATA(no1)).isEmpty())
            return QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
    }
    return QString();
}

}  // namespace

// The first source with a number decides, in this order: transaction case, F_KOUJI, F_KIJUN,
// income case. Later sources are not consulted even when the price found is 0. A record that lacks
// one of the columns raises and gives 0.
double ClsYouinAll::ChiikiHikakuKingaku(qint32 lnTBLIndex) {
    try {
        const TableRecord& record = *rowAt(lnTBLIndex).DataObj;
        const QString transaction = firstTransactionSlot(record, "F_TJIREI_");
        if (!transaction.isEmpty())
            return CDbl(record.COLDATA(QStringLiteral("F_TJ") + transaction + QStringLiteral("_KAKAKU")));
        if (!text(record.COLDATA(QStringLiteral("F_KOUJI_NO1"))).isEmpty())
            return CDbl(record.COLDATA(QStringLiteral("F_KOUJI_KAKAKU")));
        if (!text(record.COLDATA(QStringLiteral("F_KIJUN_NO1"))).isEmpty())
            return CDbl(record.COLDATA(QStringLiteral("F_KIJUN_KAKAKU")));
        const QString income = firstTransactionSlot(record, "F_SJIREI_");
        if (!income.isEmpty())
            return CDbl(record.COLDATA(QStringLiteral("F_SJ") + income + QStringLiteral("_KAKAKU")));
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

double ClsYouinAll::ChiikiJireiAveKakaku() {
    double sum = 0;
    int count = 0;
    for (const auto& row : m_rows) {
        // The try block lies inside the loop, so a record without the transaction columns drops
        // out of the average by itself and the other rows still count.
        try {
            if (!row->DataObj)
                continue;
            const QString slot = firstTransactionSlot(*row->DataObj, "F_TJIREI_");
            if (slot.isEmpty())
                continue;
            sum += CDbl(row->DataObj->COLDATA(QStringLiteral("F_TJ") + slot + QStringLiteral("_KAKAKU")));
            // Counted after the price has been added. If the conversion raises, neither the sum
            // nor the count changes, and the mean stays correct for the rows that could be read.
            ++count;
        } catch (const std::exception&) {
        }
    }
    // The test for 0 avoids a division by zero when no row has a case.
    return count == 0 ? 0 : RoundValue(sum / count, 1, 0);
}

// The loop does not stop at the first hit, so the last row with a number supplies the price. A row
// that raises is skipped and leaves the price found so far.
double ClsYouinAll::lastPointPrice(const QString& szPrefix) {
    double result = 0;
    for (const auto& row : m_rows) {
        try {
            if (row->DataObj && !text(row->DataObj->COLDATA(szPrefix + QStringLiteral("_NO1"))).isEmpty())
                result = MarumeKakaku(CDbl(row->DataObj->COLDATA(szPrefix + QStringLiteral("_KAKAKU"))));
        } catch (const std::exception&) {
        }
    }
    return result;
}

double ClsYouinAll::ChiikiJireiKoujiKakaku() {
    return lastPointPrice(QStringLiteral("F_KOUJI"));
}

double ClsYouinAll::ChiikiJireiKijunKakaku() {
    return lastPointPrice(QStringLiteral("F_KIJUN"));
}

// True when the user's decided values still equal the calculated ones. The comparison is exact,
// without tolerance, and items that do not take part for the region kind are ignored. Index 0
// gives false; any other index outside the tree raises.
bool ClsYouinAll::CheckKakusa(qint32 lnTreeIndex) {
    if (lnTreeIndex == 0)
        return false;
    const ItemList* list = itemList(rowAt(lnTreeIndex), m_youinKbn);
    if (!list)
        return true;
    for (const YouinItem& item : *list)
        if (enabled(item) && item.ShuseiKakusa != item.CalcKakusa)
            return false;
    return true;
}

// ---- Differential calculation --------------------------------------------------------------------

ClsHijun* ClsYouinAll::SeekHijunIndex(const ClsTHijunMain& obKey) const {
    // The key is converted once before the loop. All six fields must agree, so the same item under
    // another table name or use is a separate entry. Nothing is loaded here, which DataLinkRank
    // relies on.
    const qint32 kbn = CLng(obKey.COLDATA(QStringLiteral("F_KBN")));
    const qint32 chiikiKbn = CLng(obKey.COLDATA(QStringLiteral("F_CHIIKI_KBN")));
    const QString hijunName = text(obKey.COLDATA(QStringLiteral("F_HIJUN_NAME")));
    const QString youtoName = text(obKey.COLDATA(QStringLiteral("F_YOUTO_NAME")));
    const QString jyokenName = text(obKey.COLDATA(QStringLiteral("F_JYOKEN_NAME")));
    const QString komokuName = text(obKey.COLDATA(QStringLiteral("F_KOMOKU_NAME")));
    for (const auto& hijun : m_hijun)
        if (hijun->Kbn() == kbn && hijun->ChiikiKbn() == chiikiKbn && hijun->HijunName() == hijunName &&
            hijun->YoutoName() == youtoName && hijun->JyokenName() == jyokenName && hijun->KomokuName() == komokuName)
            return hijun.get();
    return nullptr;
}

// Returns the cached table or loads and caches it. The object belongs to m_hijun; since it is held
// by pointer, the returned address stays good when the cache grows.
ClsHijun* ClsYouinAll::hijunFor(const ClsTHijunMain& obKey) {
    if (ClsHijun* cached = SeekHijunIndex(obKey))
        return cached;
    auto hijun = std::make_unique<ClsHijun>();
    // The database has to be set before LoadData, which reads through it.
    hijun->DBObj(m_dbHijun.get());
    // One row store is created at the first load and handed to the later ones as well, so it lives
    // as long as the cache that uses it.
    if (!m_hijunRows)
        m_hijunRows = std::make_unique<ClsHijunRows>();
    // A key that finds no table is not remembered: its next use reads the database again.
    if (!hijun->LoadData(obKey, *m_hijunRows))
        return nullptr;
    m_hijun.push_back(std::move(hijun));
    return m_hijun.back().get();
}

void ClsYouinAll::HijunReload(const ClsTHijunMain& obTFmt) {
    // A fresh read replaces the headings and cells; a table no longer found keeps what it held.
    if (ClsHijun* cached = SeekHijunIndex(obTFmt))
        cached->LoadData(obTFmt);
}

// Builds the six fields that SeekHijunIndex compares. Table name and use name come from the
// standard row, so the tree must have a row; otherwise rowAt raises error 9.
std::unique_ptr<ClsTHijunMain> ClsYouinAll::hijunKey(const QString& szJyokenName, const QString& szKomokuName) const {
    auto key = std::make_unique<ClsTHijunMain>();
    key->setCOLDATA(QStringLiteral("F_KBN"), m_youinKbn);
    key->setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), m_chiikiKbn);
    key->setCOLDATA(QStringLiteral("F_HIJUN_NAME"), HijunName());
    key->setCOLDATA(QStringLiteral("F_YOUTO_NAME"), YoutoName());
    key->setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), szJyokenName);
    key->setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), szKomokuName);
    return key;
}

// Gives the table name for an item, which depends on the standard row's content and not on that of
// the row being rated. One lookup can therefore serve all rows in CalcHijunKakusa.
QString ClsYouinAll::hijunKomokuName(qint32 lnIndex) const {
    const YouinItem& item = (*itemList(rowAt(1), m_youinKbn))[size_t(lnIndex - 1)];
    // Three items are rated on the table named after the standard row's content.
    const QString& data = item.Data;
    // Without content there is no variant to choose, so the table under the item's own name
    // applies.
    if (data.isEmpty())
        return item.KomokuName;
    // The part after the hyphen is replaced by the content: "ヒノキ" in the standard row selects the
    // table 方位-ヒノキ in place of 方位-スギ.
    if (m_youinKbn == 1 && m_chiikiKbn == 6 && item.JyokenName == QStringLiteral("自然的条件") &&
        item.KomokuName == QStringLiteral("方位-スギ"))
        return QStringLiteral("方位-") + data;
    if (m_youinKbn == 1 && (m_chiikiKbn == 7 || m_chiikiKbn == 8) && item.JyokenName == kGaikuJoken &&
        item.KomokuName == QStringLiteral("価格水準が低い地域"))
        return QStringLiteral("価格水準が") + data;
    // There is no test of the factor kind here, so the rule holds for individual and regional
    // factors alike.
    if (m_chiikiKbn == 5 && item.JyokenName == QStringLiteral("宅地造成条件") &&
        item.KomokuName == QStringLiteral("難易及び必要の程度（価格水準低）")) {
        // The table names use shortened words, やや低 for the content やや低い, so they cannot be made by
        // joining texts and need this mapping.
        static const QList<std::pair<QString, QString>> kLevels = {
            {QStringLiteral("低い"), QStringLiteral("難易及び必要の程度（価格水準低）")},
            {QStringLiteral("やや低い"), QStringLiteral("難易及び必要の程度（価格水準やや低）")},
            {QStringLiteral("中位"), QStringLiteral("難易及び必要の程度（価格水準中位）")},
            {QStringLiteral("やや高い"), QStringLiteral("難易及び必要の程度（価格水準やや高）")},
            {QStringLiteral("高い"), QStringLiteral("難易及び必要の程度（価格水準高）")}};
        for (const auto& [level, name] : kLevels)
            if (data == level)
                return name;
        // A content that is none of the five levels is used as the table name itself. If no such
        // table exists, CalcHijunKakusa stores a differential of 0.
        return data;
    }
    return item.KomokuName;
}

// Looks up the differential between the standard row's rank and another row's rank for one item
// and stores it as the calculated value. It reads the ranks from the items, so a rank has to be
// stored before the call, as writeRank does.
void ClsYouinAll::CalcHijunKakusa(qint32 lnTBLIndex, qint32 lnIndex) {
    if (!m_tree || (m_santeiKbn < 1 || m_santeiKbn > 4))
        return;
    YouinRow& row = rowAt(lnTBLIndex);
    const ItemList* list = itemList(row, m_youinKbn);
    if (!list || lnIndex < 1 || lnIndex > qint32(list->size()))
        return;
    const YouinItem& item = (*list)[size_t(lnIndex - 1)];
    // An item that takes no part for the region kind keeps the differential it has.
    if (!enabled(item))
        return;
    const QString jyoken = item.JyokenName;
    const QString komoku = item.KomokuName;
    // Looked up once before the loop, which spares a search and possibly a database read per row.
    // The result may be nullptr, and the loop still has to run then.
    const ClsHijun* hijun = hijunFor(*hijunKey(jyoken, hijunKomokuName(lnIndex)));

    // A change in the standard row affects the comparison with every other row, so the range is 2
    // to TreeCnt. With the standard row alone that is 2 to 1, and the loop does nothing.
    const qint32 first = lnTBLIndex == 1 ? 2 : lnTBLIndex;
    const qint32 last = lnTBLIndex == 1 ? TreeCnt() : lnTBLIndex;
    for (qint32 r = first; r <= last; ++r) {
        YouinRow& target = rowAt(r);
        // Regional factors of similar areas read the table the other way round.
        const ClsHijunSettei* s = m_santeiKbn == 3 ? target.ChiikiHijunSettei.get() : target.KobetsuHijunSettei.get();
        if (!s)
            continue;  // a form-6 row without its case
        // Stays 0 when no table was found and is still written below, so a differential from an
        // earlier table does not linger.
        double value = 0;
        if (hijun) {
            // The same position is used in both rows. This is valid because their lists are copies
            // of one template.
            const QString& rank1 = (*itemList(rowAt(1), m_youinKbn))[size_t(lnIndex - 1)].Rank;
            const QString& rankR = (*itemList(target, m_youinKbn))[size_t(lnIndex - 1)].Rank;
            value = s->GetKakusa(m_santeiKbn == 3 ? hijun->GetKakusa(rankR, rank1) : hijun->GetKakusa(rank1, rankR));
        }
        setCalcKakusa(r, jyoken, komoku, value);
    }
}

// Combines the items of one condition into its calculated and decided totals, then renews what
// depends on them: prices for individual factors, the stored total for regional ones. The position
// is used when the name is empty, and the name found is handed back through the reference.
void ClsYouinAll::CalcJyokenKakusa(qint32 lnTBLIndex, QString& szJyokenName, qint32 lnIndex) {
    YouinRow& row = rowAt(lnTBLIndex);
    const ItemList* list = itemList(row, m_youinKbn);
    ClsHijunSettei* s = settei(row, m_youinKbn);
    if (!list || !s)
        return;
    if (szJyokenName.isEmpty()) {
        if (lnIndex < 1 || lnIndex > qint32(list->size()))
            return;
        szJyokenName = (*list)[size_t(lnIndex - 1)].JyokenName;
    }

    // The members of the condition: its items that take part for the region kind.
    QList<double> calc;
    QList<double> decided;
    auto take = [&](const YouinItem& item) {
        if (enabled(item)) {
            calc << item.CalcKakusa;
            decided << item.ShuseiKakusa;
        }
    };
    // A row's list is a copy of its template: the template's positions of the condition's items,
    // in list order, are the items that carry its name.
    const std::span<const YouinTemplateEntry> entries =
        m_youinKbn == 1 ? kobetsuTemplate() : chiikiTemplate();
    // The same length test as in SeekKomokuIndex decides whether the template's positions may be
    // used; otherwise the names of the items are compared one by one.
    if (list->size() == entries.size()) {
        static const QHash<QString, std::vector<size_t>> kKobetsuMembers = templateConditions(kobetsuTemplate());
        static const QHash<QString, std::vector<size_t>> kChiikiMembers = templateConditions(chiikiTemplate());
        const QHash<QString, std::vector<size_t>>& members = m_youinKbn == 1 ? kKobetsuMembers : kChiikiMembers;
        // A condition the template does not know leaves both lists empty, and combineKakusa then
        // decides what an empty condition amounts to.
        if (auto found = members.constFind(szJyokenName); found != members.constEnd()) {
            calc.reserve(qsizetype(found->size()));
            decided.reserve(qsizetype(found->size()));
            for (size_t i : *found)
                take((*list)[i]);
        }
    } else {
        for (const YouinItem& item : *list)
            if (item.JyokenName == szJyokenName)
                take(item);
    }
    // Both lists are combined under the same rule, base and digits. Any gap between the two totals
    // therefore comes from the items' values and not from the way of calculating.
    const qint32 waSeki = s->WaSekiKbn(szJyokenName);
    const qint32 base = GetCalcKijunFromName(s->CalcKijunName(szJyokenName));
    const qint32 keta = s->KETA(szJyokenName);
    const qint32 calcType = s->CalcType(szJyokenName);
    const std::optional<double> calcResult = combineKakusa(calc, waSeki, base, keta, calcType);
    const std::optional<double> decidedResult = combineKakusa(decided, waSeki, base, keta, calcType);
    // Stored as a pair or not at all. If either combination gives no result, the earlier totals of
    // the condition stay in place. The prices below read the total, so this has to come first.
    if (calcResult && decidedResult) {
        s->setCalcAndShuseiKakusa(szJyokenName, *calcResult, *decidedResult);
    }

    if (m_youinKbn == 1 && m_santeiKbn == 1) {
        const double hyoka = CDbl(rowAt(1).DataObj->COLDATA(QStringLiteral("F_HYOKA_KAKAKU")));
        // The standard row is not adjusted by differentials: it carries its own price and that
        // price after MarumeKakaku.
        if (lnTBLIndex == 1) {
            row.ShuseiKakaku = hyoka;
            row.BaishuKakaku = MarumeKakaku(hyoka);
        } else {
            // Only the decided total prices the parcel: cut to whole yen, then by magnitude.
            row.ShuseiKakaku = roundKakusa(hyoka * (100 + s->TotalShuseiKakusa()) / 100, 1, 2);
            // Built on the adjusted price, which must be set first. With F_HYOKA_KAKAKU at 100,000
            // and a total of -3.5, the line above gives 100,000 × 96.5 / 100 = 96,500, and
            // MarumeKakaku is applied to that.
            row.BaishuKakaku = MarumeKakaku(row.ShuseiKakaku);
        }
        // One row's new price can move the highest or lowest value of the tree, so both are found
        // afresh after each change.
        CalcSaikouSaiteiKakaku();
    }
    // The total of a regional comparison is kept in the row's own record. Kinds 1 and 6 are left
    // out, as are rows without a record.
    if (m_youinKbn == 2 && row.DataKbn != 1 && row.DataKbn != 6 && row.DataObj)
        row.DataObj->setCOLDATA(QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA"), s->TotalShuseiKakusa());
}

// The bounds belong to the whole tree but are kept in the fields of row 1, where
// CalcSaikouSaiteiKakaku puts them.
double ClsYouinAll::SaikouKakaku() const {
    return rowAt(1).SaikouKakaku;
}

double ClsYouinAll::SaiteiKakaku() const {
    return rowAt(1).SaiteiKakaku;
}

void ClsYouinAll::CalcSaikouSaiteiKakaku() {
    if (m_santeiKbn != 1)
        return;
    YouinRow& first = rowAt(1);
    // Without parcels there is no purchase price to bound.
    if (TreeCnt() < 2) {
        first.SaikouKakaku = 0;
        first.SaiteiKakaku = 0;
        return;
    }
    // Both start from the first parcel, m_rows[1], and not from 0, which would otherwise remain as
    // the lowest price. Row 0 of the vector is the standard row and is left out. Prices 52,000,
    // 48,000 and 50,500 give 52,000 and 48,000.
    double highest = m_rows[1]->BaishuKakaku;
    double lowest = highest;
    for (size_t i = 1; i < m_rows.size(); ++i) {
        highest = std::max(highest, m_rows[i]->BaishuKakaku);
        lowest = std::min(lowest, m_rows[i]->BaishuKakaku);
    }
    first.SaikouKakaku = highest;
    first.SaiteiKakaku = lowest;
}

// ---- Rank from content ---------------------------------------------------------------------------

namespace {

// Names how the criteria cells of an item are to be read. DataLinkRank chooses its search by it,
// and None ends the derivation without a rank.
enum class CriteriaKind { None, Word, SingleRange, DoubleRange, DifferenceBands };

// Compares the whole comma-separated title text, so the titles must agree in wording, order and
// width of characters. A new title combination in the catalogue derives no rank until it is added
// to one of these lists.
CriteriaKind criteriaKind(const QString& titles) {
    static const QStringList kWord = {QStringLiteral("文言"), QStringLiteral("形状")};
    static const QStringList kSingle = {QStringLiteral("m以上,m未満"),
                                        QStringLiteral("分以上,分未満"),
                                        QStringLiteral("㎡以上,㎡未満"),
                                        QStringLiteral("平均()m以上,平均()m未満"),
                                        QStringLiteral("疎密度()%以上,疎密度()%未満"),
                                        QStringLiteral("時間以上,時間未満"),
                                        QStringLiteral("km以上,km未満"),
                                        QStringLiteral("％以上,％未満"),
                                        QStringLiteral("度以上,度未満"),
                                        QStringLiteral("㎡過大,㎡過小"),
                                        QStringLiteral("日以上,日未満"),
                                        QStringLiteral("アール以上,アール未満"),
                                        QStringLiteral("cm以上,cm未満"),
                                        QStringLiteral("倍以上,倍未満")};
    static const QStringList kDouble = {QStringLiteral("m以上,m未満,m以上,m未満"),
                                        QStringLiteral("分以上,分未満,分以上,分未満"),
                                        QStringLiteral("㎡以上,㎡未満,㎡以上,㎡未満"),
                                        QStringLiteral("倍以上,倍未満,倍以上,倍未満"),
                                        QStringLiteral("平均()m以上,平均()m未満,平均()m以上,平均()m未満"),
                                        QStringLiteral("疎密度()%以上,疎密度()%未満,疎密度()%以上,疎密度()%未満"),
                                        QStringLiteral("km以上,km未満,km以上,km未満"),
                                        QStringLiteral("度以上,度未満,度以上,度未満")};
    if (kWord.contains(titles))
        return CriteriaKind::Word;
    if (kSingle.contains(titles))
        return CriteriaKind::SingleRange;
    if (kDouble.contains(titles))
        return CriteriaKind::DoubleRange;
    if (titles == QStringLiteral("人以上多い,人未満多い,人未満少ない,人以上少ない"))
        return CriteriaKind::DifferenceBands;
    return CriteriaKind::None;
}

// Whether the value lies between the bounds present: at or above the lower, below the upper. A
// row whose two bounds are both 0 takes nothing. Where the lower bound is not below the upper
// (as under "㎡過大,㎡過小", an oversized bound above an undersized one), the row takes the values
// outside the gap: at or above the lower, or below the upper.
bool CheckRange(double dLower, double dUpper, double dValue, bool bLower, bool bUpper) {
    // With a lower bound of 4 and an upper of 6, the value 4 is taken and 6 is not, so adjoining
    // rows share no value. With a lower bound of 50 and an upper of 30, the values 60 and 20 are
    // taken and 40 is not.
    if (!bLower && !bUpper)
        return false;
    if (bLower && bUpper) {
        // Must come before the comparison of the bounds: 0 and 0 would otherwise count as a lower
        // bound not below the upper and accept every value.
        if (dLower == 0 && dUpper == 0)
            return false;
        if (dLower < dUpper)
            return dLower <= dValue && dValue < dUpper;
        return dValue >= dLower || dValue < dUpper;
    }
    if (bLower)
        return dValue >= dLower;
    return dValue < dUpper;
}

}  // namespace

// Rates the difference to the standard row in five bands. Columns 1 and 2 hold surpluses and
// columns 3 and 4 deficits as positive numbers, hence the minus signs. With 50 in columns 2 and 3
// of row 3, a difference of -20 lies in -50 to 50 and gives rank 3. With 100 and 50 in columns 3
// and 4 of row 4, -70 gives rank 4.
qint32 ClsYouinAll::GetJinkouRank(const ClsHijun& obHijun, double dDiff) const {
    auto t = [&](qint32 col, qint32 row) { return Val(obHijun.JyokenTitle(col, row)); };
    if (CheckRange(t(1, 1), 0, dDiff, true, false))
        return 1;
    if (CheckRange(t(1, 2), t(2, 2), dDiff, true, true))
        return 2;
    if (CheckRange(-t(3, 3), t(2, 3), dDiff, true, true))
        return 3;
    if (CheckRange(-t(3, 4), -t(4, 4), dDiff, true, true))
        return 4;
    if (CheckRange(0, -t(4, 5), dDiff, false, true))
        return 5;
    return 0;
}

// Derives an item's rank from its content, in calculation kind 4 alone. The catalogue says whether
// the item may be rated and how its criteria read; the cached comparison table supplies the
// bounds. The rank found goes through setRankValue, so the differentials follow.
void ClsYouinAll::DataLinkRank(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) {
    if (m_santeiKbn != 4 || !rowOrNull(lnTBLIndex))
        return;
    // Created at the first use and kept for later calls. Its selection persists between calls, so
    // the item is selected afresh below before anything is read from it.
    if (!m_komoku)
        m_komoku = std::make_unique<ClsKomokuData>();
    ClsKomokuData& komoku = *m_komoku;
    if (!komoku.SeekYouinData(m_chiikiKbn, YoutoName(), m_youinKbn, szJyokenName, szKomokuName) ||
        !komoku.GetRankEnable() || komoku.RankCnt() == 0)
        return;

    const QString road = QStringLiteral("道路の位置・規模・系統等");
    const QString roadTouching = QStringLiteral("道路の位置・規模・系統等-接面のとき");
    const QString roadKind = DataValue(lnTBLIndex, kGaikuJoken, QStringLiteral("道路の位置・規模・系統等-区分"));
    if (m_youinKbn == 1) {
        // For comparables these items hold ratios to the standard row, which has none of its own.
        static const QStringList kRatios = {QStringLiteral("間口狭小"), QStringLiteral("奥行逓減"),
                                            QStringLiteral("奥行短小"), QStringLiteral("奥行長大")};
        if (lnTBLIndex == 1 && (m_chiikiKbn == 1 || m_chiikiKbn == 3) && szJyokenName == kGaikuJoken &&
            kRatios.contains(szKomokuName))
            return;
        // Of the two road items just the one that fits the parcel is rated: the plain road item is
        // skipped when the road touches, the other one when it does not. In the touching case the
        // rank reaches the plain item through target.
        if (m_chiikiKbn == 5 && szJyokenName == kGaikuJoken &&
            ((szKomokuName == road && roadKind == QStringLiteral("接面")) ||
             (szKomokuName == roadTouching && roadKind == QStringLiteral("非接面"))))
            return;
    }

    // Looks in the cache and does not read the database. No rank is derived until the table has
    // been loaded, which hijunFor does when a differential is calculated for the item.
    const ClsHijun* hijun = SeekHijunIndex(*hijunKey(szJyokenName, szKomokuName));
    if (!hijun)
        return;
    // Taken now: the handlers of ChangeRank may use the catalogue themselves.
    QStringList ranks;
    for (qint32 n = 1; n <= komoku.RankCnt(); ++n)
        ranks << komoku.Rank(n);
    const qint32 rankCnt = qint32(ranks.size());
    // A bound counts when the catalogue lets the cell take a value and the table has a text in it.
    // An empty cell thus becomes an open side of the range and not a limit of 0.
    auto present = [&](qint32 col, qint32 n) { return komoku.Enable(col, n) && !hijun->JyokenTitle(col, n).isEmpty(); };
    auto accepts = [&](qint32 a, qint32 b, qint32 n, double v) {
        return CheckRange(Val(hijun->JyokenTitle(a, n)), Val(hijun->JyokenTitle(b, n)), v, present(a, n),
                          present(b, n));
    };

    QString target = szKomokuName;
    qint32 found = 0;
    const QString content = DataValue(lnTBLIndex, szJyokenName, szKomokuName);
    switch (criteriaKind(komoku.JyokenTitleString())) {
    case CriteriaKind::None: return;
    case CriteriaKind::Word:
        // A cleared word gives no rank, and the rank set before stays as it is.
        if (content.isEmpty())
            return;
        // Goes from the best rank downwards and stops at the first hit, so where two rows accept
        // the same content the better rank wins. The ranges below are searched the same way.
        for (qint32 n = 1; n <= rankCnt && found == 0; ++n)
            if (komoku.Enable(1, n) && hijun->JyokenTitle(1, n) == content)
                found = n;
        break;
    case CriteriaKind::SingleRange: {
        // The content is read as a number, so an empty one counts as 0 and may fall into a range
        // with no lower bound. The word criteria above treat empty content differently.
        const double v = Val(content);
        for (qint32 n = 1; n <= rankCnt && found == 0; ++n)
            if (accepts(1, 2, n, v))
                found = n;
        // A road touching the parcel is rated under the road item itself.
        if (m_chiikiKbn == 5 && szJyokenName == kGaikuJoken && szKomokuName == roadTouching &&
            roadKind == QStringLiteral("接面"))
            target = road;
        break;
    }
    case CriteriaKind::DoubleRange: {
        const double v = Val(content);
        // A rank may accept two separate ranges, such as 3 to 4 and 8 to 10, so that a value too
        // small and one too large are rated alike. Either pair of columns is enough.
        for (qint32 n = 1; n <= rankCnt && found == 0; ++n)
            if (accepts(1, 2, n, v) || accepts(3, 4, n, v))
                found = n;
        break;
    }
    case CriteriaKind::DifferenceBands: {
        // These criteria rate the distance from the standard row, so a change there alters the
        // ranks of the other rows while the standard row itself gets none.
        const double standard = Val(DataValue(1, szJyokenName, szKomokuName));
        if (lnTBLIndex == 1) {
            for (qint32 r = 2; r <= TreeCnt(); ++r) {
                const qint32 n = GetJinkouRank(*hijun, Val(DataValue(r, szJyokenName, szKomokuName)) - standard);
                if (n == 0 || n > rankCnt)
                    continue;
                // The rank is stored before the signal goes out, so a handler that reads the row
                // finds the new rank and its differentials.
                setRankValue(r, szJyokenName, szKomokuName, ranks.at(n - 1));
                emit ChangeRank(r, szJyokenName, szKomokuName);
            }
            return;
        }
        found = GetJinkouRank(*hijun, Val(content) - standard);
        break;
    }
    }
    // The second test is needed for the difference bands, which can answer up to 5 even when the
    // item has fewer ranks. Without a match the earlier rank stays.
    if (found == 0 || found > rankCnt)
        return;
    setRankValue(lnTBLIndex, szJyokenName, target, ranks.at(found - 1));
    emit ChangeRank(lnTBLIndex, szJyokenName, target);
}

// ---- Derived contents ----------------------------------------------------------------------------

void ClsYouinAll::writeDerived(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                               double dValue) {
    // Goes through the ordinary setter and not straight to the field, so a derived content gets
    // its own rank and may in turn feed further items. The signal follows the write and lets the
    // display catch up.
    setDataValue(lnTBLIndex, szJyokenName, szKomokuName, CStr(dValue));
    emit ChangeData(lnTBLIndex, szJyokenName, szKomokuName);
}

// Recalculates the contents that depend on the item just written. Content is read back through
// DataValue, so the new value must already be stored. Names that match none of the branches change
// nothing, which also ends the recursion started by writeDerived.
void ClsYouinAll::CalcLinkData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) {
    auto number = [&](qint32 row, const QString& komoku) { return Val(DataValue(row, szJyokenName, komoku)); };
    // The mean of the distances given (those not 0), half up at the digit setting.
    auto mean = [&](const QStringList& items, qint32 keta) {
        // A content of 0 or an empty one counts as not given and does not pull the mean down: 300,
        // 500, 0 and 400 give 1200 / 3 = 400. With nothing given the result is 0.
        double sum = 0;
        int given = 0;
        for (const QString& komoku : items) {
            const double v = number(lnTBLIndex, komoku);
            sum += v;
            given += v != 0 ? 1 : 0;
        }
        return given > 0 ? roundKakusa(sum / given, keta, 1) : 0.0;
    };
    // The ratio of a comparable's value to the standard row's, 0 against a standard of 0.
    auto ratio = [&](double value, double standard) {
        // A frontage of 8 against a standard of 10 gives 0.8. The test avoids a division by zero
        // as long as the standard value has not been entered.
        return standard == 0 ? 0.0 : roundKakusa(value / standard, 3, 1);
    };
    // As in CalcHijunKakusa, a change in the standard row renews the ratios of all the others, and
    // a change elsewhere just its own.
    const qint32 first = lnTBLIndex == 1 ? 2 : lnTBLIndex;
    const qint32 last = lnTBLIndex == 1 ? TreeCnt() : lnTBLIndex;

    if (m_youinKbn == 1 && m_chiikiKbn == 1 && szJyokenName == kKotsuJoken) {
        static const QStringList kDistances = {QStringLiteral("幼稚園、小学校-距離"), QStringLiteral("病院-距離"),
                                               QStringLiteral("官公署-距離"), QStringLiteral("公園-距離")};
        // Any one of the four distances triggers the mean of them all. The result's own name is
        // not in the list, so writing it does not lead back here.
        if (kDistances.contains(szKomokuName)) {
            writeDerived(lnTBLIndex, szJyokenName, QStringLiteral("公共施設等の接近性"), mean(kDistances, 1));
            return;
        }
    }
    const bool parcelRegion = m_chiikiKbn == 1 || m_chiikiKbn == 3 || m_chiikiKbn == 5;
    if (m_youinKbn == 1 && parcelRegion && szJyokenName == kGaikuJoken) {
        const QString frontage = QStringLiteral("間口");
        const QString depth = QStringLiteral("奥行");
        const QString proportion = QStringLiteral("奥行/間口");
        if (szKomokuName == frontage || szKomokuName == depth) {
            // Depth divided by frontage within one row: 20 and 10 give 2. Writing it calls this
            // method again for 奥行/間口, whose branch below renews 奥行長大, so that is not done here.
            writeDerived(lnTBLIndex, szJyokenName, proportion,
                         ratio(number(lnTBLIndex, depth), number(lnTBLIndex, frontage)));
            // Compares the changed measure with the same measure of the standard row. The frontage
            // feeds one item; the depth feeds two, which receive the same ratio and are rated on
            // separate tables.
            for (qint32 r = first; r <= last; ++r) {
                const double value = ratio(number(r, szKomokuName), number(1, szKomokuName));
                if (szKomokuName == frontage) {
                    writeDerived(r, szJyokenName, QStringLiteral("間口狭小"), value);
                } else {
                    writeDerived(r, szJyokenName, QStringLiteral("奥行逓減"), value);
                    writeDerived(r, szJyokenName, QStringLiteral("奥行短小"), value);
                }
            }
            return;
        }
        // Reached through the write above and also when the proportion is entered directly, so
        // 奥行長大 follows in both cases.
        if (szKomokuName == proportion) {
            for (qint32 r = first; r <= last; ++r)
                writeDerived(r, szJyokenName, QStringLiteral("奥行長大"),
                             ratio(number(r, proportion), number(1, proportion)));
            return;
        }
    }
    // The regional counterpart of the mean above, with its own five facilities and another digit
    // setting.
    if (m_youinKbn == 2 && m_chiikiKbn == 5 && szJyokenName == kKotsuJoken) {
        static const QStringList kFacilities = {
            QStringLiteral("幼稚園・学校・病院等-幼稚園"), QStringLiteral("幼稚園・学校・病院等-小学校"),
            QStringLiteral("幼稚園・学校・病院等-公園"), QStringLiteral("幼稚園・学校・病院等-病院"),
            QStringLiteral("幼稚園・学校・病院等-官公署")};
        if (kFacilities.contains(szKomokuName))
            writeDerived(lnTBLIndex, szJyokenName, QStringLiteral("幼稚園・学校・病院等"), mean(kFacilities, 2));
    }
}

namespace {

// One line of the copy table: the regional item takes the content of the individual item (the
// same condition or name where none is given), multiplied by factor when it is not 0.
struct KobetsuToChiiki {
    // A line applies when this equals the current region kind; the table's order matters just
    // among lines of the same kind.
    int chiikiKbn;
    const char* jyoken;
    const char* komoku;
    // nullptr means the individual item has the same name as the regional one, which keeps the
    // table short. kobetsuJyoken works the same way for the condition.
    const char* kobetsuKomoku = nullptr;
    const char* kobetsuJyoken = nullptr;
    // 0 copies the text unchanged, words included. Any other value treats the content as a number:
    // with 1000, a content of 2.5 becomes 2500.
    double factor = 0;
    // Copied only when the standard row's use is not 郊外路線商業地域.
    bool notSuburbanRoadside = false;
};

// clang-format off
const KobetsuToChiiki kCopyTable[] = {
    {1, "街路条件", "幅員"}, {1, "街路条件", "舗装"}, {1, "街路条件", "系統及び連続性"},
    {1, "交通・接近条件", "最寄駅への接近性-場所"}, {1, "交通・接近条件", "最寄駅への接近性"},
    {1, "交通・接近条件", "最寄商業施設への接近性-場所", "商業施設"},
    {1, "交通・接近条件", "最寄商業施設への接近性-区分", "商業施設-バス・徒歩区分"},
    {1, "交通・接近条件", "最寄商業施設への接近性-距離", "最寄商業施設への接近性"},
    {1, "交通・接近条件", "最寄商業施設の性格"},
    {1, "交通・接近条件", "小学校・公園・病院・官公署等-施設まで", "公共施設等の接近性"},
    {1, "環境条件", "日照・温度・湿度・通風等"}, {1, "環境条件", "眺望・景観・地勢・地盤等", "地勢・地質・地盤等"},
    {1, "環境条件", "周辺の利用の状態", "隣接地の利用状況"}, {1, "環境条件", "上水道"}, {1, "環境条件", "下水道"},
    {1, "環境条件", "都市ガス等"}, {1, "環境条件", "危険施設・処理施設等の有無-区分"},
    {1, "環境条件", "危険施設・処理施設等の有無"},
    {1, "行政的条件", "用途地域等の地域・地区等"}, {1, "行政的条件", "用途地域等の地域・地区等-建ぺい率"},
    {1, "行政的条件", "用途地域等の地域・地区等-容積率"},
    {1, "その他条件", "その他"},

    {2, "街路条件", "幅員", "接面道路の系統構造等の状態"}, {2, "街路条件", "舗装"},
    {2, "交通・接近条件", "交通施設との関係位置", "交通施設への接近性"},
    {2, "環境条件", "景観の良否", "眺望の良否"},
    {2, "環境条件", "傾斜等の地勢の状態", "傾斜の程度", "画地条件"},
    {2, "環境条件", "各画地の面積・配置の状態", "地積", "画地条件"},
    {2, "環境条件", "上水道"}, {2, "環境条件", "下水道"}, {2, "環境条件", "温泉Ａ", "温泉"},
    {2, "環境条件", "危険処理施設への接近の程度", "危険施設・処理施設への接近の程度"},
    {2, "環境条件", "危険処理施設への接近の程度-有", "危険施設・処理施設への接近の程度-有"},
    {2, "環境条件", "洪水・地すべり等の災害発生の危険性", "洪水・地すべり等災害発生の危険性"},
    {2, "環境条件", "洪水・地すべり等の災害発生の危険性-有", "洪水・地すべり等災害発生の危険性-有"},
    {2, "環境条件", "騒音・振動等の公害発生の程度", "騒音・振動等公害発生の程度"},
    {2, "環境条件", "騒音・振動等の公害発生の程度-有", "騒音・振動等公害発生の程度-有"},
    {2, "その他条件", "その他"},

    {3, "街路条件", "幅員"}, {3, "街路条件", "舗装"}, {3, "街路条件", "歩道"}, {3, "街路条件", "勾配", "勾配・カーブ"},
    {3, "街路条件", "構造"}, {3, "街路条件", "系統及び連続性"},
    {3, "交通・接近条件", "最寄駅への接近性-場所", nullptr, nullptr, 0, true},
    {3, "交通・接近条件", "最寄駅への接近性", nullptr, nullptr, 0, true},
    {3, "環境条件", "地質・地盤等", "地盤"},
    {3, "行政的条件", "容積率", "用途地域等の地域・地区等-容積率"}, {3, "行政的条件", "用途地域等の地域・地区等"},
    {3, "その他条件", "その他"},

    {4, "街路条件", "幅員"}, {4, "街路条件", "舗装"}, {4, "街路条件", "系統及び連続性"},
    {4, "交通・接近条件", "主要交通機関との接近性等-駅名", "最寄交通機関との接近性-場所"},
    {4, "交通・接近条件", "主要交通機関との接近性等", "最寄交通機関との接近性"},
    {4, "環境条件", "動力資源", "電力等の動力資源"}, {4, "環境条件", "工業用水"}, {4, "環境条件", "工業排水-有", "工業排水"},
    {4, "環境条件", "地質、地盤等", "地勢・地質・地盤等"},
    {4, "行政的条件", "規制", "用途地域等の地域・地区等"},
    {4, "その他条件", "その他"},

    {5, "行政的条件", "用途地域等の地域・地区等"}, {5, "行政的条件", "用途地域等の地域・地区等-建ぺい率"},
    {5, "行政的条件", "用途地域等の地域・地区等-容積率"},
    {5, "その他条件", "その他"},

    {6, "交通・接近条件", "最寄駅への接近性-場所"}, {6, "交通・接近条件", "最寄駅への接近性"},
    {6, "交通・接近条件", "最寄集落への接近性-場所"}, {6, "交通・接近条件", "最寄集落への接近性"},
    {6, "交通・接近条件", "幅員"},
    {6, "交通・接近条件", "最寄市場への接近性-場所", "搬出地点から最寄市場までの距離-場所"},
    {6, "交通・接近条件", "最寄市場への接近性", "搬出地点から最寄市場までの距離", nullptr, 1000},
    {6, "自然的条件", "積雪"}, {6, "自然的条件", "風"}, {6, "自然的条件", "標高"}, {6, "自然的条件", "傾斜"},
    {6, "自然的条件", "土壌の良否"},
    {6, "行政的条件", "国立・国定・県立公園、保安林等", "国立・国定・県立公園、保安林・砂防・指定地等"},
    {6, "行政的条件", "国立・国定・県立公園、保安林等-有", "国立・国定・県立公園、保安林・砂防・指定地等-有"},
    {6, "行政的条件", "その他の規制"}, {6, "行政的条件", "その他の規制-有"},
    {6, "その他条件", "その他"},

    {7, "交通・接近条件", "最寄集落への接近性"}, {7, "交通・接近条件", "幅員"}, {7, "交通・接近条件", "構造"},
    {7, "自然的条件", "土壌の良否"}, {7, "自然的条件", "かんがいの良否"}, {7, "自然的条件", "排水の良否"},
    {7, "自然的条件", "水害の危険性-区分"}, {7, "自然的条件", "水害の危険性"},
    {7, "自然的条件", "その他の災害の危険性-区分"}, {7, "自然的条件", "その他の災害の危険性"},
    {7, "行政的条件", "行政上の規制の程度-区分"}, {7, "行政的条件", "行政上の規制の程度"},
    {7, "行政的条件", "補助金・融資金等の助成の程度-区分"}, {7, "行政的条件", "補助金・融資金等の助成の程度"},
    {7, "その他条件", "その他"},

    {8, "交通・接近条件", "最寄集落への接近性"}, {8, "交通・接近条件", "幅員"}, {8, "交通・接近条件", "構造"},
    {8, "自然的条件", "土壌の良否"}, {8, "自然的条件", "排水の良否"},
    {8, "自然的条件", "災害の危険性-区分"}, {8, "自然的条件", "災害の危険性"},
    {8, "画地条件", "傾斜の方向"}, {8, "画地条件", "傾斜", "傾斜の角度"},
    {8, "行政的条件", "行政上の規制の程度-区分"}, {8, "行政的条件", "行政上の規制の程度"},
    {8, "行政的条件", "補助金・融資金等の助成の程度-区分"}, {8, "行政的条件", "補助金・融資金等の助成の程度"},
    {8, "その他条件", "その他"},
};
// clang-format on

}  // namespace

// Reads the individual list but writes to the list of the selected kind, so the regional kind has
// to be selected before the call. Lines run in table order, and each write sets off the links and
// ranks of its item.
void ClsYouinAll::CopyKobetsuToChiiki(qint32 lnTBLIndex) {
    for (const KobetsuToChiiki& line : kCopyTable) {
        if (line.chiikiKbn != m_chiikiKbn)
            continue;
        // Each line is guarded by itself, so an error in one item does not keep the remaining ones
        // from being copied.
        try {
            if (line.notSuburbanRoadside && YoutoName() == QStringLiteral("郊外路線商業地域"))
                continue;
            const QString jyoken = QString::fromUtf8(line.jyoken);
            const QString komoku = QString::fromUtf8(line.komoku);
            // An individual item that is missing or empty gives an empty text, which is written as
            // well and clears an earlier regional content.
            QString value =
                GetKobetsuData(lnTBLIndex, line.kobetsuJyoken ? QString::fromUtf8(line.kobetsuJyoken) : jyoken,
                               line.kobetsuKomoku ? QString::fromUtf8(line.kobetsuKomoku) : komoku);
            if (line.factor != 0)
                value = CStr(line.factor * NzVal(value));
            // The item is set before the grid cell, and it is set even when no grid is attached or
            // the item has no line on the sheet.
            setDataValue(lnTBLIndex, jyoken, komoku, value);
            if (!m_spd)
                continue;
            const qint32 col = rowAt(lnTBLIndex).DataCol;
            const qint32 spdRow = SeekSpdRow(jyoken, komoku);
            // 0 in either variable means there is no cell to show the value: no content column for
            // the row, or no sheet line with both names.
            if (col != 0 && spdRow != 0)
                m_spd->setCellValue(col, spdRow, value);
        } catch (const std::exception&) {
        }
    }
}

}  // namespace pel
