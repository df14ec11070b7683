/*
 * Prints a saved 403 or 401 return, or the payment slip for its tax, from one window class set up
 * by a `PrintKind`. A run first fills the variables that both printouts share, then branches on
 * the chosen print kind; each branch adds its own variables, queries the rows, sets the report and
 * selects the cursor that the report runs over. The return's serial, the company code and the tax
 * payable come from the program's globals, which must be set before the window prints.
 */
#include "filing/windows/pbusi.h"

#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/tempfile.h"
#include "filing/payment_slip.h"
#include "framework/controls/simple_controls.h"
#include "framework/rules/fixed_width.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"

#include <QSqlQuery>

namespace tav::filing::windows {

namespace {

using framework::ControlKind;
using framework::rightTrimmed;

// One slip report serves both forms; it is not part of `PrintKind`.
const QString kSlipReport = QStringLiteral("rpbusi401a");

framework::PrintDeclaration declaration(const PrintKind& k)
{
    framework::PrintDeclaration d;
    d.name = k.name;
    d.caption = k.caption;
    // A starting value: each successful run replaces it through `setReport`.
    d.report = k.plainReport;
    d.criteria = {
        {.kind = ControlKind::opkey, .name = "printkind", .label = "列印種類", .items = {"申報書", "繳款書"},
         .place = {.row = 0, .column = 0}},
        {.kind = ControlKind::opkey, .name = "rtype", .label = "申  報  別", .items = {"按月", "按期"},
         .place = {.row = 0, .column = 1}},
        // The slip's account cells take digits: the box takes nothing else.
        {.kind = ControlKind::getkey, .name = "account", .label = "劃撥帳號", .width = 8, .mask = "99999999",
         .place = {.row = 1, .column = 0}},
    };
    d.size = QSize(520, 260);
    return d;
}

// The company's fields by its code; an empty map when no company has it.
QVariantMap companyRow(const QString& titleno)
{
    const QString sql = QStringLiteral("SELECT idno, titlename, taxno, president, addresss, busitypeno, tpayno, areano "
                                       "FROM %1.company WHERE titleno = ?")
                            .arg(store::Connection::schemaOf(QStringLiteral("ga")));
    // `prepared` hands back a reference to a query that outlives this call, so it is released by
    // `finish` below once the values are copied.
    QSqlQuery& q = store::connection().prepared(sql);
    q.addBindValue(rightTrimmed(titleno));
    QVariantMap out;
    if (q.exec() && q.next()) {
        // These names must stay in the order of the SELECT list, as the values are read by
        // position.
        const QStringList names{"idno", "titlename", "taxno", "president", "addresss", "busitypeno", "tpayno", "areano"};
        for (int i = 0; i < names.size(); ++i)
            out.insert(names[i], rightTrimmed(q.value(i).toString()));
    }
    q.finish();
    return out;
}

}  // namespace

// The kind is a function-local static, so the reference handed to a window stays valid for the
// whole run of the program.
const PrintKind& printKind403()
{
    static const PrintKind k{ReturnForm::f403, "pbusi403", "403申報書列印視窗", "rpbusi403", "rpbusi403x", "403"};
    return k;
}

const PrintKind& printKind401()
{
    static const PrintKind k{ReturnForm::f401, "pbusi401", "401申報書列印視窗", "rpbusi401", "rpbusi401x", "401"};
    return k;
}

pbusi::pbusi(const PrintKind& kind) : PrintWindow(declaration(kind)), m_kind(kind)
{
    if (auto* kindGroup = criteria()->control<framework::opkey>(QStringLiteral("printkind")))
        connect(kindGroup, &framework::opkey::valueChanged, this, [this] { printKindChosen(); });
    // Called once by hand, because the signal fires on a change and the two slip boxes need their
    // state from the start.
    printKindChosen();
}

void pbusi::printKindChosen()
{
    // The value counts the items from 1, so 2 is the second one, the payment slip; the filing kind
    // and the account are of use to it alone.
    const bool slip = criteria()->value(QStringLiteral("printkind")).toInt() == 2;
    for (const char* name : {"rtype", "account"})
        criteria()->control(QLatin1String(name))->setEnabled(slip);
}

bool pbusi::prepareRun(framework::PrintRun& run, QVariantMap& variables)
{
    // This is the company of the globals; the return branch looks up the company again by the code
    // in the saved row.
    const QVariantMap company = companyRow(core::globals().text(QStringLiteral("cTitleno")));
    variables.insert(QStringLiteral("cTtype"), m_kind.type);
    variables.insert(QStringLiteral("cIdno"), company.value(QStringLiteral("idno")).toString());
    variables.insert(QStringLiteral("cTitlename"), company.value(QStringLiteral("titlename")).toString());
    variables.insert(QStringLiteral("cTaxno"), company.value(QStringLiteral("taxno")).toString());
    variables.insert(QStringLiteral("cPresident"), company.value(QStringLiteral("president")).toString());
    variables.insert(QStringLiteral("cAddresss"), company.value(QStringLiteral("addresss")).toString());
    variables.insert(QStringLiteral("nRtype"), double(criteria()->value(QStringLiteral("rtype")).toInt()));
    // Has to be in place before the branch below, since the slip reads the account back from
    // `variables`.
    variables.insert(QStringLiteral("lcATax"), criteria()->value(QStringLiteral("account")).toString().trimmed());
    for (const char* name : {"dBrecpmoth", "dErecpmoth"})
        variables.insert(QLatin1String(name), core::globals().text(QLatin1String(name)));
    variables.insert(QStringLiteral("nTotpage"), -1.0);
    // False from either branch means that its message has been shown and the run is not to go on.
    return criteria()->value(QStringLiteral("printkind")).toInt() == 2 ? prepareSlip(run, variables)
                                                                       : prepareReturn(run, variables);
}

bool pbusi::prepareReturn(framework::PrintRun& run, QVariantMap& variables)
{
    // A generated alias names this run's rows, and the same name is selected at the end.
    const QString alias = core::tempfile(QStringLiteral("C"));
    store::Cursor* rows = run.query(QStringLiteral("SELECT * FROM main.%1 WHERE appno = ?").arg(returnTable(m_kind.form)),
                                    {rightTrimmed(core::globals().text(QStringLiteral("cAppno")))}, alias);
    if (!rows) {
        ui::msgbox(QStringLiteral("W") + run.session().lastError());
        return false;
    }
    rows->goTop();
    // A serial without a saved row gives an empty map, the same as a company code that is not
    // found, so the one test below covers both.
    const QVariantMap company =
        rows->eof() ? QVariantMap() : companyRow(rows->value(QStringLiteral("titleno")).toString());
    if (company.isEmpty()) {
        ui::msgbox(QStringLiteral("W找不到公司資料，請查明"));
        return false;
    }
    // The report gets a number, not the code: 1 for type "2" and 0 for any other, blank included.
    variables.insert(QStringLiteral("nBusitype"), company.value(QStringLiteral("busitypeno")) == QLatin1String("2") ? 1.0 : 0.0);
    variables.insert(QStringLiteral("cTpayno"), company.value(QStringLiteral("tpayno")).toString());
    // An area code without a row gives an empty name, and the title is then printed without it.
    const QString area = rightTrimmed(store::connection()
                                          .scalar(QStringLiteral("SELECT areaname FROM main.taxarea WHERE areano = ?"),
                                                  {company.value(QStringLiteral("areano"))})
                                          .toString())
                             .trimmed();
    variables.insert(QStringLiteral("cAreaname"),
                     area + QStringLiteral("營業人銷售額與稅額申報書 ( %1 )").arg(m_kind.type));
    // The mark is read at each run, so a change of paper takes effect without reopening the
    // window.
    setReport(core::markIs(core::param::mark352_preprinted, "1") ? m_kind.preprintedReport : m_kind.plainReport);
    // The report runs over the session's selected cursor, so the alias has to be selected after
    // the query has filled it.
    run.session().select(alias);
    return true;
}

bool pbusi::prepareSlip(framework::PrintRun& run, QVariantMap& variables)
{
    // The amount comes from the globals and not from the saved row, so the slip shows the figure
    // that was set there last.
    const double payable = core::globals().number(QStringLiteral("nTotTax"));
    if (payable <= 0) {
        ui::msgbox(QStringLiteral("W應繳稅額為負數或 0"));
        return false;
    }
    // The payable amount and the account are split into the slip's cells, each of which becomes a
    // report variable; a cell named like a variable already present would replace it.
    const QVariantMap cells = slipVariables(slipCells(qint64(payable), variables.value(QStringLiteral("lcATax")).toString()));
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        variables.insert(it.key(), it.value());
    // One slip: the report runs over one row, its company's code.
    const QString alias = core::tempfile(QStringLiteral("C"));
    // The query reads no table: it makes a single row out of the bound company code, which gives
    // the report exactly one pass.
    if (!run.query(QStringLiteral("SELECT ? AS titleno"), {rightTrimmed(core::globals().text(QStringLiteral("cTitleno")))},
                   alias)) {
        ui::msgbox(QStringLiteral("W") + run.session().lastError());
        return false;
    }
    setReport(kSlipReport);
    run.session().select(alias);
    return true;
}

}  // namespace tav::filing::windows
