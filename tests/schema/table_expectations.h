#pragma once
// Every table of tax, st and ga as the written structure gives it, typed apart from the
// catalogue in a notation of its own:
//   fields  "name:TYPE ..." with C<w>, N<w>.<d>, D, I, L, M, in table order;
//   tags    "name=key; ..." in order of creation, " !deleted" for the FOR NOT DELETED()
//           filter and " !unique" for the primary key.
// The list stands in the order of creation, database by database.

#include <vector>

namespace tav::test {

struct TableExpectation {
    const char* database;
    const char* table;
    const char* fields;
    const char* tags;
};

const std::vector<TableExpectation>& tableExpectations();

}  // namespace tav::test
