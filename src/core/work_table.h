#pragma once
// Work tables: tables that a window builds for itself under a temporary name. They live in
// the connection's temporary schema, so no other workstation sees them and they go with
// the program.

#include "platform/store/data_session.h"
#include "platform/store/schema_def.h"

#include <QString>
#include <QStringList>

namespace tav::core {

// Creates the work table `name` (a temporary file name from tempfile "F", or a bare name)
// with the fields `fieldDefs` ("recpno C(8)", "amount N(14,3)", "enddate D(8)" ...) in that
// order, and opens it in `session` under the bare name as alias; the caller's selected
// alias is selected again. A work table of that name is replaced. False, with a message in
// lastWorkTableError(), when a field definition is malformed or the table cannot be made.
bool createdbf(store::DataSession& session, const QString& name, const QStringList& fieldDefs);

// The work table of a temporary file name or bare name, nullptr when none was made.
const store::TableDef* workTable(const QString& name);
// Drops the work table (its rows go with it); nothing when there is none.
void dropWorkTable(const QString& name);

// The bare name of a temporary file name: its last path part.
QString workTableName(const QString& name);

QString lastWorkTableError();

}  // namespace tav::core
