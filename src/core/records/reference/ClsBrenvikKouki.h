#pragma once

#include "core/records/TableRecord.h"

#include <QString>

namespace pel {

// One line of a public land-price file: the comma-separated list of the published points (公示)
// or the benchmark points (基準) of one year, one point per line, which the import reads into
// T_KOUJI or T_KIJUN. The record has the 49 columns of a line and no table; it reads the file
// through its text members:
//
//     ClsBrenvikKouki line;
//     if (line.ReadOpenText(path)) {               // the two header lines are read here
//         while (line.FileReadEx(false) == 0 && CDbl(line.COLDATA("F_KEN_CODE")) != 0)
//             … line.COLDATA("F_KAKAKU") …
//         line.CloseText();
//     }
//
// File. Text in CP932. Line 1 is the header: fields split at every comma, a full-width comma
// "，" too, taken as they stand (quotes are not removed); its third field is the year ("H30",
// "R2": the era letter and year), its fourth the kind, "公示" or "基準". Line 2 is a caption
// line. Every further line is one point, field k into column k as FileReadEx splits a line
// (a quoted field may hold commas); a field that is not a number of a numeric column reads 0.
// The points end at the end of the file or at the first line whose F_KEN_CODE is 0.
class ClsBrenvikKouki : public TableRecord {
public:
    ClsBrenvikKouki();
    static const TableDef& definition();

    // Opens the file (closing any file open before) and reads its two header lines, so that the
    // next FileReadEx reads the first point. False when the file cannot be opened; KakakuJiten
    // and KoujiKijunKbn are then left as they were.
    bool ReadOpenText(const QString& szPath);

    // The price date the header gives: "YYYYMMDD", 1 January of the year for "公示" and 1 July
    // for "基準"; for another kind only the year. The year is the third header field, "H" n
    // (Heisei, n + 1988) or "R" n (Reiwa, n + 2018), the letter as written ("h30" is no era
    // year); "元" stands for the first year of an era; a field of any other form is taken as
    // it stands ("2019" with "公示" gives "20190101"). Empty until a header with three fields
    // is read; a header with fewer fields leaves it as it was.
    const QString& KakakuJiten() const { return m_kakakuJiten; }
    // The header's fourth field unchanged: "公示" or "基準" in a sound file. Empty until a header
    // with four fields is read; a header with fewer leaves it as it was.
    const QString& KoujiKijunKbn() const { return m_koujiKijunKbn; }

    // A line of a file is no row of a table: it has no table name, no derived columns and is
    // not copied into or from other records as a whole. (SynchroTable, which needs a table,
    // shows the unexpected-error box and answers False.)
    QString TableName() const = delete;
    bool DirtyEvent() const = delete;
    void setDirtyEvent(bool) = delete;
    void CopyData(const TableRecord&) = delete;
    void CopyDataETC(const TableRecord&) = delete;

private:
    void readHeader(const QString& szLine);

    QString m_kakakuJiten;
    QString m_koujiKijunKbn;
};

}  // namespace pel
