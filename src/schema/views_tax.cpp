// The 42 views of the tax database, in their order of creation.
#include "schema/catalogue_parts.h"
#include "schema/view_builder.h"

namespace tav::schema::parts {

std::vector<store::ViewDef> taxViews()
{
    const DatabaseViews tax(QStringLiteral("tax"));
    return {
        // Bought ranges: the pick window shows the period's months cut to six positions;
        // nothing is written back, so the table keeps them whole.
        tax.search("recpseq", "tradeno").narrowed("brecpmoth", 6).narrowed("erecpmoth", 6).everyFieldUpdatable(),
        // Sales invoices: both line tables are keyed by invoice and pkno, ordered by line_no.
        tax.header("outrecp", {"recpno"}),
        tax.item("outritem", "outrecp_v", "recpno", {"recpno", "pkno"}, {"line_no"}),
        tax.item("outritem2", "outrecp_v", "recpno", {"recpno", "pkno"}, {"line_no"}),
        tax.search("outrecp", "recpno"),
        // Purchase invoices, sales and purchase returns and allowances.
        tax.header("inprecp", {"recpno"}),
        tax.search("inprecp", "recpno").everyFieldUpdatable(),
        tax.item("inpritem", "inprecp_v", "recpno", {"recpno", "line_no"}, {"recpno", "line_no"}),
        tax.header("obrecp", {"billno"}),
        tax.item("obritem", "obrecp_v", "billno", {"billno", "line_no"}, {"billno", "line_no"}),
        tax.header("ipbrecp", {"billno"}),
        tax.item("ipbritem", "ipbrecp_v", "billno", {"billno", "line_no"}, {"billno", "line_no"}),
        tax.search("ipbrecp", "billno").withoutUpdatableTables(),
        tax.search("obrecp", "billno").withoutUpdatableTables(),
        // Input register.
        tax.header("elsrecp", {"billno"}),
        tax.search("elsrecp", "billno"),
        // Returns: the pickers' own subsets, the date second.
        tax.search("business", "appno").columns({"appno", "datadate", "titleno", "titlename"}),
        tax.search("busi401", "appno").columns({"appno", "datadate", "titleno", "titlename", "recpdatey", "recpdatem",
                                                "brecpmoth", "erecpmoth"}),
        tax.item("elsritem", "elsrecp_v", "billno", {"billno", "line_no"}, {"billno", "line_no"}),
        // Users and their rights rows.
        tax.item("useritem", "usermark_v", "logno", {"logno", "funno"}, {"logno", "funno"}),
        tax.header("usermark", {"logno"}),
        // Track periods; their tracks are ordered by the period alone.
        tax.header("rphead", {"monthno"}),
        tax.item("rphitem", "rphead_v", "monthno", {"monthno", "line_no"}, {"monthno"}),
        // Output register.
        tax.header("trecp", {"billno"}),
        tax.search("trecp", "billno").everyFieldUpdatable(),
        tax.item("trecitem", "trecp_v", "billno", {"billno", "line_no"}, {"billno", "line_no"}),
        // The register import's work cursor.
        tax.cursor("tranout", "tranout_sv", {"billno", "line_no"}),
        // Clerks: the one search view that writes back.
        tax.search("waker", "wakerno").keyedBy({"wakerno"}).everyFieldUpdatable().sendingUpdates(),
        tax.header("waker", {"wakerno"}),
        tax.search("saletype", "typeno"),
        tax.header("saletype", {"typeno"}),
        // Sub-ranges of the current bought range.
        tax.item("recpitem", "recpseq_v", "tradeno", {"tradeno", "line_no"}, {"tradeno", "line_no"}),
        tax.header("recpseq", {"tradeno"}),
        tax.search("rphead", "monthno"),
        tax.search("addr", "serno"),
        tax.search("helpkv", "helpno").everyFieldUpdatable(),
        tax.header("phrase", {"phraseno"}),
        // The zero-rate details: every output-register line, ordered by entry alone.
        tax.header("trecitem", {"billno", "line_no"}).named("outrecp0_v").orderedBy({"billno"}),
        // The track import's work cursor.
        tax.cursor("rphitem", "rphitem_cv", {"monthno", "line_no"}),
        tax.search("usermark", "logno").firstColumns(4).everyFieldUpdatable(),
        // The 403 and 401 returns as the return windows enter them.
        tax.header("business", {"appno"}),
        tax.header("busi401", {"appno"}),
    };
}

}  // namespace tav::schema::parts
