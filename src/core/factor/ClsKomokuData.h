#pragma once

#include <QString>

namespace pel {

struct KomokuItem;
struct KomokuTable;

// The built-in catalogue of comparison-table (比準表) items: for every region kind 1 to 8, every
// use name of the kind (in the order of GetYoutoName) and both factor kinds (1 個別的要因, 2 地域要因)
// one table of items, 48 tables in all. An item has its condition (街路条件 …) and name (幅員 …),
// its ordered rank list (row 1 the best rank, whatever the word), its rank-criteria columns with
// their cell types and bounds, which criteria cells take a value, and whether its rank may be
// derived from its content (GetRankEnable).
//
// The content is compiled in (KomokuCatalogue) and shared read-only by every instance; an
// instance holds only its selection: the selected table and, within it, the selected item, both
// none (0) on creation.
//
//     ClsKomokuData catalogue;
//     if (catalogue.SeekYouinData(1, "標準住宅地域", 1, "街路条件", "幅員"))
//         for (qint32 row = 1; row <= catalogue.RankCnt(); ++row) … catalogue.Rank(row) …
//
// Keys match exactly, character by character and case-sensitive: "小規模開発地域(標準住宅地域)" with
// half-width parentheses, a trailing blank or "(全ての用途)" finds no table. The first match in
// catalogue order wins.
//
// The selection persists between calls. The table members (KomokuCnt, JyokenName, KomokuName,
// RankString) read the selected table; every other member reads the selected item. No member
// raises: an index out of range, or nothing selected, gives 0, the empty text or False.
// Indexes are 1-based.
class ClsKomokuData {
public:
    ClsKomokuData();

    // Selects the table of the key; True when there is one. Otherwise no table is selected. The
    // selected item index is left as it was, so after this alone the item members answer for the
    // item at that index of the newly selected table.
    bool SeekJyokenKomoku(qint32 eChiikiKbn, const QString& szYoutoName, qint32 eYouinKbn);
    // Selects the table of the key and, within it, the first item with the condition and item
    // name; True when both are found. Without the table nothing is selected and the item index is
    // left as it was; with the table but without the item the table stays selected and no item is.
    bool SeekYouinData(qint32 eChiikiKbn, const QString& szYoutoName, qint32 eYouinKbn, const QString& szJyokenName,
                       const QString& szKomokuName);

    // ---- The selected table (item by position) ----
    qint32 KomokuCnt() const;
    QString JyokenName(qint32 lnIndex) const;
    QString KomokuName(qint32 lnIndex) const;
    // The rank list as one comma-separated text, "優る,普通,劣る".
    QString RankString(qint32 lnIndex) const;

    // ---- The selected item ----
    // Rank count; 0 for a blank rank list. Ranks are the list's parts split at every comma,
    // untrimmed.
    qint32 RankCnt() const;
    qint32 JyokenTitleCnt() const;
    bool GetRankEnable() const;
    // Rank lnIndex, 1 .. RankCnt.
    QString Rank(qint32 lnIndex) const;
    // The criteria titles as one comma-separated text, "m以上,m未満".
    QString JyokenTitleString() const;
    // Per criteria column lnIndex, 1 .. JyokenTitleCnt: its title; its cell type "String",
    // "Double" or "Combo"; the input length of a text or choice cell (0 for a number); the
    // decimals of a number (0 otherwise); a number's bounds as text ("99999", "-99999"; empty
    // otherwise); a choice cell's entries joined by Tab (empty otherwise; an entry may be empty,
    // so the text may begin with a Tab).
    QString JyokenTitle(qint32 lnIndex) const;
    QString DataType(qint32 lnIndex) const;
    qint16 DataLength(qint32 lnIndex) const;
    qint16 Places(qint32 lnIndex) const;
    QString Max(qint32 lnIndex) const;
    QString Min(qint32 lnIndex) const;
    QString Combo(qint32 lnIndex) const;
    // Whether the criteria cell of column lnIndex in rank row lnRow takes a value: False for the
    // open bound of a range (nothing above the best rank's limit …) and for an item without
    // ranks or without criteria columns.
    bool Enable(qint32 lnIndex, qint32 lnRow) const;

private:
    const KomokuTable* table() const;
    // Item lnIndex of the selected table; nullptr out of range or without a table.
    const KomokuItem* itemAt(qint32 lnIndex) const;
    const KomokuItem* item() const;

    qint32 m_selTable = 0;
    qint32 m_selKomoku = 0;
};

}  // namespace pel
