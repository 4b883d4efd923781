/*
 * Reads the choices for the editor's filters and builds the list of items they select. The filter
 * methods query T_MAIN for what is stored, while condition names come from the catalogue side.
 * ReadHijunList joins the two: T_MAIN supplies the groups of table, region kind and use, and the
 * catalogue supplies the items in each group. The keys it returns are what DeleteSelected takes.
 */
#include "core/editors/HijunList.h"

#include "core/factor/ClsHijunSettei.h"
#include "core/factor/ClsKomokuData.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTHijunMain.h"

#include <algorithm>

namespace pel {

namespace {

// "F_KBN = ?" and each filter that is given, with their values in order.
struct Filter {
    QString sql;
    QVariantList params;
};

Filter filterOn(qint32 k, const QString& hijunName, qint32 chiikiKbn = 0, const QString& youtoName = QString()) {
    // Each condition and its value are added together, so the question marks and parameters stay
    // in step. Empty text or region kind 0 adds nothing and so means "all": kind 1, a name and
    // region 3 give "F_KBN = ? AND F_HIJUN_NAME = ? AND F_CHIIKI_KBN = ?" with three values in
    // that order.
    Filter f{QStringLiteral("F_KBN = ?"), {k}};
    if (!hijunName.isEmpty()) {
        f.sql += QStringLiteral(" AND F_HIJUN_NAME = ?");
        f.params << hijunName;
    }
    if (chiikiKbn != 0) {
        f.sql += QStringLiteral(" AND F_CHIIKI_KBN = ?");
        f.params << chiikiKbn;
    }
    if (!youtoName.isEmpty()) {
        f.sql += QStringLiteral(" AND F_YOUTO_NAME = ?");
        f.params << youtoName;
    }
    return f;
}

}  // namespace

const QString& HijunList::lockedHijunName() {
    static const QString name = QStringLiteral("七次改訂");
    return name;
}

QString HijunList::allHijunText(qint32 eKijunHijunKbn) {
    return eKijunHijunKbn == 1 ? QStringLiteral("(全ての基準表)") : QStringLiteral("(全ての比準表)");
}

const QString& HijunList::allChiikiText() {
    static const QString text = QStringLiteral("(全ての地域)");
    return text;
}

const QString& HijunList::allYoutoText() {
    static const QString text = QStringLiteral("(全ての用途)");
    return text;
}

const QString& HijunList::allJyokenText() {
    static const QString text = QStringLiteral("(全ての条件)");
    return text;
}

QStringList HijunList::HijunNames(Database& obDB, qint32 k) {
    QStringList names;
    RecordsetPtr rs = obDB.openSnapshot(
        QStringLiteral("SELECT F_HIJUN_NAME FROM T_MAIN WHERE F_KBN = ? GROUP BY F_HIJUN_NAME ORDER BY F_HIJUN_NAME"),
        {k});
    for (; !rs->eof(); rs->moveNext())
        names << CStr(rs->value(0));
    return names;
}

QStringList HijunList::AllHijunNames(Database& obDB) {
    QStringList names;
    RecordsetPtr rs =
        obDB.openSnapshot(QStringLiteral("SELECT F_HIJUN_NAME FROM T_MAIN GROUP BY F_HIJUN_NAME ORDER BY F_HIJUN_NAME"));
    for (; !rs->eof(); rs->moveNext())
        names << CStr(rs->value(0));
    return names;
}

QList<qint32> HijunList::ChiikiKbns(Database& obDB, qint32 k, const QString& hijunName) {
    const Filter f = filterOn(k, hijunName);
    QList<qint32> kinds;
    RecordsetPtr rs = obDB.openSnapshot(
        QStringLiteral("SELECT F_CHIIKI_KBN FROM T_MAIN WHERE %1 GROUP BY F_CHIIKI_KBN ORDER BY F_CHIIKI_KBN")
            .arg(f.sql),
        f.params);
    for (; !rs->eof(); rs->moveNext()) {
        const qint32 kind = CLng(rs->value(0));
        // Only region kinds 1 to 8 are offered; a stored 0 would be taken for the "all" choice.
        if (kind >= 1 && kind <= 8)
            kinds << kind;
    }
    return kinds;
}

QStringList HijunList::YoutoNames(Database& obDB, qint32 k, const QString& hijunName, qint32 chiikiKbn) {
    const Filter f = filterOn(k, hijunName, chiikiKbn);
    // The region kind is read along with the name because a use's index depends on it. If kind 1
    // has uses A and B at places 1 and 2, and kind 2 has C at place 1, the result is A, C, B; the
    // stable sort keeps the query's order among equal places. A use found under two region kinds
    // is listed twice.
    struct Use {
        qint32 kind;
        qint32 index;
        QString name;
    };
    QList<Use> uses;
    RecordsetPtr rs = obDB.openSnapshot(QStringLiteral("SELECT F_CHIIKI_KBN, F_YOUTO_NAME FROM T_MAIN WHERE %1 "
                                                       "GROUP BY F_CHIIKI_KBN, F_YOUTO_NAME "
                                                       "ORDER BY F_CHIIKI_KBN, F_YOUTO_NAME")
                                            .arg(f.sql),
                                        f.params);
    for (; !rs->eof(); rs->moveNext()) {
        const qint32 kind = CLng(rs->value(0));
        const QString name = CStr(rs->value(1));
        uses.append({kind, GetYoutoIndex(qint16(kind), name), name});
    }
    // By the use's place within its region kind alone, as the list has always been sorted: the
    // first uses of every region kind come first.
    std::stable_sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) { return a.index < b.index; });
    QStringList names;
    for (const Use& use : uses)
        names << use.name;
    return names;
}

QStringList HijunList::JyokenNames(qint32 k, qint32 chiikiKbn) {
    QStringList names;
    // Without a region kind the nine general condition names are given; with one, only those the
    // settings hold for that factor and region kind.
    if (chiikiKbn == 0) {
        for (qint16 i = 1; i <= 9; ++i)
            names << GetJyokenName(i);
        return names;
    }
    ClsHijunSettei settei;
    settei.setYouinKbn(k);
    settei.setChiikiKbn(chiikiKbn);
    // Both kinds must be set before this call, which fills the names that are counted and read
    // next.
    settei.SetDataForJyokenName();
    for (qint32 i = 1; i <= settei.JyokenCnt(); ++i)
        names << settei.JyokenNameFromIndex(i);
    return names;
}

QList<qint32> HijunList::DeleteSelected(Database& obDB, const QList<HijunKey>& selected) {
    QList<qint32> deleted;
    if (selected.isEmpty())
        return deleted;
    // The second button, Cancel, is the default, so pressing Enter straight away deletes nothing.
    if (MsgBox(QStringLiteral("選択中の比準表を削除します。\r\n比準表は削除すると元に戻せませんがよろしいですか？"),
               vbOKCancel | vbQuestion | vbDefaultButton2) != vbOK)
        return deleted;
    ClsTHijunMain item;
    // Going from the end returns the indexes in falling order, so a caller can remove list rows
    // one by one without moving those still to come. An item that fails is left out and the rest
    // go on: of four items with index 2 failing, the result is 3, 1, 0.
    for (qint32 i = qint32(selected.size()) - 1; i >= 0; --i) {
        selected.at(i).toRecord(item);
        if (item.DeleteHijun_Single(obDB))
            deleted << i;
    }
    return deleted;
}

// All four values must match exactly; ReadHijunList applies this to comparison tables only.
bool HijunList::IsRefusedItem(const HijunKey& key) {
    return key.kbn == 1 && key.chiikiKbn == 5 && key.jyokenName == QStringLiteral("画地条件") &&
           key.komokuName == QStringLiteral("道路の位置・規模・系統等-接面のとき");
}

QList<HijunListItem> HijunList::ReadHijunList(Database& obDB, qint32 eKijunHijunKbn, qint32 k, const QString& hijunName,
                                              qint32 chiikiKbn, const QString& youtoName, const QString& jyokenName) {
    const Filter f = filterOn(k, hijunName, chiikiKbn, youtoName);
    QList<HijunKey> groups;
    {
        // The recordset ends with this block, before the loop below reads the database again for
        // each group.
        RecordsetPtr rs =
            obDB.openSnapshot(QStringLiteral("SELECT F_HIJUN_NAME, F_CHIIKI_KBN, F_YOUTO_NAME FROM T_MAIN "
                                             "WHERE %1 GROUP BY F_HIJUN_NAME, F_CHIIKI_KBN, F_YOUTO_NAME "
                                             "ORDER BY F_HIJUN_NAME, F_CHIIKI_KBN, F_YOUTO_NAME")
                                  .arg(f.sql),
                              f.params);
        for (; !rs->eof(); rs->moveNext()) {
            HijunKey group;
            group.kbn = k;
            group.hijunName = CStr(rs->value(0));
            group.chiikiKbn = CLng(rs->value(1));
            group.youtoName = CStr(rs->value(2));
            groups << group;
        }
    }
    QList<HijunListItem> items;
    ClsKomokuData catalogue;
    ClsKomokuData item;
    ClsTHijunMain owner;
    for (HijunKey& group : groups) {
        // A group whose region kind and use the catalogue does not know adds no items, though its
        // rows are in T_MAIN.
        if (!catalogue.SeekJyokenKomoku(group.chiikiKbn, group.youtoName, k))
            continue;
        // The group goes through a record to pick up the area columns of its table, and each key
        // copied from it below then carries them.
        group.toRecord(owner);
        owner.ReadTableArea(obDB);
        group = HijunKey::fromRecord(owner);
        const QString chiikiName = GetChiikiKbnName(qint16(group.chiikiKbn));
        for (qint32 i = 1; i <= catalogue.KomokuCnt(); ++i) {
            HijunKey key = group;
            key.jyokenName = catalogue.JyokenName(i);
            key.komokuName = catalogue.KomokuName(i);
            // The condition is filtered here and not in the SQL, because items come from the
            // catalogue and are listed even when T_MAIN has no row for them.
            if (!jyokenName.isEmpty() && key.jyokenName != jyokenName)
                continue;
            // A second catalogue object looks up the details, so the one being walked through
            // keeps its position and count.
            item.SeekYouinData(key.chiikiKbn, key.youtoName, k, key.jyokenName, key.komokuName);
            // A criteria list needs items with at least one criteria title, a comparison list
            // items with at least one rank.
            if (eKijunHijunKbn == 1 ? item.JyokenTitleCnt() == 0 : (IsRefusedItem(key) || item.RankCnt() == 0))
                continue;
            items.append({key, key.komokuName, key.jyokenName, key.youtoName, chiikiName, key.hijunName});
        }
    }
    return items;
}

}  // namespace pel
