#include "core/platform/db/JournalSettling.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/journal/Journal.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace pel {

void settleJournals(const QString& folder) {
    for (const QString& database : databasesBesideJournals(folder)) {
        try {
            Database::open(database)->close();
        } catch (const std::exception&) {
            // What cannot be opened is said when its folder is checked.
        }
    }
    removeUnneededSuperJournals(folder);
}

void settleJournalsBeneath(const QString& folder) {
    settleJournals(folder);
    for (const QFileInfo& sub :
         QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        settleJournalsBeneath(sub.filePath());
}

}  // namespace pel
