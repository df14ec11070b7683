#pragma once
// A statement of the connection's cache at the SQLite C API, held for one use: bound,
// stepped and handed back when the handle goes (reset, its bindings cleared), so that no
// statement stays open after a call returns. Values follow the rules of the Qt SQL driver
// the rest of the system reads through, exactly: bound, a null value (a null text, date or
// byte array included) is NULL, whole numbers and logicals are integers, doubles are reals,
// byte arrays are blobs, anything else is its text; fetched, an integer is a qint64, a real
// a double, NULL a null QString, a blob a QByteArray and text a QString.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tav::store {

class StatementCache;

class Statement {
public:
    Statement() = default;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Whether the text prepared (lastError() says why not).
    bool isValid() const { return m_stmt != nullptr; }

    // Binds `params` to the placeholders in order; their count must be the statement's.
    bool bind(const QVariantList& params);
    // One value at a 0-based place, by the rules above; and the same for values whose type the
    // caller knows. Texts are bound in well-formed UTF-8 (as SQLite keeps them; a surrogate
    // alone becomes U+FFFD) from a buffer of the place, kept until the place is bound again or
    // the handle goes.
    void bindValue(int place, const QVariant& v);
    void bindNull(int place);
    void bindInt(int place, qint64 v);
    void bindDouble(int place, double v);
    void bindText(int place, const QString& s);
    void bindAscii(int place, const char* text, int size);
    // UTF-8 bytes bound where they are, not copied: they must stay until the place is bound
    // again, the bindings are cleared or the handle goes.
    void bindHeldText(int place, const char* utf8, int size);
    void clearBindings();
    int parameterCount() const;

    // Runs the statement up to its first row (or its end); false on failure.
    bool exec();
    // The next row: the first one after exec(); false at the end or on failure (lastError()).
    bool next();
    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const;
    bool isNull(int column) const;
    // The column as value(column).toString() gives it, without a text made for every row of a
    // long read: ASCII text is widened into `room` (which keeps its capacity from row to row)
    // and viewed there; any other value is value(column).toString() held in `room`. The view
    // lasts until `room` changes.
    QStringView textView(int column, QString& room) const;

    // Rows changed by the last exec(), and the row id it inserted (0: none).
    int changes() const;
    qint64 lastInsertId() const;
    // What failed, in the words of the Qt SQL driver ("<SQLite's message> <what failed>"),
    // and SQLite's result code (0 when nothing failed).
    QString lastError() const { return m_error; }
    int errorCode() const { return m_code; }

private:
    friend class StatementCache;
    friend class GroupedSums;   // reads a long result's columns where SQLite keeps them
    Statement(StatementCache* cache, sqlite3* db, sqlite3_stmt* stmt, QString sql, QString error, int code);
    bool fail(const char* what, int code);
    void release();
    // The room of a place's text, at least `size` bytes, kept for the next row; nullptr
    // outside the statement's places. Room made only when what is there is too small.
    char* room(int place, qsizetype size)
    {
        if (size_t(place) < m_texts.size()) {
            const TextRoom& r = m_texts[size_t(place)];
            if (r.chars && r.size >= size)
                return r.chars.get();
        }
        return makeRoom(place, size);
    }
    char* makeRoom(int place, qsizetype size);

    StatementCache* m_cache = nullptr;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    QString m_error;
    int m_code = 0;
    int m_params = 0;   // the statement's placeholders, counted once
    struct TextRoom {
        std::unique_ptr<char[]> chars;
        qsizetype size = 0;
    };
    std::vector<TextRoom> m_texts;   // the bound texts by place
    bool m_pending = false;   // exec() stepped onto a row next() has not handed out yet
    bool m_done = true;       // the last step reached the end (or failed)
};

}  // namespace tav::store
