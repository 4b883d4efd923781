#pragma once

#include "core/platform/db/Database.h"

#include <QList>
#include <QString>
#include <functional>

namespace pel {

// One comparison table as the deletion dialog lists it: the T_MAIN rows (both factor kinds) that
// share name, region kind, use and area.
struct HijunGroup {
    QString hijunName;
    qint32 chiikiKbn = 0;
    QString youtoName;
    qint32 jrKbn = 0;
    qint32 jyokyoFugou = 0;
    QString ruijiFugou;

    // The list's area-kind column: "近隣地域" (1), "類似地域" (2), else "".
    QString jrKbnText() const;
    // The list's symbol column: the neighbourhood area's symbol (1), the similar area's (2), else "".
    QString fugouText() const;
    bool operator==(const HijunGroup&) const = default;
};

// What the deletion dialog (FrmHijunDel) does without a window, on one comparison-table database
// file: list its tables and delete the ticked ones with their items' children.
class HijunDel {
public:
    // Opens the file (shared). A file that fails the ownership check is closed after its warning:
    // nothing is listed and nothing can be deleted. Lists the groups (an error ends the list
    // where it got to).
    explicit HijunDel(const QString& szMdbPath);
    ~HijunDel();
    HijunDel(const HijunDel&) = delete;
    HijunDel& operator=(const HijunDel&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    // The file lies in the card folder: the list has no area columns.
    bool cardFolder() const { return m_cardFolder; }
    // In name, region kind, use, area kind and symbol order.
    const QList<HijunGroup>& groups() const { return m_groups; }

    // Deletes the ticked groups (indexes into groups()) after the question, each with its items'
    // children; a group that cannot be deleted is passed over. Then the file is closed and
    // compacted, and the box says "削除されました。" only when every ticked group went, else
    // "削除できなかった比準表があります。". Nothing ticked: the warning and nothing deleted. True when
    // every ticked group was deleted. begin is called with the count once the question was
    // answered Yes, step after each group.
    bool DeleteGroups(const QList<qint32>& ticked, const std::function<void()>& step = {},
                      const std::function<void(int)>& begin = {});

    // Lets the file go (the dialog hides).
    void Close();

private:
    void readGroups();

    QString m_path;
    DatabasePtr m_db;
    bool m_cardFolder = false;
    QList<HijunGroup> m_groups;
};

}  // namespace pel
