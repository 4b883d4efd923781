/*
 * Edits the calculation settings of one group (factor kind, region kind and use) in a grid, one
 * row per condition, and stores them in T_HIJUNSETTEI. Open saves the set already open, loads the
 * new one into m_settei and fills the grid from it. CellChanged carries each edited cell back into
 * m_settei, and Save writes from m_settei, not from the grid, so an edit that is not reported
 * through CellChanged is lost. m_open holds the group whose key Save writes under.
 */
#include "core/editors/HijunSetteiEditor.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTHijunSettei.h"

#include <algorithm>

namespace pel {

namespace {

const QString kTable = QStringLiteral("T_HIJUNSETTEI");
constexpr quint32 kJyokenBack = RGB(216, 235, 254);

}  // namespace

// The factor kind leads in the title, while ReadGroups sorts by region kind first.
QString HijunSetteiGroup::title() const {
    const QString dash = QStringLiteral("－");
    return GetYouinKbnName(qint16(kbn)) + dash + GetChiikiKbnName(qint16(chiikiKbn)) + dash + youtoName;
}

QList<qint32> HijunSetteiEditor::ChiikiKbns(Database& obDB) {
    QList<qint32> kinds;
    RecordsetPtr rs =
        obDB.openSnapshot(QStringLiteral("SELECT F_CHIIKI_KBN FROM T_MAIN GROUP BY F_CHIIKI_KBN ORDER BY F_CHIIKI_KBN"));
    for (; !rs->eof(); rs->moveNext())
        kinds << rs->value(0).toInt();
    return kinds;
}

QList<HijunSetteiGroup> HijunSetteiEditor::ReadGroups(Database& obDB, qint32 kbn, qint32 chiikiKbn) {
    QStringList where;
    QVariantList params;
    // Zero means no filter. Each condition is added together with its parameter, so the
    // placeholders and params stay in the same order: kbn 1 with chiikiKbn 0 gives "WHERE F_KBN =
    // ?" and one value.
    if (kbn != 0) {
        where << QStringLiteral("F_KBN = ?");
        params << kbn;
    }
    if (chiikiKbn != 0) {
        where << QStringLiteral("F_CHIIKI_KBN = ?");
        params << chiikiKbn;
    }
    QString sql = QStringLiteral("SELECT F_CHIIKI_KBN, F_KBN, F_YOUTO_NAME FROM T_MAIN");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" GROUP BY F_CHIIKI_KBN, F_KBN, F_YOUTO_NAME ORDER BY F_CHIIKI_KBN, F_KBN, F_YOUTO_NAME");
    QList<HijunSetteiGroup> groups;
    RecordsetPtr rs = obDB.openSnapshot(sql, params);
    for (; !rs->eof(); rs->moveNext())
        groups.append({rs->value(0).toInt(), rs->value(1).toInt(), rs->value(2).toString()});
    // The query can order uses only by their text; this sort puts them in their order within the
    // region kind. Being stable, it leaves uses with the same index in the name order of the
    // query.
    std::stable_sort(groups.begin(), groups.end(), [](const HijunSetteiGroup& a, const HijunSetteiGroup& b) {
        const auto place = [](const HijunSetteiGroup& g) {
            return std::tuple(g.chiikiKbn, g.kbn, GetYoutoIndex(qint16(g.chiikiKbn), g.youtoName));
        };
        return place(a) < place(b);
    });
    return groups;
}

QString HijunSetteiEditor::kijunExample(qint32 code) {
    switch (code) {
    case 0:
        return QStringLiteral("例：93.1125＝-6.8875→小数点第3位切り捨て→-68.77＝93.12");
    case 1:
        return QStringLiteral("例：93.1125→小数点第3位切り捨て→93.11");
    // Codes other than 0 and 1 have no example and give an empty text.
    default:
        return QString();
    }
}

// The pointer is kept, and Save reads and writes through it, so the database has to stay open as
// long as the editor is in use.
HijunSetteiEditor::HijunSetteiEditor(Database* obDB) : m_db(obDB) {
    m_settei.DBObj(obDB);
    m_spd.StartObject(m_grid);
    // ColCalcKijun is the last column, so its number serves as the column count.
    m_grid.setMaxCols(ColCalcKijun);
    m_grid.setMaxRows(0);
}

bool HijunSetteiEditor::Open(const HijunSetteiGroup& group) {
    // Edits of the set already open are stored before m_settei is reloaded; if that fails, the old
    // set stays in the grid and nothing is switched.
    if (!Save())
        return false;
    try {
        m_grid.setRedraw(false);
        // The three keys choose the set that SetData reads, so they must be set before it.
        m_settei.setYouinKbn(group.kbn);
        m_settei.setChiikiKbn(group.chiikiKbn);
        m_settei.setYoutoName(group.youtoName);
        m_settei.SetData();
        layOut();
        m_grid.setRedraw(true);
    } catch (const std::exception&) {
        m_grid.setRedraw(true);
        MsgBox(QStringLiteral("読み込もうとしたﾃﾞｰﾀは") + QStringLiteral("\r\n") +
                   QStringLiteral("移動または削除されているため存在しません。"),
               vbExclamation);
        return false;
    }
    // From here Save stores m_settei under this group's key. Until a first Open succeeds m_open is
    // empty and Save has nothing to do.
    m_open = group;
    return true;
}

void HijunSetteiEditor::layOut() {
    m_grid.setMaxRows(0);
    m_grid.setMaxCols(ColCalcKijun);
    m_grid.setCellText(ColJyoken, 0, QStringLiteral("条件名"));
    m_grid.setCellText(ColWaSeki, 0, QStringLiteral("和・積区分"));
    m_grid.setCellText(ColCalcType, 0, QStringLiteral("端数計算方法"));
    m_grid.setCellText(ColCalcKijun, 0, QStringLiteral("格差計算方法(格差計算の基準を選択)"));

    const QString tab = QStringLiteral("\t");
    // The choices arrive as one tab-separated text per column and are split once, as they are the
    // same for every row.
    const QStringList lists[] = {m_settei.WaSekiKbnSpdData().split(tab), m_settei.CalcTypeSpdData().split(tab),
                                 m_settei.CalcKijunSpdData().split(tab)};
    const qint32 count = m_settei.JyokenCnt();
    m_grid.setMaxRows(count);
    // Row 0 holds the headings, so rows count from 1 and the row number is also the index for the
    // FromIndex methods.
    for (qint32 row = 1; row <= count; ++row) {
        m_grid.setCellText(ColJyoken, row, m_settei.JyokenNameFromIndex(row));
        m_grid.setCellLock(ColJyoken, row, true);
        m_grid.setCellBackColor(ColJyoken, row, kJyokenBack);
        const QString values[] = {m_settei.WaSekiKbnNameFromIndex(row), m_settei.CalcTypeNameFromIndex(row),
                                  m_settei.CalcKijunNameFromIndex(row)};
        // lists and values follow the column order, and the three columns must be numbered
        // consecutively: i = 1 has to land on ColCalcType.
        for (int i = 0; i < 3; ++i) {
            const int col = ColWaSeki + i;
            m_spd.SetupCellTypeComboBox(col, row, false);
            m_grid.setComboItems(col, row, lists[i]);
            m_grid.setCellText(col, row, values[i]);
        }
    }
    for (int col = ColJyoken; col <= ColCalcKijun; ++col)
        for (qint32 row = 0; row <= count; ++row)
            m_spd.SetupCellMaxWidth(col, row, -1);
    // Set after the loop that fits the widths, so that this fixed width is the one that stays.
    m_grid.setColWidth(ColCalcKijun, 40);
    for (qint32 row = 1; row <= count; ++row)
        m_grid.setRowHeight(row, 16);
    applyKijunLock();
}

// Locks and greys the basis column in rows whose sum/product setting has the name of code 1. Save
// stores basis 0 for the same rows, so the two conditions must be changed together.
void HijunSetteiEditor::applyKijunLock() {
    const QString wa = GetWaSekiKbnName(1);
    for (int row = 1; row <= m_grid.MaxRows(); ++row) {
        const bool adds = m_grid.cellText(ColWaSeki, row) == wa;
        m_grid.setCellLock(ColCalcKijun, row, adds);
        m_grid.setCellBackColor(ColCalcKijun, row, adds ? vbGrayText : vbWhite);
    }
}

void HijunSetteiEditor::CellChanged(int col, int row) {
    // Row 0 is the heading and has no condition behind it.
    if (row < 1 || row > m_grid.MaxRows())
        return;
    // m_settei is addressed by condition name, not by row; the name's cell is locked, so it
    // remains a valid key.
    const QString jyoken = m_grid.cellText(ColJyoken, row);
    const QString text = m_grid.cellText(col, row);
    switch (col) {
    case ColWaSeki:
        m_settei.setWaSekiKbnName(jyoken, text);
        // The new choice may switch the basis column of this row on or off.
        applyKijunLock();
        break;
    case ColCalcType:
        m_settei.setCalcTypeName(jyoken, text);
        break;
    case ColCalcKijun:
        m_settei.setCalcKijunName(jyoken, text);
        break;
    default:
        break;
    }
}

bool HijunSetteiEditor::Save() {
    // True means that nothing stands in the way of going on, which is how Open reads it.
    if (!m_open)
        return true;
    try {
        // The set's rows in the order they are written: the total row, then one per condition.
        struct Row {
            QString jyoken;
            qint32 keta, waseki, hasu, kijun;
            bool operator==(const Row&) const = default;
        };
        // There is one digit setting for the whole set, repeated in each of its rows.
        const qint32 keta = m_settei.TotalKeta();
        // The total row is told apart by its empty condition name.
        QList<Row> rows{{QString(), keta, m_settei.TotalWaSekiKbn(), m_settei.TotalCalcType(), m_settei.TotalCalcKijun()}};
        for (qint32 i = 1; i <= m_settei.JyokenCnt(); ++i) {
            const qint32 waseki = m_settei.WaSekiKbnFromIndex(i);
            // A condition with waseki 1 gets basis 0, whatever was chosen before: basis 1 picked
            // earlier is written as 0. The total row keeps its own value.
            rows.append({m_settei.JyokenNameFromIndex(i), keta, waseki, m_settei.CalcTypeFromIndex(i),
                         waseki != 1 ? m_settei.CalcKijunFromIndex(i) : 0});
        }
        // A set stored as it stands is not written again: a visit that changed nothing leaves the
        // file as it was.
        QList<Row> stored;
        {
            // The comparison below goes by position, so the rows are read in F_CODE order to meet
            // the order in which they are written.
            RecordsetPtr rs = m_db->openSnapshot(
                QStringLiteral("SELECT F_JYOKEN_NAME, F_KETA, F_WASEKI_KBN, F_HASU, F_CALC_KIJUN FROM ") + kTable +
                    QStringLiteral(" WHERE F_KBN = ? AND F_CHIIKI_KBN = ? AND F_YOUTO_NAME = ? ORDER BY F_CODE"),
                {m_open->kbn, m_open->chiikiKbn, m_open->youtoName});
            for (; !rs->eof(); rs->moveNext())
                stored.append({rs->value(0).toString(), rs->value(1).toInt(), rs->value(2).toInt(), rs->value(3).toInt(),
                               rs->value(4).toInt()});
        }
        if (stored == rows)
            return true;
        // The group's rows are replaced whole or not at all.
        Transaction trans(*m_db);
        ClsTHijunSettei rec;
        // The group key set here serves twice: it selects the rows to delete and stays in rec for
        // each new row, since the loop fills in only the other fields.
        rec.Clear();
        rec.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), m_open->youtoName);
        rec.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), m_open->chiikiKbn);
        rec.setCOLDATA(QStringLiteral("F_KBN"), m_open->kbn);
        rec.DeleteYouin_ChiikiKbn_Youto(*m_db);
        RecordsetPtr rs = m_db->openTable(kTable);
        for (const Row& row : std::as_const(rows)) {
            // The code is asked for anew in each pass, after the previous row was stored, so that
            // two rows do not get the same one.
            const qint32 code = NextFreeCode(*m_db, kTable);
            rs->addNew();
            rec.setCOLDATA(QStringLiteral("F_CODE"), code);
            rec.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), row.jyoken);
            rec.setCOLDATA(QStringLiteral("F_KETA"), row.keta);
            rec.setCOLDATA(QStringLiteral("F_WASEKI_KBN"), row.waseki);
            rec.setCOLDATA(QStringLiteral("F_HASU"), row.hasu);
            rec.setCOLDATA(QStringLiteral("F_CALC_KIJUN"), row.kijun);
            rec.ObjToRs(*rs);
            rs->update();
        }
        CloseRecordset(rs);
        trans.commit();
        return true;
    } catch (const std::exception& e) {
        // The transaction has ended without a commit by now, so the stored rows stand. The False
        // keeps Open from loading another set over the unsaved edits.
        ShowUnknownError(e, kContactText);
        return false;
    }
}

}  // namespace pel
