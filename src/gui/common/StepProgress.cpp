/*
 * Moves a progress bar through a counted run and holds an override cursor meanwhile; a factory
 * builds the matching row. begin, step and end share m_busy, which keeps each push on Qt's cursor
 * stack paired with one pop.
 */
#include "gui/common/StepProgress.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace pel {

void StepProgress::begin(int steps) {
    // A range of 0 to 0 would make QProgressBar show its endless busy display.
    m_bar->setRange(0, std::max(steps, 1));
    m_bar->setValue(0);
    // Draws at once, since a running job may not return to the event loop.
    m_bar->repaint();
    if (!m_busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_busy = true;
}

void StepProgress::step() {
    if (m_bar->value() < m_bar->maximum())
        m_bar->setValue(m_bar->value() + 1);
    m_bar->repaint();
    // With 3 steps the third call ends the run.
    if (m_bar->value() >= m_bar->maximum())
        end();
}

void StepProgress::end() {
    if (m_busy)
        QGuiApplication::restoreOverrideCursor();
    m_busy = false;
}

StepButtons makeStepButtons(QDialog* dialog, const QString& okCaption, const QString& cancelCaption) {
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("PBar"));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    auto* ok = new QPushButton(okCaption);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(cancelCaption);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QWidget::hide);
    auto* row = new QHBoxLayout;
    row->addWidget(bar, 1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return {bar, ok, row};
}

}  // namespace pel
