#pragma once

#include "core/platform/db/Database.h"
#include "core/platform/grid/GridModel.h"

#include <QList>
#include <QString>

namespace pel {

// The stock-sentence picker (FrmBunsho) without its window: the sentences of one kind, from the
// master T_BUNSHO of the card folder's Mst.MDB (written, added, deleted and reordered here) or,
// read-only, the texts the same field holds in the neighbourhood areas (T_JYOKYO) of another case
// folder. The form shows grid(), the kind list and the preview box, and forwards the user's acts.
//
// Grid: column 1 "印" the deletion mark (the only unlocked column), 2 "ｺｰﾄﾞ" hidden, F_CODE (empty
// in the other-case mode), 3 "文章" the text, locked; rows 40 high.
//
// The preview shows the active row's text; what is typed there goes at once into that row's
// column 3, and the master keeps it when the row is saved: when another row becomes active, before
// a reload for another kind, another source or another case folder, before a deletion and when the
// dialog is left through one of its two buttons. The master database is opened for each action
// and closed after it; a missing file does nothing, a foreign one gives the ownership warning.
class BunshoPicker {
public:
    enum class Source { Master, OtherCase };
    enum Column { ColMark = 1, ColCode = 2, ColText = 3 };

    // The kinds the kind list always offers, in its order.
    static const QList<qint32>& listedKinds();
    // The kinds offered to a caller passing eBunKbn: the listed ones and, for the worksheet kinds
    // 14, 15 and 16, the caller's own kind in its place, so that those worksheets can pick theirs.
    static QList<qint32> offeredKinds(qint32 eBunKbn);
    // Where the other-case mode reads the kind: the area column of T_JYOKYO (in F_FUGOU order)
    // or, for kinds 14, 15 and 16, the reason or note of the area worksheets (in F_JYOKYO_CODE
    // order). No column: the kind has no text in another case and its list stays empty.
    struct OtherCaseSource {
        QString table;
        QString column;
        QString order;
    };
    static OtherCaseSource otherCaseSource(qint32 kind);

    // Opens on the master with the kind selected when it is offered (else none) and loads.
    BunshoPicker(const QString& szPath, qint32 eBunKbn);
    BunshoPicker(const BunshoPicker&) = delete;
    BunshoPicker& operator=(const BunshoPicker&) = delete;

    GridModel& grid() { return m_grid; }
    // The kinds of the kind list, in its order.
    const QList<qint32>& kinds() const { return m_kinds; }
    // The selected kind, 0 for none.
    qint32 kind() const { return m_kind; }
    // Another kind from the list: saves the active sentence and loads.
    void setKind(qint32 kind);
    Source source() const { return m_source; }
    // The source option: saves the active sentence and loads.
    void setSource(Source source);
    const QString& otherFolder() const { return m_otherFolder; }
    // A folder typed into the path box (no reload).
    void setOtherFolder(const QString& folder) { m_otherFolder = folder; }
    // "参照(&R)...": the folder dialog starts at the path box or the case folder; a chosen
    // folder goes into the path box, the active sentence is saved and the rows load again.
    void Browse();

    // Master mode: the four master buttons shown, the preview editable ("（※編集可能）").
    bool masterMode() const { return m_source == Source::Master; }
    QString modeLabel() const;

    // The preview box (Bunsho): the active row's text as edited, or what was typed with no row
    // active.
    const QString& preview() const { return m_preview; }
    // The user typed into the preview (master mode only: the other-case preview is read-only).
    void setPreview(const QString& text);
    // A row becomes the active row: the row left is saved, the preview shows the row's text.
    void activateRow(int row);
    int activeRow() const { return m_grid.activeRow(); }

    // Writes the active row's text to its master record (master mode, a row with a code whose
    // record still exists); nothing otherwise.
    void SaveActive();
    // "新規作成(&N)": a new empty sentence after the kind's last, its row active, the preview empty.
    void NewSentence();
    void MarkAll();
    void InvertMarks();
    // "削除(&E)": saves the active sentence, asks, deletes the marked rows whose records exist.
    bool DeleteMarked();
    // "上へ(&U)", "下へ(&B)": the active row changes places with its neighbour and stays active;
    // the master's F_SEQ then follows the grid order.
    bool MoveUp() { return moveActive(-1); }
    bool MoveDown() { return moveActive(+1); }

    // "評価書に代入する(&O)..." (1) and "閉じる(&Q)..." (2): save the active sentence, answer the result.
    int Ok();
    int Cancel();

private:
    void setupGrid();
    void loadRows();
    void appendRow(const QString& code, const QString& text);
    DatabasePtr openMaster() const;
    bool moveActive(int step);

    QString m_path;
    QList<qint32> m_kinds;
    qint32 m_kind = 0;
    Source m_source = Source::Master;
    QString m_otherFolder;
    QString m_preview;
    GridModel m_grid;
};

}  // namespace pel
