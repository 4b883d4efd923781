#pragma once

#include <QMainWindow>

class QMdiArea;
class QLabel;

namespace pel {

// The frame: an MDI area for the working screens and a status bar.
class MDIFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIFormMain(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdi; }
    // Shows a status-bar text and repaints it at once, so that long loops can report progress.
    void SBarMsg(const QString& text);
    void SBarClear();

private:
    QMdiArea* m_mdi;
    QLabel* m_status;
};

}  // namespace pel
