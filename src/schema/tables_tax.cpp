// The 44 tables of tax in their order of creation.
#include "schema/catalogue_parts.h"
#include "schema/tables_tax_parts.h"

#include <QtGlobal>

namespace tav::schema::parts {

namespace {

// The order in which the builder creates the tables (and reports them on its status line).
constexpr const char* kCreationOrder[] = {
    "recpseq",  "seqno",    "oseqno",  "outritem2", "outrecp",  "inprecp",  "outritem", "inpritem", "taxmark",
    "obrecp",   "obritem",  "ipbrecp", "ipbritem",  "datype",   "rphead",   "tmarkdbf", "useritem", "usermark",
    "taxarea",  "elsrecp",  "trecp",   "elsritem",  "rpfmt",    "rpfmt2",   "tax",      "stax",     "tranout",
    "saletype", "waker",    "recpitem", "addr",     "busitype", "tpay",     "busidbf",  "business", "busi401",
    "helpkv",   "phrase",   "obseqno", "ibseqno",   "trecitem", "rphitem",  "tobseqno", "tseqno",
};

}  // namespace

// Collects the tables from the three subject lists and moves them into the sequence of
// kCreationOrder by name. The two must match one to one: a new table needs an entry in both, and a
// mismatch in either direction ends the program at the first call.
std::vector<store::TableDef> taxTables()
{
    std::vector<store::TableDef> declared = taxDocumentTables();
    // The vector returned by each part lives until its inner loop ends, so its definitions can be
    // moved out instead of copied. The order of the parts has no effect on the result.
    for (auto* part : {&taxRegisterTables, &taxReturnTables})
        for (store::TableDef& t : part())
            declared.push_back(std::move(t));

    // Each table found is taken out of declared, so what is left there after the loop is exactly
    // what the order does not name.
    std::vector<store::TableDef> ordered;
    for (const char* name : kCreationOrder) {
        // The comparison is exact and case-sensitive, so Waker would not find waker.
        auto it = std::find_if(declared.begin(), declared.end(),
                               [&](const store::TableDef& t) { return t.name == QLatin1String(name); });
        // Also reached when a name stands twice in the order, because its table was already taken
        // out the first time.
        if (it == declared.end())
            qFatal("schema: table %s of tax is not declared", name);
        // The move has to come before the erase, which destroys the element and makes the iterator
        // invalid.
        ordered.push_back(std::move(*it));
        declared.erase(it);
    }
    // Catches a table missing from the order as well as one declared twice, whose second copy
    // stays behind. Only the first such name is reported, so several omissions show up one run at
    // a time.
    if (!declared.empty())
        qFatal("schema: table %s of tax has no place in the order of creation", qPrintable(declared.front().name));
    return ordered;
}

}  // namespace tav::schema::parts
