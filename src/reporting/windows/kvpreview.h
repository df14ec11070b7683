#pragma once
// The report previewer `kvpreview` ("Korvane報表預覽器V1.0"): a finished report on screen,
// paged and zoomed, printed by page range, exported to files and page pictures, mailed.
// Opened modally by the report runner with the report's name while the report cursor is
// the caller's selected cursor; every print and export renders the layout it was opened
// with over that cursor, from its first row. The pages are counted at the opening and only
// the page on screen is laid out and kept.

#include "core/xreport.h"
#include "framework/base/stdforms.h"
#include "platform/report/page_model.h"
#include "platform/report/page_source.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolBar;
class QToolButton;

namespace tav::reporting::windows {

class PageView;

class kvpreview : public framework::stdforms {
    Q_OBJECT
public:
    // `caller` holds the report cursor and the variables; without one the main data
    // session's selected cursor is used with no variables.
    kvpreview(const QString& reportName, core::ReportCaller* caller);
    ~kvpreview() override;

    QString preportname;
    QString pworkalias;

    // The toolbar's operations.
    void cmdPrint();
    void exportTo(const QString& target);   // "XLS", "DOC", "PDF", "HTML", "TXT" or the own format's code
    void exportPictures();
    void cmdOpen();
    void mail();
    void find();

    // Paging: 1-based pages of what is shown, the report or a document opened in its place.
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_page + 1; }
    void showPage(int page);
    // The page on screen.
    const report::Page& shownPage() const { return m_pageShown; }
    QToolBar* toolbar() const { return m_toolbar; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;   // the close box closes the previewer

private:
    QToolButton* addButton(const QString& name, const QString& text, const QString& tip, const std::function<void()>& action);
    QToolButton* addExportButton(const QString& name, const QString& code, const QString& tip);
    struct Report;
    // Selects the report cursor at its first row and makes the layout's pages over it; none
    // (with the engine's message shown when `tell`) when they cannot be made.
    std::unique_ptr<Report> reportPages(bool tell);
    // Shows `source` (the report's pages or an opened document's) from its first page.
    void showPages(report::PageSource* source, int pageCount);
    store::DataSession& workSession() const;
    void updatePageLabel();

    core::ReportCaller* m_caller;
    core::ReportCaller m_ownCaller;
    std::unique_ptr<Report> m_report;                  // the layout's pages as at the opening
    report::Document m_opened;                         // a document opened in the report's place
    std::unique_ptr<report::DocumentPages> m_openedPages;
    report::PageSource* m_shown = nullptr;             // the pages shown: of one of the two
    int m_pageCount = 0;
    report::Page m_pageShown;
    int m_page = 0;
    QToolBar* m_toolbar;
    QScrollArea* m_scroll;
    PageView* m_view;
    QLabel* m_pageLabel;
    QComboBox* m_zoom;
};

}  // namespace tav::reporting::windows
