/*
 * Turns the text of the chosen pages into one worksheet. The left edges of all text items are
 * gathered first and become the columns; the rows from textRows then run on down the sheet, with a
 * page break between pages. A lone number becomes a numeric cell, anything else text. The workbook
 * is built under a temporary name and takes the target's place once it has been closed without
 * error.
 */
#include "platform/report/file_exports.h"
#include "platform/store/field_value.h"

#include "platform/report/number_format.h"
#include "platform/report/page_outputs.h"
#include "platform/report/text_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace tav::report {

namespace {

constexpr double columnSnapMm = 1.0;   // text starting this close is one column
constexpr double mmPerCharacter = 1.9; // the spreadsheet's column unit at its default font

// The left edges of every text item, close ones taken as one column.
QList<double> columnEdges(const Document& document, const QList<int>& pages)
{
    QList<double> xs;
    for (int p : pages)
        for (const Item& item : document.pages.at(p).items)
            if (item.kind == Item::Kind::Text && !item.text.trimmed().isEmpty())
                xs.append(item.rect.left());
    std::sort(xs.begin(), xs.end());
    QList<double> edges;
    // Measured from the edge that opened the column, not from the last position seen: 10, 10.8 and
    // 11.6 give edges 10 and 11.6, so small steps cannot chain into one wide column.
    for (double x : xs)
        if (edges.isEmpty() || x - edges.last() > columnSnapMm)
            edges.append(x);
    return edges;
}

int columnOf(const QList<double>& edges, double x)
{
    const auto it = std::upper_bound(edges.begin(), edges.end(), x + columnSnapMm / 2);
    return std::max(0, int(it - edges.begin()) - 1);
}

QString sheetName(const QString& name)
{
    // Excel refuses these characters and names over 31 characters. They go before the cut, so they
    // use up none of the length.
    QString s = name;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        s.remove(c);
    s = s.left(31).trimmed();
    return s.isEmpty() ? QStringLiteral("報表") : s;
}

// Shares one format among cells that look alike. The workbook owns the formats, so none may be
// used after workbook_close.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : m_book(book) {}
    lxw_format* get(const Item& item, bool number)
    {
        // Whatever shapes the format below must be part of the key, or a cell would get the look
        // of an earlier one. The -2 in the decimals place marks text.
        const QString key = QStringLiteral("%1|%2|%3|%4|%5").arg(item.font.bold).arg(number ? item.decimals : -2)
                                .arg(int(item.align & Qt::AlignHorizontal_Mask)).arg(item.font.family).arg(item.font.sizePt);
        auto it = m_formats.find(key);
        if (it != m_formats.end())
            return it.value();
        lxw_format* f = workbook_add_format(m_book);
        if (item.font.bold)
            format_set_bold(f);
        if (!item.font.family.isEmpty())
            format_set_font_name(f, item.font.family.toUtf8().constData());
        format_set_font_size(f, item.font.sizePt > 0 ? item.font.sizePt : 10);
        if (item.align & Qt::AlignRight)
            format_set_align(f, LXW_ALIGN_RIGHT);
        else if (item.align & Qt::AlignHCenter)
            format_set_align(f, LXW_ALIGN_CENTER);
        // Two decimals give "#,##0.00" and none "#,##0"; a number with negative decimals keeps the
        // general format. Text gets "@", so that digits stay text when the cell is edited.
        if (number && item.decimals >= 0)
            format_set_num_format(f, (QStringLiteral("#,##0") + (item.decimals > 0 ? QStringLiteral(".") + QString(item.decimals, QLatin1Char('0')) : QString()))
                                         .toLatin1().constData());
        else if (!number)
            format_set_num_format(f, "@");
        m_formats.insert(key, f);
        return f;
    }

private:
    lxw_workbook* m_book;
    QHash<QString, lxw_format*> m_formats;
};

}  // namespace

bool writeXlsx(const Document& document, const QString& path, const PageRange& range, QString* error)
{
    const QList<int> pages = pagesInRange(document, range, error);
    if (pages.isEmpty())
        return false;
    // The workbook is written under a name of its own in the target's folder, then renamed.
    QTemporaryFile temp(QFileInfo(path).absoluteDir().filePath(QStringLiteral(".xlsx-XXXXXX")));
    if (!temp.open()) {
        if (error)
            *error = QStringLiteral("檔案無法寫入:") + path;
        return false;
    }
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    // Closed so that the library can write to the file by name; the object still removes a
    // leftover when it goes out of scope.
    temp.close();

    lxw_workbook* book = workbook_new(tempName.constData());
    if (!book) {
        if (error)
            *error = QStringLiteral("檔案無法寫入:") + path;
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName(document.name).toUtf8().constData());
    Formats formats(book);
    const QList<double> edges = columnEdges(document, pages);
    QList<double> widths(edges.size(), 8.0);
    // A column reaches to the next edge: edges at 10 and 29 mm give 19 / 1.9 = 10 characters. The
    // last one has no neighbour, so it starts at 8 and grows with its items below.
    for (int c = 0; c < edges.size(); ++c)
        if (c + 1 < edges.size())
            widths[c] = std::max(2.0, (edges.at(c + 1) - edges.at(c)) / mmPerCharacter);

    std::vector<lxw_row_t> breaks;
    lxw_row_t row = 0;
    for (int p : pages) {
        // The list of breaks ends at a zero, so a break at row 0 would cut it short; Excel takes
        // at most 1023.
        if (row > 0 && breaks.size() < 1023)
            breaks.push_back(row);
        for (const TextRow& line : textRows(document.pages.at(p))) {
            // Items of one line that fall in the same column share a cell. They arrive from left
            // to right, so the first is the leftmost and lends the cell its format.
            QMap<int, QList<const Item*>> cells;
            for (const Item* item : line.cells)
                cells[columnOf(edges, item->rect.left())].append(item);
            for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
                const int col = it.key();
                const Item& first = *it.value().first();
                if (it.value().size() == 1 && store::isNumberValue(first.value)) {
                    // Going through formatFixed and back stores the value at the item's decimals,
                    // without further digits hidden in the cell.
                    const double v = first.decimals >= 0 ? formatFixed(first.value.toDouble(), first.decimals).toDouble()
                                                         : first.value.toDouble();
                    worksheet_write_number(sheet, row, lxw_col_t(col), v, formats.get(first, true));
                } else {
                    QStringList texts;
                    for (const Item* item : it.value())
                        texts << item->text.trimmed();
                    worksheet_write_string(sheet, row, lxw_col_t(col), texts.join(QLatin1Char(' ')).toUtf8().constData(),
                                           formats.get(first, false));
                }
                if (col + 1 == edges.size())
                    widths[col] = std::max(widths[col], first.rect.width() / mmPerCharacter);
            }
            ++row;
        }
    }
    // Waits until the rows are done, since they may still widen the last column.
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths.at(c), nullptr);
    // The closing zero the library looks for; a size above 1 means there is a real break before
    // it.
    breaks.push_back(0);
    if (breaks.size() > 1)
        worksheet_set_h_pagebreaks(sheet, breaks.data());
    // Closing writes the file and frees the book with its sheet and formats, so it must come
    // before the size check and the rename.
    const bool written = workbook_close(book) == LXW_NO_ERROR && QFileInfo(temp.fileName()).size() > 0;
    // QTemporaryFile creates its file for the owner alone; the finished workbook should be
    // readable by others too.
    QFile::setPermissions(temp.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                               | QFileDevice::ReadOther);
    // Both names are in one folder, so the rename stays within one file system. On failure the
    // temporary file is removed and the target is not written to.
    if (!written || std::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temp.fileName());
        if (error)
            *error = QStringLiteral("檔案無法寫入:") + path;
        return false;
    }
    return true;
}

}  // namespace tav::report
