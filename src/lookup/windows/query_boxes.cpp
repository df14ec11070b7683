/*
 * Helpers shared by the query windows and pick lists: they find the window that owns a control,
 * move text, dates and codes in and out of its boxes, and look up names and date ranges in the
 * database. Boxes are addressed by control name through the window's control set. The SQL helpers
 * resolve table and field names through the catalogue first and give an empty result when that
 * fails.
 */
#include "lookup/windows/query_boxes.h"

#include "core/formatting.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "framework/controls/simple_controls.h"
#include "framework/rules/catalogue_sql.h"
#include "framework/rules/input_mask.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/text/big5.h"
#include "registers/cell_rules.h"

#include <QSqlQuery>

namespace tav::lookup::windows {

// The search starts at the control itself and climbs its parents; a null control, or one outside
// any query window, gives null.
framework::QueryWindow* queryOf(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
        if (auto* q = qobject_cast<framework::QueryWindow*>(w))
            return q;
    return nullptr;
}

// Cutting comes before padding, so long and short input both end at `width` positions, counted in
// Big5: "A01" at width 10 gains seven blanks.
QString boxText(const framework::QueryWindow& w, const QString& box, int width)
{
    return text::big5Pad(text::big5Left(w.controls()->value(box).toString(), width), width);
}

QDate boxDate(const framework::QueryWindow& w, const QString& box)
{
    return core::textDate(w.controls()->value(box).toString().trimmed());
}

void showDate(framework::QueryWindow& w, const QString& box, const QDate& date)
{
    w.controls()->setValue(box, core::dateText(date));
}

// An unknown table or field, or a failed query, gives two null dates. So does a table without
// dated rows, where min and max return NULL.
std::pair<QDate, QDate> dateSpan(const QString& table, const QString& field)
{
    const store::TableDef* t = store::findTable(table);
    std::vector<store::FieldDef> f;
    if (!t || !framework::catalogueFields(*t, {field}, &f))
        return {};
    QSqlQuery q(store::connection().db());
    // Blank dates are left out because an empty string would sort first and become the minimum.
    // Comparing as text is enough, since ISO dates sort in calendar order.
    if (!q.exec(QStringLiteral("SELECT min(%1), max(%1) FROM %2 WHERE %1 <> ''").arg(f.front().name, framework::sqlTableName(*t))) ||
        !q.next())
        return {};
    return {QDate::fromString(q.value(0).toString(), Qt::ISODate), QDate::fromString(q.value(1).toString(), Qt::ISODate)};
}

// `found` may be null. It tells a missing row from a row whose name is blank, as both return empty
// text. If several rows share the code, the lowest `_rid` wins.
QString nameOf(const QString& table, const QString& key, const QString& name, const QString& code, bool* found)
{
    const store::TableDef* t = store::findTable(table);
    std::vector<store::FieldDef> f;
    QString shown;
    bool hit = false;
    if (t && framework::catalogueFields(*t, {key, name}, &f)) {
        QSqlQuery q(store::connection().db());
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY _rid LIMIT 1").arg(f[1].name, framework::sqlTableName(*t), f[0].name));
        q.addBindValue(code.trimmed());
        hit = q.exec() && q.next();
        if (hit)
            shown = q.value(0).toString();
    }
    if (found)
        *found = hit;
    return shown;
}

void fillCodeList(framework::QueryWindow& w, const QString& box, const QString& table, const QString& code,
                  const QString& name)
{
    auto* list = w.controls()->control<framework::combo>(box);
    if (!list)
        return;
    list->clear();
    list->setEditable(true);   // a code may also be typed
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(18);   // long texts show in the drop-down, not in the box
    // The blank first entry means no choice, and it is the one selected at the end.
    list->addItem(QString());
    for (const QStringList& row : registers::codeRows(table, code, name))
        list->addItem(row.value(0) + QLatin1Char(' ') + row.value(1));
    list->setCurrentIndex(0);
}

// Undoes the "code name" text made by `fillCodeList` by keeping what precedes the first space, so
// a code must not contain one. A typed code without a name comes back whole.
QString listCode(const framework::QueryWindow& w, const QString& box)
{
    return w.controls()->value(box).toString().trimmed().section(QLatin1Char(' '), 0, 0);
}

framework::GridColumn amountColumn(const QString& field, const QString& caption)
{
    // `field` is captured by value because the callback outlives this call. The picture comes from
    // the global `camopic`, or is built from the parameters when that is blank.
    return {QString(), caption, [field](const framework::GridRow& row) {
                QString mask = core::globals().text(QStringLiteral("camopic")).trimmed();
                if (mask.isEmpty())
                    mask = core::getimk(14, core::mark(core::param::mark203_amtdec));
                return framework::InputMask(mask, true).formatNumber(row(field).toDouble());
            }};
}

// Names without a matching control are skipped.
void enableBoxes(framework::QueryWindow& w, const QStringList& boxes, bool enabled)
{
    for (const QString& b : boxes)
        if (QWidget* c = w.controls()->control(b))
            c->setEnabled(enabled);
}

}  // namespace tav::lookup::windows
