/*
 * Links a long text entry with the stock sentences: one button registers its text, the other fills
 * it from a picker form. The picker is created by name and answers through callDisp and its
 * "Bunsho" property, so its class need not be known here.
 */
#include "gui/common/StockSentencePicker.h"

#include "core/records/StockSentences.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MemoText.h"
#include "gui/common/ReportErrors.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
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
    // Unloads the form on each way out, an exception included, and only after the property below
    // has been read.
    const auto unload = qScopeGuard([form] { UnloadFormEx(form); });
    if (callDisp(form, obCaller, szPath, {eBunKbn}).toInt() != 1)
        return false;
    szText = form->property("Bunsho").toString();
    return true;
}

QVBoxLayout* StockSentenceButtons(QWidget* obScreen, int index, QPlainTextEdit* box, qint32 eBunKbn,
                                  std::function<QString()> szPath) {
    auto* reg = new QPushButton(QStringLiteral("文章登録"));
    reg->setObjectName(QStringLiteral("CsCmdBunshoToroku_%1").arg(index));
    auto* pick = new QPushButton(QStringLiteral("文章呼出"));
    pick->setObjectName(QStringLiteral("CsCmdBunshoYobidashi_%1").arg(index));
    // Asked once, as the button is built; a later registration does not enable it.
    pick->setEnabled(isStockSentencePickerAvailable());
    QObject::connect(reg, &QPushButton::clicked, obScreen,
                     [box, eBunKbn] { reportErrors([&] { RegisterStockSentence(memoText(box), eBunKbn); }); });
    // The folder function is stored in the handler and called at each click, so a changed folder
    // is picked up. With obScreen as context, the connection ends when the screen is destroyed.
    QObject::connect(pick, &QPushButton::clicked, obScreen, [obScreen, box, eBunKbn, szPath = std::move(szPath)] {
        reportErrors([&] {
            QString text;
            if (PickStockSentence(obScreen, szPath(), eBunKbn, text))
                setMemoText(box, text);
        });
    });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(reg);
    buttons->addWidget(pick);
    buttons->addStretch();
    return buttons;
}

}  // namespace pel
