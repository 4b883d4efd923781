#pragma once

#include <QString>

namespace pel {

// The month count of the time adjustment between two dates "yyyymmdd": the number of month
// boundaries from the month of szFrom to the month of szTo, negative when szTo lies earlier.
//
// Each date stands for the first of its month (characters 1 to 4 and 5 to 6). In mode 1 (the one
// every time-adjustment index uses) a date in the second half of its month stands for the first of
// the next month instead: from the 16th on, in February from the 15th on. Mode 2 counts the months
// as they are.
//
//     CountMonths("20190410", "20200331", 1) == 12      CountMonths("20190410", "20200331", 2) == 11
//     CountMonths("20230215", "20230301", 1) == 0       (the 15th of February counts as March)
//
// An empty szTo gives 0; so does a text that is no date of the calendar in eight digits
// ("20230230", "20231301", "202304"). Never raises.
qint32 CountMonths(const QString& szFrom, const QString& szTo, int nMode = 1);

}  // namespace pel
