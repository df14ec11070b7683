/*
 * Gives two key boxes their start values from the lowest and highest key of a table, and builds
 * such a range ready for use. codeRangePicker sets the boxes' lookup properties and opens the
 * table in key order; when the picker is first shown, the base class calls fillStarts, which reads
 * those properties. They must therefore be set before the first show.
 */
#include "framework/panels/pchoice_w.h"

#include "core/param_catalogue.h"
#include "framework/base/stdforms.h"
#include "framework/base/window_access.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/slabel.h"
#include "framework/panels/pchoice_x.h"
#include "framework/rules/catalogue_sql.h"
#include "framework/rules/key_lookup.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"

#include <QHBoxLayout>

namespace tav::framework {

pchoice_w::pchoice_w(QWidget* parent, const QString& name) : RangePicker(parent, name)
{
    xbeginno = new bgetkey(this);
    xendno = new bgetkey(this);
    layOut(QStringLiteral("查詢代號 從"), xbeginno, xendno);
}

void pchoice_w::fillStarts()
{
    fillStart(xbeginno);
    fillStart(xendno);
}

void pchoice_w::fillStart(bgetkey* box)
{
    // Other values of pdispvalue leave the text as the window set it.
    if (box->pdispvalue != 1 && box->pdispvalue != 2)
        return;
    const bool last = box->pdispvalue == 2;
    store::DataSession& session = sessionOf(this);
    KeepSelected keep(session);
    if (core::markIs(core::param::mark61_slowcheck, "1")) {
        QVariant value;
        if (extremeValue(session, box->pshowselect, box->pshowkey, last, &value)) {
            const QString text = startValueText(value);
            // A successful query with an empty result writes one blank; a failed one leaves the
            // box untouched.
            box->setText(text.isEmpty() ? QStringLiteral(" ") : text);
        }
        return;
    }
    // The table as the window has it open (in its order), else opened now in stored order.
    store::Cursor* table = session.cursor(box->pshowselect);
    if (!table)
        table = session.openTable(box->pshowselect);
    if (!table || table->fieldIndex(box->pshowkey) < 0)
        return;
    // These are the ends of the order in force, so they are the lowest and highest key just when
    // the table is in ascending key order.
    const bool onRow = last ? table->goBottom() : table->goTop();
    box->setText(onRow && !table->eof() ? startValueText(table->value(box->pshowkey)) : QString());
}

pchoice_w* codeRangePicker(stdforms* window, const QString& name, const QString& label, const QString& table,
                           const QString& key, const QString& order, const QString& picker)
{
    auto* range = new pchoice_w(window, name);
    range->Slabel1->setText(label);
    for (bgetkey* box : {range->xbeginno, range->xendno}) {
        box->pshowform = picker;
        box->pshowselect = table;
        box->pshoworder = order;
        box->pshowkey = key;
    }
    range->xbeginno->pdispvalue = 1;
    range->xendno->pdispvalue = 2;
    // The table in key order, where the range's boxes take their start values.
    store::DataSession& session = window->session();
    // The result takes the table's name as its alias, which is how fillStart finds it again. It
    // holds the key column alone, with equal keys ordered by _rid. Without a table definition
    // nothing is opened here, and fillStart tries openTable itself.
    if (!session.used(table))
        if (const store::TableDef* t = store::findTable(table))
            session.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1, _rid").arg(key, sqlTableName(*t)), {}, table);
    return range;
}

}  // namespace tav::framework
