/*
 * Looks up factor items in the shared catalogue through two stored 1-based numbers, one for the
 * selected table and one for the selected item in it, where 0 means no selection. The Seek methods
 * set these numbers, and the getters resolve them again on each call. JyokenName, KomokuName and
 * RankString take a position in the selected table, while the getters for ranks, titles and input
 * rules describe the selected item and need SeekYouinData first. Without a selection, or outside a
 * list, they answer an empty value, 0 or false.
 */
#include "core/factor/ClsKomokuData.h"

#include "core/factor/KomokuCatalogue.h"

namespace pel {

namespace {

// Reads a 1-based entry and returns it by value, so that an index out of range can yield an empty
// string or 0 in place of an entry.
template <typename List>
auto at(const List& list, qint32 lnIndex) -> typename List::value_type {
    return lnIndex >= 1 && lnIndex <= qint32(list.size()) ? list[size_t(lnIndex - 1)] : typename List::value_type{};
}

}  // namespace

ClsKomokuData::ClsKomokuData() {
    // The result is dropped; the call only makes the catalogue's first use by this object happen
    // at construction and not in a later getter.
    komokuCatalogueTables();
}

const KomokuTable* ClsKomokuData::table() const {
    const std::vector<KomokuTable>& tables = komokuCatalogueTables();
    return m_selTable >= 1 && m_selTable <= qint32(tables.size()) ? &tables[size_t(m_selTable - 1)] : nullptr;
}

// The item number applies to whatever table is selected now, so item() is null as soon as the
// table is deselected.
const KomokuItem* ClsKomokuData::item() const {
    return itemAt(m_selKomoku);
}

bool ClsKomokuData::SeekJyokenKomoku(qint32 eChiikiKbn, const QString& szYoutoName, qint32 eYouinKbn) {
    // Reset first, so a failed search leaves no table selected. The item number is not touched, so
    // the item getters need a SeekYouinData after a change of table.
    m_selTable = 0;
    const std::vector<KomokuTable>& tables = komokuCatalogueTables();
    for (size_t i = 0; i < tables.size(); ++i) {
        const KomokuTable& candidate = tables[i];
        // All three keys must match, the name exactly and with letter case; the first such table
        // wins.
        if (candidate.ChiikiKbn == eChiikiKbn && candidate.YouinKbn == eYouinKbn && candidate.YoutoName == szYoutoName) {
            m_selTable = qint32(i + 1);
            return true;
        }
    }
    return false;
}

// A missing table ends the search with nothing selected. A missing item still leaves its table
// selected, so KomokuCnt and itemAt work after a false result, while the item getters answer
// empty.
bool ClsKomokuData::SeekYouinData(qint32 eChiikiKbn, const QString& szYoutoName, qint32 eYouinKbn,
                                  const QString& szJyokenName, const QString& szKomokuName) {
    if (!SeekJyokenKomoku(eChiikiKbn, szYoutoName, eYouinKbn))
        return false;
    m_selKomoku = 0;
    // table() cannot be null here, because the search above has just stored a number within the
    // catalogue.
    const std::vector<KomokuItem>& items = table()->Komoku;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].JyokenName == szJyokenName && items[i].KomokuName == szKomokuName) {
            m_selKomoku = qint32(i + 1);
            return true;
        }
    }
    return false;
}

qint32 ClsKomokuData::KomokuCnt() const {
    const KomokuTable* selected = table();
    return selected ? qint32(selected->Komoku.size()) : 0;
}

const KomokuItem* ClsKomokuData::itemAt(qint32 lnIndex) const {
    const KomokuTable* selected = table();
    // The null test must stay first, as the size is read through the same pointer.
    if (!selected || lnIndex < 1 || lnIndex > qint32(selected->Komoku.size()))
        return nullptr;
    return &selected->Komoku[size_t(lnIndex - 1)];
}

QString ClsKomokuData::JyokenName(qint32 lnIndex) const {
    const KomokuItem* found = itemAt(lnIndex);
    return found ? found->JyokenName : QString();
}

QString ClsKomokuData::KomokuName(qint32 lnIndex) const {
    const KomokuItem* found = itemAt(lnIndex);
    return found ? found->KomokuName : QString();
}

// Takes an item position in the table and works without a selected item, unlike Rank, whose index
// counts the ranks of the selected item.
QString ClsKomokuData::RankString(qint32 lnIndex) const {
    const KomokuItem* found = itemAt(lnIndex);
    return found ? found->RankString : QString();
}

qint32 ClsKomokuData::RankCnt() const {
    const KomokuItem* selected = item();
    return selected ? selected->RankCnt() : 0;
}

qint32 ClsKomokuData::JyokenTitleCnt() const {
    const KomokuItem* selected = item();
    return selected ? selected->JyokenTitleCnt() : 0;
}

bool ClsKomokuData::GetRankEnable() const {
    const KomokuItem* selected = item();
    return selected && selected->GetRankEnable;
}

QString ClsKomokuData::Rank(qint32 lnIndex) const {
    const KomokuItem* selected = item();
    return selected ? at(selected->Rank, lnIndex) : QString();
}

QString ClsKomokuData::JyokenTitleString() const {
    const KomokuItem* selected = item();
    return selected ? selected->JyokenTitleString : QString();
}

QString ClsKomokuData::JyokenTitle(qint32 lnIndex) const {
    const KomokuItem* selected = item();
    return selected ? at(selected->JyokenTitle, lnIndex) : QString();
}

QString ClsKomokuData::DataType(qint32 lnIndex) const {
    const KomokuItem* selected = item();
    return selected ? at(selected->DataType, lnIndex) : QString();
}

// A 0 can mean a stored 0, a column out of range or no selected item; the caller cannot tell these
// apart.
qint16 ClsKomokuData::DataLength(qint32 lnIndex) const {
    const KomokuItem* selected = item();
    return selected ? at(selected->DataLength, lnIndex) : qint16(0);
}

qint16 ClsKomokuData::Places(qint32 lnIndex) const {
    const KomokuItem* selected = item();
    return selected ? at(selected->Places, lnIndex) : qint16(0);
}

QString ClsKomokuData::Max(qint32 lnIndex) const {
    const KomokuItem* selected = item();
    return selected ? at(selected->Max, lnIndex) : QString();
}

QString ClsKomokuData::Min(qint32 lnIndex) const {
    const KomokuItem* selected = item();
    return selected ? at(selected->Min, lnIndex) : QString();
}

QString ClsKomokuData::Combo(qint32 lnIndex) const {
    const KomokuItem* selected = item();
    return selected ? at(selected->Combo, lnIndex) : QString();
}

// lnIndex is the title column and lnRow the rank row, both from 1. An item with an empty Enable
// list has every cell disabled.
bool ClsKomokuData::Enable(qint32 lnIndex, qint32 lnRow) const {
    const KomokuItem* selected = item();
    if (!selected || selected->Enable.empty() || lnIndex < 1 || lnIndex > selected->JyokenTitleCnt() || lnRow < 1 ||
        lnRow > selected->RankCnt())
        return false;
    // The cells lie row by row in one flat list: with 3 titles, row 2 and column 1 give (2 − 1) ×
    // 3 + 1 − 1 = 3, the fourth entry. A list that is not empty must therefore hold RankCnt ×
    // JyokenTitleCnt entries.
    return selected->Enable[size_t((lnRow - 1) * selected->JyokenTitleCnt() + lnIndex - 1)];
}

}  // namespace pel
