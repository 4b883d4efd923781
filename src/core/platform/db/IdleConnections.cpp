#include "core/platform/db/IdleConnections.h"

#include <mutex>
#include <sqlite3.h>
#include <vector>

namespace pel {

namespace {

// A screen opens the case folder's four files; a fifth is the master or another case's.
constexpr size_t kMostKept = 6;

struct Kept {
    sqlite3* db = nullptr;
    QString canonical;
};

struct Keeper {
    std::mutex mutex;
    std::vector<Kept> kept;  // oldest first
    // The program ending closes what is still kept.
    ~Keeper() {
        for (const Kept& k : kept)
            sqlite3_close_v2(k.db);
    }
};

Keeper& keeper() {
    static Keeper k;
    return k;
}

// Whether the path still names the file the connection has open.
bool stillThere(sqlite3* db) {
    int moved = 1;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && !moved;
}

}  // namespace

void keepIdleConnection(sqlite3* db, const QString& canonical) {
    if (!db)
        return;
    std::vector<sqlite3*> closing;
    {
        Keeper& k = keeper();
        std::lock_guard lock(k.mutex);
        for (auto it = k.kept.begin(); it != k.kept.end();) {
            if (it->canonical == canonical) {
                closing.push_back(it->db);
                it = k.kept.erase(it);
            } else {
                ++it;
            }
        }
        k.kept.push_back({db, canonical});
        while (k.kept.size() > kMostKept) {
            closing.push_back(k.kept.front().db);
            k.kept.erase(k.kept.begin());
        }
    }
    for (sqlite3* old : closing)
        sqlite3_close_v2(old);
}

sqlite3* takeIdleConnection(const QString& canonical) {
    sqlite3* taken = nullptr;
    {
        Keeper& k = keeper();
        std::lock_guard lock(k.mutex);
        for (auto it = k.kept.begin(); it != k.kept.end(); ++it) {
            if (it->canonical == canonical) {
                taken = it->db;
                k.kept.erase(it);
                break;
            }
        }
    }
    if (taken && !stillThere(taken)) {
        sqlite3_close_v2(taken);
        taken = nullptr;
    }
    return taken;
}

void closeIdleConnections(const QString& canonical) {
    std::vector<sqlite3*> closing;
    {
        Keeper& k = keeper();
        std::lock_guard lock(k.mutex);
        for (auto it = k.kept.begin(); it != k.kept.end();) {
            if (canonical.isEmpty() || it->canonical == canonical) {
                closing.push_back(it->db);
                it = k.kept.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (sqlite3* db : closing)
        sqlite3_close_v2(db);
}

}  // namespace pel
