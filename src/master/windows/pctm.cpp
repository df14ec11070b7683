// The customer list: the customers of the code range, optionally those with the address
// text in any of their four addresses, by code; general or address style.
#include "core/tempfile.h"
#include "master/windows/master_lists.h"

namespace tav::master::windows {

namespace {

MasterListDecl declaration()
{
    MasterListDecl d;
    d.print.name = QStringLiteral("pctm");
    d.print.caption = QStringLiteral("客戶基本資料列印");
    d.print.report = QStringLiteral("rpctm");
    d.print.criteria = {
        {.kind = framework::ControlKind::getkey, .name = "address", .label = "地        址", .width = 50},
        {.kind = framework::ControlKind::opkey, .name = "style", .label = "列印方式", .items = {"一 般", "地 址"}, .start = 1},
    };
    d.rangeLabel = QStringLiteral("客戶代號 從");
    d.table = QStringLiteral("ctm");
    d.key = QStringLiteral("ctmno");
    d.order = QStringLiteral("ctmn");
    d.picker = QStringLiteral("seekctm");
    d.keyWidth = 10;
    return d;
}

}  // namespace

Pctm::Pctm() : MasterList(declaration()) {}

bool Pctm::prepareRun(framework::PrintRun& run, QVariantMap& variables)
{
    const QString address = criteria()->value(QStringLiteral("address")).toString().trimmed();
    QString where;
    QVariantList params;
    if (!address.isEmpty()) {
        // The text itself, not a pattern: instr finds it anywhere, case and all.
        where = QStringLiteral("instr(addressc, ?) > 0 OR instr(addresss, ?) > 0 OR instr(addresss2, ?) > 0 "
                               "OR instr(addresss3, ?) > 0");
        params = {address, address, address, address};
    }
    if (!selectRows(run, core::tempfile(QStringLiteral("C")), where, params, QStringLiteral("ctmno")))
        return false;
    const bool addressStyle = criteria()->value(QStringLiteral("style")).toInt() == 2;
    variables.insert(QStringLiteral("nTotpage"), -1.0);
    setReport(addressStyle ? QStringLiteral("rpctm1") : QStringLiteral("rpctm"));
    return true;
}

}  // namespace tav::master::windows
