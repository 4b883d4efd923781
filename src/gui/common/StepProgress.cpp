#include "gui/common/StepProgress.h"

#include <QGuiApplication>
#include <QProgressBar>

#include <algorithm>

namespace pel {

void StepProgress::begin(int steps) {
    m_bar->setRange(0, std::max(steps, 1));
    m_bar->setValue(0);
    m_bar->repaint();
    if (!m_busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_busy = true;
}

void StepProgress::step() {
    if (m_bar->value() < m_bar->maximum())
        m_bar->setValue(m_bar->value() + 1);
    m_bar->repaint();
    if (m_bar->value() >= m_bar->maximum())
        end();
}

void StepProgress::end() {
    if (m_busy)
        QGuiApplication::restoreOverrideCursor();
    m_busy = false;
}

}  // namespace pel
