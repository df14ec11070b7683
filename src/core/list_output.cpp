/*
 * Turns the rows of a source into an .xlsx list with libxlsxwriter. `eprint` drives the run: it
 * checks the column specs, opens the workbook, writes the titles, then builds a "#"-separated
 * string for each row, which `listdata` decodes into cells. Subtotals and totals go through the
 * same string format, so there is one place where cells are framed and typed. Hooks can replace or
 * extend steps and share the writer's counters and current row with the built-in code. `exceloff`
 * writes the file and clears the set-up of the run.
 */
#include "core/list_output.h"
#include "platform/store/field_value.h"

#include "platform/report/number_format.h"
#include "core/param_catalogue.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/params.h"
#include "core/tempfile.h"
#include "platform/script/script_host.h"
#include "platform/script/script_values.h"
#include "platform/store/round.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QDate>
#include <QDesktopServices>
#include <QFile>
#include <QHash>
#include <QUrl>

#include <xlsxwriter.h>

namespace tav::core {

bool openWithDesktop(const QString& path)
{
    const ui::Prompt prompt{ui::PromptKind::Other, QChar(), QStringLiteral("開啟檔案"), path, true};
    return ui::ask(prompt, [&path] { return QVariant(QDesktopServices::openUrl(QUrl::fromLocalFile(path))); }).toBool();
}

bool excelopen(const QString& file, int gridlines)
{
    Q_UNUSED(gridlines)
    return openWithDesktop(file);
}

bool wordopen(const QString& file) { return openWithDesktop(file); }

namespace {

// The first style digit, "1" to "3", picks the font by position, so the order is part of the
// column format.
const char* const fontNames[] = {"標楷體", "新細明體", "GRAMAN"};

// The values equal the second style digit, which is cast straight to `Face`: "2" is bold.
enum Face { NoFace, Regular, Bold, Italic };
// NoEdge has to stay 0, because `format` tests the edges as true or false.
enum Edge { NoEdge, Thin, Medium };

struct CellFormat {
    QString font;            // empty: no font, face or size set
    Face face = NoFace;
    double size = 0;
    bool text = false;       // number format "@"
    bool date = false;
    bool centre = false;
    bool wrap = false;
    bool top = false;
    Edge left = NoEdge, right = NoEdge, upper = NoEdge, lower = NoEdge;

    // Serves as the key of the format cache. A field added to the struct must be added here too,
    // or two different looks would share one format.
    QString key() const
    {
        return QStringLiteral("%1|%2|%3|%4%5%6%7%8|%9%10%11%12")
            .arg(font).arg(int(face)).arg(size).arg(text).arg(date).arg(centre).arg(wrap).arg(top)
            .arg(int(left)).arg(int(right)).arg(int(upper)).arg(int(lower));
    }
    bool isPlain() const { return key() == CellFormat().key(); }
};

// NoEdge would come out as a thin line, so callers test for an edge before they ask for its style.
uint8_t edgeStyle(Edge e) { return e == Medium ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN; }

// The font of two style digits: none at all unless both are 1 to 3.
void setStyleFont(CellFormat& f, const QString& style, double size)
{
    // Style "12" gives the first font in bold; "10" or blanks leave the format without font, face
    // and size.
    if (style.size() < 2 || style.at(0) < QLatin1Char('1') || style.at(0) > QLatin1Char('3')
        || style.at(1) < QLatin1Char('1') || style.at(1) > QLatin1Char('3'))
        return;
    f.font = QString::fromUtf8(fontNames[style.at(0).unicode() - '1']);
    f.face = Face(style.at(1).unicode() - '0');
    f.size = size;
}

CellFormat titleFormat(Face face, double size, bool centre)
{
    CellFormat f;
    f.font = QString::fromUtf8(fontNames[0]);
    f.face = face;
    f.size = size;
    f.centre = centre;
    return f;
}

// Text is read as a number after trimming, so " 12.5 " counts as 12.5 and text that is no number
// counts as 0.
double numberOf(const QVariant& v)
{
    return v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble() : v.toDouble();
}

}  // namespace

// What one run holds: the workbook, its format cache and the script host for expressions. The
// destructor closes a workbook that is still set, so code that closes or frees it earlier must set
// the pointer to nullptr.
struct ListWriter::Book {
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* sheet = nullptr;
    QHash<QString, lxw_format*> formats;
    script::ScriptHost host;
    QHash<QString, QJSValue> expressions;
    // -2 equals no row number, so the first expression of a run loads the fields.
    int scriptRow = -2;

    ~Book()
    {
        if (workbook)
            workbook_close(workbook);
    }

    // Makes one library format per distinct look and reuses it for later cells. A plain format
    // gives nullptr, which the library takes as its default. The workbook owns the formats, so
    // they are not freed here.
    lxw_format* format(const CellFormat& f)
    {
        if (f.isPlain())
            return nullptr;
        const QString key = f.key();
        if (lxw_format* existing = formats.value(key))
            return existing;
        lxw_format* x = workbook_add_format(workbook);
        if (!f.font.isEmpty()) {
            format_set_font_name(x, f.font.toUtf8().constData());
            format_set_font_size(x, f.size);
            if (f.face == Bold)
                format_set_bold(x);
            if (f.face == Italic)
                format_set_italic(x);
        }
        if (f.text)
            format_set_num_format(x, "@");
        // Comes after the text format, so the date format wins when both are set.
        if (f.date)
            format_set_num_format(x, "yyyy/mm/dd");
        if (f.centre)
            format_set_align(x, LXW_ALIGN_CENTER);
        if (f.top)
            format_set_align(x, LXW_ALIGN_VERTICAL_TOP);
        if (f.wrap)
            format_set_text_wrap(x);
        if (f.left)
            format_set_left(x, edgeStyle(f.left));
        if (f.right)
            format_set_right(x, edgeStyle(f.right));
        if (f.upper)
            format_set_top(x, edgeStyle(f.upper));
        if (f.lower)
            format_set_bottom(x, edgeStyle(f.lower));
        formats.insert(key, x);
        return x;
    }

    // Row and column from 1, as the list counts them.
    void write(int row, int col, const QVariant& value, const CellFormat& f)
    {
        if (!sheet || row < 1 || col < 1)
            return;
        const lxw_row_t r = lxw_row_t(row - 1);
        const lxw_col_t c = lxw_col_t(col - 1);
        lxw_format* x = format(f);
        if (value.typeId() == QMetaType::QDate) {
            const QDate d = value.toDate();
            if (d.isValid()) {
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                // `x` was made without the date format, so a dated copy is looked up or made. An
                // invalid date skips this block and ends as an empty cell.
                CellFormat withDate = f;
                withDate.date = true;
                worksheet_write_datetime(sheet, r, c, &dt, format(withDate));
                return;
            }
        } else if (store::isNumberValue(value)) {
            worksheet_write_number(sheet, r, c, value.toDouble(), x);
            return;
        } else if (value.isValid() && !value.toString().isEmpty()) {
            worksheet_write_string(sheet, r, c, value.toString().toUtf8().constData(), x);
            return;
        }
        // A cell without content is still written when it has a format, so that the frame of a row
        // has no gaps.
        if (x)
            worksheet_write_blank(sheet, r, c, x);
    }
};

// Reads the spec by fixed positions up to the caption, which starts at 18 and ends at the seventh
// comma. "N,2,12.0,11,10,00,Amount,amt" gives type N, 2 decimals, width 12, style "11", size "10",
// caption "Amount" and name "amt". The name is everything after the seventh comma, so an
// expression there may contain commas itself. With fewer than seven commas the result is false and
// `out` stays unchanged.
bool parseListColumn(const QString& spec, int column, ListColumn& out)
{
    int commas = 0, seventh = -1;
    for (int i = 0; i < spec.size() && seventh < 0; ++i)
        if (spec.at(i) == QLatin1Char(',') && ++commas == 7)
            seventh = i;
    if (seventh < 0)
        return false;
    ListColumn c;
    c.aftype = spec.isEmpty() ? QChar(' ') : spec.at(0).toUpper();
    c.afdec = spec.mid(2, 1).trimmed().toInt();
    const double width = spec.mid(4, 4).trimmed().toDouble();
    c.afcolwidth = width > 0 ? width : 8.38;
    c.afstyle = spec.mid(9, 2);
    c.afsize = spec.mid(12, 2);
    c.afspace = spec.mid(15, 2);
    c.afcap = spec.mid(18, seventh - 18);
    c.afname = spec.mid(seventh + 1).trimmed();
    c.afcol = column;
    out = c;
    return true;
}

ListWriter::ListWriter() = default;
ListWriter::~ListWriter() = default;

QVariant ListWriter::fieldValue(const QString& nameOrExpression)
{
    // Without a current row or an open book there is no value. Past the last row this gives an
    // unset value, on which the group test of `eprint` relies.
    if (!m_rows || m_row < 0 || m_row >= m_rows->rowCount() || !m_book)
        return {};
    const QStringList fields = m_rows->fieldNames();
    const QString name = nameOrExpression.trimmed();
    // A field name wins over an expression, so plain columns never reach the script host.
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return m_rows->value(m_row, i);
    // The fields are handed to the script once per row and only when an expression needs them.
    // Script names depend on case, so each field is set under its own spelling and in lower case.
    if (m_book->scriptRow != m_row) {
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant v = m_rows->value(m_row, i);
            m_book->host.setValue(fields.at(i), v);
            m_book->host.setValue(fields.at(i).toLower(), v);
        }
        m_book->scriptRow = m_row;
    }
    // Compiled once per text and reused for later rows. A text that does not compile is kept as
    // well, and gives an unset value each time.
    auto it = m_book->expressions.find(name);
    if (it == m_book->expressions.end())
        it = m_book->expressions.insert(name, m_book->host.compileExpression(name));
    if (!it->isCallable())
        return {};
    const QJSValue v = m_book->host.call(*it);
    return m_book->host.failed() ? QVariant() : script::fromScript(v);
}

void ListWriter::excelon(const QString& kind)
{
    Q_UNUSED(kind)   // the workbook is a file, shown when it is finished
    m_book = std::make_unique<Book>();
    // The path is kept in the writer, not in the book, so that messages can still name the file
    // after the book is gone.
    m_path = tempfile(QStringLiteral("F")) + QStringLiteral(".xlsx");
    m_book->workbook = workbook_new(QFile::encodeName(m_path).constData());
    // When the workbook cannot be made the sheet stays null, which `eprint` tests before it writes
    // anything.
    if (m_book->workbook) {
        m_book->sheet = workbook_add_worksheet(m_book->workbook, nullptr);
        worksheet_gridlines(m_book->sheet, LXW_HIDE_ALL_GRIDLINES);
    }
}

void ListWriter::listtitle()
{
    npgrow = 0;
    // Moves the sheet row and the count of rows since the title together; only the second was set
    // back above.
    const auto advance = [this] {
        ++nrow;
        ++npgrow;
    };
    // A hook replaces the whole built-in block, so it has to move `nrow` itself for the next block
    // to land below it.
    if (cTitleprg.run) {
        cTitleprg.run(*this);
    } else {
        m_book->write(nrow, nmidcol, globals().text(QStringLiteral("_xtitle")), titleFormat(Bold, 18, true));
        advance();
        const QString address = globals().text(QStringLiteral("_xaddress")).trimmed();
        // A blank address leaves out the row altogether, and the print date moves up by one.
        if (!address.isEmpty()) {
            const QString blanks(5, QLatin1Char(' '));
            m_book->write(nrow, nmidcol,
                          address + blanks + QStringLiteral("TEL:") + globals().text(QStringLiteral("_xtel")).trimmed()
                              + blanks + QStringLiteral("FAX:") + globals().text(QStringLiteral("_xfax")).trimmed(),
                          titleFormat(Regular, 9, true));
            advance();
        }
        m_book->write(nrow, 1,
                      QStringLiteral("列印日期:") + dateText(globals().get(QStringLiteral("_xtoday")).toDate())
                          + QStringLiteral("/頁次:") + QString::number(npage),
                      titleFormat(Regular, 10, false));
        advance();
    }
    if (cFuncprg.run) {
        cFuncprg.run(*this);
    } else {
        m_book->write(nrow, nmidcol, cfunction, titleFormat(Bold, 14, true));
        advance();
    }
    if (!cHead.isEmpty()) {
        // Head lines given as text win over the head hook, which runs only when there are none.
        for (const QString& line : cHead) {
            CellFormat f = titleFormat(Regular, 11, false);
            f.text = true;
            // A leading "!" asks for wrapping and is not printed.
            f.wrap = line.startsWith(QLatin1Char('!'));
            m_book->write(nrow, 1, f.wrap ? line.mid(1) : line, f);
            advance();
        }
    } else if (cHeadprg.run) {
        cHeadprg.run(*this);
    }
    if (ncontentline > 0) {
        for (int i = 0; i < cFldtype.size(); ++i) {
            ListColumn c;
            if (!parseListColumn(cFldtype.at(i), i + 1, c)) {
                ui::msgbox(QStringLiteral("W欄位設定格式錯誤!") + cFldtype.at(i));
                return;
            }
            CellFormat f;
            // Unlike a data cell, a heading always gets a font: digits outside 1 to 3 fall back to
            // the first font and the regular face, and a missing size to 11.
            const QChar fontDigit = c.afstyle.size() > 0 ? c.afstyle.at(0) : QChar();
            const QChar faceDigit = c.afstyle.size() > 1 ? c.afstyle.at(1) : QChar();
            f.font = QString::fromUtf8(fontNames[fontDigit >= QLatin1Char('1') && fontDigit <= QLatin1Char('3')
                                                     ? fontDigit.unicode() - '1' : 0]);
            f.face = faceDigit >= QLatin1Char('1') && faceDigit <= QLatin1Char('3') ? Face(faceDigit.unicode() - '0')
                                                                                     : Regular;
            const int size = c.afsize.trimmed().toInt();
            f.size = size > 0 ? size : 11;
            f.upper = f.lower = Medium;
            f.left = f.right = Thin;
            m_book->write(nrow, c.afcol, c.afcap, f);
        }
        advance();
    } else if (cContentprg.run) {
        cContentprg.run(*this);
    }
}

// Writes one row from a string of cells between "#" marks, then moves to the next row. A cell is
// style, size and value: "12,11,$3.50" is the number 3.5 in the first font, bold, size 11. A value
// starting with "$" is a number, with "@" literal text and with "!" a date in the current layout;
// "NULL" is empty, and anything else is a field or an expression.
void ListWriter::listdata(int count, const QString& rowString, int linetype)
{
    // A negative type keeps the frame of its positive one and adds wrapping and top alignment: -3
    // is framed like 3. -99 wraps too but has no frame.
    const int kind = linetype < 0 && linetype != -99 ? -linetype : linetype;
    const bool wrapTop = linetype < 0;
    const QStringList cells = rowString.startsWith(QLatin1Char('#')) ? rowString.mid(1).split(QLatin1Char('#'))
                                                                      : QStringList();
    for (int col = 1; col <= count && col <= cells.size(); ++col) {
        const QString& cell = cells.at(col - 1);
        // The closing "#" leaves an empty last part after the split, and the row ends there.
        if (cell.isEmpty())
            break;
        CellFormat f;
        switch (kind) {
        case 1: f.left = f.right = Thin; break;
        // One frame around the whole row: the left edge goes to the first column only, the right
        // edge to column `count` only.
        case 2:
            f.upper = f.lower = Thin;
            f.left = col == 1 ? Thin : NoEdge;
            f.right = col == count ? Thin : NoEdge;
            break;
        case 3: f.left = f.right = f.upper = f.lower = Thin; break;
        case 4: f.upper = f.lower = Thin; break;
        case 7: f.upper = Thin; break;
        case 8: f.lower = Thin; break;
        default: break;
        }
        // A lone "@" is an empty cell that still takes part in the frame; it has no style or size
        // to decode.
        if (cell == QLatin1String("@")) {
            m_book->write(nrow, col, QVariant(), f);
            continue;
        }
        if (wrapTop)
            f.wrap = f.top = true;
        setStyleFont(f, cell.left(2), cell.mid(3, 2).toInt());
        const QString value = cell.mid(6);
        QVariant v;
        if (value == QLatin1String("NULL")) {
        } else if (value.startsWith(QLatin1Char('$'))) {
            v = value.mid(1).trimmed().toDouble();
        } else if (value.startsWith(QLatin1Char('@'))) {
            v = value.mid(1);
            f.text = true;
        } else if (value.startsWith(QLatin1Char('!'))) {
            v = textDate(value.mid(1));
        } else {
            v = fieldValue(value);
            // Only text values get the text format; numbers and dates keep their own.
            f.text = v.typeId() == QMetaType::QString;
        }
        m_book->write(nrow, col, v, f);
    }
    // The blank beside the last column keeps Excel from letting long text run on past the frame,
    // as it does over an empty neighbour.
    if (linetype != 0 && linetype != -99)
        m_book->write(nrow, count + 1, QStringLiteral(" "), CellFormat());
    ++nrow;
    ++npgrow;
}

// Builds a row string for `listdata`: `labelColumn` empty cells, then the label with the count,
// then a sum or "NULL" for each further column. The member pointer picks which sum is shown, so
// subtotals and grand totals share this code.
QString ListWriter::totalRow(int labelColumn, const QString& label, int count, double ListColumn::*sum) const
{
    QString row = QStringLiteral("#") + QStringLiteral("@#").repeated(labelColumn);
    for (int i = labelColumn; i < columns.size(); ++i) {
        const ListColumn& c = columns.at(i);
        QString value;
        // The label takes this column even when the column is summed, so its own sum is not shown.
        if (i == labelColumn)
            value = QStringLiteral("@") + label + str(count, 4, 0) + QStringLiteral(" 筆");
        else
            value = c.summed() ? QStringLiteral("$") + str(store::round(c.*sum, c.afdec), 14, c.afdec)
                               : QStringLiteral("NULL");
        row += c.afstyle + QLatin1Char(',') + c.afsize + QLatin1Char(',') + value + QLatin1Char('#');
    }
    return row;
}

// The label stands in the second column, below the group's first. A list with line type 0 gets an
// unframed subtotal, while the grand total is framed in any case.
void ListWriter::eprint_s()
{
    listdata(nfieldn(), totalRow(1, QStringLiteral("小計:共"), nsubcounter, &ListColumn::asubsum), nlinetype == 0 ? 0 : 2);
}

void ListWriter::eprint_e()
{
    listdata(nfieldn(), totalRow(0, QStringLiteral("總計:共"), ncounter, &ListColumn::atotsum), 2);
}

// A fixed row of seven cells in one frame, with the field `ctmname` in the second and the others
// empty.
void ListWriter::eprint_l() { listdata(7, QStringLiteral("#@#10,11,ctmname#@#@#@#@#@#"), 2); }

void ListWriter::exceloff(const QString& kind)
{
    // The closing row has to come first, because workbook_close is what writes the file and
    // nothing can be added afterwards.
    if (cEndprg.builtIn)
        eprint_e();
    else if (cEndprg.run)
        cEndprg.run(*this);
    bool written = false;
    if (m_book && m_book->workbook) {
        written = workbook_close(m_book->workbook) == LXW_NO_ERROR;
        // workbook_close has also freed the workbook, so the pointer is cleared before the
        // destructor of `Book` could close it a second time.
        m_book->workbook = nullptr;
    }
    m_book.reset();
    if (!written)
        ui::msgbox(QStringLiteral("W檔案無法寫入:") + m_path);
    else if (kind == QLatin1String("1"))
        openWithDesktop(m_path);
    endRun();
}

// Set-up meant for one list is taken back here, so that the next list starts with these hooks, the
// group mark and the columns empty.
void ListWriter::endRun()
{
    for (ListHook* h : {&cTitleprg, &cFuncprg, &cHeadprg, &cContentprg, &cSubtotprg, &cEndprg})
        *h = ListHook();
    cSubmark.clear();
    columns.clear();
}

bool ListWriter::eprint(const report::RowSource& rows, int fromRow)
{
    m_rows = &rows;
    m_row = fromRow;
    nrow = npgrow = 1;
    // A parameter of 0 or less gives 60.
    const int eject = markNumber(param::mark55_listrows);
    nejectrow = eject > 0 ? eject : 60;
    npage = ncounter = nsubcounter = nsubno = 0;
    cexitmark.clear();
    columns.clear();
    // The specs are all checked before the workbook is made, so a wrong one ends the run without
    // leaving a file.
    for (int i = 0; i < cFldtype.size(); ++i) {
        ListColumn c;
        if (!parseListColumn(cFldtype.at(i), i + 1, c)) {
            ui::msgbox(QStringLiteral("W欄位設定格式錯誤!") + cFldtype.at(i));
            return false;
        }
        columns.append(c);
    }
    if (columns.isEmpty())
        return false;
    ui::msgbox(QStringLiteral("C MS.Excel資料轉檔中,請稍待..........."));
    excelon(markIs(param::mark77_excelhide, "0") ? QStringLiteral("1") : QStringLiteral("0"));
    if (!m_book->sheet) {
        m_book.reset();
        ui::msgbox(QStringLiteral("W檔案無法寫入:") + m_path);
        return false;
    }
    // A column of type X is made almost invisible instead of being left out, so the columns after
    // it keep their numbers.
    for (const ListColumn& c : columns)
        worksheet_set_column(m_book->sheet, lxw_col_t(c.afcol - 1), lxw_col_t(c.afcol - 1),
                             c.aftype == QLatin1Char('X') ? 0.01 : c.afcolwidth, nullptr);

    // The mark is the number of leading columns shown only on the first row of a group: with "2",
    // columns 1 and 2 are blank on the rows that follow. A new group begins when the first column
    // changes, whatever the number. Text that is no number gives 0, a list without groups.
    const int submark = cSubmark.trimmed().toInt();
    const bool groups = submark >= 1;
    QVariant key = fieldValue(columns.first().afname);
    bool first = true;
    listtitle();
    while (m_row < rows.rowCount()) {
        // Tested before the row is counted, so the row on which the condition turns true is
        // neither listed nor summed.
        if (!cEndstatus.trimmed().isEmpty() && fieldValue(cEndstatus).toBool())
            break;
        ++ncounter;
        ++nsubcounter;
        QString row = QStringLiteral("#");
        for (int i = 0; i < columns.size(); ++i) {
            const ListColumn& c = columns.at(i);
            const bool blank = groups && !first && i < submark;
            row += c.afstyle + QLatin1Char(',') + c.afsize + QLatin1Char(',')
                   + (blank ? QStringLiteral("NULL") : c.afname) + QLatin1Char('#');
        }
        // The hook gets the finished row string in `csavedata` and may change it; what it leaves
        // there is printed.
        if (cPlistprg.run) {
            csavedata = row;
            cPlistprg.run(*this);
            row = csavedata;
        }
        listdata(nfieldn(), row, nlinetype);
        if (cListprg.run)
            cListprg.run(*this);
        for (ListColumn& c : columns) {
            if (!c.summed())
                continue;
            // Values are rounded before they are added, not after: with 2 decimals, 1.004 and
            // 1.004 add up to 2.00, where rounding the sum would give 2.01.
            const double v = store::round(numberOf(fieldValue(c.afname)), c.afdec);
            c.asubsum += v;
            c.atotsum += v;
        }
        // Moves on before the group test, so the field read there belongs to the next row.
        ++m_row;
        if (groups) {
            // The end of the rows closes the last group, which has no following row to differ
            // from. While the subtotal is written the current row is already the next group's, so
            // `eprint_s` works from the saved sums and the counter, not from fields.
            if (m_row >= rows.rowCount() || fieldValue(columns.first().afname) != key) {
                ++nsubno;
                if (cSubtotprg.builtIn)
                    eprint_s();
                else if (cSubtotprg.run)
                    cSubtotprg.run(*this);
                key = fieldValue(columns.first().afname);
                first = true;
                // Cleared only after the subtotal has used them; the grand totals run on.
                for (ListColumn& c : columns)
                    c.asubsum = 0;
                nsubcounter = 0;
            } else {
                first = false;
            }
        }
        // A hook can end the list by setting the mark to "1"; the rows written so far still get
        // their totals and are saved.
        if (cexitmark == QLatin1String("1") || !rows.readError().isEmpty())
            break;
    }
    if (!rows.readError().isEmpty()) {
        // The rows after a failed read would be blanks: no workbook is written at all.
        lxw_workbook_free(m_book->workbook);
        // The workbook was freed without being closed, so no file is written. The pointer has to
        // be cleared before the reset, or the destructor would close freed memory.
        m_book->workbook = nullptr;
        m_book.reset();
        ui::msgbox(QStringLiteral("W") + rows.readError());
        endRun();
        return false;
    }
    exceloff(QStringLiteral("1"));
    cexitmark.clear();
    return true;
}

}  // namespace tav::core
