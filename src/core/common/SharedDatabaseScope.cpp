#include "core/common/SharedDatabaseScope.h"

#include "core/platform/db/ConnectionReuse.h"

#include <QFileInfo>

#include <algorithm>

namespace pel {

namespace {

std::vector<const SharedDatabaseScope*>& scopes() {
    thread_local std::vector<const SharedDatabaseScope*> open;
    return open;
}

// What a lent handle holds instead of owning the database: the owner's handle, so that the
// database outlives the loan; letting go of the loan closes nothing.
struct Loan {
    DatabasePtr owner;
    void operator()(Database*) { owner.reset(); }
};

}  // namespace

SharedDatabaseScope::SharedDatabaseScope(std::initializer_list<const DatabasePtr*> fields) : m_fields(fields) {
    scopes().push_back(this);
}

SharedDatabaseScope::~SharedDatabaseScope() {
    std::erase(scopes(), this);
}

DatabasePtr SharedDatabaseScope::lend(const QString& szPath) {
    if (scopes().empty())
        return nullptr;
    const QString canonical = QFileInfo(szPath).canonicalFilePath();
    if (canonical.isEmpty())
        return nullptr;
    for (auto scope = scopes().rbegin(); scope != scopes().rend(); ++scope) {
        for (const DatabasePtr* field : (*scope)->m_fields) {
            const DatabasePtr& db = *field;
            if (db && db->isOpen() && db->canonicalPath() == canonical && connectionReusable(*db))
                return DatabasePtr(db.get(), Loan{db});
        }
    }
    return nullptr;
}

bool SharedDatabaseScope::isLent(const DatabasePtr& obDB) {
    return std::get_deleter<Loan>(obDB) != nullptr;
}

}  // namespace pel
