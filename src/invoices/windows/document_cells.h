#pragma once
// What the windows of the returns and of the purchase invoices share around their lines:
// the decimals and masks handed to the windows they open, the goods and tax-type cells of
// their grids, the lines replaced by a pull, the header figures summed from the lines, the
// refusal of a new number that is already on file, and the calendar button over a date box.

#include "framework/grids/xbrowse.h"
#include "invoices/document_decl.h"
#include "invoices/stock_pulls.h"

#include <functional>
#include <optional>
#include <vector>

namespace tav::framework {
class RecordWindow;
}  // namespace tav::framework
namespace tav::store {
class Cursor;
}

namespace tav::invoices::windows {

// The options of the copy-type group ("發票種類") of the documents' headers.
QStringList copyTypeCaptions();

// A text field's value without its blanks.
QString trimmedText(const QVariant& value);

// Sets `cQtydec`, `cPridec`, `cAmodec` (the decimals of parameters 201 to 203) and
// `cQtypic`, `cPripic`, `cAmopic` (their masks), as a document window does when it opens.
void publishDecimals();

// The goods cell `bgetkey1`: a key box over `goods` (picker `seekgood` on F2 or a
// double-click) that refuses a code not on file, or with `acceptUnknown` takes it.
framework::xbrowse::EditorFactory goodsCell(bool acceptUnknown = false);
// The tax-type cell: a list of the rows of `taxmark` (code and name), its value the code.
framework::xbrowse::EditorFactory taxTypeCell();

// Every line that is not deleted, in view order; the current line is kept.
void eachLine(store::Cursor& lines, const std::function<void(const store::Cursor&)>& visit);

// The sums of the lines' amounts and taxes; `keptOnly` leaves out the lines numbered 0 (the
// save drops them).
struct LineSums {
    double amount = 0;
    double tax = 0;
};
LineSums sumLines(store::Cursor& lines, bool keptOnly);

// Every line replaced by the pulled ones, numbered 1, 2, 3 ... in their order, with their
// note numbers and line numbers, goods, figures and, with `withTaxes`, their tax types and
// taxes. False after the message when the lines cannot hold them.
bool replaceLines(store::Cursor& lines, const std::vector<PulledLine>& pulled, bool withTaxes);

// The test a new document's save makes inside its transaction: its number must not be on
// file yet ("W此編號已存在檔內"), since the header table has no unique key and two
// workstations saving one number would merge their lines. Unset for an edited document.
inline const QString kNumberOnFile = QStringLiteral("W此編號已存在檔內");
std::function<QString(const QString& number)> newNumberRefusal(const DocumentDecl& doc, bool isNew);

// Opens the pull window `form` for `caller`, takes its criteria into `request` and pulls the
// lines; nullopt when the window was cancelled or the stock data cannot be read (said).
std::optional<std::vector<PulledLine>> askAndPull(QWidget* caller, const QString& form, PullRequest request);

// The search of a document window: `variable` emptied, the search window `form` opened, and
// unless it answers "NOSHOW" the header re-read and put on the chosen number (the first
// document when it is not found) with its lines. The edit state stays.
void searchAndGo(framework::RecordWindow& window, const QString& form, const QString& variable, const QString& field);

}  // namespace tav::invoices::windows
