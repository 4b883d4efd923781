#pragma once

#include <QString>

namespace pel {

// The per-user settings of the program: a store of the current user under the maker's name and
// the executable's name, one group per section, one text per key. Section and key names match
// ignoring letter case; a name keeps the spelling it was first saved with.

// The application name the store is kept under (the executable's name), handed in once at
// start-up; the maker's name is fixed.
void setUserSettingsApplication(const QString& applicationName);

// The stored text, or the default when the section or the key is absent.
QString getUserSetting(const QString& section, const QString& key, const QString& defaultValue = QString());

// Stores the text; an empty section or key stores nothing.
void saveUserSetting(const QString& section, const QString& key, const QString& value);

// Stores the text in the store of another application of the maker, where other programs look
// for what this one publishes (the program folder).
void saveUserSettingOf(const QString& application, const QString& section, const QString& key,
                       const QString& value);

// Removes the key, or with an empty key the whole section. False for an empty section, for a
// section or key that is not there, and when the store cannot be written.
bool deleteUserSetting(const QString& section, const QString& key = QString());

}  // namespace pel
