#include "gui/common/StockSentencePicker.h"

#include "gui/common/MduMainGui.h"

#include <QScopeGuard>
#include <QWidget>

namespace pel {

namespace {
const QString kPickerForm = QStringLiteral("FrmBunsho");
}

bool isStockSentencePickerAvailable() {
    return isFormRegistered(kPickerForm);
}

bool PickStockSentence(QWidget* obCaller, const QString& szPath, qint32 eBunKbn, QString& szText) {
    QWidget* form = CreateFormByName(kPickerForm);
    const auto unload = qScopeGuard([form] { UnloadFormEx(form); });
    if (callDisp(form, obCaller, szPath, {eBunKbn}).toInt() != 1)
        return false;
    szText = form->property("Bunsho").toString();
    return true;
}

}  // namespace pel
