#pragma once

#include <QString>

namespace pel::test {

// The folders the hub starts from, as a user's first run leaves them: the root folder, set as
// the program's root, and below it the card folder "カード保管" with its databases and a
// seeded Mst.MDB, set as the card folder. Answers the card folder's path.
QString makeHubRoot(const QString& root);

}  // namespace pel::test
