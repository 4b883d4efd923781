/*
 * Connects one area's criteria records with a grid: the layout fixes which cells take entries,
 * loading copies the stored ranges into those cells, and saving writes the grid back row by row.
 * Both directions step through the same ten range columns, so a range goes back to the column it
 * was read from. A cell's lock decides whether its range takes part. The title is worked out apart
 * from this, from the kind and use alone.
 */
#include "core/differential/KijunChiikiEditor.h"

#include "core/differential/KijunChiikiLayouts.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTKijunNintei_Chiiki.h"

namespace pel {

namespace {

// The range columns in the order of the value columns 4, 6, … 22.
const QString kRangeColumns[10] = {
    QStringLiteral("F_DATA1_S"), QStringLiteral("F_DATA1_E"), QStringLiteral("F_DATA2_S"), QStringLiteral("F_DATA2_E"),
    QStringLiteral("F_DATA3_S"), QStringLiteral("F_DATA3_E"), QStringLiteral("F_DATA4_S"), QStringLiteral("F_DATA4_E"),
    QStringLiteral("F_DATA5_S"), QStringLiteral("F_DATA5_E"),
};

constexpr int kJyokenCol = 1;
constexpr int kKomokuCol = 3;

}  // namespace

KijunChiikiEditor::KijunChiikiEditor(GridModel& grid, qint32 lnChiikiKbn, qint32 lnParentCode,
                                     const QString& szYoutoName)
    : m_grid(grid), m_chiikiKbn(lnChiikiKbn), m_parentCode(lnParentCode), m_youtoName(szYoutoName) {
    // The layout is made before the grid is touched, so an unknown kind raises with the grid
    // unchanged. The grid is held by reference and must outlive the editor.
    BuildKijunGrid(m_grid, KijunChiikiLayout(lnChiikiKbn, szYoutoName));
}

// Cannot raise here: the constructor has already refused a kind outside 1 to 8, and the kind does
// not change afterwards.
KijunWrap KijunChiikiEditor::wrap() const {
    return KijunChiikiWrap(m_chiikiKbn);
}

void KijunChiikiEditor::LoadKijun(Database& db) {
    RecordsetPtr rs = db.openSnapshot(QStringLiteral("SELECT * FROM T_KIJUN_NINTEI_CHIIKI "
                                                     "WHERE F_CHIIKI_KBN = ? AND F_PARENT_CODE = ? ORDER BY F_CODE"),
                                      {m_chiikiKbn, m_parentCode});
    for (; !rs->eof(); rs->moveNext()) {
        const QString komoku = CStr(Nz(rs->value(QStringLiteral("F_KOMOKU_NAME")), QString()));
        for (int r = 1; r <= m_grid.MaxRows(); ++r) {
            // The condition is not compared, so an item name has to be unique within one grid. A
            // Null item reads as "" and meets only a row of dashes, which has no entry cell.
            if (m_grid.cellText(kKomokuCol, r) != komoku)
                continue;
            for (int n = 0; n < 10; ++n) {
                const int col = KijunChiikiValueCol(n);
                // A cell without an entry never shows a stored value.
                if (!m_grid.cellLock(col, r))
                    m_grid.setCellText(col, r, CStr(Nz(rs->value(kRangeColumns[n]), QString())));
            }
        }
    }
}

bool KijunChiikiEditor::SaveKijun(Database& db) const {
    return inOneTransaction(db, [&] {
        for (int r = 1; r <= m_grid.MaxRows(); ++r) {
            ClsTKijunNintei_Chiiki rec;
            rec.Clear();
            rec.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), m_chiikiKbn);
            rec.setCOLDATA(QStringLiteral("F_PARENT_CODE"), m_parentCode);
            rec.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), m_grid.cellText(kJyokenCol, r));
            rec.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), m_grid.cellText(kKomokuCol, r));
            const bool found = rec.ReadOtherKey(db);
            // The key columns are set before ReadOtherKey and the ranges after it, so the grid's
            // values are the last ones set before the write.
            for (int n = 0; n < 10; ++n) {
                const int col = KijunChiikiValueCol(n);
                rec.setCOLDATA(kRangeColumns[n], m_grid.cellLock(col, r) ? QString() : m_grid.cellText(col, r));
            }
            requireSuccess(found ? rec.UpdateRec(db) : rec.InsertRec(db));
        }
    });
}

// Kinds 2, 7 and 8 leave the use out and put a full-width space in its place. An unknown kind
// gives an empty title here, where the layout raises.
QString KijunChiikiTitle(qint32 lnChiikiKbn, const QString& szYoutoName) {
    const QString tail = QStringLiteral("地域格差認定基準表");
    const QString withUse = QStringLiteral("（") + szYoutoName + QStringLiteral("）") + tail;
    switch (lnChiikiKbn) {
    case 1: return QStringLiteral("住宅地") + withUse;
    case 2: return QStringLiteral("別荘地　") + tail;
    case 3: return QStringLiteral("商業地") + withUse;
    case 4: return QStringLiteral("工業地") + withUse;
    case 5: return QStringLiteral("宅地見込地") + withUse;
    case 6: return QStringLiteral("林地") + withUse;
    case 7: return QStringLiteral("田地　") + tail;
    case 8: return QStringLiteral("畑地　") + tail;
    default: return QString();
    }
}

}  // namespace pel
