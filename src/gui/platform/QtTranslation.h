#pragma once

#include <QLocale>
#include <QString>

class QTranslator;

namespace pel {

// Qt's own texts in Japanese, as every text of the program is, whatever the system's language:
// the buttons of the message boxes ("はい", "いいえ", "キャンセル"), the file, folder, colour and
// font dialogs ("ファイル名:", "保存"), the context menus of the input fields. The program calls
// this once, right after the application is made and before any window:
//
//     QApplication application(argc, argv);
//     installQtJapanese();
//
// Qt's Japanese translation is read from Qt's folder of translations ("qtbase_ja.qm", installed
// from Debian's qt6-translations-l10n by scripts/deps.sh) and installed on the application,
// which owns it. A second call installs nothing more and answers the translation already there.
// None when the translation cannot be read: Qt's texts then stay English, and the program goes on.
// `folder` is where the translation is looked for; empty: Qt's folder of translations.
//
// The program's locale (`QLocale::setDefault`) becomes Japanese as well, translation or not, so
// that what Qt writes by the locale (the type names, sizes and dates of its file dialog)
// follows the program and not the system's locale (C on many machines).
QTranslator* installQtJapanese(const QString& folder = QString());

// The locale the program sets: Japanese, whose figures are those of the C locale of a machine set
// to none ("1,234,567.5" where thousands are separated, "1234567.5" where not, '-' before a
// negative one), so that no figure changes with it: a number box that shows its separators still
// shows them, and a typed figure is read as before. The program writes its figures by its own
// formats, never by the locale (QString::number, VB formats), so files and paper keep them as
// they are.
QLocale programLocale();

}  // namespace pel
