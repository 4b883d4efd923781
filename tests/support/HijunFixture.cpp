/*
 * Fills a comparison-table database with generated skeletons and then with the single cells a test
 * asks for. The skeletons come first: a cell is stored under the F_CODE of its T_MAIN row, which
 * itemCode finds by the six columns fillKey sets, the fixture's table name among them.
 * Differential cells also need the rank numbers of T_MIDASHI. A failed lookup is reported to the
 * test and gives 0, so that the setters can stop before writing.
 */
#include "support/HijunFixture.h"

#include "core/factor/MakeHijunFromKomokuData.h"
#include "core/platform/db/Recordset.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTHijunJyoken.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"
#include "core/records/reference/ClsTHijunSettei.h"
#include "support/RecordFixtures.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pel::test {

QString HijunFixture::defaultHijunName() {
    return QStringLiteral("七次改訂");
}

// m_owned is declared before m_db, so the database is already open when its pointer is taken;
// swapping the two members would break this.
HijunFixture::HijunFixture(const QString& path, const QString& hijunName)
    : m_owned(makeRecordDatabase(path, {&ClsTHijunMain::definition(), &ClsTHijunMidashi::definition(),
                                        &ClsTHijunKakusa::definition(), &ClsTHijunJyoken::definition(),
                                        &ClsTHijunSettei::definition()})),
      m_db(m_owned.get()),
      m_hijunName(hijunName) {}

// m_owned stays empty here, so the caller's database must outlive the fixture.
HijunFixture::HijunFixture(Database& db, const QString& hijunName) : m_db(&db), m_hijunName(hijunName) {}

void HijunFixture::addTables(qint32 chiikiKbn, const QString& youtoName, qint32 jrKbn, qint32 jyokyoFugou,
                             const QString& ruijiFugou) {
    // F_KBN is not set, as one call makes both factor kinds.
    ClsTHijunMain key;
    key.Clear();
    key.setCOLDATA(QStringLiteral("F_JR_KBN"), jrKbn);
    key.setCOLDATA(QStringLiteral("F_JYOKYO_FUGOU"), jyokyoFugou);
    key.setCOLDATA(QStringLiteral("F_RUIJI_FUGOU"), ruijiFugou);
    key.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiikiKbn);
    key.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), youtoName);
    key.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), m_hijunName);
    RecordsetPtr rsMain = m_db->openTable(QStringLiteral("T_MAIN"));
    RecordsetPtr rsMidashi = m_db->openTable(QStringLiteral("T_MIDASHI"));
    RecordsetPtr rsKakusa = m_db->openTable(QStringLiteral("T_KAKUSA"));
    // ASSERT_TRUE leaves this method only: makeAllTables goes on with the next use after a
    // failure.
    ASSERT_TRUE(MakeHijunFromKomokuData(key, *m_db, *rsMain, *rsMidashi, *rsKakusa, false))
        << chiikiKbn << " " << youtoName.toStdString();
}

void HijunFixture::addAllTables() {
    // The full set takes a second to make: it is made once per process, and its rows are copied
    // into a database whose comparison tables are still empty.
    static ProcessTemporaryDir cacheDir;
    // The temporary fixture is gone before the path is returned, so the cached file is no longer
    // held open by it when it is attached below.
    static const QString cachePath = [] {
        const QString path = cacheDir.filePath(QStringLiteral("Hijun.MDB"));
        HijunFixture(path).makeAllTables();
        return path;
    }();
    // The copy brings its F_CODE values along, and T_MIDASHI points to them by F_PARENT_CODE.
    // Beside existing rows they could clash, so one row in either table is enough to have the set
    // generated in place.
    if (m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_MAIN")).toInt() != 0 ||
        m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI")).toInt() != 0) {
        makeAllTables();
        return;
    }
    // SQLite refuses to detach a database that an open transaction has read, so call this outside
    // a transaction.
    m_db->execute(QStringLiteral("ATTACH DATABASE ? AS skeleton"), {cachePath});
    // SELECT * copies by position: both files need the same columns in the same order.
    m_db->execute(QStringLiteral("INSERT INTO T_MAIN SELECT * FROM skeleton.T_MAIN"));
    m_db->execute(QStringLiteral("INSERT INTO T_MIDASHI SELECT * FROM skeleton.T_MIDASHI"));
    m_db->execute(QStringLiteral("DETACH DATABASE skeleton"));
    // The cached rows carry the default table name. No WHERE is needed, since T_MAIN was empty
    // before the copy.
    m_db->execute(QStringLiteral("UPDATE T_MAIN SET F_HIJUN_NAME = ?"), {m_hijunName});
}

void HijunFixture::makeAllTables() {
    for (qint16 chiiki = 1; chiiki <= 8; ++chiiki)
        for (qint16 youto = GetYoutoStartIndex(chiiki); youto <= GetYoutoEndIndex(chiiki); ++youto)
            addTables(chiiki, GetYoutoName(chiiki, youto));
}

void HijunFixture::fillKey(ClsTHijunMain& obKey, const HijunItem& item) const {
    obKey.Clear();
    obKey.setCOLDATA(QStringLiteral("F_KBN"), item.kbn);
    obKey.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), item.chiikiKbn);
    obKey.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), m_hijunName);
    obKey.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), item.youtoName);
    obKey.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), item.jyokenName);
    obKey.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), item.komokuName);
}

qint32 HijunFixture::itemCode(const HijunItem& item) {
    ClsTHijunMain main;
    fillKey(main, item);
    if (!main.ReadOtherKey(*m_db)) {
        ADD_FAILURE() << "no comparison-table item " << item.jyokenName.toStdString() << "/"
                      << item.komokuName.toStdString();
        return 0;
    }
    return main.COLDATA(QStringLiteral("F_CODE")).toInt();
}

qint32 HijunFixture::rankRow(qint32 lnParentCode, const QString& szTitle) {
    // When a title occurs more than once in the item, the row with the lowest F_CODE decides.
    const QVariant row = m_db->scalar(
        QStringLiteral("SELECT F_ROW FROM T_MIDASHI WHERE F_PARENT_CODE = ? AND F_ROW_TITLE = ? ORDER BY F_CODE"),
        {lnParentCode, szTitle});
    if (!row.isValid()) {
        ADD_FAILURE() << "no rank " << szTitle.toStdString() << " in item " << lnParentCode;
        return 0;
    }
    return row.toInt();
}

void HijunFixture::setKakusa(const HijunItem& item, const QString& szRowTitle, const QString& szColTitle,
                             double dKakusa) {
    const qint32 parent = itemCode(item);
    if (parent == 0)
        return;
    ClsTHijunKakusa cell;
    cell.Clear();
    cell.setCOLDATA(QStringLiteral("F_PARENT_CODE"), parent);
    cell.setCOLDATA(QStringLiteral("F_ROW"), rankRow(parent, szRowTitle));
    // Columns carry the same ranks as rows, so both numbers come from F_ROW. If 普通 is rank 3 and
    // 優る rank 2, base 普通 against 優る is cell (3, 2).
    cell.setCOLDATA(QStringLiteral("F_COL"), rankRow(parent, szColTitle));
    cell.setCOLDATA(QStringLiteral("F_ROW_TITLE"), szRowTitle);
    cell.setCOLDATA(QStringLiteral("F_COL_TITLE"), szColTitle);
    // ReadOtherKey loads the stored row into the record, so the new value is set after it; set
    // earlier, it would be replaced by the old one.
    const bool exists = cell.ReadOtherKey(*m_db);
    cell.setCOLDATA(QStringLiteral("F_KAKUSA"), dKakusa);
    EXPECT_TRUE(exists ? cell.UpdateRec(*m_db) : cell.InsertRec(*m_db));
}

// Unlike setKakusa, this takes row and column as given, without checking them against the item's
// ranks.
void HijunFixture::setJyoken(const HijunItem& item, qint32 lnRow, qint32 lnCol, const QString& szValue) {
    const qint32 parent = itemCode(item);
    if (parent == 0)
        return;
    ClsTHijunJyoken cell;
    cell.Clear();
    cell.setCOLDATA(QStringLiteral("F_PARENT_CODE"), parent);
    cell.setCOLDATA(QStringLiteral("F_ROW"), lnRow);
    cell.setCOLDATA(QStringLiteral("F_COL"), lnCol);
    const bool exists = cell.ReadOtherKey(*m_db);
    cell.setCOLDATA(QStringLiteral("F_VALUE"), szValue);
    EXPECT_TRUE(exists ? cell.UpdateRec(*m_db) : cell.InsertRec(*m_db));
}

}  // namespace pel::test
