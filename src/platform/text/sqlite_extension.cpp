// The BIG5 collation as a loadable SQLite extension, so that the sqlite3 shell (or any other
// SQLite program) can read and write tables whose indexes are declared COLLATE BIG5:
//
//     sqlite> .load build/tavbig5
//
// The comparison is the program's own (big5CompareUtf8), so rows written here land in the
// index at the place the program expects them.

#include "platform/text/big5.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

namespace {

int big5Collate(void*, int na, const void* a, int nb, const void* b)
{
    return tav::text::big5CompareUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

}  // namespace

// The entry point SQLite looks for first, whatever the module's file is called.
extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** errorMessage,
                                                                              const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    const int rc = sqlite3_create_collation_v2(db, "BIG5", SQLITE_UTF8, nullptr, big5Collate, nullptr);
    if (rc != SQLITE_OK && errorMessage)
        *errorMessage = sqlite3_mprintf("cannot register the BIG5 collation (%d)", rc);
    return rc;
}
