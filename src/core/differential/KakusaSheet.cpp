/*
 * Lays out, loads, checks and saves a grid that sets several land sites against the one in tree
 * row 1, and supplies the texts and lists that depend on the mode. Open has to succeed first,
 * since it sets m_db and points the factor model pr_obYouin at it. LoadKakusa then reads one
 * record, feeds it to the model and has SetSpd build the grid from the model. Saving runs the
 * other way: the model writes itself inside one transaction, which in mode 1 also covers
 * SetZanchiBun. The mode in m_santeiKbn picks tables, titles, buttons and prices along the whole
 * path.
 */
#include "core/differential/KakusaSheet.h"

#include "core/common/AppContext.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduFileOperation.h"
#include "core/common/MduMain.h"
#include "core/differential/KakusaZanchiBun.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/db/TransactionAcross.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"

#include <QDir>
#include <QScopeGuard>

namespace pel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kFrmKakusa = QStringLiteral("FrmKakusa");

// Title-row background of tree row 1; kComparableBack colours the title rows of the sites from
// tree row 2 on.
constexpr quint32 kSiteOneBack = RGB(239, 235, 143);
constexpr quint32 kComparableBack = RGB(202, 244, 145);
constexpr quint32 kTitleBlue = RGB(0, 0, 255);
constexpr quint32 kPriceRed = RGB(255, 0, 0);

// A null column reads as an empty string, so callers test isEmpty() for both null and blank.
QString text(const TableRecord& record, const char* column) {
    return CStr(Nz(record.COLDATA(QLatin1String(column)), QString()));
}

}  // namespace

// ---- Mode data -----------------------------------------------------------------------------------

KakusaModeTexts KakusaModeTextsOf(qint32 eSanteiKbn, bool bZanchiMode) {
    // Mode 4 has no case of its own and falls to the default with mode 2. The remaining-land flag
    // matters in mode 1 alone.
    switch (eSanteiKbn) {
    case 1:
        return {QStringLiteral("近隣地域符号"),
                bZanchiMode ? QStringLiteral(" [残地の個別格差率算定]") : QStringLiteral(" [買収画地の個別格差率算定]"),
                QStringLiteral("※標準地の内容を入力して、対象地の内容は[標準地を複写]する。"),
                QStringLiteral("[10-3号]の画地認定基準表")};
    case 3:
        return {QStringLiteral("近隣地域符号"), QStringLiteral("[地域格差認定基準表作成と格差率算定]"), QString(),
                QStringLiteral("[６号]の地域格差認定基準表")};
    default:
        return {QStringLiteral("類似地域符号"), QStringLiteral(" [類似地域等個別要因算定]"),
                QStringLiteral("※事例地等の内容を入力して、類似地域の内容は[ぶら下げ地を複写]する。"), QString()};
    }
}

// Combines a fixed table, one caption column per mode, with the home tool, whose caption also
// depends on the caller.
QList<KakusaToolText> KakusaToolTexts(qint32 eSanteiKbn, bool bFromHub) {
    // Columns: mode 1, mode 2 (and 4), mode 3; a null caption keeps the stored one, "-" hides.
    struct Row {
        const char* id;
        const char* captions[3];
    };
    static const Row rows[] = {
        {"ID_FILE_PREVIEW", {nullptr, "[６-１号]算定表（標準化補正）", "[６号]の地域要因格差算定"}},
        {"ID_FILE_EXCEL", {"-", "[６-１号]算定表（標準化補正）", "[６号]の地域要因格差算定"}},
        {"ID_FILE_PREVIEW2", {"[９号]の各画地の内訳書", "[６号]の地域格差認定基準表", "[６号]の地域格差認定基準表"}},
        {"ID_FILE_EXCEL2", {"-", "[６号]の地域格差認定基準表", "[６号]の地域格差認定基準表"}},
        {"ID_FILE_PREVIEW9-2", {"[９号]の比準の内訳", "-", "-"}},
        {"ID_FILE_EXCEL9-2", {"[９号]の比準の内訳", "-", "-"}},
        {"ID_FILE_EXCEL10", {"[10-3号]の画地認定基準表", "-", "-"}},
    };
    // Mode 1 reads captions[0], mode 3 captions[2], and every other value captions[1], which is
    // how mode 4 gets the tools of mode 2.
    const int column = eSanteiKbn == 1 ? 0 : eSanteiKbn == 3 ? 2 : 1;
    QList<KakusaToolText> tools;
    for (const Row& row : rows) {
        const char* caption = row.captions[column];
        // The tool starts visible with no caption, and a null table entry leaves it so: in mode 1
        // ID_FILE_PREVIEW shows with its stored caption. The ids are plain ASCII, while the
        // captions hold Japanese text and therefore need fromUtf8.
        KakusaToolText tool{QString::fromLatin1(row.id), std::nullopt, true};
        if (caption && qstrcmp(caption, "-") == 0)
            tool.visible = false;
        else if (caption)
            tool.caption = QString::fromUtf8(caption);
        tools << tool;
    }
    // Added after the table rows because its caption changes only in mode 1, and there only when
    // the caller is not the hub.
    KakusaToolText home{QStringLiteral("ID_FILE_HOME"), std::nullopt, true};
    if (eSanteiKbn == 1 && !bFromHub)
        home.caption = QStringLiteral("戻る");
    tools << home;
    return tools;
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QStringList& KakusaRecordTools() {
    static const QStringList tools{
        QStringLiteral("ID_KAKUSA_RECALCALL"), QStringLiteral("ID_KAKUSA_COPYALL"), QStringLiteral("ID_VIEW_HIJUN"),
        QStringLiteral("ID_VIEW_KIJUN"),       QStringLiteral("ID_全て表示列"),     QStringLiteral("ID_内容列のみ表示"),
        QStringLiteral("ID_DATACOPY_SINGLE"),  QStringLiteral("ID_DATACOPY_ALL"),   QStringLiteral("ID_認定基準表")};
    return tools;
}

// Only mode 2 has its own layout. Mode 4 takes the neighbourhood columns, as LoadList reads
// T_JYOKYO for it too.
QList<KakusaListColumn> KakusaListColumns(qint32 eSanteiKbn) {
    if (eSanteiKbn == 2)
        return {{QStringLiteral("区分"), 700},
                {QStringLiteral("類似地域符号"), 0},
                {QStringLiteral("番号"), 500},
                {QStringLiteral("地域名"), 2000},
                {QStringLiteral("用途名"), 6000}};
    // The order matches what LoadList fills for these modes: F_FUGOU as the text, then
    // F_HYOJUN_FUGOU, F_JYOKYO_KBN, the region name and F_YOUTO_NAME as sub-items.
    return {{QStringLiteral("近隣地域符号"), 0},
            {QStringLiteral("番号"), 500},
            {QStringLiteral("区分"), 700},
            {QStringLiteral("地域名"), 2000},
            {QStringLiteral("用途名"), 6000}};
}

// Undoes the key LoadList builds: a record with F_CODE 125 is listed as "125K" and comes back as
// 125. The copy of szKey is needed because remove() changes the string it is called on.
qint32 KakusaKeyCode(const QString& szKey) {
    return CLng(Val(QString(szKey).remove(QLatin1Char('K'))));
}

// Looks through twelve slots, the two fixed columns and five each of F_TJIREI and F_SJIREI, and
// stops at the first that is not blank. Open uses it for the combo flag and LoadList to filter
// mode 4.
bool CheckSaiyou(const TableRecord& obArea) {
    QStringList columns{QStringLiteral("F_KOUJI_NO1"), QStringLiteral("F_KIJUN_NO1")};
    // Slot numbers have two digits in the column names, so i = 3 gives F_TJIREI_03_NO1 and
    // F_SJIREI_03_NO1.
    for (int i = 1; i <= 5; ++i) {
        columns << QStringLiteral("F_TJIREI_%1_NO1").arg(Format(i, QStringLiteral("00")));
        columns << QStringLiteral("F_SJIREI_%1_NO1").arg(Format(i, QStringLiteral("00")));
    }
    for (const QString& column : columns)
        if (!CStr(Nz(obArea.COLDATA(column), QString())).isEmpty())
            return true;
    return false;
}

// F_TSAIYO01 selects which group of columns holds the number. The result labels a similar area in
// the mode 3 titles and in the message of CheckKakusaAll.
QString RuijiSaiyouNumber(const TableRecord& obRuiji) {
    auto point = [&](const char* prefix) {
        const QString p = QString::fromLatin1(prefix);
        // The middle part appears only when it is not zero: NO1 5, NO2 3, NO3 1 give "5-3-1",
        // while NO2 0 gives "5-1".
        QString number = CStr(Nz(obRuiji.COLDATA(p + QStringLiteral("_NO1")), QString()));
        const QVariant no2 = obRuiji.COLDATA(p + QStringLiteral("_NO2"));
        if (NzVal(no2) != 0)
            number += QLatin1Char('-') + CStr(no2);
        return number + QLatin1Char('-') + CStr(Nz(obRuiji.COLDATA(p + QStringLiteral("_NO3")), QString()));
    };
    switch (CLng(NzVal(obRuiji.COLDATA(QStringLiteral("F_TSAIYO01"))))) {
    case 1: return point("F_KOUJI");
    case 2: return point("F_KIJUN");
    // A transaction case has two parts at most: NO1 12 with NO2 3 gives "12-3", and with NO2 0
    // just "12".
    case 3: {
        QString number = text(obRuiji, "F_TJIREI_01_NO1");
        const QVariant no2 = obRuiji.COLDATA(QStringLiteral("F_TJIREI_01_NO2"));
        if (NzVal(no2) != 0)
            number += QLatin1Char('-') + CStr(no2);
        return number;
    }
    // Any other code answers the text of F_SHOZAI, which is empty only when that column is null or
    // blank.
    default: return text(obRuiji, "F_SHOZAI");
    }
}

// ---- Life cycle ----------------------------------------------------------------------------------

KakusaSheet::KakusaSheet() = default;

// Closes the databases as Close does but leaves the remaining-land flag of AppContext alone, so
// ending the sheet properly still takes a call to Close.
KakusaSheet::~KakusaSheet() {
    CloseDatabase(m_dbZanchiRitu);
    CloseDatabase(m_db);
}

// Read from AppContext at each call and not kept in the sheet, so a change of the flag shows up in
// the next title, save or check.
bool KakusaSheet::zanchiMode() const {
    return AppContext::current().zanchiMode();
}

bool KakusaSheet::Open(const QString& szPath, qint32 eSanteiKbn, qint32 lnJyokyoCode, qint32 lnZanchiCode) {
    m_szPath = szPath;
    m_santeiKbn = eSanteiKbn;
    m_jyokyoCode = lnJyokyoCode;
    m_zanchiCode = lnZanchiCode;
    m_openCode = 0;
    const QString folder = AddBackslash(szPath);
    // Opened into a local first: m_db is assigned only after the check has passed, so a refused
    // file never becomes the sheet's database.
    DatabasePtr db;
    if (!OpenCheckedDatabase(db, folder + QStringLiteral("Osmira.MDB"), false, false, true)) {
        CloseDatabase(db);
        return false;
    }
    m_db = db;
    // The rate database is optional. A missing file, or one that does not open, does not make Open
    // fail.
    const QString rates = findPathIgnoringCase(folder + QStringLiteral("ZanchiRitu.MDB"));
    if (FileExists(rates) && !OpenCheckedDatabase(m_dbZanchiRitu, rates, false, false, false))
        CloseDatabase(m_dbZanchiRitu);

    m_comboFlag = false;
    if (m_santeiKbn == 2) {
        RecordsetPtr rs = m_db->openSnapshot(QStringLiteral("SELECT * FROM T_JYOKYO"));
        ClsTOMJyokyo area;
        // One adopting area is enough for the flag, so the scan ends at the first hit.
        for (; !rs->eof() && !m_comboFlag; rs->moveNext()) {
            area.RsToObj(*rs);
            m_comboFlag = CheckSaiyou(area);
        }
    }
    // The comparison-table file is opened once: the connection that reads the name is the one
    // the factor model would open next, where it names the same file.
    DatabasePtr hijun = OpenFolderHijun(szPath);
    m_defaultHijunName = hijun ? HijunNameOf(*hijun) : QString();
    // Only a connection to Hijun.MDB in the case folder itself goes to the model. One with another
    // name has served its purpose once the default table name is read, and is closed below.
    if (hijun && hijun->name() == QDir(szPath).filePath(QStringLiteral("Hijun.MDB")))
        pr_obYouin->setHijunDatabase(std::move(hijun));
    CloseDatabase(hijun);
    // A setting that reads as 0, such as blank or non-numeric text, is replaced by 2; other values
    // go to the grid unchanged.
    const qint32 direction = CLng(Val(GetSpreadDirect(kFrmKakusa)));
    m_grid.setEditEnterAction(direction == 0 ? 2 : direction);
    // Has to follow the opening of the case database, because it dereferences m_db.
    SetYouinProperty(*pr_obYouin);
    return true;
}

// The question comes before the save, so cancelling it leaves the databases as they were. An
// exception during the check counts as a refusal and keeps the sheet open.
bool KakusaSheet::QueryUnload() {
    try {
        if (!CheckKakusaAll())
            return false;
    } catch (const std::exception&) {
        return false;
    }
    return SaveOnUnload();
}

// Only the data save decides the answer; the column widths are written after it succeeds and
// cannot hold the sheet open.
bool KakusaSheet::SaveOnUnload() {
    // A sheet closed as it was opened writes nothing; what differs is written as a save writes it.
    if (!saveKakusa(true))
        return false;
    try {
        SaveColWidth();
    } catch (const std::exception&) {
        // Widths that cannot be written are not worth keeping the sheet open for.
    }
    return true;
}

// Resets the flag shared through AppContext, so that a sheet opened later does not start in
// remaining-land mode by accident.
void KakusaSheet::Close() {
    CloseDatabase(m_dbZanchiRitu);
    CloseDatabase(m_db);
    AppContext::current().setZanchiMode(false);
}

// Changes m_santeiKbn alone. The model learns the new mode at the next LoadKakusa, and the list
// has to be read again with LoadList. SetYouinProperty need not run again, since modes 2 and 4
// give the model the same settings.
void KakusaSheet::setComboText(const QString& szText) {
    if (m_santeiKbn != 2 && m_santeiKbn != 4)
        return;
    if (szText == QStringLiteral("類似地域"))
        m_santeiKbn = 2;
    else if (szText == QStringLiteral("近隣地域"))
        m_santeiKbn = 4;
}

void KakusaSheet::SetYouinProperty(ClsYouinAll& obYouin) const {
    obYouin.setTree(true);
    obYouin.DBPath(m_szPath);
    obYouin.setYouinKbn(m_santeiKbn == 3 ? 2 : 1);
    obYouin.setHyojunHikakuKbn(1);
    obYouin.setDBObj(*m_db);
}

// The callbacks may be unset, and calling an empty std::function throws, hence the test here and
// in statusText.
void KakusaSheet::setStatus(const QString& szText) const {
    if (m_status.setText)
        m_status.setText(szText);
}

QString KakusaSheet::statusText() const {
    return m_status.text ? m_status.text() : QString();
}

// ---- The area list -------------------------------------------------------------------------------

QList<KakusaListItem> KakusaSheet::LoadList() const {
    // Both branches end in the same item shape, with a key that KakusaKeyCode turns back into the
    // code LoadKakusa expects.
    QList<KakusaListItem> items;
    if (m_santeiKbn == 2) {
        // The left join keeps a similar area whose neighbourhood area is gone. It is listed with
        // blank joined columns, and LoadKakusa then refuses it because it cannot read that area.
        RecordsetPtr rs = m_db->openSnapshot(QStringLiteral(
            "SELECT T_RUIJI.*, T_JYOKYO.F_JYOKYO_KBN AS J_JYOKYO_KBN, T_JYOKYO.F_CHIIKI_KBN AS J_CHIIKI_KBN, "
            "T_JYOKYO.F_YOUTO_NAME AS J_YOUTO_NAME FROM T_RUIJI LEFT JOIN T_JYOKYO "
            "ON T_RUIJI.F_JYOKYO_CODE = T_JYOKYO.F_CODE ORDER BY T_JYOKYO.F_FUGOU, T_RUIJI.F_GYO"));
        for (; !rs->eof(); rs->moveNext()) {
            auto value = [&](const char* name) { return CStr(Nz(rs->value(QLatin1String(name)), QString())); };
            items << KakusaListItem{
                value("F_CODE") + QLatin1Char('K'),
                value("F_FUGOU"),
                {value("J_JYOKYO_KBN"), value("F_HYOJUN_FUGOU"),
                 GetChiikiKbnName(qint16(NzVal(rs->value(QStringLiteral("J_CHIIKI_KBN"))))), value("J_YOUTO_NAME")}};
        }
        return items;
    }
    RecordsetPtr rs = m_db->openSnapshot(QStringLiteral("SELECT * FROM T_JYOKYO ORDER BY F_FUGOU"));
    ClsTOMJyokyo area;
    for (; !rs->eof(); rs->moveNext()) {
        area.RsToObj(*rs);
        // Mode 4 compares an area with its adopted comparables, so an area without any is left
        // out. Modes 1 and 3 list every area.
        if (m_santeiKbn == 4 && !CheckSaiyou(area))
            continue;
        items << KakusaListItem{text(area, "F_CODE") + QLatin1Char('K'),
                                text(area, "F_FUGOU"),
                                {text(area, "F_HYOJUN_FUGOU"), text(area, "F_JYOKYO_KBN"),
                                 GetChiikiKbnName(qint16(NzVal(area.COLDATA(QStringLiteral("F_CHIIKI_KBN"))))),
                                 text(area, "F_YOUTO_NAME")}};
    }
    return items;
}

// ---- Loading -------------------------------------------------------------------------------------

bool KakusaSheet::LoadKakusa(qint32 lnParentCode) {
    // The work goes in a fixed order: read the records, choose the comparison table, load the
    // model, build the grid, then set the members that describe the open record. The reads come
    // first so that a missing record is reported before the model or the grid is touched.
    const QString symbolWord = m_santeiKbn == 2 ? QStringLiteral("類似地域符号") : QStringLiteral("近隣地域符号");
    // Every failure ends here. Redraw is switched on again because an exception inside SetSpd
    // would otherwise leave the grid frozen.
    auto fail = [&] {
        setStatus(QString());
        m_grid.setRedraw(true);
        MsgBox(QStringLiteral("読み込もうとした") + symbolWord + QStringLiteral("は") + kCrLf +
                   QStringLiteral("移動または削除されているため存在しません。"),
               vbExclamation);
        return false;
    };
    setStatus(QStringLiteral("読み込み中です・・・"));
    try {
        std::unique_ptr<TableRecord> record;
        ClsTOMJyokyo area;
        const QString hijunColumn =
            m_santeiKbn == 3 ? QStringLiteral("F_CHIIKI_HIJUN_NAME") : QStringLiteral("F_HYOJUN_HIJUN_NAME");
        if (m_santeiKbn == 2) {
            // Mode 2 needs two reads: the similar area itself, then through its F_JYOKYO_CODE the
            // neighbourhood area that supplies region kind and use name.
            auto ruiji = std::make_unique<ClsTOMRuiji>();
            ruiji->setCOLDATA(QStringLiteral("F_CODE"), lnParentCode);
            if (!ruiji->ReadPrimary(*m_db))
                return fail();
            area.setCOLDATA(QStringLiteral("F_CODE"), ruiji->COLDATA(QStringLiteral("F_JYOKYO_CODE")));
            if (!area.ReadPrimary(*m_db))
                return fail();
            record = std::move(ruiji);
        } else {
            auto jyokyo = std::make_unique<ClsTOMJyokyo>();
            jyokyo->setCOLDATA(QStringLiteral("F_CODE"), lnParentCode);
            if (!jyokyo->ReadPrimary(*m_db))
                return fail();
            // With this copy, area holds the neighbourhood area in every mode, and the titles and
            // members below need not ask which type record has.
            area.CopyData(*jyokyo);
            record = std::move(jyokyo);
        }
        // A record without a comparison table takes the folder's (mode 3: first its individual one).
        if (text(*record, hijunColumn.toLatin1().constData()).isEmpty()) {
            // In mode 3 the order is F_CHIIKI_HIJUN_NAME, then F_HYOJUN_HIJUN_NAME, then the
            // folder default. In the other modes hijunColumn is already F_HYOJUN_HIJUN_NAME, so
            // only the default is left.
            const QString individual = text(*record, "F_HYOJUN_HIJUN_NAME");
            record->setCOLDATA(hijunColumn,
                               m_santeiKbn == 3 && !individual.isEmpty() ? individual : m_defaultHijunName);
        }
        const QString hijunName = text(*record, hijunColumn.toLatin1().constData());

        m_grid.setMaxRows(0);
        m_grid.setMaxCols(0);
        // The mode is set before the data is loaded, and the record already carries the table name
        // chosen above when LoadData receives it.
        pr_obYouin->setSanteiKbn(m_santeiKbn);
        pr_obYouin->LoadData(*record);
        pr_obYouin->setHijunName(hijunName);
        // Redraw stays off while SetSpd empties and refills the grid, so the intermediate states
        // are not painted.
        m_grid.setRedraw(false);
        SetSpd();
        m_grid.setRedraw(true);

        const qint32 chiikiKbn = CLng(NzVal(area.COLDATA(QStringLiteral("F_CHIIKI_KBN"))));
        const QString areaTitle = QStringLiteral("『") + GetChiikiKbnName(qint16(chiikiKbn)) + QStringLiteral("：") +
                                  text(area, "F_YOUTO_NAME") + QStringLiteral("』");
        m_guide = m_santeiKbn == 2
                      ? QStringLiteral("類似地域：") + text(*record, "F_FUGOU") + QStringLiteral("(近隣地域符号") +
                            text(area, "F_FUGOU") + QStringLiteral(")") + areaTitle
                      : QStringLiteral("近隣地域：") + text(area, "F_FUGOU") + areaTitle;
        // Touched in mode 1 only; the other modes keep the value the member had.
        if (m_santeiKbn == 1)
            m_cmdKijunVisible = chiikiKbn != 6;
        // Set only after the grid has been built, so a failure up to there keeps the earlier code.
        // LoadColWidth below depends on m_youtoName, which is part of its keys.
        m_openCode = lnParentCode;
        m_areaCode = CLng(NzVal(area.COLDATA(QStringLiteral("F_CODE"))));
        m_chiikiKbn = chiikiKbn;
        m_youtoName = text(area, "F_YOUTO_NAME");
        m_hijunText = hijunName;
        if (m_santeiKbn == 3) {
            // Starts at 2 because tree row 1 is the standard land; only the similar areas get
            // their regional contents from individual data.
            for (qint32 n = 2; n <= pr_obYouin->TreeCnt(); ++n)
                pr_obYouin->CopyKobetsuToChiiki(n);
            // Locking must come first: GetRankAll derives a similar area's rank only where its
            // rank cell is locked. The false argument skips the question, as the user has only
            // opened a record.
            LockKijunRank();
            GetRankAll(false);
        }
        LoadColWidth();
        setStatus(QString());
        return true;
    } catch (const std::exception&) {
        // An exception from any step gives the same message as a record that does not exist.
        return fail();
    }
}

// Starts from an empty grid. The model lays out its columns and fills the items before SetSpdTitle
// puts the sheet's own rows above them.
void KakusaSheet::SetSpd() {
    m_grid.setMaxRows(0);
    m_grid.setMaxCols(0);
    pr_obYouin->SetSpdYouinTitle(m_grid);
    pr_obYouin->SetSpdFromLoadData();
    SetSpdTitle();
}

// Mode 3 labels a site of kind 1 with its F_HYOJUN_SHOZAI and others with the number of their
// adopted comparable. A tree row without a record gets an empty title.
QString KakusaSheet::titleOfRow1(qint32 n) const {
    ClsYouinAll& y = *pr_obYouin;
    switch (m_santeiKbn) {
    case 1: return y.FugouStringFromIndex(n);
    case 3: {
        const TableRecord* record = y.DataObj(n);
        if (!record)
            return QString();
        return y.DataKbn(n) == 1 ? text(*record, "F_HYOJUN_SHOZAI") : RuijiSaiyouNumber(*record);
    }
    default: return y.DataKbnShortStringFromIndex(n) + QLatin1Char(':') + y.FugouStringFromIndex(n);
    }
}

// Runs once per rebuild, in three passes: titles and colours for every site, then buttons, totals
// and prices for sites from 2 on, then the cells that belong to site 1.
void KakusaSheet::SetSpdTitle() {
    ClsYouinAll& y = *pr_obYouin;
    // Must come first, since everything below addresses rows 1 to 3 as title rows and would
    // otherwise overwrite items.
    InsertTitleRows();
    const qint32 treeCnt = y.TreeCnt();
    for (qint32 r = 1; r <= 3; ++r)
        for (qint32 c = 1; c <= 7; ++c)
            m_spd.setCellBackColor(c, r, vbGrayText);

    // The cell is given its number type before any value goes in; callers write the price with
    // setCellNumber afterwards.
    auto priceCell = [&](qint32 col, qint32 row, quint32 fore) {
        m_spd.SetupCellTypeFloat(col, row, 1, QStringLiteral("999999999999"), QStringLiteral("-999999999999"), 0, true,
                                 true);
        m_spd.setCellForeColor(col, row, fore);
    };

    for (qint32 n = 1; n <= treeCnt; ++n) {
        const qint32 hojyo = y.HojyoColFromIndex(n);
        const qint32 data = y.DataColFromIndex(n);
        const qint32 rank = y.RankColFromIndex(n);
        ColourTitleRows(n, n == 1 ? kSiteOneBack : kComparableBack, kTitleBlue);
        if (m_santeiKbn != 2)
            m_spd.setCellValue(hojyo, 1, y.DataKbnStringFromIndex(n));
        m_spd.setCellValue(data, 1, titleOfRow1(n));
        if (m_santeiKbn == 3 && y.DataKbn(n) == 1) {
            if (const TableRecord* record = y.DataObj(n))
                m_spd.setCellValue(
                    rank, 1, y.DataKbnShortStringFromIndex(n) + QLatin1Char(':') + text(*record, "F_HYOJUN_FUGOU"));
        }
        if (m_santeiKbn == 1) {
            // Row 0 holds the column headings. Parcels count from 1 while tree rows include the
            // standard land, so n = 3 is headed "買収地の内容 2".
            m_spd.setCellValue(data, 0,
                               n == 1         ? QStringLiteral("標準地の内容")
                               : zanchiMode() ? QStringLiteral("残地の内容")
                                              : QStringLiteral("買収地の内容 ") + QString::number(n - 1));
        } else if (m_santeiKbn == 3) {
            m_spd.setCellValue(data, 0,
                               y.DataKbn(n) == 2
                                   ? QStringLiteral("類似地域(") + NumToAlpha(n - 1, false, true) + QStringLiteral(")")
                                   : QStringLiteral("標準地"));
        }
    }

    m_grid.setRowsFrozen(3);
    // Keeps site 1 in view while the others scroll. Site 2 begins at column 8 + 6 = 14, so 13
    // columns are frozen.
    if (treeCnt > 1)
        m_grid.setColsFrozen(y.HojyoColFromIndex(2) - 1);

    for (qint32 n = 2; n <= treeCnt; ++n) {
        const qint32 data = y.DataColFromIndex(n);
        const qint32 rank = y.RankColFromIndex(n);
        const qint32 decided = y.ShuseiKakusaColFromIndex(n);
        const qint32 calc = y.CalcKakusaColFromIndex(n);
        if (m_santeiKbn == 1 || m_santeiKbn == 3) {
            m_spd.SetupCellTypeButton(rank, 2, true, QStringLiteral("クリア"));
            m_spd.SetupCellTypeButton(rank, 3, true, QStringLiteral("全普通"));
        }
        if (m_santeiKbn == 1 && zanchiMode())
            m_spd.SetupCellTypeButton(data, 3, true, QStringLiteral("買収地より取得"));
        if (m_santeiKbn == 2 || m_santeiKbn == 4)
            m_spd.SetupCellTypeButton(data, 3, true, QStringLiteral("標準地を複写"));
        // When the sheet was opened for one remaining parcel, the others stay in the model but
        // their columns from content to table differential are hidden: for n = 2, columns 15 to
        // 19.
        if (m_santeiKbn == 1 && zanchiMode() && m_zanchiCode > 0) {
            const TableRecord* record = y.DataObj(n);
            if (record && CLng(record->COLDATA(QStringLiteral("F_CODE"))) != m_zanchiCode)
                for (qint32 c = data; c <= calc; ++c)
                    m_spd.setCellHidden(c, -1, true);
        }
        m_spd.SetupCellTypeButton(decided, 2, true, QStringLiteral("複写"));
        // The total cells are prepared before the loop below runs SetSpdKakusa for each condition
        // of the site. Conditions are numbered from 1.
        SetupTotalCells(n);
        const qint32 count = CLng(NzVal(y.JyokenCntFromIndex(n)));
        for (qint32 i = 1; i <= count; ++i) {
            QString name = y.JyokenNameFromIndex(n, i);
            SetSpdKakusa(decided, name, 0);
        }
        if (m_santeiKbn == 3) {
            m_spd.setCellValue(y.HojyoColFromIndex(n), 2, QStringLiteral("算定価格"));
            m_spd.setCellForeColor(y.HojyoColFromIndex(n), 2, kPriceRed);
        }
        if (m_santeiKbn == 1 || m_santeiKbn == 3) {
            priceCell(data, 2, kPriceRed);
            if (m_santeiKbn == 3)
                m_grid.setCellNumber(data, 2, y.ChiikiHikakuKingaku(n));
            else
                m_grid.setCellNumber(data, 2, y.ShuseiKakaku(n));
        }
    }

    if (treeCnt >= 1) {
        const qint32 data = y.DataColFromIndex(1);
        const qint32 rank = y.RankColFromIndex(1);
        if (m_santeiKbn == 3) {
            m_spd.setCellValue(y.HojyoColFromIndex(1), 2, QStringLiteral("比準価格"));
            m_spd.setCellValue(6, 1, QStringLiteral("取引事例中庸値"));
            priceCell(6, 2, vbWhite);
            m_grid.setCellNumber(6, 2, y.ChiikiJireiAveKakaku());
            m_spd.setCellValue(7, 2, QStringLiteral("比準/算定価格"));
            m_spd.setCellValue(7, 3, QStringLiteral("地域格差"));
            m_spd.setCellForeColor(7, 3, vbWhite);
            priceCell(data, 2, kPriceRed);
            // The standard land's price in mode 3 is read straight from its record, whereas the
            // similar areas' prices above are computed by the model.
            if (const TableRecord* record = y.DataObj(1))
                m_grid.setCellNumber(data, 2, NzVal(record->COLDATA(QStringLiteral("F_HIJUN_KAKAKU"))));
        }
        if (m_santeiKbn == 1) {
            priceCell(data, 2, kPriceRed);
            m_grid.setCellNumber(data, 2, y.ShuseiKakaku(1));
        }
        if (m_santeiKbn == 1 || m_santeiKbn == 3) {
            m_spd.SetupCellTypeButton(rank, 2, true, QStringLiteral("クリア"));
            m_spd.SetupCellTypeButton(rank, 3, true, QStringLiteral("全普通"));
        }
    }
    // Comes last so that the button cells created above exist when they are unlocked.
    UnlockTitleButtons();
}

// Refreshes the values only and relies on the cell types SetSpdTitle has set. Modes 2 and 4 show
// no prices, so nothing happens there.
void KakusaSheet::SetSpdPrices(qint32 first, qint32 last) {
    ClsYouinAll& y = *pr_obYouin;
    if (m_santeiKbn == 1) {
        // Site 1 is rewritten whatever the range, so a call for parcels 2 to 4 also refreshes the
        // standard land's price.
        m_grid.setCellNumber(y.DataColFromIndex(1), 2, y.ShuseiKakaku(1));
        for (qint32 m = first; m <= last; ++m)
            m_grid.setCellNumber(y.DataColFromIndex(m), 2, y.ShuseiKakaku(m));
    } else if (m_santeiKbn == 3) {
        for (qint32 m = first; m <= last; ++m)
            m_grid.setCellNumber(y.DataColFromIndex(m), 2, y.ChiikiHikakuKingaku(m));
        m_grid.setCellNumber(6, 2, y.ChiikiJireiAveKakaku());
    }
}

// ---- Column widths -------------------------------------------------------------------------------

QString KakusaSheet::colWidthKey(qint32 lnCol) const {
    // Widths are kept apart by mode and use name: mode 1, use X, column 9 gives "1_X_Col9". The
    // key therefore means something only once a record is loaded.
    return QString::number(m_santeiKbn) + QLatin1Char('_') + m_youtoName + QStringLiteral("_Col") +
           QString::number(lnCol);
}

namespace {
QString caseIni(const QString& szPath) {
    return AddBackslash(szPath) + QStringLiteral("QjSystem.ini");
}
}  // namespace

void KakusaSheet::LoadColWidth() {
    try {
        QString width9;
        // Column 9 is the content column of site 1 (8 + 1), and its width also serves every other
        // site, which is why it is remembered beyond the loop.
        for (const qint32 col : {6, 7, 9}) {
            const QString value = ReadIni(kFrmKakusa, colWidthKey(col), caseIni(m_szPath));
            // A blank entry leaves the column at its present width, and a column beyond the grid
            // is skipped. Fractions are cut off, so "120.7" gives 120.
            if (!value.isEmpty() && col <= m_grid.MaxCols())
                m_spd.setColWidth(col, std::trunc(Val(value)));
            if (col == 9)
                width9 = value;
        }
        if (width9.isEmpty())
            return;
        for (qint32 n = 2; n <= pr_obYouin->TreeCnt(); ++n)
            m_spd.setColWidth(pr_obYouin->DataColFromIndex(n), std::trunc(Val(width9)));
    } catch (const std::exception&) {
        // Stored widths that do not fit the grid are passed over.
    }
}

// The other sites' content widths have no entries of their own, because LoadColWidth rebuilds them
// from column 9.
void KakusaSheet::SaveColWidth() {
    for (const qint32 col : {6, 7, 9}) {
        const qint32 width = col <= m_grid.MaxCols() ? m_spd.ColWidth(col) : 0;
        WriteIni(kFrmKakusa, colWidthKey(col), caseIni(m_szPath), QString::number(width));
    }
}

void KakusaSheet::ColWidthChanged(qint32 lnCol) {
    try {
        // The other sites follow column 9 before the widths are stored, so the screen already
        // looks as it will after a reload.
        if (lnCol == 9)
            for (qint32 n = 2; n <= pr_obYouin->TreeCnt(); ++n)
                m_spd.setColWidth(pr_obYouin->DataColFromIndex(n), m_spd.ColWidth(9));
        if (lnCol == 6 || lnCol == 7 || lnCol == 9)
            SaveColWidth();
    } catch (const std::exception&) {
        // As the Load above.
    }
}

// ---- Saving --------------------------------------------------------------------------------------

bool KakusaSheet::SaveKakusa() {
    return saveKakusa(false);
}

// Shared by the explicit save, which writes everything, and by closing, which writes only what
// differs. Both use the same transaction and error handling.
bool KakusaSheet::saveKakusa(bool bChangedOnly) {
    // Must be read before the saving text replaces it, as the guard below puts this text back on
    // every way out.
    const QString remembered = statusText();
    setStatus(QStringLiteral("保存中です・・・"));
    // The status goes back whether or not the save went through.
    const auto restore = qScopeGuard([&] { setStatus(remembered); });
    try {
        // The model's own transaction nests in this one, so a failing summary undoes the factor
        // rows too; the comparables' sheets it writes commit with the case database. Mode 1
        // shows the standard land and its parcels, which live in the case database alone, and
        // writes no other file.
        TransactionAcross transaction(*m_db, m_santeiKbn == 1 ? nullptr : pr_obYouin->comparablesDatabase());
        if (bChangedOnly)
            pr_obYouin->SaveChangedData();
        else
            pr_obYouin->SaveData();
        if (m_santeiKbn == 1)
            SetZanchiBun(*pr_obYouin, *m_db, m_dbZanchiRitu, m_chiikiKbn, m_youtoName, !zanchiMode(), bChangedOnly);
        // The only commit. An exception before it leaves the try block and destroys the
        // transaction before the handler runs, so the error box opens with no transaction pending.
        transaction.commit();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
    return true;
}

// Collects the names of all differing sites first and asks a single question. With no differences
// it answers true without a message.
bool KakusaSheet::CheckKakusaAll() {
    ClsYouinAll& y = *pr_obYouin;
    bool answer = true;
    QString list;
    // Site 1 is the basis of the comparison and has no differentials to check.
    for (qint32 n = 2; n <= y.TreeCnt(); ++n) {
        if (y.CheckKakusa(n))
            continue;
        answer = false;
        if (!list.isEmpty())
            list += QLatin1Char(',');
        // The heading is written once and only numbers follow: parcels at tree rows 2 and 4 give
        // "買収地の内容1,3".
        if (m_santeiKbn == 1) {
            if (list.isEmpty())
                list = zanchiMode() ? QStringLiteral("残地の内容") : QStringLiteral("買収地の内容");
            list += QString::number(n - 1);
        } else if (m_santeiKbn == 3) {
            const TableRecord* record = y.DataObj(n);
            if (!record)
                continue;
            list += y.DataKbn(n) == 1
                        ? y.DataKbnShortStringFromIndex(n) + QLatin1Char(':') + text(*record, "F_HYOJUN_FUGOU")
                        : RuijiSaiyouNumber(*record);
        } else {
            list += y.DataKbnShortStringFromIndex(n) + QLatin1Char(':') + y.FugouStringFromIndex(n);
        }
    }
    // Cancel is the default button, so pressing Enter by habit keeps the sheet open; only an
    // explicit OK turns the answer to true.
    if (!list.isEmpty() && MsgBox(list + QStringLiteral("の決定格差と比準格差とが異なってます。") + kCrLf +
                                      QStringLiteral("このまま終了してもよろしいですか？"),
                                  vbOKCancel | vbQuestion | vbDefaultButton2) == vbOK)
        answer = true;
    return answer;
}

}  // namespace pel
