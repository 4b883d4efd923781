#include "gui/screens/import/ImportWizardParts.h"

#include "gui/common/StepProgress.h"
#include "gui/screens/import/FrmCopyDlg.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace pel {

QRadioButton* wizardOption(const char* name, int index, const QString& caption, QButtonGroup* group) {
    auto* b = new QRadioButton(caption);
    b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
    group->addButton(b, index);
    return b;
}

QPushButton* wizardButton(const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

WizardBar makeWizardBar(QDialog* dialog, const QString& cancelCaption) {
    WizardBar w;
    w.bar = new QProgressBar;
    w.bar->setObjectName(QStringLiteral("PBar"));
    w.bar->setRange(0, 1);
    w.bar->setValue(0);
    w.bar->setTextVisible(false);
    w.cancel = wizardButton(QStringLiteral("CmdCancel"), cancelCaption);
    w.back = wizardButton(QStringLiteral("CmdBack"), QStringLiteral("< 戻る(&B)..."));
    w.next = wizardButton(QStringLiteral("CmdNext"), QStringLiteral("次へ(&N) >..."));
    w.ok = wizardButton(QStringLiteral("CmdOK"), QStringLiteral("開始(&G)"));
    w.ok->setDefault(true);
    QObject::connect(w.cancel, &QPushButton::clicked, dialog, &QWidget::hide);
    return w;
}

QLabel* wizardPanel(const char* name, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(QLatin1String(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMargin(6);
    l->setWordWrap(true);
    return l;
}

namespace {
// Lays the widget and everything in it out again, innermost first, with size hints read afresh.
void refit(QWidget* widget) {
    for (QWidget* part : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!part->isWindow())
            refit(part);
    if (QLayout* layout = widget->layout()) {
        layout->invalidate();
        layout->activate();
    }
    widget->updateGeometry();
}
}  // namespace

void showWizardStep(QStackedWidget* panels, QPushButton* next, QPushButton* back, int n) {
    if (n < 0 || n > 2)
        return;
    panels->setCurrentIndex(n);
    // A part shown or hidden while its step was out of sight leaves the layouts around it sizing it
    // as it was (a hidden widget's layout drops the request to lay out again): the step would come
    // up with a list cut to a sliver, in a fixed-size wizard too small for it. The step is laid out
    // afresh from its innermost parts out, then the wizard around it.
    refit(panels->currentWidget());
    for (QWidget* around = panels; around; around = around->isWindow() ? nullptr : around->parentWidget())
        if (QLayout* layout = around->layout()) {
            layout->invalidate();
            layout->activate();
        }
    next->setEnabled(n != 2);
    back->setEnabled(n != 0);
}

void tickRows(QTreeWidget* list, int mode) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        const bool on = mode == 0 || (mode == 1 && item->checkState(0) != Qt::Checked);
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
}

ImportProgress progressOn(StepProgress& progress, QProgressBar* bar) {
    return {[&progress](int n) { progress.begin(n); }, [&progress] { progress.step(); },
            [&progress, bar] {
                progress.end();
                bar->setValue(0);
            }};
}

std::function<int(Database&, qint32)> askOverwrite(QWidget* owner, qint32 eImportMode) {
    return [owner, eImportMode](Database& obTarget, qint32 lnCode) {
        FrmCopyDlg dlg(obTarget, owner);
        return dlg.Disp(QString::number(lnCode), eImportMode);
    };
}

}  // namespace pel
