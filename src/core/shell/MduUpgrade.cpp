#include "core/shell/MduUpgrade.h"

namespace pel {

// Every file is already at the running version until conversions exist.
void UpgradeFolder(const QString&) {}
void UpgradeMstDatabase(const QString&) {}
void UpgradeKihonHijunDatabase(const QString&) {}

}  // namespace pel
