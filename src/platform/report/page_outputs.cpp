#include "platform/report/page_outputs.h"

#include "platform/report/output_folder.h"
#include "platform/report/painter.h"
#include "platform/report/pdf_text_map.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QBuffer>
#include <QChildEvent>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QShortcut>
#include <QTimer>

#include <cstdio>

namespace tav::report {

namespace {

// The preview's own print dialog, made as its print button is first pressed: its file box in
// the output folder.
class FileBoxPlacer : public QObject {
public:
    FileBoxPlacer(QPrintPreviewDialog& preview, const QPrinter& printer) : QObject(&preview), m_printer(printer)
    {
        preview.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished)
            if (auto* d = qobject_cast<QPrintDialog*>(static_cast<QChildEvent*>(event)->child()))
                placeFileBox(*d, m_printer);
        return QObject::eventFilter(watched, event);
    }

private:
    const QPrinter& m_printer;
};

bool fault(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Why a range holds no page of a report of `pageCount` pages.
QString noPageIn(const PageRange& range, int pageCount)
{
    return pageCount == 0 ? QStringLiteral("報表沒有任何頁次")
                          : QStringLiteral("頁次範圍 %1-%2 超出報表頁數 %3").arg(range.first).arg(range.last).arg(pageCount);
}

// The characters and fonts that the pages drawn into a PDF drew, gathered page by page for
// its text layer (see pdf_text_map.h).
class DrawnText {
public:
    void add(const Page& page)
    {
        for (const Item& item : page.items)
            if (item.kind == Item::Kind::Text) {
                for (const char32_t c : item.text.toUcs4())
                    m_chars.insert(c);
                if (!m_specs.contains(item.font))
                    m_specs.append(item.font);
            }
    }
    // The update to append to `pdf` that mends its text layer; empty when none is needed.
    QByteArray update(const QByteArray& pdf) const
    {
        const QList<char32_t> chars(m_chars.cbegin(), m_chars.cend());
        QList<QRawFont> fonts;
        for (const FontSpec& spec : m_specs)
            fonts.append(rawFontFor(spec));
        return pdfTextMapUpdate(pdf, fonts, QString::fromUcs4(chars.constData(), chars.size()));
    }

private:
    QSet<char32_t> m_chars;
    QList<FontSpec> m_specs{FontSpec{defaultFontFamily(), 10, false, false}};
};

// Draws the pages of a range on a device begun at the first of them (so that a range without
// pages starts nothing), each page after the first on a new page of the device, at the
// device's resolution as it is once begun.
class PageDrawing {
public:
    using Step = std::function<bool()>;
    PageDrawing(QPainter& painter, Step begin, Step turn) : m_painter(painter), m_begin(std::move(begin)), m_turn(std::move(turn)) {}
    // Draws every page of `range`; false with `error` (the source's or `failure`'s).
    bool draw(PageSource& pages, const PageRange& range, const QString& beginFailure, const QString& turnFailure,
              QString* error)
    {
        int count = 0;
        QString why;
        const bool ok = pages.eachPage(
            range,
            [&](int, const Page& page) {
                if (m_drawn == 0 ? !m_begin() : !m_turn()) {
                    why = m_drawn == 0 ? beginFailure : turnFailure;
                    return false;
                }
                if (m_drawn == 0)
                    m_dotsPerMm = m_painter.device()->logicalDpiY() / 25.4;
                paintPage(m_painter, page, m_dotsPerMm);
                m_text.add(page);
                ++m_drawn;
                return true;
            },
            &count, &why);
        if (!ok)
            return fault(error, why);
        if (m_drawn == 0)
            return fault(error, noPageIn(range, count));
        return true;
    }
    const DrawnText& text() const { return m_text; }

private:
    QPainter& m_painter;
    double m_dotsPerMm = 1;
    Step m_begin;
    Step m_turn;
    int m_drawn = 0;
    DrawnText m_text;
};

// Puts the text layer right in a PDF a printer wrote: the mend is an update appended to the
// file (read through a mapping, not copied), its bytes before kept as they are.
bool mendPrintedPdf(const QString& file, const DrawnText& drawn)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadWrite))
        return false;
    QByteArray update;
    {
        const qint64 size = pdf.size();
        uchar* mapped = size > 0 ? pdf.map(0, size) : nullptr;
        if (!mapped)
            return false;
        update = drawn.update(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size));
        pdf.unmap(mapped);
    }
    return update.isEmpty() || (pdf.seek(pdf.size()) && pdf.write(update) == update.size() && pdf.flush());
}

// A name beside `target` for the file that is written before it takes the target's place.
QString besideName(const QString& target)
{
    return target + QStringLiteral(".%1.part").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

}  // namespace

QPageLayout pageLayoutOf(const QSizeF& pageSizeMm)
{
    const bool landscape = pageSizeMm.width() > pageSizeMm.height();
    const QSizeF upright = landscape ? pageSizeMm.transposed() : pageSizeMm;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QPageLayout pageLayoutOf(const Document& document) { return pageLayoutOf(document.pageSizeMm); }

QList<int> pagesInRange(const Document& document, const PageRange& range, QString* error)
{
    QList<int> pages;
    for (int i = 0; i < document.pageCount(); ++i)
        if (range.contains(i + 1))
            pages.append(i);
    if (pages.isEmpty())
        fault(error, noPageIn(range, document.pageCount()));
    return pages;
}

bool writePdf(PageSource& pages, const QString& path, const PageRange& range, QString* error)
{
    QByteArray bytes;
    DrawnText drawn;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        constexpr int dpi = 300;
        QPdfWriter writer(&buffer);
        writer.setResolution(dpi);
        writer.setPageLayout(pageLayoutOf(pages.pageSizeMm()));
        writer.setTitle(pages.name());
        writer.setCreator(QStringLiteral("Tavonel"));
        QPainter painter;
        PageDrawing drawing(painter, [&] { return painter.begin(&writer); }, [&] { return writer.newPage(); });
        const bool ok = drawing.draw(pages, range, QStringLiteral("PDF 檔無法產生:") + path,
                                     QStringLiteral("PDF 檔無法產生:") + path, error);
        if (painter.isActive())
            painter.end();
        if (!ok)
            return false;
        drawn = drawing.text();
    }
    const QByteArray update = drawn.update(bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || file.write(update) != update.size()
        || !file.commit())
        return fault(error, QStringLiteral("檔案無法寫入:") + path);
    return true;
}

bool writePdf(const Document& document, const QString& path, const PageRange& range, QString* error)
{
    DocumentPages pages(document);
    return writePdf(pages, path, range, error);
}

QImage pageImage(const Page& page, const QSizeF& pageSizeMm, int dpi)
{
    const QSize size(qRound(pageSizeMm.width() / 25.4 * dpi), qRound(pageSizeMm.height() / 25.4 * dpi));
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, dpi / 25.4);
    return image;
}

QImage pageImage(const Document& document, int pageIndex, int dpi)
{
    static const Page blank;
    return pageImage(pageIndex >= 0 && pageIndex < document.pageCount() ? document.pages.at(pageIndex) : blank,
                     document.pageSizeMm, dpi);
}

QStringList writePageImages(PageSource& pages, const QString& stem, const QString& format, int dpi, int quality,
                            QString* error)
{
    QStringList files;
    QString why;
    int count = 0;
    const bool ok = pages.eachPage(
        {},
        [&](int index, const Page& page) {
            const QString path = stem + QString::number(index + 1) + QLatin1Char('.') + format;
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly)
                || !pageImage(page, pages.pageSizeMm(), dpi).save(&file, format.toLatin1().constData(), quality)
                || !file.commit()) {
                why = QStringLiteral("圖檔無法寫入:") + path;
                return false;
            }
            files << path;
            return true;
        },
        &count, &why);
    if (!ok || files.isEmpty()) {
        fault(error, ok ? noPageIn({}, 0) : why);
        return QStringList();
    }
    return files;
}

QStringList writePageImages(const Document& document, const QString& stem, const QString& format, int dpi, int quality,
                            QString* error)
{
    DocumentPages pages(document);
    return writePageImages(pages, stem, format, dpi, quality, error);
}

bool printDocument(PageSource& pages, QPrinter& printer, const PageRange& range, QString* error)
{
    applyPrinterSetup(pages.printer(), printer);
    printer.setPageLayout(pageLayoutOf(pages.pageSizeMm()));
    printer.setFullPage(true);
    printer.setDocName(pages.name());
    // A PDF file is written beside the target and put in its place when whole. A printer
    // cannot take back the pages it was given: they are laid out once before, so that an
    // expression that fails prints nothing.
    const QString target = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    const QString beside = target.isEmpty() ? QString() : besideName(target);
    if (!beside.isEmpty())
        printer.setOutputFileName(beside);
    else if (!pages.check(range, error))
        return false;
    QPainter painter;
    PageDrawing drawing(painter, [&] { return painter.begin(&printer); }, [&] { return printer.newPage(); });
    bool ok = drawing.draw(pages, range, QStringLiteral("印表機無法列印,請檢查印表機設定"),
                           QStringLiteral("列印中斷,請檢查印表機"), error);
    if (painter.isActive() && (!painter.end() || printer.printerState() == QPrinter::Error) && ok)
        ok = fault(error, QStringLiteral("列印失敗,請檢查印表機"));
    if (beside.isEmpty())
        return ok;
    printer.setOutputFileName(target);
    if (ok && !(mendPrintedPdf(beside, drawing.text()) && std::rename(QFile::encodeName(beside).constData(),
                                                                       QFile::encodeName(target).constData()) == 0))
        ok = fault(error, QStringLiteral("檔案無法寫入:") + target);
    QFile::remove(beside);
    if (ok)
        noteOutputFolder(target);
    return ok;
}

bool printDocument(const Document& document, QPrinter& printer, const PageRange& range, QString* error)
{
    DocumentPages pages(document);
    return printDocument(pages, printer, range, error);
}

void previewDocument(PageSource& pages)
{
    ui::Prompt prompt{ui::PromptKind::Printer, QChar(), QStringLiteral("預覽列印"),
                     QStringLiteral("預覽列印:") + pages.name(), QVariant()};
    ui::ask(prompt, [&pages] {
        QPrinter printer(QPrinter::HighResolution);
        applyPrinterSetup(pages.printer(), printer);
        // Over the window it was asked from (the print window), modal and maximised before it
        // runs: a dialog already shown when exec() starts is never made modal, and the print
        // window would keep the mouse and the keys.
        QPrintPreviewDialog dialog(&printer, ui::dialogParent());
        dialog.setWindowTitle(QStringLiteral("預覽列印"));
        new FileBoxPlacer(dialog, printer);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&pages](QPrinter* p) { printDocument(pages, *p); });
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setWindowState(Qt::WindowMaximized);
        // Page-down and page-up turn the page wherever the focus is in the window.
        if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) {
            for (const auto& [key, step] : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
                auto* turn = new QShortcut(QKeySequence(key), &dialog);
                QObject::connect(turn, &QShortcut::activated, view, [view, step = step] {
                    view->setCurrentPage(qBound(1, view->currentPage() + step, view->pageCount()));
                });
            }
        }
        // It takes the mouse and the keys at once, as the window in front.
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.raise();
            dialog.activateWindow();
        });
        return QVariant(dialog.exec());
    });
}

void previewDocument(const Document& document)
{
    DocumentPages pages(document);
    previewDocument(pages);
}

}  // namespace tav::report
