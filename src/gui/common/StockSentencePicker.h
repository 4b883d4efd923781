#pragma once

#include <QString>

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

}  // namespace pel
