#pragma once
// The Qt SQL driver of the SQL pass-through: statements over the ODBC driver manager
// (unixODBC) on one connection. The connection string reaches the driver manager as it
// stands; every bound text goes with its exact length and no terminator, whatever the
// driver; statements and texts travel as UTF-16 to a driver with wide-character entry
// points and as UTF-8 to another. Results are read forward only.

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
