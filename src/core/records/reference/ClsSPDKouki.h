#pragma once

#include <QString>
#include <memory>

namespace pel {

class ClaSpread;
class ClsBrenvikKouki;

// Lists a public land-price file (ClsBrenvikKouki) on a grid, one row per point, so that the
// user can tick the points to import:
//
//     ClsSPDKouki list;
//     list.StartObject(spread);      // the caller's wrapper, attached to its grid
//     list.InitSpread();
//     list.File2SpreadEx(path, 1);   // 1 published points, 2 benchmark points
//
// Layout: column 1 a check box captioned "印" (ticked = take the point); column k + 1 field k
// of the file (k = 1 … 49), captioned with the record's ColTitle(k); number fields in number
// cells with the decimals and range of their field, text fields in edit cells of 250
// characters. Each column is at least as wide as its caption; the caption row is 30 high.
class ClsSPDKouki {
public:
    ClsSPDKouki();
    ~ClsSPDKouki();
    ClsSPDKouki(const ClsSPDKouki&) = delete;
    ClsSPDKouki& operator=(const ClsSPDKouki&) = delete;

    // Keeps the wrapper (not owned; it must outlive this object or be handed in again) for the
    // other members, which need it. Answers False, which tells nothing.
    bool StartObject(ClaSpread& obSh);
    // Lays the grid out for a land-price file with no rows. False when a step fails (no
    // wrapper, no grid); the steps done before it stay.
    bool InitSpread();
    // Empties the grid and fills it with the points of the file: one unticked row per point,
    // the cells taking the typed values of the line, until the end of the file or a line whose
    // F_KEN_CODE is 0; the active cell ends on row 1 when there are rows. eHikakuKbn is the
    // kind of comparable being imported: 1 published points, 2 benchmark points. Refuses a file
    // of the other kind ("基準" for 1, "公示" for 2) with a warning box, the grid left empty, and
    // answers False; a file of another kind name loads for both. A header without a year loads
    // no row (True). False without a message when the file cannot be opened (the grid left as
    // it was); False when a line cannot be read or the grid fails, the rows loaded so far
    // staying. The file is closed in every case.
    bool File2SpreadEx(const QString& szPath, qint32 eHikakuKbn);
    // The price date of the last file File2SpreadEx opened (ClsBrenvikKouki::KakakuJiten); empty
    // before.
    const QString& KakakuJiten() const { return m_kakakuJiten; }

private:
    ClaSpread& sheet() const;
    // Steps of File2SpreadEx after the file is open; raises what the grid raises.
    bool loadPoints(ClsBrenvikKouki& reader, qint32 eHikakuKbn);

    ClaSpread* m_sheet = nullptr;
    // The reader of the last file, replaced at every File2SpreadEx.
    std::unique_ptr<ClsBrenvikKouki> m_reader;
    QString m_kakakuJiten;
};

}  // namespace pel
