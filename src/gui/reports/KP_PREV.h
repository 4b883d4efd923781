#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace pel {

class ReportPages;
class PreviewView;

// "印刷イメージ": the preview of a report job's pages, paged, zoomed and printed on the default
// printer. The report output fills it and shows it:
//
//     KP_PREV window;
//     window.setPages(pages);
//     window.Refresh_Botton();
//     window.setCopies(1);
//     window.Disp();            // returns when the user closes it
//
// Paging: "first" and "last" move the page and its label only; "previous" and "next" also enable or
// disable themselves by the page they reach. Printing asks first and prints the copies in the copies
// box (0 prints one), each copy as one print. An error while paging or zooming shows "エラー番号："
// with its number and description and the window stays open. Its position is kept in WindowPos.ini.
class KP_PREV : public QDialog {
    Q_OBJECT
public:
    explicit KP_PREV(QWidget* owner = nullptr);
    ~KP_PREV() override;

    // The preview document.
    void setPages(std::shared_ptr<const ReportPages> pages);
    int pageCount() const;
    // The page shown, from 1.
    int shownPage() const;
    void setCopies(int nCopies);

    // Page 1, the page count, and the four page commands enabled only with two pages or more.
    void Refresh_Botton();
    // Fills the zoom lists, shows the paper label, sets the zoom to 100 and shows the window modally.
    void Disp();

private:
    void fillZoomLists();
    void showPaperInfo();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void zoomChosen();
    void zoomModeChosen();
    // The previous and next commands after a move by one page.
    void stepStates();
    void printPages(bool all);
    void showEvent(QShowEvent* event) override;

    QComboBox* m_zoomMode;
    QComboBox* m_zoom;
    QSpinBox* m_copies;
    PreviewView* m_view;
    QPushButton* m_first;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_last;
    QLabel* m_page;
    QLabel* m_maxPage;
    QLabel* m_paperInfo;
    std::shared_ptr<const ReportPages> m_pages;
};

}  // namespace pel
