// tavonel_xlsread <file>: the spreadsheet reading helper of the sales-data import. Reads the
// first worksheet of an Excel 97-2003 workbook (.xls) and writes its rows to standard output
// in the checked text of import/xls_rows.h; the program starts it for every spreadsheet, so
// that a damaged file can take down only this process.

#include "import/xls_rows.h"

#include <QFile>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <freexl.h>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using tav::import::XlsCell;
using tav::import::XlsRow;

constexpr unsigned short kColumnsRead = 8;   // the eight fields of a sale line

// A damaged file may also make the library ask for endless memory or time: the helper is
// held to bounds well above any sale list, so that it ends before the machine suffers, and
// ends telling that the file was too large. The memory bound is the address space the
// reading may take beyond what the helper holds at its start; the environment variable
// TAVONEL_XLSREAD_MEMORY_MB may lower it (never raise it), so that the bound can be met on
// purpose.
constexpr rlim_t kMemoryAllowance = rlim_t(2) << 30;
constexpr rlim_t kCpuSeconds = 60;          // then SIGXCPU, which ends the helper as too large
constexpr rlim_t kCpuSecondsHard = 65;      // then SIGKILL, should the helper not end by then

// The address space the helper holds now, in bytes (0 when it cannot be read).
rlim_t addressSpaceNow()
{
    unsigned long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}

void cpuSpent(int) { _exit(tav::import::kXlsTooLarge); }

void limitResources()
{
    rlim_t allowance = kMemoryAllowance;
    if (const char* mb = std::getenv("TAVONEL_XLSREAD_MEMORY_MB")) {
        char* end = nullptr;
        const unsigned long long lower = std::strtoull(mb, &end, 10);
        if (end != mb && *end == '\0' && lower < (kMemoryAllowance >> 20))
            allowance = rlim_t(lower) << 20;
    }
    const rlim_t limit = addressSpaceNow() + allowance;
    const rlimit memory{limit, limit};
    const rlimit cpu{kCpuSeconds, kCpuSecondsHard};
    std::signal(SIGXCPU, cpuSpent);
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

// The exit code of a failed library call: the memory bound met, or `otherwise`.
int failed(int result, int otherwise) { return result == FREEXL_INSUFFICIENT_MEMORY ? tav::import::kXlsTooLarge : otherwise; }

// Reads the first worksheet at `path` and writes its rows; the helper's exit code.
int readSheet(const char* path)
{
    const void* handle = nullptr;
    if (const int opened = freexl_open(path, &handle); opened != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        return failed(opened, tav::import::kXlsNotASpreadsheet);
    }
    // The library answers an allocation that failed while it opened the file with success
    // and no handle.
    if (!handle)
        return tav::import::kXlsTooLarge;
    unsigned int rows = 0;
    unsigned short columns = 0;
    int result = freexl_select_active_worksheet(handle, 0);
    if (result == FREEXL_OK)
        result = freexl_worksheet_dimensions(handle, &rows, &columns);
    QList<XlsRow> out;
    for (unsigned int row = 0; result == FREEXL_OK && row < rows; ++row) {
        XlsRow r;
        r.row = int(row) + 1;
        bool blank = true;
        for (unsigned short col = 0; col < columns && col < kColumnsRead; ++col) {
            FreeXL_CellValue cell;
            result = freexl_get_cell_value(handle, row, col, &cell);
            if (result != FREEXL_OK)
                break;
            r.cells.append(cellOf(cell));
            blank = blank && r.cells.last().text.trimmed().isEmpty();
        }
        if (result == FREEXL_OK && !blank)
            out.append(r);
    }
    freexl_close(handle);
    if (result != FREEXL_OK)
        return failed(result, tav::import::kXlsSheetUnreadable);
    QFile stdoutFile;
    if (!stdoutFile.open(stdout, QIODevice::WriteOnly))
        return 2;
    const QByteArray text = tav::import::encodeXlsRows(out);
    return stdoutFile.write(text) == text.size() && stdoutFile.flush() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    limitResources();
    try {
        return readSheet(argv[1]);
    } catch (const std::bad_alloc&) {   // the rows themselves met the memory bound
        return tav::import::kXlsTooLarge;
    }
}
