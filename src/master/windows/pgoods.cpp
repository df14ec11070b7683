// The goods list: the goods of the code range, of one kind when one is chosen or typed, by
// code; nothing printed when none qualifies.
#include "core/param_catalogue.h"
#include "core/tempfile.h"
#include "framework/controls/simple_controls.h"
#include "framework/rules/fixed_width.h"
#include "master/windows/master_lists.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"

namespace tav::master::windows {

namespace {

MasterListDecl declaration()
{
    MasterListDecl d;
    d.print.name = QStringLiteral("pgoods");
    d.print.caption = QStringLiteral("貨品基本資料列印");
    d.print.report = QStringLiteral("rpgoods");
    d.print.criteria = {{.kind = framework::ControlKind::combo, .name = "kindno", .label = "貨品類別"}};
    d.rangeLabel = QStringLiteral("貨品代號 從");
    d.table = QStringLiteral("goods");
    d.key = QStringLiteral("goodno");
    d.order = QStringLiteral("goodn");
    d.picker = QStringLiteral("seekgood");
    d.keyWidth = 20;
    return d;
}

}  // namespace

Pgoods::Pgoods() : MasterList(declaration())
{
    // The kinds in the order they were stored; a kind not in the list may be typed.
    auto* kinds = criteria()->control<framework::combo>(QStringLiteral("kindno"));
    kinds->setEditable(true);
    kinds->addItem(QString());
    const QString alias = core::tempfile(QStringLiteral("C"));
    if (store::Cursor* c = session().query(QStringLiteral("SELECT kindno FROM st.kind ORDER BY _rid"), {}, alias)) {
        for (bool more = c->goTop(); more && !c->eof(); more = c->skip())
            kinds->addItem(framework::rightTrimmed(c->value(0).toString()));
        session().close(alias);
    }
    kinds->setCurrentIndex(0);
}

bool Pgoods::prepareRun(framework::PrintRun& run, QVariantMap& variables)
{
    const QString kind = framework::rightTrimmed(text::big5Left(criteria()->value(QStringLiteral("kindno")).toString(), 10));
    store::Cursor* rows = kind.trimmed().isEmpty()
                              ? selectRows(run, core::tempfile(QStringLiteral("C")), QString(), {}, QStringLiteral("goodno"))
                              : selectRows(run, core::tempfile(QStringLiteral("C")), QStringLiteral("kindno = ?"), {kind},
                                           QStringLiteral("goodno"));
    if (!rows)
        return false;
    if (rows->rowCount() == 0) {
        ui::msgbox(QStringLiteral("W無此資料"));
        return false;
    }
    variables.insert(QStringLiteral("cPridec"), core::mark(core::param::mark202_pricedec));   // the prices' decimals
    variables.insert(QStringLiteral("nTotpage"), -1.0);
    return true;
}

}  // namespace tav::master::windows
