#pragma once
// The sales-data import file in its three forms, read into the same records: fixed-width
// text (fields at Big5 positions given by the parameters), comma-separated text with a
// header line, and the first worksheet of a spreadsheet (.xls). Reading only splits the
// file into its eight fields as text; reading the fields as dates and numbers is the
// staging's (sale_staging.h). A text file that is valid UTF-8 is read as UTF-8, any other
// as Big5 (code page 950).

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <functional>

namespace tav::import {

enum class SaleForm { Txt = 1, Csv = 2, Xls = 3 };

// The eight fields of a sale line, in the file's order.
enum SaleField {
    DateField,      // invoice date, in the layout of the date style
    NumberField,    // invoice number: two track letters and eight digits
    VoucherField,   // other voucher
    AmountField,    // sales amount
    TaxTypeField,   // tax type
    TaxField,       // tax
    BuyerField,     // buyer ID (or customer code)
    FormatField,    // format code
    kSaleFields
};

struct SaleRecord {
    int line = 0;   // the line of the text file, or the row of the worksheet, from 1
    std::array<QString, kSaleFields> fields;
    int size = 0;   // CSV: the columns the line holds; TXT: the line's width in Big5 positions
    // The fields the line ends before: a CSV column it lacks, a TXT field whose first position
    // it does not reach (a cut line).
    std::array<bool, kSaleFields> cut{};
};

// Where each field of a TXT line stands: start (from 1) and length in Big5 positions; a
// start or length of 0 leaves the field empty.
struct TxtLayout {
    std::array<int, kSaleFields> start{};
    std::array<int, kSaleFields> length{};
};
// The layout of the sixteen three-digit numbers of parameter string 2 (positions 31 to 78).
TxtLayout txtLayoutFromParams();

// Only the first 250 positions of a TXT line are read.
constexpr int kTxtLineWidth = 250;

// The text of a file's bytes: UTF-8 when they are valid UTF-8 (a leading byte-order mark
// dropped), else Big5.
QString decodeSaleText(const QByteArray& bytes);

// `length` Big5 positions of `s` from position `start` (from 1): the characters that lie
// wholly inside them.
QString big5Mid(const QString& s, int start, int length);

// Whether the path's form is one the chosen form reads: the path, upper-cased, holds ".TXT",
// ".CSV" or ".XLS" anywhere.
bool extensionFits(SaleForm form, const QString& path);

// Reads the file at `path` (opened as given) in `form`. False with a message in `error`
// (its box kind first) when the file cannot be read as that form. Blank lines and rows are
// passed over; the CSV header line is skipped. Every line end (CR LF, LF or CR alone) ends a
// line of the text forms.
bool readSaleFile(SaleForm form, const QString& path, const TxtLayout& layout, QList<SaleRecord>& out, QString& error);

// The same records handed to `take` a part at a time, in their order, so that a long file is
// never held whole: a text form is read twice, first to learn whether it is valid UTF-8, then
// decoded a part of the file at a time (each part cut after a byte that no character goes on
// from: a line break where the part holds one) and its records handed over a few hundred at a
// time; a spreadsheet comes whole from its helper.
// False with `error` as readSaleFile() gives it, also after parts were handed over (a quote
// still open at the end of the file).
bool readSaleFileInParts(SaleForm form, const QString& path, const TxtLayout& layout,
                         const std::function<void(QList<SaleRecord>& part)>& take, QString& error);

// The three readers on their own (readSaleFile chooses one); the text readers work on bytes
// so that the fuzz runs need no files. The spreadsheet is read by the helper program
// `tavonel_xlsread` (xls_rows.h) in a process of its own: a file that ends the helper, or
// whose rows do not come back whole, is refused with
// "W匯入檔無法讀取(檔案損壞或不是 XLS 檔):<path>"; one whose reading meets the helper's
// memory or time bound, with "S此檔案太大,無法讀入…".
QList<SaleRecord> readTxt(const QByteArray& bytes, const TxtLayout& layout);
// A quote that never closes leaves `error` naming the line where it opened (and no records).
QList<SaleRecord> readCsv(const QByteArray& bytes, QString* error = nullptr);
bool readXls(const QString& path, QList<SaleRecord>& out, QString& error);

}  // namespace tav::import

Q_DECLARE_TYPEINFO(tav::import::SaleRecord, Q_RELOCATABLE_TYPE);
