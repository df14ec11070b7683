/*
 * Builds one HTML file that carries its pictures inside it. Each page is a block of the paper's
 * size in millimetres: text and pictures become absolutely placed elements, while lines and boxes
 * are gathered into one SVG for the page. writeHtml assembles the whole text in memory, with
 * textDiv and pngDataUri making the parts, and then writes it out as UTF-8.
 */
#include "platform/report/file_exports.h"

#include "platform/report/page_outputs.h"

#include <QBuffer>
#include <QHash>
#include <QSaveFile>

namespace tav::report {

namespace {

QString mm(double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); }

QString pngDataUri(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// The box is a flex container, so horizontal alignment becomes justify-content and vertical
// alignment align-items. Without a matching flag the text goes to the left and to the vertical
// centre.
QString textDiv(const Item& item)
{
    const Qt::Alignment h = item.align & Qt::AlignHorizontal_Mask;
    const Qt::Alignment v = item.align & Qt::AlignVertical_Mask;
    // Each call of arg with several strings fills its markers in one pass. The item's text goes in
    // with the last call, so a "%1" printed in a report stays as it is. Apostrophes are taken out
    // of the family because the name stands between single quotes.
    return QStringLiteral("<div class=\"t\" style=\"left:%1;top:%2;width:%3;height:%4;font-family:'%5','%6';"
                          "font-size:%7pt;%8%9justify-content:%10;align-items:%11\">%12</div>\n")
        .arg(mm(item.rect.left()), mm(item.rect.top()), mm(item.rect.width()), mm(item.rect.height()),
             item.font.family.toHtmlEscaped().remove(QLatin1Char('\'')), defaultFontFamily())
        .arg(item.font.sizePt)
        .arg(item.font.bold ? QStringLiteral("font-weight:bold;") : QString(),
             item.font.italic ? QStringLiteral("font-style:italic;") : QString(),
             h & Qt::AlignRight ? QStringLiteral("flex-end") : h & Qt::AlignHCenter ? QStringLiteral("center") : QStringLiteral("flex-start"),
             v & Qt::AlignTop ? QStringLiteral("flex-start") : v & Qt::AlignBottom ? QStringLiteral("flex-end") : QStringLiteral("center"),
             item.text.toHtmlEscaped());
}

}  // namespace

bool writeHtml(const Document& document, const QString& path, const PageRange& range, QString* error)
{
    const QList<int> pages = pagesInRange(document, range, error);
    if (pages.isEmpty())
        return false;
    const QString w = mm(document.pageSizeMm.width()), h = mm(document.pageSizeMm.height());
    // white-space:pre keeps runs of spaces and line breaks, and overflow:hidden cuts off what
    // reaches past the paper. Name and sizes are filled in together, so a "%2" in the document's
    // name is not taken for a marker.
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\n<html lang=\"zh-Hant\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                       "<style>\nbody{margin:0;background:#808080}\n"
                       ".page{position:relative;width:%2;height:%3;margin:6mm auto;background:#fff;overflow:hidden;"
                       "page-break-after:always}\n"
                       ".t{position:absolute;display:flex;white-space:pre;color:#000}\n"
                       ".p{position:absolute}\nsvg{position:absolute;left:0;top:0}\n"
                       "@media print{body{background:#fff}.page{margin:0}}\n</style>\n</head>\n<body>\n")
                       .arg(document.name.toHtmlEscaped(), w, h);
    // The data URI of each picture by cacheKey: a repeated picture is encoded once, though its URI
    // is written out at each use.
    QHash<qint64, QString> pictures;
    for (int n = 0; n < pages.size(); ++n) {
        const Page& page = document.pages.at(pages.at(n));
        // Numbered by place in the export: if it starts with the document's fifth page, that page
        // is still "page1".
        html += QStringLiteral("<div class=\"page\" id=\"page%1\">\n").arg(n + 1);
        QString shapes;
        for (const Item& item : page.items) {
            const QRectF& r = item.rect;
            switch (item.kind) {
            case Item::Kind::Text:
                if (!item.text.isEmpty())
                    html += textDiv(item);
                break;
            case Item::Kind::Line:
                // Runs from the rectangle's top left to its bottom right corner, so a width of 0
                // gives a vertical line and a height of 0 a horizontal one.
                shapes += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"#000\" stroke-width=\"%5\"/>\n")
                              .arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom()).arg(item.penMm);
                break;
            case Item::Kind::Box:
                shapes += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" stroke=\"%6\" stroke-width=\"%7\"/>\n")
                              .arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height())
                              .arg(item.fill.isValid() ? item.fill.name() : QStringLiteral("none"),
                                   item.penMm > 0 ? QStringLiteral("#000") : QStringLiteral("none"))
                              .arg(item.penMm);
                break;
            case Item::Kind::Picture: {
                // operator[] adds an empty entry for a new picture, and empty means not yet
                // encoded.
                QString& uri = pictures[item.picture.cacheKey()];
                if (uri.isEmpty())
                    uri = pngDataUri(item.picture);
                html += QStringLiteral("<img class=\"p\" alt=\"\" style=\"left:%1;top:%2;width:%3;height:%4\" src=\"%5\">\n")
                            .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()), uri);
                break;
            }
            }
        }
        // The viewBox has the page's size in millimetres and the element the same size in mm, so
        // one unit is one millimetre and a pen of 0.2 draws 0.2 mm wide. Pages without shapes get
        // no SVG.
        if (!shapes.isEmpty())
            html += QStringLiteral("<svg width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">\n")
                        .arg(w, h).arg(document.pageSizeMm.width()).arg(document.pageSizeMm.height())
                    + shapes + QStringLiteral("</svg>\n");
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");

    QSaveFile file(path);
    // Converted before writing so that the written count is compared with bytes; a Chinese
    // character takes several bytes in UTF-8 and a character count would not match.
    const QByteArray bytes = html.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("檔案無法寫入:") + path;
        return false;
    }
    return true;
}

}  // namespace tav::report
