#pragma once
// The bring-in of a period: the documents of a company and a date range turned into
// register lines, coded with their format and tax type. Output side: the printed sales
// invoices, the sales return lines and the stock shipments with an invoice number; input
// side: the purchase invoices and the purchase return lines, the seller's number taken from
// the supplier where the document has none. Nothing is saved here but the entries beyond the
// first when a period holds more lines than one entry may: all of them, or none.

#include "registers/entry_save.h"
#include "registers/packed_rows.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <span>
#include <vector>

namespace tav::store {
class Cursor;
class DataSession;
}

namespace tav::registers {

struct BringInRange {
    QString titleno;
    QDate begin;
    QDate end;
    bool chktran = false;   // output: two-copy documents become three-copy lines
    bool chktax = false;    // output: the conversion splits the tax out of the total
};

// A brought-in line: the fields of the line table the bring-in sets (those of the other
// side blank); the line's own fields as the rules read them.
struct BroughtLine {
    RegisterLine line;   // format, date, track and number, business number, tax type, figures,
                         // customs mark and line number
    QString recpno;
    QString ctmno;       // output
    QString supno;       // input
    QString tradeno;     // the return or shipment it comes from; empty for an invoice
};

// The fields of the line table a brought line gives, in this order: each one's name and the
// line's value of it. The other fields of a new line stay blank.
namespace brought {
enum Field { RecpNo, RecpHead, RecpNo3, RecpDate, IdNo, RecpFmt, TaxNo, CtmNo, SupNo, TradeNo, Amount, Tax, Smoke, LineNo, FieldCount };
QLatin1String fieldName(Field f);
QVariant value(const BroughtLine& b, Field f);
}  // namespace brought

// The lines of a period as the bring-in gathers them, packed (packed_rows.h) so that a long
// period stays small, in their order: by invoice number, invoices before returns before
// shipments, each source in its own order.
class BroughtLines {
public:
    std::size_t size() const { return std::size_t(m_rows.size()); }
    // How many entries of at most kMaxEntryLines the lines make.
    std::size_t entries() const { return (size() + kMaxEntryLines - 1) / kMaxEntryLines; }
    // The lines of entry `e` (from 0), numbered 1 to n.
    std::vector<BroughtLine> entry(std::size_t e) const;
    // `count` lines from the place `first` on, their line numbers not given.
    std::vector<BroughtLine> lines(std::size_t first, std::size_t count) const;

    // Adds a gathered line of `kind` (0 invoice, 1 return line, 2 shipment).
    void add(const BroughtLine& line, int kind);
    // Puts the lines added in their order (they mostly come in it already).
    void order();

private:
    BroughtLine line(std::size_t place) const;
    PackedRows m_rows;
    std::vector<quint32> m_order;   // the rows in order; empty while they were added in it
    bool m_inOrder = true;
    QString m_lastNumber;
    int m_lastKind = 0;
};

// The lines of the range in their order, their line numbers not given. `unprinted`, when given,
// counts the sales invoices of the range left out as not printed.
BroughtLines gatherOutput(const BringInRange& range, int* unprinted = nullptr);
BroughtLines gatherInput(const BringInRange& range);
// The same, every line at hand.
std::vector<BroughtLine> gatherOutputLines(const BringInRange& range, int* unprinted = nullptr);
std::vector<BroughtLine> gatherInputLines(const BringInRange& range);

// Replaces every line of the item cursor with `lines`, the first current.
bool replaceLines(store::Cursor& items, std::span<const BroughtLine> lines);

struct BringIn {
    bool changed = false;   // the entry's lines were replaced
    int entries = 0;        // how many entries the period's lines make (this one included)
    QStringList savedEntries;   // the numbers of the further entries saved
};

// The bring-in into the entry of `headerAlias` (steps after the date prompt): asks before
// replacing lines that exist, says "W沒有資料" on an empty range, fills the entry, and when
// the range holds more than one entry's lines, asks every further entry's questions under
// the save's rules (serial numbering only), then saves them all in one transaction or none;
// it says how many entries the period filled, or which entry and invoice kept them unsaved
// (for a read or write that failed: its cause and the first invoice left unsaved).
// The entry on screen is left for the user's save either way. The output side then says how
// many invoices of the range were left out as not printed.
BringIn bringIn(Register side, store::DataSession& session, const QString& headerAlias, const QString& itemAlias,
                const BringInRange& range, const Prompter& prompter);

}  // namespace tav::registers
