/*
 * Prints the chosen pages as UTF-8 plain text on a grid of fixed columns, one line for each row
 * from textRows. Horizontal positions become columns, with blanks filling the gaps; vertical gaps
 * between rows are not kept. The text is complete before QSaveFile opens, and the target is
 * replaced at commit.
 */
#include "platform/report/file_exports.h"

#include "platform/report/page_outputs.h"
#include "platform/report/text_rows.h"

#include <QSaveFile>

namespace tav::report {

namespace {

constexpr double mmPerColumn = 2.54;   // ten characters to the inch, as line printers print

}  // namespace

bool writeText(const Document& document, const QString& path, const PageRange& range, QString* error)
{
    const QList<int> pages = pagesInRange(document, range, error);
    if (pages.isEmpty())
        return false;
    QString out;
    for (int n = 0; n < pages.size(); ++n) {
        // A form feed stands between pages, none after the last.
        if (n > 0)
            out += QLatin1Char('\f');
        for (const TextRow& row : textRows(document.pages.at(pages.at(n)))) {
            QString line;
            // Counts display columns, not characters, since a wide character fills two.
            int width = 0;
            for (const Item* item : row.cells) {
                // A line feed inside a cell would break the row in two.
                const QString text = item->text.trimmed().replace(QLatin1Char('\n'), QLatin1Char(' '));
                const int textWidth = displayWidth(text);
                const Qt::Alignment h = item->align & Qt::AlignHorizontal_Mask;
                int column = qRound(item->rect.left() / mmPerColumn);
                // A right edge at 50.8 mm is column 20, so text 6 columns wide starts at 14.
                if (h & Qt::AlignRight)
                    column = qRound(item->rect.right() / mmPerColumn) - textWidth;
                else if (h & Qt::AlignHCenter)
                    column = qRound(item->rect.center().x() / mmPerColumn) - textWidth / 2;
                // Never over the cell before: at least one blank between two cells.
                column = std::max(column, width == 0 ? 0 : width + 1);
                line += QString(column - width, QLatin1Char(' ')) + text;
                width = column + textWidth;
            }
            out += line + QLatin1Char('\n');
        }
    }
    QSaveFile file(path);
    const QByteArray bytes = out.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("檔案無法寫入:") + path;
        return false;
    }
    return true;
}

}  // namespace tav::report
