#include "core/platform/db/IdleConnections.h"

#include "core/platform/db/DbConnection.h"

#include <mutex>
#include <vector>

namespace pel {

namespace {

// A screen opens the case folder's four files; a fifth is the master or another case's.
constexpr size_t kMostKept = 6;

struct Keeper {
    std::mutex mutex;
    std::vector<std::unique_ptr<DbConnection>> kept;  // oldest first
};

// Never destroyed: a database closed by another object's destructor as the program ends may still
// ask for it. What is kept then holds no lock, no transaction and no unwritten page, so the
// program's end leaves the files as they are.
Keeper& keeper() {
    static Keeper* k = new Keeper;
    return *k;
}

// Takes out the kept connections of the file (of every file for an empty path); the caller
// closes them, outside the lock.
std::vector<std::unique_ptr<DbConnection>> takeOut(Keeper& k, const QString& canonical) {
    std::vector<std::unique_ptr<DbConnection>> out;
    for (auto it = k.kept.begin(); it != k.kept.end();) {
        if (canonical.isEmpty() || (*it)->canonical == canonical) {
            out.push_back(std::move(*it));
            it = k.kept.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

}  // namespace

void keepIdleConnection(std::unique_ptr<DbConnection> conn) {
    if (!conn || !conn->db)
        return;
    std::vector<std::unique_ptr<DbConnection>> closing;
    Keeper& k = keeper();
    std::lock_guard lock(k.mutex);
    closing = takeOut(k, conn->canonical);
    k.kept.push_back(std::move(conn));
    while (k.kept.size() > kMostKept) {
        closing.push_back(std::move(k.kept.front()));
        k.kept.erase(k.kept.begin());
    }
}

std::unique_ptr<DbConnection> takeIdleConnection(const QString& canonical) {
    std::vector<std::unique_ptr<DbConnection>> found;
    {
        Keeper& k = keeper();
        std::lock_guard lock(k.mutex);
        found = takeOut(k, canonical);
    }
    if (found.empty() || !found.front()->pathNamesItsFile())
        return nullptr;
    return std::move(found.front());
}

void closeIdleConnections(const QString& canonical) {
    std::vector<std::unique_ptr<DbConnection>> closing;
    Keeper& k = keeper();
    std::lock_guard lock(k.mutex);
    closing = takeOut(k, canonical);
}

}  // namespace pel
