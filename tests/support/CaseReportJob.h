#pragma once

#include "core/reports/ClsRpt_CoRpt.h"
#include "support/CaseFolder.h"

namespace pel::test {

// Hands the report job the folder's open databases (the folder keeps them) and keeps the folder
// as the job's case folder. The forms that read neither the card folder nor the rate tables get
// the folder's Hijun.MDB in their places, so that DBPath opens nothing.
inline void attachCase(ClsRpt_CoRpt& job, CaseFolder& folder) {
    const auto held = [](Database& db) { return std::shared_ptr<Database>(&db, [](Database*) {}); };
    job.setDBOsmira(held(folder.osmira()));
    job.setDBHikaku(held(folder.hikaku()));
    job.setDBHijun(held(folder.hijun()));
    job.setDBMst(held(folder.hijun()));
    job.setDBZanchiRitu(held(folder.hijun()));
    job.setDBPath(folder.path());
}

}  // namespace pel::test
