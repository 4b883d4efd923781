#pragma once

#include <QString>

namespace pel {

// "文章登録" beside a long text entry: registers what the user typed as a stock sentence of the
// entry's kind (F_DATA_KBN) in T_BUNSHO of the card folder's Mst.MDB.
//
// The text is taken without its trailing spaces; a text that is empty then does nothing and asks
// nothing. Otherwise the user is asked "文章を登録します。よろしいですか？" (Yes/No, No the
// default); No does nothing. Mst.MDB is opened shared with the ownership check and its message;
// when it does not open the user is told "只今他のマシンで使用中です。しばらくしてもう一度実行して
// みてください。". An opened database gets the sentence after the last one of its kind, unless the
// kind holds the same text already, and is closed again. Any error is reported as
// "書き込みに失敗しました。再度実行してみてください。". True only when the sentence is stored
// (or was stored already).
bool RegisterStockSentence(const QString& szText, qint32 eBunKbn);

}  // namespace pel
