/*
 * Makes Japanese the default locale first, then installs Qt's Japanese translator on the running
 * application, finding one installed earlier by its object name among the application's direct
 * children.
 */
#include "gui/platform/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pel {

namespace {
const char kTranslatorName[] = "QtJapanese";
}  // namespace

QLocale programLocale() {
    return QLocale(QLocale::Japanese, QLocale::Japan);
}

QTranslator* installQtJapanese(const QString& folder) {
    QLocale::setDefault(programLocale());
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    if (auto* installed = application->findChild<QTranslator*>(QLatin1String(kTranslatorName), Qt::FindDirectChildrenOnly))
        return installed;
    auto* translator = new QTranslator(application);
    translator->setObjectName(QLatin1String(kTranslatorName));
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // On either failure the translator is deleted at once, so no child of that name stays behind
    // and a later call tries the load again.
    if (!translator->load(QStringLiteral("qtbase_ja"), from) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace pel
