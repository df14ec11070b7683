// tav_sql_servers start|stop <state file>: starts the private database servers of the tests
// once before the test programs that use them, and stops them by their pids after them.

#include "support/sql_servers.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("start") && args[1] != QLatin1String("stop"))) {
        std::fprintf(stderr, "usage: tav_sql_servers start|stop <state file>\n");
        return 2;
    }
    if (args[1] == QLatin1String("stop")) {
        tav::test::stopSqlServers(args[2]);
        return 0;
    }
    QString why;
    if (!tav::test::startSqlServers(args[2], false, &why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    return 0;
}
