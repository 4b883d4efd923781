#pragma once

#include "core/editors/HijunKey.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pel {

class Database;

// One line of the comparison-table editor's list: one catalogue item of one table group, keyed by
// the item it opens.
struct HijunListItem {
    HijunKey key;
    QString komokuName;  // the text
    QString jyokenName;
    QString youtoName;
    QString chiikiName;
    QString hijunName;
};

// The filter lists and the item list of the comparison-table editor, read from a folder's
// comparison-table database (Hijun.MDB) and the item catalogue. Each filter is a value or "all":
// an empty text, or region kind 0. Every value is bound as a parameter, so a name is matched as
// it is, whatever it holds.
//
// The tables that share factor kind, name, region kind and use form a group; the list shows every
// catalogue item of every group that has rows, whether or not the item's own row exists, so that
// opening and saving an item adds its row. A group belongs to the area of its row with the lowest
// F_CODE (ClsTHijunMain::ReadTableArea), and its items' keys carry that area: a row added through the list joins
// the table's owner instead of making the table a second one.
class HijunList {
public:
    // The name whose presence locks the table-name filter on it.
    static const QString& lockedHijunName();
    // The "all" entry of each filter list; the table-name one by table kind (2 "(全ての比準表)",
    // 1 "(全ての基準表)").
    static QString allHijunText(qint32 eKijunHijunKbn);
    static const QString& allChiikiText();
    static const QString& allYoutoText();
    static const QString& allJyokenText();

    // The table names of factor kind k, in order.
    static QStringList HijunNames(Database& obDB, qint32 k);
    // Every table name of the database, whatever its factor kind, each once, in order.
    static QStringList AllHijunNames(Database& obDB);
    // The region kinds holding tables of factor kind k (and of the name, when one is given).
    static QList<qint32> ChiikiKbns(Database& obDB, qint32 k, const QString& hijunName);
    // The use names of factor kind k (name and region kind when given), in the order of the uses
    // within their region kind.
    static QStringList YoutoNames(Database& obDB, qint32 k, const QString& hijunName, qint32 chiikiKbn);
    // The conditions offered: the region kind's own list from the calculation settings, or with
    // every region kind (0) the nine condition names. The use does not restrict them.
    static QStringList JyokenNames(qint32 k, qint32 chiikiKbn);

    // The items of every group of factor kind k that passes the filters, group by group in name,
    // region kind and use order, items in catalogue order. A comparison table (table kind 2)
    // lists items with ranks, leaving out 接面のとき of 画地条件 in individual factors of region kind
    // 5 (the single-table mode refuses it, IsRefusedItem); a criteria table (1) items with
    // criteria titles. Raises any database error.
    static QList<HijunListItem> ReadHijunList(Database& obDB, qint32 eKijunHijunKbn, qint32 k, const QString& hijunName,
                                              qint32 chiikiKbn, const QString& youtoName, const QString& jyokenName);

    // Deletes the selected items (in list order) after the question "選択中の比準表を削除します。…",
    // from the last to the first, each the row ReadOtherKey finds with its children
    // (ClsTHijunMain::DeleteHijun_Single). Answers the positions (into selected) of the items
    // deleted; none when nothing is selected or the user cancels. An item deleted while its group
    // keeps other rows comes back at the next reading of the list, as an empty table.
    static QList<qint32> DeleteSelected(Database& obDB, const QList<HijunKey>& selected);

    // The one item that has no comparison table: "道路の位置・規模・系統等-接面のとき" of "画地条件",
    // individual factors, region kind 5.
    static bool IsRefusedItem(const HijunKey& key);
};

}  // namespace pel
