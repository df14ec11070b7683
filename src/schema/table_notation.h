#pragma once
// A compact way of declaring tables: a field list as one string, tags as short calls.
//
//   table("tax", "outritem",
//         "recpno C(10), recpdate D, line_no N(5,1), goodname C(40) zh, pkno I",
//         {tag("outritemn", "line_no"), tagNotDeleted("outritempk", "recpno + STR(pkno, 5, 0)")})
//
// Types: C(w), N(w) or N(w,d), D, I, L, M. After the type, `zh` marks text that may hold
// Chinese (ordered and compared by the BIG5 collation) and `null` a field that accepts null.

#include "platform/store/schema_def.h"

#include <vector>

namespace tav::schema::notation {

// The fields of a list; a malformed list is a programming error and stops the program
// with the offending text (every test that reads the catalogue finds it).
std::vector<store::FieldDef> fields(const char* list);

store::TagDef tag(const char* name, const char* key);
// A tag that was filtered to rows not deleted: a plain index here, since a delete removes the row.
store::TagDef tagNotDeleted(const char* name, const char* key);
// The one primary key of the system: unique, and filtered like tagNotDeleted.
store::TagDef primaryKey(const char* name, const char* key);

store::TableDef table(const char* database, const char* name, const char* fieldList,
                      std::vector<store::TagDef> tags = {});

}  // namespace tav::schema::notation
