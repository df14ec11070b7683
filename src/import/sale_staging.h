#pragma once
// The staging of a sales-data import file: its records read into work lines (the first 34
// fields of the output register line), the load's four options applied, and each
// line completed with the clerk of its sub-range and its customer. The whole file is staged
// before anything replaces the work list: an unreadable line stops the load with one
// message that names it.

#include "import/sale_file.h"
#include "import/work_line.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

namespace tav::import {

struct LoadOptions {
    bool defaultTaxType = false;   // "預設稅別"
    bool defaultFormat = false;    // "預設格式"
    bool customerCode = false;     // "客戶代號轉統編"
    bool today = false;            // "發票日期預設今天"
    QString taxno;                 // the default tax type ("課稅別")
    QString recpfmt;               // the default format ("格    式")
};

// A date text in the layout of date style `style` ('0' ROC year.month.day, '1' m/d/y, '2'
// y/m/d, '3' d/m/y, any other as '0'); a day past the month's end is its last day. An
// invalid date when a part is not digits, a digit stands where a separator belongs, the
// month is not 1 to 12 or the day not 1 to 31.
QDate readSaleDate(const QString& text, QChar style);

// A whole amount: blanks and thousands separators dropped, then a plain decimal number,
// rounded to whole units (halves away from zero); an empty field is 0. False for anything
// else, or for a number of more than `digits` whole digits.
bool readWholeNumber(const QString& text, int digits, double& out);

// The class of a format's tracks: "3" (31, 33, 35), "2" (32, 34), "1" (36, 37, 38); empty
// for any other code.
QString formatClass(const QString& recpfmt);

struct Staging {
    QList<WorkLine> lines;
    QString error;   // the message of the first unreadable line (box kind first); empty: staged
    QString note;    // what the load says when it is done (box kind first); empty: nothing
};

// The staging of a file's records a part at a time, in the file's order, as stageRecords()
// stages them all: the lines of each part appended to `out`, numbered on from the part
// before. False once a record is refused (error() names it); nothing more is staged then.
class RecordStager {
public:
    RecordStager(SaleForm form, const LoadOptions& options, QChar dateStyle, const QDate& today);
    bool add(const QList<SaleRecord>& records, QList<WorkLine>& out);
    const QString& error() const { return m_error; }
    int staged() const { return m_staged; }
    // What the load says when it is done (box kind first); empty: nothing.
    QString note() const;

private:
    SaleForm m_form;
    LoadOptions m_options;
    QChar m_dateStyle;
    QDate m_today;
    bool m_first = true;   // no record staged or left out yet
    int m_staged = 0;
    int m_header = 0;   // the spreadsheet row left out as the header
    WorkLine m_before;   // the line staged last, whose texts the next may share
    // The date field read last, its text and its date: the lines of a file share few dates.
    QString m_dateField, m_dateText;
    QDate m_date;
    QString m_error;
};

// The records as work lines, numbered from 1, the options applied (steps in the load's
// order: format, tax type, today). The TXT form leaves `recpno` empty. A line that ends
// before its tax type or format (a CSV line of too few columns, a cut TXT line) is refused
// unless the default of that field is chosen. Refused as well, naming the line and the
// column: a control character in any field; an invoice number that is not two capital
// letters and eight digits on a line whose format carries a track and number; an other
// voucher that is not all half-width on a line without a track (the media file lays it out
// in the track and number places). The first row of a spreadsheet with no number in either
// its amount or its tax column, whose date or invoice number does not read as one, is its
// header: left out, and the note says so.
Staging stageRecords(SaleForm form, const QList<SaleRecord>& records, const LoadOptions& options, QChar dateStyle,
                     const QDate& today);

// Completes every line: the clerk, sale type and note of the first clerk sub-range that
// holds its number in its class, and its customer (by buyer ID, or by customer code when
// `customerCode`). The last class met is given back (empty when no line had one).
QString completeLines(QList<WorkLine>& lines, bool customerCode);

// The same for lines given a part at a time: the sub-ranges read once, each customer looked
// up once over all parts.
class LineCompleter {
public:
    explicit LineCompleter(bool customerCode);
    // Completes `lines`; the last class met so far is given back.
    QString complete(QList<WorkLine>& lines);

private:
    struct SubRange {
        QString taxno, head3, head2, begin, end, wakerno, typeno, mnote;
    };
    bool m_customerCode;
    std::vector<SubRange> m_ranges;
    QHash<QString, QVariant> m_customers;
    QString m_lastClass;
};

// The load's tests of the file before anything is read: the file must exist and its path
// hold the form's extension. Empty when it may be read, else the message (box kind first).
QString checkSaleFile(SaleForm form, const QString& path);

// Reads and stages the file at `path` (found without regard to case when not as typed):
// the load's file tests and steps up to the completed lines. Empty error: `out` holds them.
Staging loadSaleFile(SaleForm form, const QString& path, const LoadOptions& options);

// The same with the lines packed, read and staged a part of the file at a time, so that a
// long file's load stays small (for the save of packed lines, import_save.h).
struct PackedStaging {
    PackedLines lines;
    QString error;
    QString note;
};
PackedStaging stageSaleFile(SaleForm form, const QString& path, const LoadOptions& options);

// The path that names an outside file: as typed when it exists, else the file of that name
// in its folder without regard to case (as typed when there is none).
QString outsideFile(const QString& path);

}  // namespace tav::import
