/*
 * Shows a report page by page and starts its printing, export and mailing. Two sources can feed
 * the screen: the report laid out at the opening, kept in m_report, or a document file read by
 * cmdOpen. showPages makes one of them current in m_shown, and showPage lays out the single page
 * on view. Printing and exporting do not use m_shown: they ask for their options first, then have
 * reportPages build a fresh layout over the cursor named by pworkalias. As that selects the
 * cursor, these operations hold a SelectionKeeper that puts the caller's selection back.
 */
#include "reporting/windows/kvpreview.h"

#include "core/kvmail.h"
#include "core/printer_choice.h"
#include "core/report_rows.h"
#include "core/site.h"
#include "platform/report/file_exports.h"
#include "platform/report/page_outputs.h"
#include "platform/report/page_range.h"
#include "platform/store/data_session.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"
#include "reporting/windows/frmoptions.h"
#include "reporting/windows/getppage.h"
#include "reporting/windows/page_view.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace tav::reporting::windows {

namespace {

const QString kSpreadsheetHint =
    QStringLiteral("Excel轉檔會因資料或系統電腦環境不同如記憶體大小或報表排版方式,產生一些不正確性,可以減少頁數或資料量減少發生,或以資料匯出方式進行");

struct ExportKind {
    const char* code;
    QString hint;
    bool waitForScope;   // a page range is shown in a wait window before the export
};

// mid(5) cuts the five letters "Excel" off the front of the hint, so "WORD" takes their place
// before the same sentence. kSpreadsheetHint has to keep a first word of five characters for this
// to work.
QString hintWith(const char* leading) { return QString::fromLatin1(leading) + kSpreadsheetHint.mid(5); }

// A code not tested here falls through to the last return and is treated as the document file
// format, so callers should go on with the code of the result and not with the one they passed.
ExportKind exportKind(const QString& code)
{
    if (code == QLatin1String("XLS"))
        return {"XLS", kSpreadsheetHint, true};
    if (code == QLatin1String("DOC"))
        return {"DOC", hintWith("WORD"), true};
    if (code == QLatin1String("PDF"))
        return {"PDF", QStringLiteral("本功能為簡易版,PDF僅支援英文字及英文版文件"), true};
    if (code == QLatin1String("HTML"))
        return {"HTML", hintWith("HTML"), false};
    if (code == QLatin1String("TXT"))
        return {"TXT", QStringLiteral("轉文字檔之表頭為欄位排列順序說明,與內容資料非對位,資料內容為對齊"), true};
    return {report::documentFileCode, QStringLiteral("行動報表檔可將報表隨身攜帶,以本報表預覽器開啟觀看及列印"), true};
}

const QString kPictureHint =
    QStringLiteral("本功能為簡易版,JPG轉檔因電腦環境有雜訊干擾或記憶體不足,會造成轉檔雜訊,可利用小畫家等圖形編輯軟體去除");

// Remembers the selected cursor of a session and selects it again at the end.
class SelectionKeeper {
public:
    explicit SelectionKeeper(store::DataSession& session) : m_session(session), m_alias(session.selectedAlias()) {}
    // The cursor is remembered by alias and looked up again here, so one that was closed in the
    // meantime is skipped instead of selected. With nothing selected at the start, the selection
    // is left as the operation made it.
    ~SelectionKeeper()
    {
        if (!m_alias.isEmpty() && m_session.used(m_alias))
            m_session.select(m_alias);
    }

private:
    store::DataSession& m_session;
    QString m_alias;
};

}  // namespace

// The layout over the report cursor, and its pages as they are laid out.
struct kvpreview::Report {
    // Members are destroyed in reverse order, so pages goes before the layout that made it. It is
    // optional because it is filled after report has been found free of errors.
    core::CursorReport report;
    std::optional<report::LaidOutPages> pages;
    Report(const QString& name, store::Cursor& cursor) : report(name, cursor) {}
};

kvpreview::kvpreview(const QString& reportName, core::ReportCaller* caller)
    : stdforms(QStringLiteral("kvpreview")), preportname(reportName), m_caller(caller ? caller : &m_ownCaller)
{
    // Without a caller, m_caller points to m_ownCaller, whose session has to be set before
    // workSession() dereferences it just below.
    if (!caller)
        m_ownCaller.session = &store::mainSession();
    // The alias is fixed at the opening. Later prints and exports go back to this cursor, whatever
    // is selected by then.
    pworkalias = workSession().selectedAlias();
    setWindowTitle(QStringLiteral("Korvane報表預覽器V1.0"));
    setWindowIcon(QIcon(core::site().path(QStringLiteral("jpg/meltrix.ico"))));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("tbrpreviewer"));
    addButton(QStringLiteral("cmdFind"), QStringLiteral("找詢"), QStringLiteral("找詢文字資料"), [this] { find(); });
    addButton(QStringLiteral("cmdPrint"), QStringLiteral("列印"), QStringLiteral("列印文件"), [this] { cmdPrint(); });
    addButton(QStringLiteral("Command1"), QStringLiteral("開啟"), QString(), [this] { cmdOpen(); });
    addExportButton(QStringLiteral("Command5"), QStringLiteral("XLS"), QStringLiteral("轉EXCEL"));
    addExportButton(QStringLiteral("Command2"), QStringLiteral("DOC"), QStringLiteral("轉WORD"));
    addExportButton(QStringLiteral("Command3"), QStringLiteral("PDF"), QStringLiteral("轉英文PDF"));
    addExportButton(QStringLiteral("Command4"), QStringLiteral("HTML"), QStringLiteral("轉HTML"));
    addButton(QStringLiteral("Command6"), QStringLiteral("JPG"), QStringLiteral("轉JPG"), [this] { exportPictures(); });
    addExportButton(QStringLiteral("txtbtn"), QStringLiteral("TXT"), QStringLiteral("轉文字檔TXT"));
    addExportButton(QStringLiteral("tvrbtn"), QString::fromLatin1(report::documentFileCode), QStringLiteral("轉行動報表檔"));
    addButton(QStringLiteral("kvmailbtn"), QStringLiteral("E-MAIL"), QStringLiteral("E-MAIL電子郵件"), [this] { mail(); });
    m_toolbar->addSeparator();
    addButton(QStringLiteral("cmdFirst"), QStringLiteral("|<"), QStringLiteral("第一頁"), [this] { showPage(1); });
    addButton(QStringLiteral("cmdPrev"), QStringLiteral("<"), QStringLiteral("上一頁"), [this] { showPage(currentPage() - 1); });
    addButton(QStringLiteral("cmdNext"), QStringLiteral(">"), QStringLiteral("下一頁"), [this] { showPage(currentPage() + 1); });
    addButton(QStringLiteral("cmdLast"), QStringLiteral(">|"), QStringLiteral("最後一頁"), [this] { showPage(pageCount()); });
    m_pageLabel = new QLabel(m_toolbar);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_toolbar->addWidget(m_pageLabel);
    m_zoom = new QComboBox(m_toolbar);
    m_zoom->setObjectName(QStringLiteral("cboZoom"));
    // The item data is the factor handed to PageView: 125 is shown as "125%" and stored as 1.25.
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Entry 2 is 100%. The box is connected further down, after m_view has been created, because
    // its handler uses m_view.
    m_zoom->setCurrentIndex(2);
    m_toolbar->addWidget(m_zoom);
    m_toolbar->addSeparator();
    addButton(QStringLiteral("cmdQuit"), QStringLiteral("結束"), QStringLiteral("結束"), [this] { release(); });

    m_view = new PageView;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("preview"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // setWidget makes the scroll area the owner of m_view, which was created without a parent.
    m_scroll->setWidget(m_view);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_scroll, 1);
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { m_view->setZoom(m_zoom->currentData().toDouble()); });

    // The opening: a report that cannot be rendered leaves the preview empty, without a
    // message; the window opens all the same.
    int pages = 0;
    // No SelectionKeeper is needed here, since pworkalias was taken from the selected cursor a
    // moment ago and selecting it changes nothing.
    m_report = reportPages(false);
    if (!m_report || !m_report->pages->count(pages))
        m_report.reset();
    // m_shown will point into m_report, so m_report has to stay in place as long as its pages are
    // on view. A null source gives an empty preview with a count of 0.
    showPages(m_report ? &*m_report->pages : nullptr, m_report ? pages : 0);
    setWindowState(Qt::WindowMaximized);
}

// Defined here and not in the header because Report is incomplete there, and the unique_ptr to it
// needs the full type for its deletion.
kvpreview::~kvpreview() = default;

QToolButton* kvpreview::addButton(const QString& name, const QString& text, const QString& tip,
                                  const std::function<void()>& action)
{
    auto* button = new QToolButton(m_toolbar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    // A click on the toolbar leaves the keyboard focus where it was, so the paging keys go on
    // working as before.
    button->setFocusPolicy(Qt::NoFocus);
    m_toolbar->addWidget(button);
    // addExportButton passes no action and connects the button itself. Connecting an empty
    // std::function would throw at the first click.
    if (action)
        connect(button, &QToolButton::clicked, this, action);
    return button;
}

// The code is both the text on the button and the target given to exportTo. The lambda captures it
// by value, because the parameter is gone by the time of a click.
QToolButton* kvpreview::addExportButton(const QString& name, const QString& code, const QString& tip)
{
    QToolButton* button = addButton(name, code, tip, nullptr);
    connect(button, &QToolButton::clicked, this, [this, code] { exportTo(code); });
    return button;
}

store::DataSession& kvpreview::workSession() const { return *m_caller->session; }

std::unique_ptr<kvpreview::Report> kvpreview::reportPages(bool tell)
{
    store::DataSession& session = workSession();
    // The alias is checked on each call, as the cursor may have been closed since the window
    // opened; the message set below then stands.
    store::Cursor* cursor = session.used(pworkalias) ? session.cursor(pworkalias) : nullptr;
    QString error = QStringLiteral("沒有選定報表資料");
    if (cursor) {
        // The cursor is selected and moved to its first row before the layout is made over it, so
        // an earlier run or a moved row does not shift the start of the report. The selection is
        // not restored here; that is left to the SelectionKeeper of the calling operation.
        session.select(pworkalias);
        cursor->goTop();
        auto made = std::make_unique<Report>(preportname, *cursor);
        if (made->report.error().isEmpty()) {
            made->pages.emplace(made->report.pages(m_caller->variables, -1));
            return made;
        }
        error = made->report.error();
    }
    if (tell)
        ui::msgbox(QStringLiteral("W") + error);
    return nullptr;
}

void kvpreview::showPages(report::PageSource* source, int pageCount)
{
    m_shown = source;
    m_pageCount = source ? pageCount : 0;
    // No valid index equals -1, so showPage(1) is forced to lay out the page. With the old value,
    // a new source opened while page 1 was on view would leave the old page on screen.
    m_page = -1;
    showPage(1);
}

void kvpreview::showPage(int page)
{
    // Out-of-range requests are clamped, so the paging buttons need no checks: of 5 pages, 0 gives
    // index 0 and 9 gives index 4. The inner max keeps the upper bound at 1 for an empty preview,
    // because std::clamp requires that it is not below the lower one.
    const int index = std::clamp(page, 1, std::max(1, pageCount())) - 1;
    if (index != m_page) {
        m_page = index;
        // Only the page on screen is laid out.
        m_pageShown = report::Page();
        // The range is 1-based while index is 0-based, so index 4 asks for pages 5 to 5.
        // m_pageShown was emptied just before, so if no page is delivered, a blank one is shown
        // and not the previous one.
        if (m_shown && index < m_pageCount)
            m_shown->eachPage({index + 1, index + 1}, [this](int, const report::Page& p) {
                m_pageShown = p;
                return true;
            }, nullptr, nullptr);
        // With no source the view gets no page and the size 210 x 297 mm, which is A4 upright.
        m_view->setPage(m_shown ? &m_pageShown : nullptr, m_shown ? m_shown->pageSizeMm() : QSizeF(210, 297));
    }
    // Runs for an unchanged page too, so asking again for the page on view scrolls back to its
    // top.
    m_scroll->verticalScrollBar()->setValue(0);
    updatePageLabel();
}

void kvpreview::updatePageLabel()
{
    // currentPage() is 1 even in an empty preview, so the label tests the count and shows 0 of 0.
    m_pageLabel->setText(QStringLiteral(" 第 %1 頁 / 共 %2 頁 ").arg(pageCount() ? currentPage() : 0).arg(pageCount()));
}

// The scope is asked before the layout is made, so a cancelled print does not touch the cursor.
// What gets printed is the report over pworkalias, even while a document opened by cmdOpen is on
// view.
void kvpreview::cmdPrint()
{
    SelectionKeeper keep(workSession());
    const QString scope = askPageScope();
    if (scope == QLatin1String("NOPRT"))
        return;
    const std::unique_ptr<Report> made = reportPages(true);
    if (!made)
        return;
    QString error;
    if (!report::printDocument(*made->pages, core::programPrinter(), report::pageRangeFromScope(scope), &error))
        ui::msgbox(QStringLiteral("W") + error);
}

void kvpreview::exportTo(const QString& target)
{
    SelectionKeeper keep(workSession());
    const ExportKind kind = exportKind(target);
    cusoptions options;
    // Takes the code of kind, not target, so that an unknown target is exported in the format its
    // hint describes.
    options.cTarget = QString::fromLatin1(kind.code);
    askExportOptions(options, kind.hint);
    if (options.cOutputFile.isEmpty())
        return;
    const std::unique_ptr<Report> made = reportPages(true);
    if (!made)
        return;
    // An empty scope leaves the default range, which stands for the whole report. A typed one is
    // shown in a message before the export for the kinds with waitForScope set, which leaves out
    // HTML.
    report::PageRange range;
    if (!options.cPagescope.trimmed().isEmpty()) {
        if (kind.waitForScope)
            ui::msgbox(QStringLiteral("D") + options.cPagescope);
        range = report::pageRangeFromScope(options.cPagescope);
    }
    QString error;
    const QString path = QFileInfo(options.cOutputFile).absoluteFilePath();
    if (!report::exportPages(*made->pages, options.cTarget, path, range, &error)) {
        ui::msgbox(QStringLiteral("W") + error);
        return;
    }
    ui::msgbox(QStringLiteral("S轉檔完成,檔案位置:") + QDir::toNativeSeparators(path));
}

void kvpreview::exportPictures()
{
    SelectionKeeper keep(workSession());
    cusoptions options;
    options.cTarget = QStringLiteral("JPG");
    askExportOptions(options, kPictureHint);
    if (options.cOutputFile.isEmpty())
        return;
    // An answer of "D:/out/a.JPG" gives the stem "D:/out/a", and the closing message names the
    // first picture as "D:/out/a1.JPG".
    const QString stem = QFileInfo(pictureStem(options.cOutputFile)).absoluteFilePath();
    const std::unique_ptr<Report> made = reportPages(true);
    if (!made)
        return;
    QString error;
    const QStringList files = report::writePageImages(*made->pages, stem, QStringLiteral("JPG"), 150, 80, &error);
    // An empty list is how a failure shows here, with the reason in error.
    if (files.isEmpty()) {
        ui::msgbox(QStringLiteral("W") + error);
        return;
    }
    // The width of 5 pads the number on the left, so 12 files read as "   12".
    ui::msgbox(QStringLiteral("S轉檔完成,共轉") + QStringLiteral("%1").arg(files.size(), 5) + QStringLiteral("張,主檔名為:")
               + stem + QStringLiteral("1.JPG...."));
}

void kvpreview::cmdOpen()
{
    const QString title = QStringLiteral("Select a report to open");
    const QString filter = QStringLiteral("Tavonel報表檔 (*.tvr *.TVR);;All files (*)");
    const QString path = ui::ask(ui::Prompt{ui::PromptKind::OpenFile, QChar(), title, QStringLiteral("Report:"), QString()},
                                 [&] { return QVariant(QFileDialog::getOpenFileName(this, title, QString(), filter)); })
                             .toString();
    if (path.isEmpty())
        return;
    // The file is read into a local document first, so a failed read leaves the pages on view and
    // their source untouched.
    report::Document opened;
    QString error;
    if (!report::readDocumentFile(path, opened, &error)) {
        ui::msgbox(QStringLiteral("W") + error);
        return;
    }
    // The new page source is built after the document has been moved into m_opened, which it is
    // given. m_shown may still point to the replaced source until showPages sets it, so nothing
    // may use m_shown in between. m_report is kept and goes on owning the pages of the opening.
    m_opened = std::move(opened);
    m_openedPages = std::make_unique<report::DocumentPages>(m_opened);
    showPages(m_openedPages.get(), m_opened.pageCount());
}

void kvpreview::mail()
{
    // Keeps the selection of the work session unchanged, whatever is selected there during
    // mailing.
    SelectionKeeper keep(workSession());
    if (!core::kvmail(QString(), QString(), QString(), QString()))
        ui::msgbox(QString::fromUtf8(core::mailFailedMessage));
}

// One pass finds both the next hit and a fallback. From page 5 (m_page 4) with hits at index 1 and
// 7, before becomes 1, after becomes 7, the pass stops and page 8 is shown. With the hit at index
// 1 alone, the pass runs to the end and the search wraps round to page 2.
void kvpreview::find()
{
    const QString title = QStringLiteral("找詢文字資料");
    const QString text =
        ui::ask(ui::Prompt{ui::PromptKind::Input, QChar(), title, title, QString()},
                [&] { return QVariant(QInputDialog::getText(this, title, title)); })
            .toString()
            .trimmed();
    if (text.isEmpty())
        return;
    // The first page after this one that holds the text, else the first from the beginning.
    int after = -1, before = -1;
    if (m_shown)
        m_shown->eachPage({}, [&](int index, const report::Page& page) {
            // The text has to lie within a single text item, so words that the layout split over
            // two items are not found together. Upper and lower case count as equal.
            const bool holds = std::any_of(page.items.cbegin(), page.items.cend(), [&](const report::Item& item) {
                return item.kind == report::Item::Kind::Text && item.text.contains(text, Qt::CaseInsensitive);
            });
            // The page on view falls into the second branch, so text found there alone leads back
            // to the same page and not to the message that nothing was found.
            if (holds && index > m_page)
                after = index;
            else if (holds && before < 0)
                before = index;
            return after < 0;   // no need to lay out further
        }, nullptr, nullptr);
    if (after >= 0 || before >= 0) {
        showPage((after >= 0 ? after : before) + 1);
        return;
    }
    ui::msgbox(QStringLiteral("S找不到資料:") + text);
}

void kvpreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: showPage(currentPage() + 1); break;
    case Qt::Key_PageUp: showPage(currentPage() - 1); break;
    case Qt::Key_Home: showPage(1); break;
    case Qt::Key_End: showPage(pageCount()); break;
    // Other keys go to the base class, and the return leaves it to that class whether the event is
    // accepted.
    default: stdforms::keyPressEvent(event); return;
    }
    event->accept();
}

void kvpreview::closeEvent(QCloseEvent* event)
{
    // Closed like the quit button: the modal run ends.
    done(QDialog::Accepted);
    event->accept();
}

}  // namespace tav::reporting::windows
