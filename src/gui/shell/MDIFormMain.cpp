#include "gui/shell/MDIFormMain.h"

#include "core/common/AppContext.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

namespace pel {

MDIFormMain::MDIFormMain(QWidget* parent) : QMainWindow(parent), m_mdi(new QMdiArea(this)), m_status(new QLabel(this)) {
    setObjectName(QStringLiteral("MDIFormMain"));
    setWindowTitle(AppContext::frameCaption());
    setCentralWidget(m_mdi);
    statusBar()->addWidget(m_status, 1);
}

void MDIFormMain::SBarMsg(const QString& text) {
    m_status->setText(text);
    m_status->repaint();
}

void MDIFormMain::SBarClear() {
    SBarMsg(QString());
}

}  // namespace pel
