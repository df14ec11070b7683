// Sales invoices saved per second, each with five goods lines linked to a shipment's five
// lines and one printed line, through the whole save (checks, the number taken under the
// range's lock in its own transaction, the audit rows, the transaction with the stock link
// and the forced writes), beside the baseline: the same rows written by plain INSERTs and
// the five stock-line UPDATEs in one transaction per invoice, on the same files.

#include "bench_site.h"

#include "core/init.h"
#include "core/site.h"
#include "core/startup.h"
#include "core/globals.h"
#include "core/settings_file.h"
#include "invoices/sales_invoice.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/transaction.h"
#include "platform/ui/answerer.h"
#include "schema/builders.h"
#include "schema/store_catalogue.h"

#include <QDate>

namespace {

using namespace tav;

constexpr int kShipments = 20000;

// The site both benchmarks share. A failed step leaves ok false, and the benchmarks then skip
// themselves instead of running on a half-made site.
struct Site {
    QTemporaryDir dir;
    bool ok = false;
    int nextShipment = 0;
    Site()
    {
        core::site().setRoot(dir.path());
        schema::installCatalogue();
        // The steps depend on their order, and && stops at the first that fails, so the databases
        // are opened only after they are built and the globals restored.
        ok = core::prepareSite(dir.path(), schema::buildSiteDatabases).ok && core::restoreGlobals(core::globals())
             && core::openDatabases();
        if (!ok)
            return;
        core::Init(2);
        store::Connection& c = store::connection();
        c.exec(QStringLiteral("INSERT INTO ga.company (titleno, recpform) VALUES ('C1', 1)"));
        // The AB range runs over all eight digits and starts with an empty count, so the saves
        // have 100,000,000 numbers to draw on.
        c.exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, rphead3, init3, final3, nowcount3, rphead2, init2, final2, "
                              "nowcount2) VALUES ('R1', 'C1', 'AB', '00000000', '99999999', '', 'CD', '00000000', '99999999', '')"));
        // One transaction around all 20,000 shipments and their 100,000 lines; otherwise each
        // INSERT would commit by itself and the set-up would take far longer.
        store::Transaction t({QStringLiteral("st")});
        for (int s = 0; s < kShipments; ++s) {
            const QString no = QStringLiteral("S%1").arg(s, 7, 10, QLatin1Char('0'));
            c.exec(QStringLiteral("INSERT INTO st.outp (tradeno, ctmno, taxmark) VALUES (?, 'K1', 1)"), {no});
            for (int l = 1; l <= 5; ++l)
                c.exec(QStringLiteral("INSERT INTO st.opitem (tradeno, line_no, goodno, tradeqty, saleprice) VALUES (?, ?, 'A01', 2, 10)"),
                       {no, l});
        }
        t.commit();
    }
    // Gives S0000000, S0000001 and so on to S0019999, then begins again at S0000000. The counter
    // belongs to the shared site, so the second benchmark goes on from where the first stopped.
    // The padding must match the numbers written in the constructor.
    QString shipment() { return QStringLiteral("S%1").arg(nextShipment++ % kShipments, 7, 10, QLatin1Char('0')); }
};

// Built at the first call and not at program start, because the site needs the QApplication that
// main() makes first. The first benchmark to ask pays for it before its timed loop.
Site& site()
{
    static Site s;
    return s;
}

void BM_SalesInvoiceSave(benchmark::State& state)
{
    Site& s = site();
    if (!s.ok) {
        state.SkipWithError("the site could not be made");
        return;
    }
    ui::Answerer boxes;
    store::DataSession session;
    // The cursors and the saver are made once, outside the timing, and used again for each
    // invoice.
    store::Cursor* h = session.openView(QStringLiteral("outrecp_v"));
    store::Cursor* goods = session.openView(QStringLiteral("outritem_v"));
    store::Cursor* printed = session.openView(QStringLiteral("outritem2_v"));
    invoices::DocumentSave saver(invoices::salesInvoiceDocument());
    for (auto _ : state) {
        const QString shipment = s.shipment();
        h->append();
        h->replace(QStringLiteral("recpdate"), QDate(2026, 4, 5));
        h->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
        h->replace(QStringLiteral("tradeno"), QStringLiteral("R1"));
        h->replace(QStringLiteral("recptype"), 1);
        // The line cursors still serve from the invoice before, so they are queried again after
        // the new header is in place and before its own lines are added.
        session.requery(QStringLiteral("outritem_v"));
        session.requery(QStringLiteral("outritem2_v"));
        for (int l = 1; l <= 5; ++l) {
            goods->appendRow({});
            goods->replace(QStringLiteral("line_no"), l);
            goods->replace(QStringLiteral("tradeno"), shipment);
            goods->replace(QStringLiteral("line2_no"), l);
            goods->replace(QStringLiteral("tradeqty"), 2);
            goods->replace(QStringLiteral("saleprice"), 10);
        }
        printed->appendRow({});
        printed->replace(QStringLiteral("line_no"), 1);
        printed->replace(QStringLiteral("goodname"), QStringLiteral("螺絲"));
        if (invoices::saveSalesInvoice(session, true, saver).end != invoices::SaveEnd::Saved) {
            // SkipWithError() does not leave the loop by itself, so the return is needed.
            state.SkipWithError("a save failed");
            return;
        }
    }
    // One iteration is one invoice, so the items per second reported are invoices per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_PlainInsertsPerInvoice(benchmark::State& state)
{
    Site& s = site();
    if (!s.ok) {
        state.SkipWithError("the site could not be made");
        return;
    }
    store::Connection& c = store::connection();
    qint64 n = 50000000;
    for (auto _ : state) {
        const QString shipment = s.shipment();
        // The XY head keeps these numbers apart from the AB and CD heads of the range that the
        // full save draws from.
        const QString number = QStringLiteral("XY%1").arg(++n, 8, 10, QLatin1Char('0'));
        // Both databases are named because the invoice rows go to one and the stock link to the
        // other; they are committed together, once per invoice, inside the timed loop.
        store::Transaction t({QStringLiteral("tax"), QStringLiteral("st")});
        // The closing 5 and 1 equal the numbers of goods lines and printed lines inserted below;
        // keep them in step with the loop.
        c.exec(QStringLiteral("INSERT INTO outrecp (recpno, recpdate, titleno, tradeno, recptype, imaxnop, imaxnor) "
                              "VALUES (?, '2026-04-05', 'C1', 'R1', 1, 5, 1)"),
               {number});
        for (int l = 1; l <= 5; ++l) {
            c.exec(QStringLiteral("INSERT INTO outritem (recpno, recpdate, line_no, tradeno, line2_no, tradeqty, saleprice, pkno) "
                                  "VALUES (?, '2026-04-05', ?, ?, ?, 2, 10, ?)"),
                   {number, l, shipment, l, l});
            // Finds the stock line by the same shipment and line number that the goods line above
            // was given.
            c.exec(QStringLiteral("UPDATE st.opitem SET recpno = ? WHERE tradeno = ? AND line_no = ?"), {number, shipment, l});
        }
        c.exec(QStringLiteral("INSERT INTO outritem2 (recpno, recpdate, line_no, goodname, pkno) VALUES (?, '2026-04-05', 1, '螺絲', 1)"),
               {number});
        t.commit();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Rates are taken from real time because a save waits on forced writes, and CPU time would leave
// that waiting out.
BENCHMARK(BM_SalesInvoiceSave)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_PlainInsertsPerInvoice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
