/*
 * Writes the text of the chosen pages as an RTF file, built whole in memory before the disk is
 * touched. The font table and paper size come first; then each row from textRows becomes one
 * paragraph of exact height, with a tab stop for each cell. Paragraph heights carry the vertical
 * positions and tab stops the horizontal ones.
 */
#include "platform/report/file_exports.h"

#include "platform/report/page_outputs.h"
#include "platform/report/text_rows.h"

#include <QSaveFile>

namespace tav::report {

namespace {

// RTF measures in twips, 1440 to the inch: 210 mm gives 11906.
int twips(double mm) { return qRound(mm * 1440.0 / 25.4); }

// Escapes the characters RTF uses as syntax and drops control characters other than the line feed.
// U+FF21 is 65313, which as a signed 16-bit number is written as -223.
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x20) {
            // UTF-16 units as signed numbers, each with "?" for readers without Unicode.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

}  // namespace

bool writeRtf(const Document& document, const QString& path, const PageRange& range, QString* error)
{
    const QList<int> pages = pagesInRange(document, range, error);
    if (pages.isEmpty())
        return false;
    // A family's place in this list is its font number. The same pages are walked again below, so
    // each cell finds its family here.
    QStringList families;
    for (int p : pages)
        for (const Item& item : document.pages.at(p).items)
            if (item.kind == Item::Kind::Text && !families.contains(item.font.family))
                families << item.font.family;
    // The header names font 0 as the default, so the table needs one entry even without text.
    if (families.isEmpty())
        families << defaultFontFamily();

    // The uc1 tells readers to skip one character after each Unicode escape: the "?" that rtfText
    // adds.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg950\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < families.size(); ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset136 " + rtfText(families.at(i)) + ";}";
    rtf += "}\n{\\info{\\title " + rtfText(document.name) + "}}\n";
    rtf += "\\paperw" + QByteArray::number(twips(document.pageSizeMm.width())) + "\\paperh"
           + QByteArray::number(twips(document.pageSizeMm.height()));
    if (document.pageSizeMm.width() > document.pageSizeMm.height())
        rtf += "\\landscape";
    // Without margins, tab stops and heights count from the paper's edge, as the item positions
    // do.
    rtf += "\\margl0\\margr0\\margt0\\margb0\n";

    for (int n = 0; n < pages.size(); ++n) {
        if (n > 0)
            rtf += "\\page\n";
        const QList<TextRow> rows = textRows(document.pages.at(pages.at(n)));
        double y = 0;
        for (int r = 0; r < rows.size(); ++r) {
            const TextRow& row = rows.at(r);
            // Exact line heights keep each row at its place on the page.
            const double next = r + 1 < rows.size() ? rows.at(r + 1).topMm : row.bottomMm;
            // Clears the tab stops and font of the paragraph before, which would otherwise carry
            // over.
            rtf += "\\pard\\plain";
            // Each row runs to the top of the next, so a gap arises just above a page's first row:
            // 20 mm gives 1134.
            if (row.topMm > y + 0.1)
                rtf += "\\sb" + QByteArray::number(twips(row.topMm - y));
            // A negative value means an exact height. The floor of 1 mm covers a next row whose
            // top is level with or above this one's.
            rtf += "\\sl-" + QByteArray::number(std::max(twips(next - row.topMm), twips(1))) + "\\slmult0";
            QByteArray cells;
            // Tab stops must precede the paragraph's text, so the text is gathered apart in cells.
            for (const Item* item : row.cells) {
                const Qt::Alignment h = item->align & Qt::AlignHorizontal_Mask;
                if (h & Qt::AlignRight)
                    rtf += "\\tqr\\tx" + QByteArray::number(twips(item->rect.right()));
                else if (h & Qt::AlignHCenter)
                    rtf += "\\tqc\\tx" + QByteArray::number(twips(item->rect.center().x()));
                else
                    rtf += "\\tx" + QByteArray::number(twips(item->rect.left()));
                // Font sizes are in half points, 10.5 pt being 21; the braces confine font, bold
                // and italic to this cell.
                cells += "\\tab{\\f" + QByteArray::number(families.indexOf(item->font.family)) + "\\fs"
                         + QByteArray::number(qRound(item->font.sizePt * 2)) + (item->font.bold ? "\\b" : "")
                         + (item->font.italic ? "\\i" : "") + ' ' + rtfText(item->text.trimmed()) + '}';
            }
            rtf += ' ' + cells + "\\par\n";
            y = next;
        }
    }
    rtf += "}\n";

    QSaveFile file(path);
    // QSaveFile replaces the target at commit, so a failed write leaves an existing file as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("檔案無法寫入:") + path;
        return false;
    }
    return true;
}

}  // namespace tav::report
