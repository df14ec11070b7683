// The supplier list: the suppliers of the code range in the order they were stored.
#include "core/tempfile.h"
#include "master/windows/master_lists.h"

namespace tav::master::windows {

namespace {

MasterListDecl declaration()
{
    MasterListDecl d;
    d.print.name = QStringLiteral("psup");
    d.print.caption = QStringLiteral("廠商基本資料列印");
    d.print.report = QStringLiteral("rpsup");
    d.rangeLabel = QStringLiteral("廠商代號 從");
    d.table = QStringLiteral("sup");
    d.key = QStringLiteral("supno");
    d.order = QStringLiteral("supn");
    d.picker = QStringLiteral("seeksup");
    d.keyWidth = 10;
    return d;
}

}  // namespace

Psup::Psup() : MasterList(declaration()) {}

bool Psup::prepareRun(framework::PrintRun& run, QVariantMap& variables)
{
    if (!selectRows(run, core::tempfile(QStringLiteral("C")), QString(), {}, QString()))
        return false;
    variables.insert(QStringLiteral("nTotpage"), -1.0);
    return true;
}

}  // namespace tav::master::windows
