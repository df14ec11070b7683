#pragma once
// The browse cursor of an incremental-search browse, gathered as its caller gathers it: every
// row of the entity's table with all of its fields, typed as the catalogue declares them (so
// that names sort in BIG5 order and dates read as dates), and for four members one name
// looked up by a left outer join (a row without a match gets no name).

#include <QString>

namespace tav::store {
class Cursor;
class DataSession;
}

namespace tav::lookup {

// The rows of the browse window `window` ("lookoutrbrs", ...) as the cursor `alias` of
// `session`, in stored order; nullptr when the window is no browse of this system or the
// query fails (the session's lastError()).
store::Cursor* browseRows(store::DataSession& session, const QString& window, const QString& alias);

}  // namespace tav::lookup
