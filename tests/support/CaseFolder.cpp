/*
 * Creates three database files in one folder and fills them row by row through the record classes,
 * so a test can run against real files. The constructor makes the directory and every table, and
 * the add methods then write through the handles it opened. The codes they answer link the rows:
 * an area's code goes into addParcel and addSimilarArea, and a parcel's or comparable's code
 * becomes the parent of its factor rows. Once close() has run the handles are empty, so no method
 * that reads or writes a database may be called after it.
 */
#include "support/CaseFolder.h"

#include "support/RecordFixtures.h"

#include "core/areas/HikakuCard.h"
#include "core/areas/HikakuNumberEntry.h"
#include "core/records/case/ClsTKijunNintei_Chiiki.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "core/records/case/ClsTKobetsuSettei.h"
#include "core/records/case/ClsTOMFukurochi.h"
#include "core/records/case/ClsTOMJitenShuseiCalc.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoChiiki.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMOpt02.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMRuijiChiiki.h"
#include "core/records/case/ClsTOMRuijiHyojun.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/records/reference/ClsTHijunJyoken.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"
#include "core/records/reference/ClsTHijunSettei.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunHyojun.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTShuekiHyojun.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/records/worksheets/ClsTOMShuekiKan.h"
#include "core/records/worksheets/ClsTOMZanchi.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace pel::test {

namespace {

// Runs the whole list of createTable calls in one transaction, so the schema reaches the file in a
// single commit. The handle is answered only after that commit.
DatabasePtr makeDatabase(const QString& path, const QList<const TableDef*>& tables) {
    DatabasePtr db = makeRecordDatabase(path, {});
    Transaction creating(*db);
    for (const TableDef* def : tables)
        def->createTable(*db);
    creating.commit();
    return db;
}

// Comparable and FactorRows must be a matching pair, since the factor row's F_PARENT_CODE refers
// to the record inserted here. Both price columns are set whatever the kind, which lets one body
// serve points and cases alike.
template <class Comparable, class FactorRows>
qint32 insertComparable(CaseFolder& folder, const QString& number1, qint32 number2, qint32 number3, const QString& jiten,
                        double price) {
    Comparable c;
    c.Clear();
    c.setCOLDATA(QStringLiteral("F_NUMBER1"), number1);
    c.setCOLDATA(QStringLiteral("F_NUMBER2"), number2);
    c.setCOLDATA(QStringLiteral("F_NUMBER3"), number3);
    c.setCOLDATA(QStringLiteral("F_JITEN"), jiten);
    c.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 1);
    c.setCOLDATA(QStringLiteral("F_KOUKI_KAKAKU"), price);
    c.setCOLDATA(QStringLiteral("F_JIREI_KAKAKU"), price);
    // EXPECT rather than ASSERT, because gtest's fatal form cannot be used in a function that
    // returns a value. A failed insert marks the test failed and the code below still runs.
    EXPECT_TRUE(c.InsertRec(folder.hikaku()));
    // F_CODE is not set above, so it is read only after InsertRec; the factor row needs it as its
    // parent.
    const qint32 code = c.COLDATA(QStringLiteral("F_CODE")).toInt();
    folder.addFactorRow<FactorRows>(code, QStringLiteral("街路条件"), QStringLiteral("幅員"), QStringLiteral("6.0"));
    return code;
}

}  // namespace

// Membership here also steers count and addFactorRow: they use Osmira.MDB when the table exists
// there and otherwise turn to Hikaku.MDB.
QList<const TableDef*> CaseFolder::caseTables() {
    return {&ClsTOMTitle::definition(),
            &ClsTOMJyokyo::definition(),
            &ClsTOMRuiji::definition(),
            &ClsTOMTaisho::definition(),
            &clsTOMHendo::definition(),
            &ClsTOMJitenShuseiCalc::definition(),
            &ClsTOMFukurochi::definition(),
            &ClsTOMOpt02::definition(),
            &ClsTKobetsuSettei::definition(),
            &ClsTOMJyokyoHyojun::definition(),
            &ClsTOMJyokyoChiiki::definition(),
            &ClsTOMRuijiHyojun::definition(),
            &ClsTOMRuijiChiiki::definition(),
            &ClsTOMTaishoHyojun::definition(),
            &ClsTKijunNintei_Chiiki::definition(),
            &ClsTKijunNintei_Kakuchi::definition(),
            &ClsTOMShuekiChoku::definition(),
            &ClsTOMShuekiKan::definition(),
            &ClsTOMSekisan::definition(),
            &ClsTOMZanchi::definition()};
}

CaseFolder::CaseFolder(const QString& path) : m_path(path) {
    // The directory must exist before database files can be created in it.
    QDir().mkpath(path);
    m_osmira = makeDatabase(file(QStringLiteral("Osmira.MDB")), caseTables());
    // These table names must differ from those in caseTables(), because a name present in both
    // files would be looked up in Osmira.MDB by count and addFactorRow.
    m_hikaku = makeDatabase(
        file(QStringLiteral("Hikaku.MDB")),
        {&ClsTKouji::definition(), &ClsTKijun::definition(), &ClsTToriJirei::definition(), &ClsTShueki::definition(),
         &ClsTKoujiHyojun::definition(), &ClsTKijunHyojun::definition(), &ClsTToriJireiHyojun::definition(),
         &ClsTShuekiHyojun::definition(), &ClsTKijunNintei::definition()});
    m_hijun =
        makeDatabase(file(QStringLiteral("Hijun.MDB")),
                     {&ClsTHijunMain::definition(), &ClsTHijunMidashi::definition(), &ClsTHijunKakusa::definition(),
                      &ClsTHijunJyoken::definition(), &ClsTHijunSettei::definition()});
}

CaseFolder::~CaseFolder() {
    close();
}

QString CaseFolder::file(const QString& name) const {
    return QDir(m_path).filePath(name);
}

void CaseFolder::close() {
    // Walks over the addresses of the members, so that reset() empties the members themselves and
    // not copies.
    for (DatabasePtr* db : {&m_osmira, &m_hikaku, &m_hijun}) {
        // An empty handle is skipped, so the destructor can call this again after a test has
        // already closed the folder.
        if (*db)
            (*db)->close();
        db->reset();
    }
}

// The date is stored unconverted, with the year counted within the era: 令和, 6, 4, 1 stands for 1
// April 2024. The code is fixed at 1 instead of being drawn from the next free one, so this is
// meant to be called once per folder.
void CaseFolder::addTitle(const QString& era, qint32 year, qint32 month, qint32 day) {
    ClsTOMTitle title;
    title.Clear();
    title.setCOLDATA(QStringLiteral("F_CODE"), 1);
    title.setCOLDATA(QStringLiteral("F_JITEN_ERA"), era);
    title.setCOLDATA(QStringLiteral("F_JITEN_YEAR"), year);
    title.setCOLDATA(QStringLiteral("F_JITEN_MONTH"), month);
    title.setCOLDATA(QStringLiteral("F_JITEN_DAY"), day);
    addRow(osmira(), title);
}

qint32 CaseFolder::addArea(qint32 fugou) {
    return addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", fugou}});
}

// The symbol goes into two columns: addArea(3, 1, name) stores 3 in both F_FUGOU and
// F_HYOJUN_FUGOU. The shorter overload leaves F_HYOJUN_FUGOU as Clear set it.
qint32 CaseFolder::addArea(qint32 fugou, qint32 chiikiKbn, const QString& youtoName) {
    return addCaseRow<ClsTOMJyokyo>(
        {{"F_FUGOU", fugou}, {"F_HYOJUN_FUGOU", fugou}, {"F_CHIIKI_KBN", chiikiKbn}, {"F_YOUTO_NAME", youtoName}});
}

qint32 CaseFolder::addSimilarArea(qint32 jyokyoCode, qint32 gyo, qint32 kind, const QString& number1, qint32 number2,
                                  qint32 number3, const QString& jiten) {
    ClsTOMRuiji row;
    row.Clear();
    row.setCOLDATA(QStringLiteral("F_CODE"), NextFreeCode(*m_osmira, row.TableName()));
    row.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), jyokyoCode);
    row.setCOLDATA(QStringLiteral("F_GYO"), gyo);
    row.setCOLDATA(QStringLiteral("F_TSAIYO01"), kind);
    // The two point kinds share column endings and differ only in prefix: kind 1 fills F_KOUJI_NO1
    // to _NO3 and F_KOUJI_JITEN, kind 2 the same columns under F_KIJUN.
    if (kind == kKouji || kind == kKijun) {
        const QString prefix = kind == kKouji ? QStringLiteral("F_KOUJI") : QStringLiteral("F_KIJUN");
        row.setCOLDATA(prefix + QStringLiteral("_NO1"), number1);
        row.setCOLDATA(prefix + QStringLiteral("_NO2"), number2);
        row.setCOLDATA(prefix + QStringLiteral("_NO3"), number3);
        row.setCOLDATA(prefix + QStringLiteral("_JITEN"), jiten);
    } else {
        // A case has only two number columns here, so the third number lands in the one ending in
        // NO2: "A", 5, 3 is stored as "A" and 3.
        row.setCOLDATA(QStringLiteral("F_TJIREI_01_NO1"), number1);
        row.setCOLDATA(QStringLiteral("F_TJIREI_01_NO2"), number3);
        row.setCOLDATA(QStringLiteral("F_TJIREI_01_JITEN"), jiten);
    }
    addRow(*m_osmira, row);
    return CLng(row.COLDATA(QStringLiteral("F_CODE")));
}

// Hijun.MDB is not searched; a table absent from Osmira.MDB is queried in Hikaku.MDB.
qint64 CaseFolder::count(const QString& table, const QString& where, const QVariantList& params) {
    Database& db = m_osmira->tableExists(table) ? *m_osmira : *m_hikaku;
    // Table name and condition become part of the SQL text, while params fill the condition's
    // placeholders in order: "F_JYOKYO_CODE = ?" with {2} counts the rows of area 2.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return db.scalar(sql, params).toLongLong();
}

qint32 CaseFolder::addParcel(qint32 area, const QString& fugou, qint32 zanKbn, qint32 zanOyaCode) {
    ClsTOMTaisho parcel;
    parcel.Clear();
    // COALESCE turns the null maximum of an empty table into 0, so the first parcel gets 1; with
    // codes 1, 2 and 5 present the next is 6. The code doubles as F_GYO, so line numbers run on
    // across areas instead of restarting in each.
    const qint32 code = osmira().scalar(QStringLiteral("SELECT COALESCE(MAX(F_CODE), 0) + 1 FROM T_TAISHO")).toInt();
    parcel.setCOLDATA(QStringLiteral("F_CODE"), code);
    parcel.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), area);
    parcel.setCOLDATA(QStringLiteral("F_GYO"), code);
    parcel.setCOLDATA(QStringLiteral("F_FUGOU"), fugou);
    parcel.setCOLDATA(QStringLiteral("F_ZAN_KBN"), zanKbn);
    parcel.setCOLDATA(QStringLiteral("F_ZAN_OYA_CODE"), zanOyaCode);
    addRow(osmira(), parcel);

    // The dependent rows come after the parcel and all carry its code, the factor rows in
    // F_PARENT_CODE and the two worksheets in F_TAISHO_CODE.
    addFactorRow<ClsTOMTaishoHyojun>(code, QStringLiteral("画地条件"), QStringLiteral("地積"), QStringLiteral("150.00"));
    addFactorRow<ClsTOMTaishoHyojun>(code, QStringLiteral("画地条件"), QStringLiteral("形状"), QStringLiteral("長方形"));
    ClsTOMZanchi zanchi;
    zanchi.Clear();
    zanchi.setCOLDATA(QStringLiteral("F_TAISHO_CODE"), code);
    EXPECT_TRUE(zanchi.InsertRec(osmira()));
    ClsTOMFukurochi fukurochi;
    fukurochi.Clear();
    fukurochi.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), area);
    fukurochi.setCOLDATA(QStringLiteral("F_DATA_KBN"), ClsTOMFukurochi::kTaisho);
    fukurochi.setCOLDATA(QStringLiteral("F_TAISHO_CODE"), code);
    EXPECT_TRUE(fukurochi.InsertRec(osmira()));
    return code;
}

// The ASSERTs leave only this method when they fail; the calling test runs on unless it checks for
// a fatal failure.
void CaseFolder::saveAsTheCard(qint32 kind, qint32 code) {
    const std::unique_ptr<ComparableRecord> rec = NewHikakuRecord(kind);
    ASSERT_TRUE(rec);
    // The code has to be set first, as it tells ReadPrimary which row to load.
    rec->setCOLDATA(QStringLiteral("F_CODE"), code);
    ASSERT_TRUE(rec->ReadPrimary(hikaku()));
    // The entry is built from the row just read and written back into that same record, so the
    // read must come before it and the update after it.
    const HikakuNumberEntry entry(*rec, kind, QString());
    entry.store(*rec);
    ASSERT_TRUE(rec->UpdateRec(hikaku()));
}

qint32 CaseFolder::addComparable(qint32 kind, const QString& number1, qint32 number2, qint32 number3,
                                 const QString& jiten, double price) {
    // Picks the record class together with its own factor table. An unknown kind fails the test
    // and answers 0 without inserting anything.
    switch (kind) {
    case kKouji: return insertComparable<ClsTKouji, ClsTKoujiHyojun>(*this, number1, number2, number3, jiten, price);
    case kKijun: return insertComparable<ClsTKijun, ClsTKijunHyojun>(*this, number1, number2, number3, jiten, price);
    case kToriJirei:
        return insertComparable<ClsTToriJirei, ClsTToriJireiHyojun>(*this, number1, number2, number3, jiten, price);
    case kShueki:
        return insertComparable<ClsTShueki, ClsTShuekiHyojun>(*this, number1, number2, number3, jiten, price);
    default: ADD_FAILURE() << "no comparable kind " << kind; return 0;
    }
}

qint32 CaseFolder::addHijunMain(const QString& hijunName) {
    ClsTHijunMain main;
    main.Clear();
    main.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), hijunName);
    EXPECT_TRUE(main.InsertRec(hijun()));
    // The code is taken from the record after the insert, since only the name was set before it.
    return main.COLDATA(QStringLiteral("F_CODE")).toInt();
}

}  // namespace pel::test
