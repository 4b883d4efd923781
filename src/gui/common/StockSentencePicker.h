#pragma once

#include <QString>

#include <functional>

class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

namespace pel {

// "文章呼出" beside a long text entry: the stock-sentence picker FrmBunsho, reached by its form
// name. A screen keeps its "文章呼出" buttons disabled while no picker is registered.
bool isStockSentencePickerAvailable();

// Shows the picker modally for the case folder szPath and the kind eBunKbn. True when the user
// took a sentence, which is then in szText (the caller replaces the entry's whole text by it);
// False, szText untouched, when the user cancelled or closed the picker. The picker is unloaded
// in both cases. Errors reach the caller.
bool PickStockSentence(QWidget* obCaller, const QString& szPath, qint32 eBunKbn, QString& szText);

// The two buttons beside a long text entry of the stock-sentence kind eBunKbn, in a column:
// "文章登録" (CsCmdBunshoToroku_<index>) registers the entry's text (RegisterStockSentence);
// "文章呼出" (CsCmdBunshoYobidashi_<index>), disabled while no picker is registered, shows the
// picker over obScreen for the case folder szPath gives at the time and replaces the entry's text
// with the sentence taken. What either raises goes to the unexpected-error box.
QVBoxLayout* StockSentenceButtons(QWidget* obScreen, int index, QPlainTextEdit* box, qint32 eBunKbn,
                                  std::function<QString()> szPath);

}  // namespace pel
