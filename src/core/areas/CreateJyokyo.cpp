/*
 * Stores a new area together with the neutral factor rows of its use, and proposes the number it
 * gets. A static table maps use names to default rows. CreateJyokyo inserts the area first,
 * because the F_CODE assigned to it is what the factor rows carry as their owner, and then writes
 * the rows the table gives for F_YOUTO_NAME. One transaction spans both steps, so an area cannot
 * end up with only some of its rows.
 */
#include "core/areas/CreateJyokyo.h"

#include "core/areas/JyokyoSave.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"

#include <QStringList>

namespace pel {

namespace {

// The uses that share one set of default rows, and the rows (item, data) in their order.
struct UseGroup {
    QStringList uses;
    QList<DefaultHyojunRow> rows;
};

const QList<UseGroup>& useGroups() {
    static const QString seikei = QStringLiteral("整形");
    static const QString toukou = QStringLiteral("等高");
    static const QString chukan = QStringLiteral("中間画地");
    // Three of the groups below start from these five rows, two of them appending through-road
    // rows, so a change here reaches all three.
    static const QList<DefaultHyojunRow> residential{
        {QStringLiteral("不整形地"), seikei}, {QStringLiteral("三角地"), seikei}, {QStringLiteral("高低"), toukou},
        {QStringLiteral("角地"), chukan},     {QStringLiteral("準角地"), chukan}};
    static const QList<UseGroup> groups{
        {{QStringLiteral("標準住宅地域"), QStringLiteral("混在住宅地域"), QStringLiteral("小規模開発地域（標準住宅地域）"),
          QStringLiteral("小規模開発地域（混在住宅地域）")},
         residential + QList<DefaultHyojunRow>{{QStringLiteral("二方路"), chukan}}},
        {{QStringLiteral("優良住宅地域"), QStringLiteral("農家集落地域"), QStringLiteral("小規模開発地域（農家集落地域）")},
         residential},
        {{QStringLiteral("高度商業地域"), QStringLiteral("準高度商業地域"), QStringLiteral("普通商業地域"),
          QStringLiteral("近隣商業地域"), QStringLiteral("郊外路線商業地域"),
          QStringLiteral("小規模開発地域（郊外路線商業地域）")},
         residential + QList<DefaultHyojunRow>{{QStringLiteral("二方路"), chukan},
                                               {QStringLiteral("三方路"), chukan},
                                               {QStringLiteral("四方路"), chukan}}},
        {{QStringLiteral("別荘地域"), QStringLiteral("大工場地域"), QStringLiteral("中小工場地域"), QStringLiteral("田地地域")},
         {{QStringLiteral("形状"), seikei}}},
    };
    return groups;
}

}  // namespace

qint32 ProposeJyokyoFugou(Database& obDB) {
    const QVariant top = obDB.scalar(QStringLiteral("SELECT MAX(F_FUGOU) FROM T_JYOKYO"));
    // MAX over a table without rows is Null, which makes the first number 1. Gaps are not
    // refilled: with 1, 2 and 5 stored the proposal is 6.
    return IsEmpty(top) || IsNull(top) ? 1 : CLng(top) + 1;
}

QList<DefaultHyojunRow> DefaultHyojunRows(const QString& youtoName) {
    for (const UseGroup& group : useGroups()) {
        // Whole names are compared, not substrings, which is why each 小規模開発地域（…） variant needs its
        // own entry in the table.
        if (group.uses.contains(youtoName))
            return group.rows;
    }
    return {};
}

bool CreateJyokyo(Database& obDB, ClsTOMJyokyo& obRec) {
    try {
        Transaction trans(obDB);
        // The code has to be in the record before ObjToRs copies it into the new row. The caller's
        // record keeps it even when a later step fails.
        obRec.setCOLDATA(QStringLiteral("F_CODE"), NextFreeCode(obDB, obRec.TableName()));
        obRec.setCOLDATA(QStringLiteral("F_HYOJUN_FUGOU"), obRec.COLDATA(QStringLiteral("F_FUGOU")));
        const RecordsetPtr rs = obDB.openTable(obRec.TableName());
        rs->addNew();
        obRec.ObjToRs(*rs);
        rs->update();

        ClsTOMJyokyoHyojun row;
        const QString youto = NzStr(obRec.COLDATA(QStringLiteral("F_YOUTO_NAME"))).toString();
        for (const DefaultHyojunRow& defaults : DefaultHyojunRows(youto)) {
            // The early return leaves the scope without reaching commit, which is what keeps the
            // area row already inserted from being stored.
            if (!PutFactorData(obDB, row, obRec.COLDATA(QStringLiteral("F_CODE")), QStringLiteral("画地条件"),
                               defaults.komoku, defaults.data, true))
                return false;
        }
        trans.commit();
        return true;
    } catch (const VbError&) {
        return false;
    }
}

}  // namespace pel
