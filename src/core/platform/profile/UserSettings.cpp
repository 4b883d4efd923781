#include "core/platform/profile/UserSettings.h"

#include <QSettings>
#include <QStringList>

namespace pel {

namespace {

QString& applicationName() {
    static QString name;
    return name;
}

// Opened afresh for each call: QSettings shares the parsed file between instances, and the
// location can be redirected (QSettings::setPath) between calls.
class Store {
public:
    explicit Store(const QString& application = applicationName())
        : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brenvik"), application) {}

    // The spelling an existing group or key has in the store, empty when there is none: the
    // store itself compares names exactly, the program's settings never did.
    QString existingGroup(const QString& section) { return find(m_settings.childGroups(), section); }
    QString existingKey(const QString& key) {
        const QString name = find(m_settings.childKeys(), key);
        // A name with "/" is a path to QSettings and never among the child keys.
        return name.isEmpty() && m_settings.contains(key) ? key : name;
    }

    QSettings& settings() { return m_settings; }

private:
    static QString find(const QStringList& names, const QString& wanted) {
        for (const QString& name : names)
            if (QString::compare(name, wanted, Qt::CaseInsensitive) == 0)
                return name;
        return QString();
    }

    QSettings m_settings;
};

}  // namespace

void setUserSettingsApplication(const QString& name) {
    applicationName() = name;
}

QString getUserSetting(const QString& section, const QString& key, const QString& defaultValue) {
    if (section.isEmpty() || key.isEmpty())
        return defaultValue;
    Store store;
    const QString group = store.existingGroup(section);
    if (group.isEmpty())
        return defaultValue;
    store.settings().beginGroup(group);
    const QString name = store.existingKey(key);
    if (name.isEmpty())
        return defaultValue;
    return store.settings().value(name).toString();
}

void saveUserSetting(const QString& section, const QString& key, const QString& value) {
    saveUserSettingOf(applicationName(), section, key, value);
}

void saveUserSettingOf(const QString& application, const QString& section, const QString& key,
                       const QString& value) {
    if (section.isEmpty() || key.isEmpty())
        return;
    Store store(application);
    const QString group = store.existingGroup(section);
    store.settings().beginGroup(group.isEmpty() ? section : group);
    const QString name = store.existingKey(key);
    store.settings().setValue(name.isEmpty() ? key : name, value);
    store.settings().endGroup();
    store.settings().sync();
}

bool deleteUserSetting(const QString& section, const QString& key) {
    if (section.isEmpty())
        return false;
    Store store;
    const QString group = store.existingGroup(section);
    if (group.isEmpty())
        return false;
    if (key.isEmpty()) {
        store.settings().remove(group);
    } else {
        store.settings().beginGroup(group);
        const QString name = store.existingKey(key);
        if (name.isEmpty())
            return false;
        store.settings().remove(name);
        store.settings().endGroup();
    }
    store.settings().sync();
    return store.settings().status() == QSettings::NoError;
}

}  // namespace pel
