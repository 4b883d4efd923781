#pragma once

#include "core/common/ListEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pel {

// What the comparison-table import wizard lists for the user to choose from, read from a folder's
// Hijun.MDB (and a case folder's Osmira.MDB). A card-type folder (no Osmira.MDB, the card folder
// among them) keys its tables by region kind and use; in a case folder a table belongs to a
// neighbourhood area (F_JR_KBN 1, its symbol in F_JYOKYO_FUGOU) or a similar area (2, its symbol
// in F_RUIJI_FUGOU). Every reader opens what it reads read-only (SourceDatabase), warns when a
// database is not this program's and reads on, and closes it again; a file it refuses raises
// SourceRefused after its warning.

// The kinds of the source and the target folder, decided when the wizard leaves its first step.
struct HijunFolders {
    bool motoCard = false;
    bool sakiCard = false;
};
// Checks the source (given, a folder, holding a Hijun.MDB with items that can be read, and for a
// case folder an Osmira.MDB whose areas can be read) and the target (the same folder, the card
// folder, or a folder holding a Hijun.MDB) and tells their kinds; False after the warning of the
// first check that fails.
bool CheckHijunFolders(const QString& szSource, const QString& szTarget, HijunFolders& folders);

// True for a folder without Osmira.MDB.
bool IsCardTypeFolder(const QString& szFolder);

// The table names of the folder's Hijun.MDB in ascending order. False after the warning for a
// folder that is not given, does not exist or holds no Hijun.MDB, or whose file is refused.
bool HijunNames(const QString& szFolder, QStringList& names);

// The first entries of a card-type folder's region and use boxes.
QString AllRegionsText();  // "(全ての地域)"
QString AllUsesText();     // "(全ての用途)"

// The region entries of the table szName (eKbn 1 or 2, 0 both) in a card-type source:
// "(全ての地域)", then the region kinds the table has, in the order of their codes.
QList<ListEntry> HijunRegions(const QString& szFolder, const QString& szName, qint32 eKbn);
// The use names of the table (of the region kind, 0 every one) in a card-type source:
// "(全ての用途)", then the uses in the order of their place in their region kind's use list.
QStringList HijunUses(const QString& szFolder, const QString& szName, qint32 eKbn, qint32 lnChiikiKbn);

// The areas of a case folder of the kind ("近隣地域": the symbols, ordered by symbol; "類似地域":
// the similar areas' symbols followed by "-近隣地域" and their neighbourhood area's symbol, ordered
// by F_GYO; a similar area without a symbol as "(符号なし)"), each with its F_CODE. With szName, only the areas whose individual (eKbn 1),
// regional (2) or either (0) table is szName.
QList<ListEntry> HijunAreas(const QString& szFolder, const QString& szAreaKind, const QString& szName = QString(),
                            qint32 eKbn = 0);

// A row of a target area grid: the area's F_CODE, its symbol and its use as the grid shows them.
struct HijunAreaRow {
    qint32 code = 0;
    QString symbol;
    QString use;
};
// The target areas of an import into a case folder: every neighbourhood area (of the region kind
// and use given, 0 and "" for any) ordered by symbol, and after each its similar areas ordered by
// F_GYO ("symbol-standard symbol", "(符号なし)" for a missing symbol; "近隣地域" + area symbol +
// "-" + area use).
void HijunTargetAreas(const QString& szFolder, qint32 lnChiikiKbn, const QString& szYouto, QList<HijunAreaRow>& kinrin,
                      QList<HijunAreaRow>& ruiji);

// The use of an area of a case folder (a similar area's is its neighbourhood area's); "" when the
// area is not there.
QString HijunAreaUse(const QString& szFolder, const QString& szAreaKind, qint32 lnAreaCode);
// The target areas of a copy within a case folder: the areas of the kind whose use is szYouto,
// with their labels as HijunAreas gives them.
QList<HijunAreaRow> HijunCopyTargetAreas(const QString& szFolder, const QString& szAreaKind, const QString& szYouto);

// The rows of the list of items to tick: the item's F_CODE and its cells (card-type source:
// 要因項目名, 条件名, 区分, 用途名, 地域名, 比準表名; case folder: 要因項目名, 条件名, 区分,
// 近・類区分, 符号, 用途名, 地域名, 比準表名), ordered by factor kind and order.
struct HijunListRow {
    qint32 code = 0;
    QStringList cells;
};
// The headers and widths in twips of the list for a source of the kind.
QStringList HijunListHeaders(bool bCard);
QList<int> HijunListWidths(bool bCard);
// The items of the table szName (eKbn 0 both kinds) in a card-type source, of the region kind and
// use given (0 and "" for any), or in a case folder those of the area (szAreaKind, lnAreaCode).
QList<HijunListRow> HijunListItems(const QString& szFolder, bool bCard, const QString& szName, qint32 eKbn,
                                   qint32 lnChiikiKbn, const QString& szYouto, const QString& szAreaKind = QString(),
                                   qint32 lnAreaCode = 0);

}  // namespace pel
