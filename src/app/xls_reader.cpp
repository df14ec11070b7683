// tavonel_xlsread <file>: the spreadsheet reading helper of the sales-data import. Reads the
// first worksheet of an Excel 97-2003 workbook (.xls) and writes its rows to standard output
// in the checked text of import/xls_rows.h; the program starts it for every spreadsheet, so
// that a damaged file can take down only this process.

#include "import/xls_rows.h"

#include <QFile>
#include <cstdio>
#include <freexl.h>
#include <sys/resource.h>

namespace {

using tav::import::XlsCell;
using tav::import::XlsRow;

constexpr unsigned short kColumnsRead = 8;   // the eight fields of a sale line

// A damaged file may also make the library ask for endless memory or time: the helper is
// held to bounds well above any sale list, so that it ends before the machine suffers.
void limitResources()
{
    const rlimit memory{rlim_t(2) << 30, rlim_t(2) << 30};
    const rlimit cpu{60, 60};
    setrlimit(RLIMIT_AS, &memory);
    setrlimit(RLIMIT_CPU, &cpu);
}

XlsCell cellOf(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT: return {'N', QString::number(cell.value.int_value)};
    case FREEXL_CELL_DOUBLE: return {'N', QString::number(cell.value.double_value, 'g', 15)};
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME: return {'T', QString::fromUtf8(cell.value.text_value)};
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: return {'D', QString::fromUtf8(cell.value.text_value)};
    default: return {};
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    limitResources();
    const void* handle = nullptr;
    if (freexl_open(argv[1], &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        return tav::import::kXlsNotASpreadsheet;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    bool ok = freexl_select_active_worksheet(handle, 0) == FREEXL_OK && freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK;
    QList<XlsRow> out;
    for (unsigned int row = 0; ok && row < rows; ++row) {
        XlsRow r;
        r.row = int(row) + 1;
        bool blank = true;
        for (unsigned short col = 0; col < columns && col < kColumnsRead; ++col) {
            FreeXL_CellValue cell;
            ok = freexl_get_cell_value(handle, row, col, &cell) == FREEXL_OK;
            if (!ok)
                break;
            r.cells.append(cellOf(cell));
            blank = blank && r.cells.last().text.trimmed().isEmpty();
        }
        if (ok && !blank)
            out.append(r);
    }
    freexl_close(handle);
    if (!ok)
        return tav::import::kXlsSheetUnreadable;
    QFile stdoutFile;
    if (!stdoutFile.open(stdout, QIODevice::WriteOnly))
        return 2;
    const QByteArray text = tav::import::encodeXlsRows(out);
    return stdoutFile.write(text) == text.size() && stdoutFile.flush() ? 0 : 2;
}
