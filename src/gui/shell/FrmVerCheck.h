#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace pel {

// "最新バージョン情報": the outcome of the newest-version check. The maker's message (plain text,
// never markup), a tick box that keeps the dialog from appearing after the start-up check, and
// buttons to the maker's home page and to the download address. It has no close box: "閉じる"
// closes it and stores the tick box in the per-user settings ("FrmVerCheck"/"ExeOpen", "1" ticked,
// "0" not).
class FrmVerCheck : public QDialog {
    Q_OBJECT
public:
    // Modes of Disp.
    static constexpr int kStartUpNewer = 0;  // the start-up check found a newer version
    static constexpr int kManualNewer = 1;   // the about box's check found one (also any other value)
    static constexpr int kUpToDate = 9;      // the about box's check found none

    explicit FrmVerCheck(QWidget* owner = nullptr);

    // Fills the dialog for the mode (LoadMessage), centres it on its owner and shows it modally.
    void Disp(int nMode);
    // Mode 9: "現在のバージョンは最新です。" and no download; otherwise the version file's "Msg"
    // (mode 0) or "Msg2" of the product's section. The tick box shows the stored switch.
    void LoadMessage(int nMode);

public slots:
    void reject() override;

private:
    void openHomePage();
    void openDownload();
    void closeDialog();

    int m_mode = kManualNewer;
    QPlainTextEdit* m_text;
    QCheckBox* m_chk;
    QPushButton* m_download;
};

}  // namespace pel
