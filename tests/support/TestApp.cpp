#include "support/TestApp.h"

#include "core/shell/MduStartUp.h"

#include <QDir>
#include <QSettings>

namespace pel::test {

TestApp::TestApp() {
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    QDir(m_dir.path()).mkpath(QStringLiteral("program/Card"));
    m_context = std::make_unique<AppContext>(m_dir.filePath(QStringLiteral("program")));
    m_context->setCardFolder(m_context->programFolder() + QStringLiteral("Card/"));
    m_context->install();
    // The per-user settings go to this temporary tree, never to the user's home.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("usersettings")));
    m_previousPrompter = setPrompter(&m_prompter);
}

TestApp::~TestApp() {
    // The program's single-instance lock lies in this program folder, which goes now.
    releaseSingleInstance();
    setPrompter(m_previousPrompter);
    m_context.reset();
}

}  // namespace pel::test
