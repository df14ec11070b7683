/*
 * Gives the master lists their shared key range and row selection. The constructor sets up both
 * range boxes from the declaration and opens the table in key order for their start values. When a
 * list prepares its run, selectRows reads the range ends through rangeEnd and combines them with
 * the list's own condition and order.
 */
#include "master/windows/master_list.h"

#include "framework/controls/bgetkey.h"
#include "framework/controls/slabel.h"
#include "framework/panels/pchoice_w.h"
#include "framework/rules/catalogue_sql.h"
#include "framework/rules/fixed_width.h"
#include "platform/store/catalogue.h"
#include "platform/store/data_session.h"
#include "platform/store/failure_cause.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"

#include <QVBoxLayout>

namespace tav::master::windows {

// The base reads declaration.print before m_decl takes over the rest, because C++ initialises
// bases before members; the move therefore comes after that read.
MasterList::MasterList(MasterListDecl declaration)
    : PrintWindow(declaration.print), m_decl(std::move(declaration)), m_range(new framework::pchoice_w(this))
{
    m_range->Slabel1->setText(m_decl.rangeLabel);
    for (framework::bgetkey* box : {m_range->xbeginno, m_range->xendno}) {
        box->pshowform = m_decl.picker;
        box->pshowselect = m_decl.table;
        box->pshoworder = m_decl.order;
        box->pshowkey = m_decl.key;
    }
    // The master table in key order, where the range's boxes take their start: the lowest
    // and the highest key.
    if (const store::TableDef* table = store::findTable(m_decl.table))
        session().query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1, _rid").arg(m_decl.key, framework::sqlTableName(*table)), {},
                        m_decl.table);
    m_range->xbeginno->pdispvalue = 1;
    m_range->xendno->pdispvalue = 2;
    // Index 0 puts the range above whatever the base window has already laid out. With another
    // kind of layout the range would get no place in it.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertWidget(0, m_range);
}

// With a key width of 10, "C001" and six blanks become "C001", and a text of twelve Latin letters
// is cut to its first ten.
QString MasterList::rangeEnd(bool last) const
{
    // Compared as texts of the key's width: cut there; the stored keys carry no trailing
    // blanks, so neither does the end.
    const QString typed = (last ? m_range->xendno : m_range->xbeginno)->text();
    return framework::rightTrimmed(text::big5Left(typed, m_decl.keyWidth));
}

store::Cursor* MasterList::selectRows(framework::PrintRun& run, const QString& alias, const QString& where,
                                      const QVariantList& params, const QString& orderBy)
{
    const store::TableDef* table = store::findTable(m_decl.table);
    if (!table) {
        ui::msgbox(QStringLiteral("W找不到資料表:") + m_decl.table);
        return nullptr;
    }
    QStringList fields;
    // The columns follow the order of table->fields, the same list that run.query receives, so the
    // two stay in step.
    for (const store::FieldDef& f : table->fields)
        fields << f.name;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 BETWEEN ? AND ?")
                      .arg(fields.join(QLatin1String(", ")), framework::sqlTableName(*table), m_decl.key);
    // The brackets keep an OR inside where from reaching past the range condition.
    if (!where.isEmpty())
        sql += QStringLiteral(" AND (") + where + QLatin1Char(')');
    // _rid comes last in every case, so rows with equal sort values keep a fixed order.
    sql += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? QStringLiteral("_rid") : orderBy + QStringLiteral(", _rid"));
    // The range ends come first because their placeholders stand before those of where.
    store::Cursor* rows = run.query(sql, QVariantList{rangeEnd(false), rangeEnd(true)} + params, alias, table->fields);
    if (!rows) {
        ui::msgbox(store::withCause(QStringLiteral("W資料無法讀取"), run.session().lastError()));
        return nullptr;
    }
    run.session().select(alias);
    return rows;
}

}  // namespace tav::master::windows
