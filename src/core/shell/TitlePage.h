#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pel {

class Database;

// What the title page (表題登録) keeps of a case, without its window: the values of the title row
// (T_TITLE, F_CODE 1) that the screen shows or carries, how they are read and written, the rules
// for the sketch map's file name and the name of form 1's output file.
//
//     TitleValues values = TitlePage::LoadTitle(*obDB);      // the row, or the defaults of a new one
//     values.koujiKasho = QStringLiteral("中央区築地一丁目");
//     TitlePage::SaveTitle(*obDB, values, szPath);           // other columns keep their values
//
// The valuation date is stored as entered: nothing checks that era, year, month and day make a
// date of the calendar.

// The columns of the title row the screen carries.
struct TitleValues {
    QString jitenEra;     // F_JITEN_ERA, any text (the era names of T_ERA are offered)
    qint32 jitenYear = 0;   // F_JITEN_YEAR, 0 to kMaxYear
    qint32 jitenMonth = 0;  // F_JITEN_MONTH, 0 to kMaxMonth
    qint32 jitenDay = 0;    // F_JITEN_DAY, 0 to kMaxDay
    QString jimushoName;  // F_JIMUSHO_NAME, the works name form 1 prints
    QString rosenName;    // F_ROSEN_NAME, the route (or river)
    QString koujiKasho;   // F_KOUJI_KASHO, the works location
    QString ryakuzuName;  // F_RYAKUZU_NAME, the sketch map's file name in the case folder
    // Not shown: read and written back as they are.
    QString koujiBango;   // F_KOUJI_BANGO
    QString address;      // F_ADDRESS
    QString sakusei;      // F_SAKUSEI
    QStringList tenpu;    // F_TENPU01 … F_TENPU10, always ten entries

    bool operator==(const TitleValues&) const = default;
};

class TitlePage {
public:
    // The ranges of the date boxes. The year is a 16-bit column.
    static constexpr qint32 kMaxYear = 32767;
    static constexpr qint32 kMaxMonth = 12;
    static constexpr qint32 kMaxDay = 31;
    // The text columns take at most this many characters.
    static constexpr int kMaxTextLength = 250;

    // The title row of the open case database; without one, the defaults of a new title (today in
    // the era calendar, the company's name and address, the usual attachments). Writes nothing.
    // Raises when the table cannot be read.
    static TitleValues LoadTitle(Database& obDB);

    // Writes the values into the title row, creating it (with the defaults of a new title in the
    // columns not carried here) when there is none; every other column keeps its value. Then the
    // time-adjustment rates of the case folder szPath are recomputed, as the valuation date may
    // have changed. Raises on any failure.
    static void SaveTitle(Database& obDB, const TitleValues& values, const QString& szPath);

    // A sketch map is named by a bare file name inside the case folder: not empty, not "." or
    // "..", without a folder separator.
    static bool isBareFileName(const QString& name);
    // The sketch map's path in the case folder; "" when the name is not a bare file name, so that
    // nothing outside the folder is ever shown, replaced or thrown away.
    static QString sketchPath(const QString& szPath, const QString& name);
    // True when both paths name one existing file, however they are spelt ("a/./b", a link).
    static bool isSameFile(const QString& path1, const QString& path2);
    // The JPEG a picture named ".png" is converted into, beside it.
    static QString convertedSketchPath(const QString& szFile);
    // The files that taking szFile as the sketch map by copying it to szCopy would write over:
    // szCopy, and the JPEG it is converted into when named ".png", where a file of that name
    // already lies that is neither the picture itself nor the current sketch map szCurrent
    // (which goes to the trash).
    static QStringList sketchFilesInTheWay(const QString& szCopy, const QString& szFile, const QString& szCurrent);


    // The scale at which a picture of the source size is drawn into a box of the target size
    // (pixels): 1 when it fits (never enlarged), otherwise the largest scale at which it fits with
    // its proportions kept; 0 when the target has no width or no height to fit into.
    static double GetBairitu(qint32 SourcePicWidth, qint32 SourcePicHeight, qint32 TransPicWidth,
                             qint32 TransPicHeight);
};

}  // namespace pel
