#pragma once
// Turning the login on while no user may open both the users window and the system-parameter
// window would lock everyone out, with the service console's marker the only way back. Both
// places that turn it on (the parameter window and the service console) ask here first, and
// the users window before it saves or deletes a user while the login is on.

#include <QString>
#include <QStringList>

namespace tav::core::windows {

// The rights cells of `usermark` and `setmark` as `useritem.funno` writes them ("10-05").
QStringList administrationCells();

// True when some user with a non-blank id, other than `besides` when it is given, holds, in
// `useritem`, the rights of the menu cells of both `usermark` and `setmark` (a right
// beginning with "0" denies, as at the menu). Reads the site's `tax` database, also while
// the connection is not open (the console runs before it is); a database that cannot be
// read counts as no such user.
bool someoneAdministers(const QString& besides = QString());

// False, after telling the user, when the login may not be turned on now.
bool loginMayBeTurnedOn();

}  // namespace tav::core::windows
