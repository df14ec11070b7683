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
#include <QRawFont>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QShortcut>
#include <QTimer>
#include <QPrinter>
#include <QSaveFile>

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

// The PDF's text layer named by the characters that `pages` drew (see pdf_text_map.h).
QByteArray mendTextLayer(const QByteArray& pdf, const Document& document, const QList<int>& pages)
{
    QString drawn;
    QList<FontSpec> specs{FontSpec{defaultFontFamily(), 10, false, false}};
    for (int p : pages)
        for (const Item& item : document.pages.at(p).items)
            if (item.kind == Item::Kind::Text) {
                drawn += item.text;
                if (!specs.contains(item.font))
                    specs.append(item.font);
            }
    QList<QRawFont> fonts;
    for (const FontSpec& spec : specs)
        fonts.append(QRawFont::fromFont(fontFor(spec)));
    return mendPdfTextMap(pdf, fonts, drawn);
}

// A printer that prints to a PDF file leaves it with the same text layer as the export.
bool mendPrintedPdf(const QPrinter& printer, const Document& document, const QList<int>& pages)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return true;
    QFile in(printer.outputFileName());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray printed = in.readAll();
    in.close();
    const QByteArray mended = mendTextLayer(printed, document, pages);
    if (mended.size() == printed.size())
        return true;
    QSaveFile out(printer.outputFileName());
    return out.open(QIODevice::WriteOnly) && out.write(mended) == mended.size() && out.commit();
}

}  // namespace

QPageLayout pageLayoutOf(const Document& document)
{
    const bool landscape = document.pageSizeMm.width() > document.pageSizeMm.height();
    const QSizeF upright = landscape ? document.pageSizeMm.transposed() : document.pageSizeMm;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QList<int> pagesInRange(const Document& document, const PageRange& range, QString* error)
{
    QList<int> pages;
    for (int i = 0; i < document.pageCount(); ++i)
        if (range.contains(i + 1))
            pages.append(i);
    if (pages.isEmpty())
        fault(error, document.pageCount() == 0
                         ? QStringLiteral("報表沒有任何頁次")
                         : QStringLiteral("頁次範圍 %1-%2 超出報表頁數 %3").arg(range.first).arg(range.last).arg(document.pageCount()));
    return pages;
}

bool writePdf(const Document& document, const QString& path, const PageRange& range, QString* error)
{
    const QList<int> pages = pagesInRange(document, range, error);
    if (pages.isEmpty())
        return false;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        constexpr int dpi = 300;
        QPdfWriter writer(&buffer);
        writer.setResolution(dpi);
        writer.setPageLayout(pageLayoutOf(document));
        writer.setTitle(document.name);
        writer.setCreator(QStringLiteral("Tavonel"));
        QPainter painter;
        if (!painter.begin(&writer))
            return fault(error, QStringLiteral("PDF 檔無法產生:") + path);
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, document.pages.at(pages.at(i)), dpi / 25.4);
        }
        painter.end();
    }
    bytes = mendTextLayer(bytes, document, pages);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fault(error, QStringLiteral("檔案無法寫入:") + path);
    return true;
}

QImage pageImage(const Document& document, int pageIndex, int dpi)
{
    const QSize size(qRound(document.pageSizeMm.width() / 25.4 * dpi), qRound(document.pageSizeMm.height() / 25.4 * dpi));
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    if (pageIndex >= 0 && pageIndex < document.pageCount()) {
        QPainter painter(&image);
        paintPage(painter, document.pages.at(pageIndex), dpi / 25.4);
    }
    return image;
}

QStringList writePageImages(const Document& document, const QString& stem, const QString& format, int dpi, int quality,
                            QString* error)
{
    QStringList files;
    if (document.pageCount() == 0) {
        fault(error, QStringLiteral("報表沒有任何頁次"));
        return files;
    }
    for (int i = 0; i < document.pageCount(); ++i) {
        const QString path = stem + QString::number(i + 1) + QLatin1Char('.') + format;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !pageImage(document, i, dpi).save(&file, format.toLatin1().constData(), quality)
            || !file.commit()) {
            fault(error, QStringLiteral("圖檔無法寫入:") + path);
            return QStringList();
        }
        files << path;
    }
    return files;
}

bool printDocument(const Document& document, QPrinter& printer, const PageRange& range, QString* error)
{
    const QList<int> pages = pagesInRange(document, range, error);
    if (pages.isEmpty())
        return false;
    applyPrinterSetup(document.printer, printer);
    printer.setPageLayout(pageLayoutOf(document));
    printer.setFullPage(true);
    printer.setDocName(document.name);
    QPainter painter;
    if (!painter.begin(&printer))
        return fault(error, QStringLiteral("印表機無法列印,請檢查印表機設定"));
    const double dotsPerMm = printer.resolution() / 25.4;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return fault(error, QStringLiteral("列印中斷,請檢查印表機"));
        }
        paintPage(painter, document.pages.at(pages.at(i)), dotsPerMm);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return fault(error, QStringLiteral("列印失敗,請檢查印表機"));
    if (!mendPrintedPdf(printer, document, pages))
        return fault(error, QStringLiteral("檔案無法寫入:") + printer.outputFileName());
    if (printer.outputFormat() == QPrinter::PdfFormat)
        noteOutputFolder(printer.outputFileName());
    return true;
}

void previewDocument(const Document& document)
{
    ui::Prompt prompt{ui::PromptKind::Printer, QChar(), QStringLiteral("預覽列印"),
                     QStringLiteral("預覽列印:") + document.name, QVariant()};
    ui::ask(prompt, [&document] {
        QPrinter printer(QPrinter::HighResolution);
        applyPrinterSetup(document.printer, printer);
        // Over the window it was asked from (the print window), modal and maximised before it
        // runs: a dialog already shown when exec() starts is never made modal, and the print
        // window would keep the mouse and the keys.
        QPrintPreviewDialog dialog(&printer, ui::dialogParent());
        dialog.setWindowTitle(QStringLiteral("預覽列印"));
        new FileBoxPlacer(dialog, printer);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&document](QPrinter* p) { printDocument(document, *p); });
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

}  // namespace tav::report
