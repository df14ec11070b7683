/*
 * Runs a search window: OK turns what is typed in the boxes into one key, and cancel into a
 * declared value or none. confirm() picks the first filled criterion and sends it through
 * runCriterion() and listRows(), or sends the whole window through listGathered(). Both list
 * routes end in handOver(), which decides between a row's key, the pick list and nothing. The key
 * travels back through a pointer that is written only when the step returns true. Result sets live
 * under temporary aliases in the window's session and are closed before OK finishes.
 */
#include "framework/patterns/query_window.h"

#include "core/globals.h"
#include "core/init.h"
#include "core/tempfile.h"
#include "core/window_registry.h"
#include "framework/base/focus_controller.h"
#include "framework/base/pick_call.h"
#include "framework/base/window_access.h"
#include "framework/controls/simple_controls.h"
#include "framework/patterns/criteria_window.h"
#include "framework/patterns/declared_factory.h"
#include "framework/rules/catalogue_sql.h"
#include "framework/rules/fixed_width.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/text/big5.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav::framework {

namespace {

// A field of the declaration in a statement, with the collation its order needs.
QString orderTerm(const store::FieldDef& f)
{
    return f.chinese ? f.name + QStringLiteral(" COLLATE BIG5") : f.name;
}

}  // namespace

// The base class is built before m_decl, so it reads the name, caption, controls and size before
// the declaration is moved away.
QueryWindow::QueryWindow(QueryDeclaration declaration, QWidget* parent)
    : BoxesForm(declaration.name, declaration.caption, declaration.controls, declaration.size, parent),
      m_decl(std::move(declaration))
{
    // textEdited is not emitted when code calls setText, which is what limits the switching to
    // typing.
    if (m_decl.oneBoxAtATime)
        for (const QueryCriterion& c : m_decl.criteria)
            if (auto* box = qobject_cast<QLineEdit*>(m_controls->entryWidget(c.control)))
                connect(box, &QLineEdit::textEdited, this, [this, name = c.control] { enableBoxes(name); });
    if (m_decl.opening)
        m_decl.opening(*this);
}

void QueryWindow::enableBoxes(const QString& typedIn)
{
    // Only typing switches the boxes: a code put in by a picker leaves them as they are.
    const bool blank = m_controls->value(typedIn).toString().trimmed().isEmpty();
    // Only the criteria's own boxes are switched; a box named just as a range end or a narrowing
    // box keeps its state.
    for (const QueryCriterion& c : m_decl.criteria)
        if (c.control != typedIn)
            if (QWidget* w = m_controls->control(c.control))
                w->setEnabled(blank);
}

void QueryWindow::confirm()
{
    // A refused leave keeps the window open, before any box has been read.
    if (!focusController().checkFocusedLeave())
        return;
    const QueryCriterion* winner = nullptr;
    QString text;
    // text keeps the winner's value untrimmed, since the rules trim it differently. With boxes "
    // ", "A1 " and "B2", the second wins with "A1 " and the third is not read.
    for (const QueryCriterion& c : m_decl.criteria) {
        text = m_controls->value(c.control).toString();
        if (!text.trimmed().isEmpty()) {
            winner = &c;
            break;
        }
    }
    QString key;
    // Only the winning criterion counts here: a filled HandBackCode box that comes after another
    // filled one does not stop the gathering.
    const bool gathered = m_decl.gather && !(winner && winner->rule == QueryRule::HandBackCode);
    // Without a winner and without listAllWhenBlank, no query runs and the result is false.
    if (gathered ? listGathered(&key) : (winner || m_decl.listAllWhenBlank) && runCriterion(winner, text, &key)) {
        if (!m_decl.handBack.isEmpty())
            core::globals().setText(m_decl.handBack, key);
        pkeyvalue = key;
    } else if (!m_decl.handBack.isEmpty()) {
        // Nothing was found or chosen, so the window answers what the variable holds now; after
        // listGathered() that is already blanks.
        pkeyvalue = core::globals().text(m_decl.handBack);
    }
    release();
}

void QueryWindow::cancel()
{
    // The cancel value is answered through pkeyvalue even when no hand-back variable is declared.
    if (!m_decl.cancelValue.isEmpty()) {
        if (!m_decl.handBack.isEmpty())
            core::globals().setText(m_decl.handBack, m_decl.cancelValue);
        pkeyvalue = m_decl.cancelValue;
    } else if (!m_decl.handBack.isEmpty()) {
        pkeyvalue = core::globals().text(m_decl.handBack);
    }
    release();
}

// A null criterion means that every criterion box was blank. On false, *key has not been written.
bool QueryWindow::runCriterion(const QueryCriterion* c, const QString& typed, QString* key)
{
    // A code is compared as typed (its trailing blanks do not count); a pattern is the text
    // without blanks at either end.
    const QString code = rightTrimmed(typed);
    const QString text = typed.trimmed();
    // Answered before any table is looked up, so this rule needs neither table nor field. With
    // keyWidth 10, a typed "A12  " becomes "A12" padded to ten positions, and a longer code is cut
    // to ten.
    if (c && c->rule == QueryRule::HandBackCode) {
        *key = text::big5Pad(text::big5Left(code, m_decl.keyWidth), m_decl.keyWidth);
        return true;
    }
    // The seek and the result set are cursors of their own: the cursor the caller had
    // selected is selected again, its order and row untouched.
    KeepSelected keep(session());
    const store::TableDef* table = store::findTable(m_decl.table);
    std::vector<store::FieldDef> tested;
    // Field names become part of the SQL text, while typed values are bound, so a name that does
    // not resolve stops the search here.
    if (!table || (c && !catalogueFields(*table, {c->field}, &tested))) {
        ui::msgbox(QStringLiteral("W") + m_decl.caption + QStringLiteral("查詢條件不正確"));
        return false;
    }
    // Must come before tested.front(): without a criterion, tested is empty.
    if (!c)   // every box blank: every row, by key
        return listRows(QString(), {}, {m_decl.keyField}, key);
    const QString field = tested.front().name;
    switch (c->rule) {
    case QueryRule::FirstEqual: {
        // Every matching row has the same field value, so _rid decides which one is first.
        const QString alias = core::tempfile(QStringLiteral("C"));
        store::Cursor* found = session().query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %3, _rid LIMIT 1")
                                                   .arg(m_decl.keyField, sqlTableName(*table), field),
                                               {code}, alias);
        // A null cursor and an empty set both give false. The key is copied out before the alias
        // is closed.
        const bool ok = found && found->goTop() && !found->eof();
        if (ok)
            *key = text::big5Pad(found->value(0).toString(), m_decl.keyWidth);
        session().close(alias);
        return ok;
    }
    // Typing "AB" finds "AB" and "AB01" but not "ab01", as GLOB respects case.
    case QueryRule::BeginsWith: return listRows(field + QStringLiteral(" GLOB ?"), {globPattern(text) + QLatin1Char('*')}, c->order, key);
    case QueryRule::Contains:
        return listRows(field + QStringLiteral(" GLOB ?"), {QLatin1Char('*') + globPattern(text) + QLatin1Char('*')}, c->order, key);
    case QueryRule::Equals: return listRows(field + QStringLiteral(" = ?"), {code}, c->order, key);
    case QueryRule::Between: {
        std::vector<store::FieldDef> narrowed;
        QStringList narrowFields;
        for (const auto& [box, narrowField] : c->narrowBy)
            narrowFields << narrowField;
        // narrowed[i] is paired with narrowBy[i] below, which relies on the fields coming back one
        // per name and in the order asked.
        if (!catalogueFields(*table, narrowFields, &narrowed)) {
            ui::msgbox(QStringLiteral("W") + m_decl.caption + QStringLiteral("查詢條件不正確"));
            return false;
        }
        const bool dates = tested.front().type == store::FieldType::Date;
        auto end = [&](const QString& box) -> QVariant {
            const QString t = rightTrimmed(m_controls->value(box).toString());
            if (!dates)
                return t;
            // An unreadable date is bound as NULL, and a comparison with NULL is never true in
            // SQL, so the range finds no row.
            const QDate d = core::textDate(t);
            return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
        };
        QString where = field + QStringLiteral(" >= ? AND ") + field + QStringLiteral(" <= ?");
        QVariantList params{end(c->control), end(c->toControl)};
        // Each condition and its parameter are added together, keeping placeholders and values in
        // step: one filled narrowing box gives three of each.
        for (size_t i = 0; i < c->narrowBy.size(); ++i) {
            const QString narrowing = rightTrimmed(m_controls->value(c->narrowBy[i].first).toString());
            if (narrowing.trimmed().isEmpty())
                continue;
            where += QStringLiteral(" AND ") + narrowed[i].name + QStringLiteral(" = ?");
            params << narrowing;
        }
        return listRows(where, params, c->order, key);
    }
    case QueryRule::HandBackCode: break;
    }
    return false;
}

bool QueryWindow::listRows(const QString& where, const QVariantList& params, const QStringList& order, QString* key)
{
    // Not tested for null, because runCriterion() has already found this table before calling.
    const store::TableDef* table = store::findTable(m_decl.table);
    QStringList names = m_decl.resultFields;
    if (names.isEmpty())
        for (const store::FieldDef& f : table->fields)
            names << f.name;
    // handOver() reads the key from the set by this name, so the set must carry it even when
    // resultFields leaves it out.
    if (!names.contains(m_decl.keyField))
        names.prepend(m_decl.keyField);
    std::vector<store::FieldDef> fields, by;
    if (!catalogueFields(*table, names, &fields) || !catalogueFields(*table, order, &by)) {
        ui::msgbox(QStringLiteral("W") + m_decl.caption + QStringLiteral("查詢條件不正確"));
        return false;
    }
    QStringList orderTerms;
    for (const store::FieldDef& f : by)
        orderTerms << orderTerm(f);
    // Settles ties between equal rows, and keeps ORDER BY valid when the criterion declares no
    // order.
    orderTerms << QStringLiteral("_rid");
    const QString alias = core::tempfile(QStringLiteral("C"));
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                            .arg(names.join(QLatin1String(", ")), sqlTableName(*table),
                                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                                 orderTerms.join(QLatin1String(", ")));
    return handOver(alias, session().query(sql, params, alias, fields), m_decl.alwaysList, key);
}

bool QueryWindow::listGathered(QString* key)
{
    // The list starts from a blank hand-back: a list closed without a choice leaves blanks.
    if (!m_decl.handBack.isEmpty())
        core::globals().setText(m_decl.handBack, QString(m_decl.keyWidth, QLatin1Char(' ')));
    KeepSelected keep(session());
    const QueryGather g = m_decl.gather(*this);
    const QString alias = core::tempfile(QStringLiteral("C"));
    // Passing true sends even a single row to the list, whatever alwaysList says.
    if (!handOver(alias, session().query(g.sql, g.params, alias, g.fields), true, key))
        return false;
    // A key at its width, however the list wrote it; a cancel's "NOSHOW" as the list gave it.
    if (!key->startsWith(QLatin1String("NOSHOW")))
        *key = text::big5Pad(text::big5Left(*key, m_decl.keyWidth), m_decl.keyWidth);
    return true;
}

bool QueryWindow::handOver(const QString& alias, store::Cursor* set, bool list, QString* key)
{
    if (!set) {
        ui::msgbox(QStringLiteral("W") + store::failureCause(session().lastError()));
        return false;
    }
    const int rows = set->rowCount();
    bool handed = false;
    // Without list, one row gives its key and no row gives nothing. With list and a named result
    // list, the list opens for zero or one row as well.
    if (rows == 1 && !list) {
        set->goTop();
        *key = text::big5Pad(set->value(m_decl.keyField).toString(), m_decl.keyWidth);
        handed = true;
    } else if (rows >= 2 || (list && !m_decl.resultList.isEmpty())) {
        const QString selected = session().selectedAlias();
        session().select(alias);
        set->goTop();
        const PickAnswer answer = callPicker(this, m_decl.resultList, QString(), 0, 0, false);
        // The test is whether the list opened, not what it answered, so an empty answer still
        // counts as handed over.
        if (answer.opened) {
            *key = answer.value.toString();
            handed = true;
        }
        if (!selected.isEmpty())
            session().select(selected);
    }
    session().close(alias);   // the set exists only while OK runs
    return handed;
}

std::function<QWidget*(const core::WindowArgs&)> QueryWindow::factory(QueryDeclaration declaration)
{
    return declaredFactory<QueryWindow>(std::move(declaration));
}

}  // namespace tav::framework
