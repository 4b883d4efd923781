#pragma once

#include <QList>
#include <QString>

#include <array>

namespace pel {

// The code lists of Code.Ini: one section per list, each line a code and a name ("1,舗装"), or a
// code, a group and a name ("1111,街路,道路の系統・連続性"); the group is not kept.

constexpr int kCodeListCount = 67;

struct CodeEntry {
    QString code;  // as written in the file: "00" and "0" differ
    QString name;
};

// The lists of one program run, kept in its AppContext so that every context starts empty.
struct CodeListCache {
    std::array<QList<CodeEntry>, kCodeListCount> lists;
};

// The section of list number no (1 to 67), "" for any other number.
QString codeListSection(int no);

// Reads the list again from its section of Code.Ini in the program folder (the file's name matched
// ignoring letter case); a missing section leaves it empty. A number outside 1 to 67 does nothing.
void LoadCodeList(int no);
// LoadCodeList for every list, the file read once.
void LoadCodeLists();
// The number of entries; 0 when the list is empty, not loaded or the number is outside 1 to 67.
qint32 CodeListCount(int no);
// The name of entry index (1-based); raises error 9 for an entry that is not there.
QString CodeListName(int no, int index);

}  // namespace pel
