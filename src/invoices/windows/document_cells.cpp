/*
 * Holds the steps that document windows share around their item grids: cell editors, sums over the
 * lines, filling the lines from a stock pull, the duplicate-number check and the search. In a
 * pull, askAndPull opens the window for the ranges and fetches the lines, and replaceLines writes
 * such lines into the cursor; sumLines can then total them. The helpers work on the cursor or
 * window passed in and keep no state of their own, but publishDecimals and searchAndGo exchange
 * values through the program's globals.
 */
#include "invoices/windows/document_cells.h"

#include "core/globals.h"
#include "core/init.h"
#include "core/window_registry.h"
#include "framework/bars/fpointer.h"
#include "framework/base/pick_call.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/patterns/record_pattern.h"
#include "invoices/line_rules.h"
#include "invoices/windows/code_lists.h"
#include "invoices/windows/document_actions.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"

#include <QSqlQuery>

namespace tav::invoices::windows {

QStringList copyTypeCaptions()
{
    return {QStringLiteral("(1)三聯式 / 電子計算機"), QStringLiteral("(2)二聯式"), QStringLiteral("(3)收銀機 / 三聯發票")};
}

QString trimmedText(const QVariant& value) { return value.toString().trimmed(); }

// The digit counts and the masks come from the same Decimals value, so the two sets of globals
// agree; call it again after the parameters change.
void publishDecimals()
{
    const Decimals d = Decimals::fromParameters();
    const Masks m = Masks::of(d);
    core::Globals& g = core::globals();
    g.setText(QStringLiteral("cQtydec"), QString::number(d.qty));
    g.setText(QStringLiteral("cPridec"), QString::number(d.price));
    g.setText(QStringLiteral("cAmodec"), QString::number(d.amount));
    g.setText(QStringLiteral("cQtypic"), m.qty);
    g.setText(QStringLiteral("cPripic"), m.price);
    g.setText(QStringLiteral("cAmopic"), m.amount);
}

framework::xbrowse::EditorFactory goodsCell(bool acceptUnknown)
{
    return [acceptUnknown](QWidget* parent) -> QWidget* {
        auto* box = new framework::bgetkey(parent);
        box->setObjectName(QStringLiteral("bgetkey1"));
        box->pshowform = QStringLiteral("seekgood");
        box->pshowselect = QStringLiteral("goods");
        box->pshoworder = QStringLiteral("goodn");
        box->pshowkey = QStringLiteral("goodno");
        // True lets the user leave the cell with a code that `goods` does not hold; false refuses
        // it, as the clerk box does.
        box->pexitcond = acceptUnknown;
        return box;
    };
}

framework::xbrowse::EditorFactory taxTypeCell()
{
    // The table is read once, when the factory is made, and not each time a cell opens, so later
    // changes to the tax types show only in a new factory. A failed query gives an empty list.
    QList<QStringList> rows;
    QSqlQuery& q = store::connection().prepared(QStringLiteral("SELECT taxno, taxname FROM %1.taxmark ORDER BY _rid").arg(store::Connection::schemaOf(QStringLiteral("tax"))));
    if (q.exec())
        while (q.next())
            rows.append({text::rightTrimmed(q.value(0).toString()), text::rightTrimmed(q.value(1).toString())});
    // The statement is a reference held by the connection, so its result is released here before
    // the next use.
    q.finish();
    return cellList(rows);
}

// Walks the held rows by index, passing over those not shown. The cursor is put back after each
// visit, so the caller's current line survives the walk; if there was no current line, it stays on
// the last one visited.
void eachLine(store::Cursor& lines, const std::function<void(const store::Cursor&)>& visit)
{
    for (int held = 0; held < lines.heldCount(); ++held) {
        if (!lines.heldShown(held))
            continue;
        const int here = lines.heldIndex();
        lines.goToHeld(held);
        visit(lines);
        if (here >= 0)
            lines.goToHeld(here);
    }
}

LineSums sumLines(store::Cursor& lines, bool keptOnly)
{
    LineSums s;
    eachLine(lines, [&](const store::Cursor& c) {
        if (keptOnly && c.value(QStringLiteral("line_no")).toDouble() == 0)
            return;
        s.amount += c.value(QStringLiteral("amount")).toDouble();
        s.tax += c.value(QStringLiteral("tax")).toDouble();
    });
    return s;
}

bool replaceLines(store::Cursor& lines, const std::vector<PulledLine>& pulled, bool withTaxes)
{
    std::vector<QVariantList> rows;
    int n = 0;
    for (const PulledLine& p : pulled) {
        // Lines are renumbered from 1 in the order pulled, while `line2_no` keeps the number on
        // the note.
        const QVariantMap values{{QStringLiteral("line_no"), ++n},         {QStringLiteral("tradeno"), p.tradeno},
                                 {QStringLiteral("line2_no"), p.line2_no}, {QStringLiteral("goodno"), p.goodno},
                                 {QStringLiteral("goodname"), p.goodname}, {QStringLiteral("unit"), p.unit},
                                 {QStringLiteral("tradeqty"), p.tradeqty}, {QStringLiteral("saleprice"), p.saleprice},
                                 {QStringLiteral("amount"), p.amount}};
        QVariantList row;
        // rewriteRows is given bare value lists, so each row is laid out in the cursor's own field
        // order. A field that the map does not name gets an empty value, and so do `taxmark` and
        // `tax` when `withTaxes` is false.
        for (const store::FieldDef& f : lines.fields()) {
            if (withTaxes && f.name == QLatin1String("taxmark"))
                row << p.taxmark;
            else if (withTaxes && f.name == QLatin1String("tax"))
                row << p.tax;
            else
                row << values.value(f.name);
        }
        rows.push_back(row);
    }
    if (!lines.rewriteRows(rows)) {
        ui::msgbox(QStringLiteral("W") + lines.lastError());
        return false;
    }
    lines.goTop();
    return true;
}

std::function<QString(const QString& number)> newNumberRefusal(const DocumentDecl& doc, bool isNew)
{
    // An empty function means that there is nothing to check, so the caller must test it before
    // calling.
    if (!isNew)
        return {};
    const store::ViewDef* view = store::findView(doc.header);
    if (!view)
        return {};
    const QString table = store::Connection::schemaOf(view->database) + QLatin1Char('.') + view->table;
    const QString field = doc.numberField;
    // The table and field names are captured by value because the check runs after this function
    // has returned.
    return [table, field](const QString& number) {
        const QVariant found = store::connection().scalar(
            QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, field), {text::rightTrimmed(number)});
        return found.toInt() > 0 ? kNumberOnFile : QString();
    };
}

// No value comes back both when the window gave no ranges and when the read failed, and only the
// failure shows a message. An empty vector is different: the pull ran and no line was kept.
// `request` is a copy, so the caller's criteria stay as they were.
std::optional<std::vector<PulledLine>> askAndPull(QWidget* caller, const QString& form, PullRequest request)
{
    const framework::PickAnswer answer = framework::callPicker(caller, form, QVariant(), 0, 0, false);
    const std::optional<PullCriteria> criteria = readPullAnswer(answer.opened ? answer.value.toString() : QString());
    if (!criteria)
        return std::nullopt;
    request.criteria = *criteria;
    QString error;
    auto pulled = pullLines(request, &error);
    if (!pulled)
        ui::msgbox(store::withCause(QStringLiteral("W資料無法讀取"), error));
    return pulled;
}

void searchAndGo(framework::RecordWindow& window, const QString& form, const QString& variable, const QString& field)
{
    // Cleared first, so that a number left by an earlier search is not taken for this one's
    // answer.
    core::globals().setText(variable, QString());
    framework::openFrom(&window, form);
    const QString chosen = core::globals().text(variable);
    if (chosen.startsWith(QLatin1String("NOSHOW")))
        return;
    if (store::Cursor* h = window.header()) {
        // Re-read before the move, so that a document stored since the last read can be found;
        // goToNumber falls back to the first row if the number is not there.
        h->requery();
        goToNumber(*h, field, chosen);
        window.navigator()->reloadItems();
    }
    window.refreshForm();
}

}  // namespace tav::invoices::windows
