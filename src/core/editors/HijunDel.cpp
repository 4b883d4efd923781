/*
 * Lists the comparison tables of one database file and deletes the chosen ones. The constructor
 * opens the file and reads the groups once; DeleteGroups turns each chosen group back into a
 * record key, deletes by it, then closes and compacts the file. As the file is closed at the end
 * of that run, another deletion needs a new object.
 */
#include "core/editors/HijunDel.h"

#include "core/editors/HijunKey.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTHijunMain.h"

#include <QFileInfo>

namespace pel {

QString HijunGroup::jrKbnText() const {
    return GetJRKbnName(qint16(jrKbn));
}

QString HijunGroup::fugouText() const {
    if (jrKbn == 1)
        return QString::number(jyokyoFugou);
    return jrKbn == 2 ? ruijiFugou : QString();
}

HijunDel::HijunDel(const QString& szMdbPath) : m_path(szMdbPath) {
    if (!OpenCheckedDatabase(m_db, szMdbPath, false, false, true)) {
        CloseDatabase(m_db);
        return;
    }
    // Both sides get a closing backslash so that the folders are compared in the same form.
    m_cardFolder = IsSamePath(AddBackslash(QFileInfo(szMdbPath).absolutePath()), AddBackslash(GetCardMDBPath()));
    readGroups();
}

HijunDel::~HijunDel() {
    Close();
}

void HijunDel::Close() {
    CloseDatabase(m_db);
}

void HijunDel::readGroups() {
    try {
        RecordsetPtr rs = m_db->openSnapshot(QStringLiteral(
            "SELECT F_HIJUN_NAME, F_CHIIKI_KBN, F_YOUTO_NAME, F_JR_KBN, F_JYOKYO_FUGOU, F_RUIJI_FUGOU FROM T_MAIN "
            "GROUP BY F_HIJUN_NAME, F_CHIIKI_KBN, F_YOUTO_NAME, F_JR_KBN, F_JYOKYO_FUGOU, F_RUIJI_FUGOU "
            "ORDER BY F_HIJUN_NAME, F_CHIIKI_KBN, F_YOUTO_NAME, F_JR_KBN, F_JYOKYO_FUGOU, F_RUIJI_FUGOU"));
        // The values fill HijunGroup by position, so the column order of the query and the field
        // order of the struct must change together.
        for (; !rs->eof(); rs->moveNext())
            m_groups.append({CStr(rs->value(0)), CLng(rs->value(1)), CStr(rs->value(2)), CLng(rs->value(3)),
                             CLng(rs->value(4)), CStr(rs->value(5))});
    } catch (const std::exception&) {
        // The list stays as far as it got.
    }
}

bool HijunDel::DeleteGroups(const QList<qint32>& ticked, const std::function<void()>& step,
                            const std::function<void(int)>& begin) {
    if (ticked.isEmpty()) {
        MsgBox(QStringLiteral("削除するﾃﾞｰﾀが選択されていません。選択を行ってください。"), vbExclamation);
        return false;
    }
    if (!m_db)
        return false;
    if (MsgBox(QStringLiteral("選択された%1件の比準表ﾃﾞｰﾀを削除します。\r\nよろしいですか？").arg(ticked.size()),
               vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
        return false;
    // Called only past the warning, the closed-file test and the question, so a progress display
    // starts only when deleting does.
    if (begin)
        begin(int(ticked.size()));
    bool all = true;
    ClsTHijunMain key;
    for (qint32 index : ticked) {
        // Each index must lie within groups(). The list is not shortened during the loop, so the
        // later indexes keep their meaning.
        const HijunGroup& group = m_groups.at(index);
        HijunKey table;
        table.hijunName = group.hijunName;
        table.chiikiKbn = group.chiikiKbn;
        table.youtoName = group.youtoName;
        table.jrKbn = group.jrKbn;
        table.jyokyoFugou = group.jyokyoFugou;
        table.ruijiFugou = group.ruijiFugou;
        table.toRecord(key);
        // A failure is remembered and the loop goes on, so one group that cannot be deleted does
        // not hold back the rest.
        if (!key.DeleteHijun_ChiikiKbn_Youto(*m_db))
            all = false;
        // Runs for failed groups as well, so the steps add up to the count given to begin.
        if (step)
            step();
    }
    // CompactDB works on the file by its path, so this object's own connection is let go first.
    Close();
    CompactDB(m_path);
    if (all)
        MsgBox(QStringLiteral("削除されました。"), vbInformation);
    else
        MsgBox(QStringLiteral("削除できなかった比準表があります。"), vbExclamation);
    return all;
}

}  // namespace pel
