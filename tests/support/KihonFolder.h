#pragma once

#include <QString>
#include <QStringList>

namespace pel::test {

// The program folder's "Kihon" as the build ships it (buildKihonFolder: Mst.MDB seeded, Hijun.MDB
// with the headings of the built-in comparison table, ZanchiRitu.MDB), made once per test program
// and copied into programFolder + "Kihon/". Names in `leaveOut` are not copied.
void installKihon(const QString& programFolder, const QStringList& leaveOut = {});

// The folder the Kihon files were made in once; they must not be changed.
QString builtKihonFolder();

}  // namespace pel::test
