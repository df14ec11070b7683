#pragma once
// The two sources of every ordering table behind one interface: the local tables of the
// ordering database on the process's connection, and the server tables (`ts_...`) on the
// pass-through connection. The classes choose one by the host window's `psqlquery` and then
// read and write the same rows in the same way; values always travel as bound parameters.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tav::touch {

// One row, fields by lower-case name, values normalised by the table's declared types.
using Row = QVariantMap;

// Field values of a row, blank or 0 when the field is missing.
QString text(const Row& row, const char* field);   // trailing blanks removed
double number(const Row& row, const char* field);

struct Condition {
    QString field;
    QVariant value;   // text keys are compared at their declared width, blank-padded or cut
};

// The rows of `table` whose fields equal the conditions, ordered by `order` and then by the
// table's key fields (`tableKey`), from `offset` on, at most `limit` of them (-1 every one).
// The statement is plain SQL either way: the page is taken from the ordered rows as they come.
struct Query {
    QString table;
    std::vector<Condition> where;
    QStringList order;
    int limit = -1;
    int offset = 0;
};

// What the last failed statement of a source was: a read, whose caller shows channelFailed()
// and ends its touch, or a write, whose box the source has shown already (the server's is
// sqlrun's) and after which the caller's work goes on.
enum class Failure { None, Read, Write };

class OrderingSource {
public:
    virtual ~OrderingSource() = default;
    // nullopt when the statement fails (only the server can fail in use).
    virtual std::optional<std::vector<Row>> rows(const Query& query) = 0;
    virtual std::optional<int> count(const Query& query) = 0;
    // The first row or an empty row; nullopt on failure.
    std::optional<Row> first(Query query);
    // The writes: false after their box when the statement fails.
    virtual bool insert(const QString& table, const Row& row) = 0;
    // Sets `values` on the rows that meet `where`.
    virtual bool update(const QString& table, const std::vector<Condition>& where, const Row& values) = 0;
    // Deletes the rows that meet `where`.
    virtual bool remove(const QString& table, const std::vector<Condition>& where) = 0;
    // Runs `work` in one transaction of the source's connection: committed when it answers
    // true, rolled back otherwise or when the commit fails (a failed begin or commit counts
    // as a failed write).
    virtual bool transaction(const std::function<bool()>& work) = 0;
    // Creates every ordering table (and, on the server, its copies of the stock tables):
    // what the host of the classes does once for a new site. The server's are plain tables of
    // the declared fields alone, indexed on their key fields.
    virtual bool createTables() = 0;
    virtual bool isServer() const = 0;
    virtual QString lastError() const = 0;
    virtual Failure lastFailure() const = 0;
};

// The local tables: `touch.db` beside the data folder's databases, attached to the process's
// connection as `touch` (made when missing); the stock tables are those of `st`.
std::unique_ptr<OrderingSource> localSource(QString* error = nullptr);
// The server tables on the SQL pass-through connection of `_xconnectionid`: reads on that
// connection, writes through `sqlrun`.
std::unique_ptr<OrderingSource> serverSource();

// The information box of a failed server statement; returns false for the caller to end with.
bool channelFailed();

}  // namespace tav::touch
