#pragma once
// The Qt SQL driver of the SQL pass-through: statements over the ODBC driver manager
// (unixODBC) on one connection. The connection string reaches the driver manager as it
// stands. Statements, bound texts and the texts read back travel as UTF-8 through the
// narrow entry points, every bound text with its exact length and no terminator, whatever
// the driver (a wide-character path of a driver may add a terminator to a text it stores
// or drop the end of one it hands back). Results are read forward only.

#include <QSqlDriver>
#include <memory>

namespace tav::core {

struct OdbcLink;

class OdbcDriver final : public QSqlDriver {
public:
    OdbcDriver();
    ~OdbcDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    // `db` is the connection string; the other arguments are not used.
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& options) override;
    void close() override;
    QSqlResult* createResult() const override;

    // Manual transactions: automatic commit off until the commit or the rollback.
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

private:
    bool endTransaction(bool commit);
    std::unique_ptr<OdbcLink> m_link;
};

}  // namespace tav::core
