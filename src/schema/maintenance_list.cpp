/*
 * Holds the fixed table list and decides which of its databases a step works on.
 * processedDatabases filters the list through skippedAsLinked, reading the parameters anew at each
 * call, and hands out pointers into the list itself.
 */
#include "schema/maintenance_list.h"

#include "core/param_catalogue.h"

namespace tav::schema {

const std::vector<MaintenanceDatabase>& maintenanceList()
{
    // Built once and kept until the program ends. The rebuild finds its databases by comparing
    // addresses with these elements, so a copied list would match none of them. The counts 14, 2
    // and 44 add up to kMaintenanceTables and must change together with it.
    static const std::vector<MaintenanceDatabase> list{
        {QStringLiteral("ST"), QStringLiteral("st"),
         QStringList{"CTM", "GOODS", "IBITEM", "INP", "INPBACK", "IPITEM", "KIND", "OBITEM", "OPITEM", "OUTBACK",
                     "OUTP", "SALES", "SUP", "TKIND"}},
        {QStringLiteral("GA"), QStringLiteral("ga"), QStringList{"COMPANY", "DEPT"}},
        {QStringLiteral("TAX"), QStringLiteral("tax"),
         QStringList{"addr",     "busi401",  "busidbf",   "business", "busitype", "datype",   "elsrecp",
                     "elsritem", "inprecp",  "inpritem",  "ipbrecp",  "ipbritem", "obrecp",   "obritem",
                     "oseqno",   "outrecp",  "outritem",  "outritem2", "recpitem", "recpseq", "rpfmt",
                     "rpfmt2",   "rphead",   "rphitem",   "saletype", "seqno",    "stax",     "tax",
                     "taxarea",  "taxmark",  "tmarkdbf",  "tpay",     "tranout",  "trecitem", "trecp",
                     "useritem", "usermark", "waker",     "helpkv",   "phrase",   "obseqno",  "ibseqno",
                     "tobseqno", "tseqno"}},
    };
    return list;
}

bool skippedAsLinked(const MaintenanceDatabase& database)
{
    const bool stockLinked = core::markIs(core::param::mark213_erpstock, "1");
    if (database.database == QLatin1String("st"))
        return stockLinked;
    if (database.database == QLatin1String("ga"))
        return stockLinked || core::markIs(core::param::mark333_erpgl, "1");
    return false;
}

std::vector<const MaintenanceDatabase*> processedDatabases()
{
    std::vector<const MaintenanceDatabase*> out;
    for (const MaintenanceDatabase& d : maintenanceList())
        if (!skippedAsLinked(d))
            out.push_back(&d);
    return out;
}

QString progressText(int done)
{
    // Multiplying comes before the whole-number division: 17 tables give 1700 / 60 = 28, whereas
    // 17 / 60 would already be 0.
    return QStringLiteral("%1%").arg(done * 100 / kMaintenanceTables, 4);
}

}  // namespace tav::schema
