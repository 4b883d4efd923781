/*
 * Checks a folder, lists what it offers, and builds comparison tables in its Hijun.MDB. The mode
 * is fixed in the constructor and decides what Entry::data means, so an Entry passed to SecondList
 * or CreateHijun has to come from the lists of an object in the same mode. Control runs from
 * FirstList to SecondList to CreateHijun, which turns the two chosen entries into region kinds, a
 * use and an owner for MakeHijunTables. The databases are opened per call and closed before the
 * call returns, with errors shown in a box rather than passed on.
 */
#include "core/editors/HijunNew.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/editors/HijunList.h"
#include "core/factor/MakeHijunFromKomokuData.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/reference/ClsTHijunMain.h"

namespace pel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kAllYouto = QStringLiteral("(全ての用途)");
const QString kMissingFile = QStringLiteral("指定した取込元にﾌｧｲﾙが存在しません。指定しなおしてください。");

// Opens a database of this program; a refused file is closed again (after its warning).
bool openOwn(DatabasePtr& obDB, const QString& path) {
    if (OpenCheckedDatabase(obDB, path, false, false, true))
        return true;
    CloseDatabase(obDB);
    return false;
}

// A neighbourhood area's symbol, region kind and use; False when the area cannot be read.
bool readJyokyo(Database& osmira, qint32 code, ClsTOMJyokyo& area) {
    // F_CODE alone selects the record; clearing first keeps values of an earlier read out of the
    // key.
    area.Clear();
    area.setCOLDATA(QStringLiteral("F_CODE"), code);
    return area.ReadPrimary(osmira);
}

}  // namespace

HijunNew::HijunNew(const QString& szPath)
    : m_folder(szPath), m_cardFolder(IsSamePath(AddBackslash(szPath), AddBackslash(GetCardMDBPath()))) {}

QString HijunNew::hijunPath() const {
    return AddBackslash(m_folder) + QStringLiteral("Hijun.MDB");
}

QString HijunNew::osmiraPath() const {
    return AddBackslash(m_folder) + QStringLiteral("Osmira.MDB");
}

bool HijunNew::CheckFolder() const {
    // The card folder passes before any test of the disk; a Hijun.MDB missing there is reported
    // later, by HijunNames or CreateHijun.
    if (m_cardFolder)
        return true;
    if (m_folder.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("指定した取り込み先のﾌｫﾙﾀﾞ") + kCrLf + QStringLiteral("が未入力です。指定してください。"),
               vbExclamation);
        return false;
    }
    if (!FolderExists(m_folder)) {
        MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞ") + kCrLf + m_folder + kCrLf +
                   QStringLiteral("は存在しません。指定し直してください。"),
               vbExclamation);
        return false;
    }
    if (!FileExists(hijunPath())) {
        MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞ") + kCrLf + hijunPath() + kCrLf +
                   QStringLiteral("には当ｼｽﾃﾑの比準ﾃﾞｰﾀが存在しません。指定し直してください。"),
               vbExclamation);
        return false;
    }
    return true;
}

QStringList HijunNew::HijunNames() const {
    if (m_folder.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("ﾌｫﾙﾀﾞが指定されていません。指定してください。"), vbExclamation);
        return {};
    }
    if (!FolderExists(m_folder)) {
        MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞが存在しません。指定してください。"), vbExclamation);
        return {};
    }
    if (!FileExists(hijunPath())) {
        MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞ") + kCrLf + hijunPath() + kCrLf +
                   QStringLiteral("には比準ﾃﾞｰﾀが存在しません。指定し直してください。"),
               vbExclamation);
        return {};
    }
    DatabasePtr db;
    if (!openOwn(db, hijunPath()))
        return {};
    QStringList names;
    try {
        // If the read throws, names keeps its empty value, and control still reaches the
        // CloseDatabase below the catch.
        names = HijunList::AllHijunNames(*db);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    CloseDatabase(db);
    return names;
}

QList<HijunNew::Entry> HijunNew::FirstList() const {
    QList<Entry> entries;
    if (m_folder.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("ﾌｫﾙﾀﾞが指定されていません。指定してください。"), vbExclamation);
        return entries;
    }
    if (!FolderExists(m_folder))
        return entries;
    if (m_cardFolder) {
        entries.append({QStringLiteral("(全ての地域)"), 0});
        // The region kind travels in data; the 0 of the entry before these is what CreateHijun
        // expands to kinds 1 to 8.
        for (qint16 kind = 1; kind <= 8; ++kind)
            entries.append({GetChiikiKbnName(kind), kind});
    } else {
        entries.append({GetJRKbnName(1), 1});
        entries.append({GetJRKbnName(2), 2});
    }
    return entries;
}

QList<HijunNew::Entry> HijunNew::SecondList(const Entry& first) const {
    QList<Entry> entries;
    if (m_cardFolder) {
        entries.append({kAllYouto, 0});
        const qint16 kind = qint16(first.data);
        // Uses belong to a region kind, so kind 0 offers just the "all uses" entry. The uses carry
        // data 0 because CreateHijun takes them by their text.
        if (kind != 0)
            for (qint16 i = GetYoutoStartIndex(kind); i <= GetYoutoEndIndex(kind); ++i)
                entries.append({GetYoutoName(kind, i), 0});
        return entries;
    }
    if (!FileExists(osmiraPath())) {
        MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞ") + kCrLf + osmiraPath() + kCrLf +
                   QStringLiteral("には当ｼｽﾃﾑのﾃﾞｰﾀが存在しません。指定し直してください。"),
               vbExclamation);
        return entries;
    }
    DatabasePtr db;
    if (!openOwn(db, osmiraPath()))
        return entries;
    try {
        if (first.data == 1) {
            RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT F_CODE, F_FUGOU FROM T_JYOKYO ORDER BY F_FUGOU"));
            for (; !rs->eof(); rs->moveNext())
                entries.append({CStr(rs->value(1)), CLng(rs->value(0))});
        } else if (first.data == 2) {
            // The left join keeps a similar area whose neighbourhood area is gone: its third
            // column is then Null and the suffix is left off. With symbol 3 in neighbourhood area
            // 1 the text becomes "3-近隣地域1".
            RecordsetPtr rs = db->openSnapshot(QStringLiteral(
                "SELECT R.F_CODE, R.F_FUGOU, J.F_FUGOU FROM T_RUIJI R LEFT JOIN T_JYOKYO J ON J.F_CODE = "
                "R.F_JYOKYO_CODE ORDER BY R.F_FUGOU"));
            for (; !rs->eof(); rs->moveNext()) {
                QString text = CStr(rs->value(1));
                if (!IsNull(rs->value(2)))
                    text += QStringLiteral("-近隣地域") + CStr(rs->value(2));
                entries.append({text, CLng(rs->value(0))});
            }
        }
    } catch (const std::exception& e) {
        // Entries are appended row by row, so those read before an error are still returned,
        // unlike the names in HijunNames.
        ShowUnknownError(e, kContactText);
    }
    CloseDatabase(db);
    return entries;
}

bool HijunNew::CreateHijun(const QString& szHijunName, const Entry& first, const Entry& second,
                           const std::function<void()>& step, const std::function<void(int)>& begin) const {
    const QString question = QStringLiteral("比準表名　：") + szHijunName + kCrLf +
                             (m_cardFolder ? QStringLiteral("地域名　　：") : QStringLiteral("近・類似区分：")) +
                             first.text + kCrLf +
                             (m_cardFolder ? QStringLiteral("用途名　　：") : QStringLiteral("符号名　　　：")) +
                             second.text + kCrLf + QStringLiteral("で比準表を作成します。よろしいですか？");
    // No is the default button, so pressing Enter at once creates nothing.
    if (MsgBox(question, vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
        return false;
    if (!FolderExists(m_folder))
        return false;
    // The files are tested again here because they may have gone since the lists were filled.
    // Osmira.MDB matters in case-folder mode alone.
    if (!FileExists(hijunPath()) || (!m_cardFolder && !FileExists(osmiraPath()))) {
        MsgBox(kMissingFile, vbExclamation);
        return false;
    }
    DatabasePtr hijun;
    DatabasePtr osmira;
    // The order matters: Osmira.MDB is tried after Hijun.MDB has opened, so when it is refused,
    // Hijun.MDB is still open and has to be closed here. In card-folder mode osmira stays
    // unopened.
    if (!openOwn(hijun, hijunPath()) || (!m_cardFolder && !openOwn(osmira, osmiraPath()))) {
        CloseDatabase(hijun);
        return false;
    }
    bool created = false;
    try {
        // This record is the pattern handed to MakeHijunTables: the table name and, in case-folder
        // mode, the owning area's kind and symbol. Card-folder mode sets no owner fields.
        ClsTHijunMain key;
        key.Clear();
        key.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), szHijunName);
        QList<qint32> kinds;
        QString youto;
        if (m_cardFolder) {
            if (first.data == 0)
                kinds = {1, 2, 3, 4, 5, 6, 7, 8};
            else
                kinds = {first.data};
            // "All uses" is passed on as an empty text, which is why the check further down must
            // tell it apart from a use that is really blank.
            youto = second.text == kAllYouto ? QString() : second.text;
        } else {
            ClsTOMJyokyo area;
            if (first.data == 2) {
                ClsTOMRuiji ruiji;
                ruiji.Clear();
                ruiji.setCOLDATA(QStringLiteral("F_CODE"), second.data);
                // A missing record is raised as an error to reach the catch below; no transaction
                // has begun yet, so nothing needs undoing.
                if (!ruiji.ReadPrimary(*osmira))
                    raiseVbError(3021);
                readJyokyo(*osmira, CLng(ruiji.COLDATA(QStringLiteral("F_JYOKYO_CODE"))), area);
                key.setCOLDATA(QStringLiteral("F_JR_KBN"), 2);
                key.setCOLDATA(QStringLiteral("F_RUIJI_FUGOU"), ruiji.COLDATA(QStringLiteral("F_FUGOU")));
            } else {
                if (!readJyokyo(*osmira, second.data, area))
                    raiseVbError(3021);
                key.setCOLDATA(QStringLiteral("F_JR_KBN"), 1);
                key.setCOLDATA(QStringLiteral("F_JYOKYO_FUGOU"), CLng(area.COLDATA(QStringLiteral("F_FUGOU"))));
            }
            // Both branches have filled area with a neighbourhood area, the similar one through
            // its F_JYOKYO_CODE, so kind and use are taken the same way.
            kinds = {CLng(area.COLDATA(QStringLiteral("F_CHIIKI_KBN")))};
            youto = CStr(area.COLDATA(QStringLiteral("F_YOUTO_NAME")));
        }
        // An empty use is accepted in card-folder mode with "all uses" chosen; an area whose
        // F_YOUTO_NAME is blank stops here with created still false.
        if (youto.isEmpty() && !(m_cardFolder && second.text == kAllYouto)) {
            MsgBox(QStringLiteral("用途名の指定が完了してません。指定を行ってから実行してください。"), vbExclamation);
        } else {
            // Both callbacks may be empty, and calling an empty std::function throws. The count is
            // 8 for all region kinds, otherwise 1.
            if (begin)
                begin(int(kinds.size()));
            // The transaction lives inside this block, so if MakeHijunTables throws it ends
            // uncommitted before the database is closed.
            Transaction transaction(*hijun);
            MakeHijunTables(key, *hijun, kinds, youto, step);
            transaction.commit();
            created = true;
        }
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    CloseDatabase(hijun);
    CloseDatabase(osmira);
    if (created) {
        // CompactDB is given the path, not the connection, so it comes after the close and only
        // once the commit has succeeded.
        CompactDB(hijunPath());
        MsgBox(QStringLiteral("取り込み終了しました！"), vbInformation);
    }
    return created;
}

}  // namespace pel
