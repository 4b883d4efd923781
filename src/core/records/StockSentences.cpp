/*
 * Takes one typed text through trimming, confirmation, opening the database and inserting a
 * record; the result stays false unless the insert itself reports success.
 */
#include "core/records/StockSentences.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbString.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTBunsho.h"

#include <stdexcept>

namespace pel {

bool RegisterStockSentence(const QString& szText, qint32 eBunKbn) {
    // Leading spaces stay, so "  ab  " is registered as "  ab".
    const QString szBunsho = RTrim(szText);
    if (szBunsho.isEmpty())
        return false;
    if (MsgBox(QStringLiteral("文章を登録します。よろしいですか？"), vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
        return false;
    // Declared outside the try so that the close at the end reaches it after a throw too.
    DatabasePtr obDB;
    bool bStored = false;
    try {
        if (OpenCheckedDatabase(obDB, AddBackslash(GetCardMDBPath()) + QStringLiteral("Mst.MDB"), false, false, true)) {
            ClsTBunsho obBunsho;
            obBunsho.setCOLDATA(QStringLiteral("F_DATA_KBN"), eBunKbn);
            obBunsho.setCOLDATA(QStringLiteral("F_BUNSHO"), szBunsho);
            // The record answers its errors as False; they are the user's failed write all the same.
            bStored = obBunsho.InsertRecEx(*obDB);
            // Thrown to land in the catch below, so a False answer and a raised error show the
            // user the same single message.
            if (!bStored)
                throw std::runtime_error("the stock sentence was not written");
        } else {
            MsgBox(QStringLiteral("只今他のマシンで使用中です。しばらくしてもう一度実行してみてください。"), vbExclamation);
        }
    } catch (...) {
        bStored = false;
        MsgBox(QStringLiteral("書き込みに失敗しました。再度実行してみてください。"), vbExclamation);
    }
    // A refused file is still open after the check.
    CloseDatabase(obDB);
    return bStored;
}

}  // namespace pel
