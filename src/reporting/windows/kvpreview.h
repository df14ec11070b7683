#pragma once
// The report previewer `kvpreview` ("Korvane報表預覽器V1.0"): a finished report on screen,
// paged and zoomed, printed by page range, exported to files and page pictures, mailed.
// Opened modally by the report runner with the report's name while the report cursor is
// the caller's selected cursor; every print and export renders the layout it was opened
// with over that cursor, from its first row.

#include "core/xreport.h"
#include "framework/stdforms.h"
#include "platform/report/page_model.h"

#include <functional>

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

    QString preportname;
    QString pworkalias;

    // The toolbar's operations.
    void cmdPrint();
    void exportTo(const QString& target);   // "XLS", "DOC", "PDF", "HTML", "TXT" or the own format's code
    void exportPictures();
    void cmdOpen();
    void mail();
    void find();

    // Paging: 1-based pages of what is shown.
    int pageCount() const { return m_shown.pageCount(); }
    int currentPage() const { return m_page + 1; }
    void showPage(int page);
    // What is on screen: the report, or a document opened in its place.
    const report::Document& shown() const { return m_shown; }
    QToolBar* toolbar() const { return m_toolbar; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;   // the close box closes the previewer

private:
    QToolButton* addButton(const QString& name, const QString& text, const QString& tip, const std::function<void()>& action);
    QToolButton* addExportButton(const QString& name, const QString& code, const QString& tip);
    // Selects the report cursor at its first row and renders the layout; false (with the
    // engine's message shown when `tell`) when it cannot.
    bool render(report::Document& document, bool tell);
    store::DataSession& workSession() const;
    void updatePageLabel();

    core::ReportCaller* m_caller;
    core::ReportCaller m_ownCaller;
    report::Document m_shown;    // the layout as rendered at the opening, or a document opened
    int m_page = 0;
    QToolBar* m_toolbar;
    QScrollArea* m_scroll;
    PageView* m_view;
    QLabel* m_pageLabel;
    QComboBox* m_zoom;
};

}  // namespace tav::reporting::windows
