#pragma once
// The steps the saves of register entries share: the side's tables and marks, the header's
// checks, the facts of the lines read set-based from a staging of them (the other entry
// holding a line's invoice, the bought range, the partner by business number), the walk of
// the questions over the lines in their order, and the numbering. The save of the entry on
// screen (entry_save.cpp) and the set-based save of a period's further entries
// (further_entries.cpp) are made of them.

#include "registers/bought_ranges.h"
#include "registers/line_rules.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tav::core {
struct Param;
}

namespace tav::store {
class Statement;
class StagedRows;
}

namespace tav::registers {

// What tells the two sides' saves apart, as data.
struct SideDef {
    QString headerTable;
    QString lineTable;
    QString counterField;
    const core::Param& numbering;   // "0": serial numbers from the counter
    const core::Param& prefix;
    const core::Param& passMark;
    QStringList duplicateFormats;
    QString duplicateWhere;   // "銷項資料內" / "進項資料內"
    bool raise;               // the serial is raised past the entries' own numbers
};

const SideDef& sideDef(Register side);

// A null text would be bound as NULL.
inline QString given(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

// Whether the save keeps a line (numbered, with a format); the others are dropped.
bool kept(const RegisterLine& l);
// Whether the duplicate tests cover a line: a format of the side's invoices, and a track.
bool keyedLine(const SideDef& d, const RegisterLine& l);
// The invoice a line stands for, as a clerk finds it: track and number, else the voucher.
QString invoiceOf(const RegisterLine& l);

// A line's invoice as the duplicate tests find it: track, number and format.
struct InvoiceKey {
    QString recphead, recpno3, recpfmt;
    bool operator==(const InvoiceKey&) const = default;
};
inline size_t qHash(const InvoiceKey& k, size_t seed = 0) { return qHashMulti(seed, k.recphead, k.recpno3, k.recpfmt); }
inline InvoiceKey invoiceKey(const RegisterLine& l) { return {l.recphead, l.recpno3, l.recpfmt}; }

// A line number as the messages name it, and a line's track and number blank-filled to 2 and 8.
QString lineNoText(double n);
QString trackAndNumber(const RegisterLine& l);

// The duplicate test of a line as SQL: the first entry by number other than ?1 that holds
// the track, number and format named by `v` (SQL terms: columns or parameters).
QString holderTest(const SideDef& d, const QStringList& v);

// The messages of the line checks: the invoice twice in the entry (`l` and the line `other`
// it repeats), and the question for a line outside the bought ranges.
QString sameInvoiceMessage(const RegisterLine& l, const RegisterLine& other);
QString notBoughtQuestion(const RegisterLine& l);

// "S存檔不成功!請檢查及重新輸入!" with the cause of a failed read or write in the system's words.
QString failedSave(const QString& error);
// Why a serial could not be taken: "W序號已用完,請檢查編號設定" when the serials are used up (no
// `error`), else `failedLead` with the cause of the failed read or write in brackets.
QString serialRefusal(const QString& failedLead, const QString& error);
QString duplicateMessage(const SideDef& d, const QString& holder, const RegisterLine& l);

// The input register's audit row of a save.
void audit(Register side, const QString& billno, const QString& mark);

// The header's checks, made before the lines': company and period given, the number given
// unless the save takes it, the period not closed. Gives the company's filing kind; nothing
// when a check stopped the save (`closed` set when the period was closed).
std::optional<QString> checkHeader(Register side, const QString& titleno, const QString& monthno, const QString& billno,
                                   bool takesSerial, const Prompter& prompter, bool* closed = nullptr);

// The next serial: the counter plus one, raised past the entries' own numbers on the input
// side. With `take` the counter is written (inside the caller's transaction).
QString nextSerial(const SideDef& d, bool take, QString* error = nullptr);

// The columns the facts read of a staged line, first in its row after `k` (the line's place):
// its track, number and format, whether the duplicate test covers it, and its business
// number; and their binding from the line at places 1 to factColumnCount.
QStringList factColumns();
constexpr int factColumnCount = 5;
void bindFacts(store::Statement& q, const SideDef& d, const RegisterLine& l);

// What the walk reads of the saved rows for a line: the other entry holding its invoice,
// whether a bought range covers it (output), its customer or supplier.
struct LineFacts {
    QString holder;
    bool inRange = true;
    QString partner;
};

// The facts of staged lines, read a run of lines at a time before their questions are asked:
// each run's in one read snapshot, so that each look-up does not lock the files anew; the
// company's bought ranges read with the first run, each business number's partner looked up
// once for all runs. `billno`: the entry whose own lines are no duplicates.
class LineFactReader {
public:
    LineFactReader(Register side, const store::StagedRows& staged, const QString& billno, const QString& titleno,
                   const QString& filingKind);
    // The facts of `lines`, staged from row `first` on (row first + k is lines[k]). When a read
    // fails, `error` says why.
    std::vector<LineFacts> read(std::span<const RegisterLine> lines, std::size_t first, QString& error);

private:
    Register m_side;
    const store::StagedRows& m_staged;
    QString m_billno, m_titleno, m_filingKind;
    bool m_rangesRead = false;
    std::optional<BoughtRanges> m_ranges;
    QString m_rangesError;
    QHash<QString, QString> m_partners;   // by business number; the numbers without one left out
    PeriodsByDay m_periods;
};

// The facts of all the staged lines `lines` (row k of `staged` is lines[k]) at once.
std::vector<LineFacts> readFacts(Register side, std::span<const RegisterLine> lines, const store::StagedRows& staged,
                                 const QString& billno, const QString& titleno, const QString& filingKind, QString& error);

// For the staged lines `first` to `first + count - 1` that the duplicate test covers, the entry
// other than `billno` that holds their invoice (the first by number); empty for the others and
// when none does. One statement.
std::vector<QString> holdersOf(const SideDef& d, const store::StagedRows& staged, std::size_t first, std::size_t count,
                               const QString& billno, QString& error);

// The customer (output) or supplier (input) of the business number `idno` (SQL) as the partner
// look-up finds it: the first by row; NULL when none.
QString partnerOf(Register side, const QString& idno);

// How the walk of an entry's lines ended, and where.
struct WalkEnd {
    enum Kind { Passed, Stopped, DuplicateInside } kind = Passed;
    std::size_t place = 0;       // the line that stopped it
    std::size_t partnered = 0;   // the lines before this place were given their partner
};

// `message` with `heading` after its kind letter: "W項次 [ 7 ] ..." headed "第 3 筆資料: "
// reads "W第 3 筆資料: 項次 [ 7 ] ...".
QString headed(const QString& message, const QString& heading);

// The questions of the lines in their order: the invoice twice in the entry, the other entry
// holding it, the bought range (output), then the line rules. The caller gives the lines
// walked their partner (see LineFacts). `lineHeading`, when given, gives the words that head
// every message about the line at a place (see headed()).
WalkEnd walkLines(const SideDef& d, std::span<const RegisterLine> lines, std::span<const LineFacts> facts,
                  const RuleContext& context, const Prompter& prompter,
                  const std::function<QString(std::size_t place)>& lineHeading = {});

}  // namespace tav::registers
