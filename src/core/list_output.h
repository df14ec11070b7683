#pragma once
// List output to the spreadsheet and the word processor: files opened with the desktop's
// default application, and the list writer `eprint`, which writes the rows of a cursor as
// a formatted list into a new workbook (title lines, head lines, a column header row, one
// row per record, group subtotals and a grand total).

#include "platform/report/row_source.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace tav::core {

// Opens a file with the desktop's default application, through the prompt layer (a
// prompt of kind Other titled "開啟檔案" with the file's path), so tests see it and no
// test ever starts an application. False when the desktop could not open it.
bool openWithDesktop(const QString& path);

// The spreadsheet application opens `file`. Its gridlines are the workbook's own: the
// lists this program writes carry theirs, a CSV file has none to set.
bool excelopen(const QString& file, int gridlines);
// The word processor opens `file`.
bool wordopen(const QString& file);

class ListWriter;

// A block the caller writes itself in place of the writer's own (`cTitleprg` ...), or for
// the subtotal and total rows the writer's own rows ("*").
struct ListHook {
    std::function<void(ListWriter&)> run;
    bool builtIn = false;
    static ListHook builtInRows() { return ListHook{nullptr, true}; }
    bool isSet() const { return builtIn || bool(run); }
};

// One column of the list, read from its definition text.
struct ListColumn {
    QString afname;      // field name or expression
    QChar aftype;        // type letter: X hidden, S or T summed
    int afdec = 0;       // decimals of the sums
    QString afstyle;     // two style digits: font, face
    QString afsize;      // two size digits
    QString afspace;     // spacing digits, kept and not used
    QString afcap;       // caption
    double afcolwidth = 8.38;
    int afcol = 0;       // sheet column, from 1
    double asubsum = 0;
    double atotsum = 0;
    bool summed() const { return aftype == QLatin1Char('S') || aftype == QLatin1Char('T'); }
};

// Reads a column definition; false when it has no seventh comma.
bool parseListColumn(const QString& spec, int column, ListColumn& out);

class ListWriter {
public:
    ListWriter();
    ~ListWriter();
    ListWriter(const ListWriter&) = delete;
    ListWriter& operator=(const ListWriter&) = delete;

    // What the caller sets before eprint().
    QStringList cFldtype;          // one definition per column (nfieldn is their count)
    int nmidcol = 1;
    QString cfunction;
    QStringList cHead;             // head lines (nheadline is their count)
    int ncontentline = 1;
    int nlinetype = 1;
    QString cSubmark;
    QString cEndstatus;
    ListHook cTitleprg, cFuncprg, cHeadprg, cContentprg, cPlistprg, cListprg, cSubtotprg, cEndprg;

    // What the writer keeps, for the hooks to read or change.
    int nrow = 1, npgrow = 1, nejectrow = 60, npage = 0;
    int ncounter = 0, nsubcounter = 0, nsubno = 0;
    QString cexitmark, csavedata;
    QList<ListColumn> columns;

    int nfieldn() const { return int(cFldtype.size()); }

    // Writes the list of `rows` from `fromRow` into a new workbook and opens it. False with
    // nothing written when a column definition is malformed.
    bool eprint(const report::RowSource& rows, int fromRow = 0);

    // The blocks, as the hooks may call them.
    void excelon(const QString& kind);
    void listtitle();
    void listdata(int count, const QString& rowString, int linetype = 1);
    void eprint_s();
    void eprint_e();
    void exceloff(const QString& kind);
    void eprint_l();

    // The workbook file of the last excelon(), under the temporary folder.
    QString workbookPath() const { return m_path; }

private:
    // The subtotal or total row: `label` and the count in `labelColumn` (columns before it
    // blank), then each summed column's `sum`.
    QString totalRow(int labelColumn, const QString& label, int count, double ListColumn::*sum) const;
    struct Book;
    QVariant fieldValue(const QString& nameOrExpression);
    // The run's hooks, subtotal mark and columns let go, the workbook written or not.
    void endRun();
    std::unique_ptr<Book> m_book;
    const report::RowSource* m_rows = nullptr;
    int m_row = -1;
    QString m_path;
};

}  // namespace tav::core
