#pragma once
// A cursor: rows of a table, a view or a query with a current row, buffered changes and
// write-back. Rows are fetched whole (no statement stays open after a call returns). A
// snapshot cursor holds every row of its selection; a cursor read on demand holds a small
// window of rows around the current one and reads further rows by key as it moves, so its
// memory does not grow with the table.
//
// Buffering: None writes each change to the table at once; Row and Table keep each row's
// values as fetched and as changed until update() writes them (Row: the current row only;
// a move off a changed row is refused until it is written or reverted).

#include "platform/store/bind_kept.h"
#include "platform/store/schema_def.h"
#include "platform/store/statement.h"
#include "platform/store/tag_key.h"

#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace tav::store {

class SpillFile;

enum class Buffering { None, Row, Table };
enum class RowState { Unchanged, Changed, Appended, Deleted };
// Where a query cursor keeps its rows: all in memory, or, for a long result read to be
// printed or exported, in a file of its own (spill_file.h) once it passes kSpillAfter rows.
enum class QueryRows { Held, SpilledWhenLong };

struct CursorDef {
    QString alias;
    std::vector<FieldDef> fields;     // the cursor's columns with their declared types
    QString database;                 // "tax", "st", "ga"; "temp" for temporary tables
    QString table;                    // the table read and written; empty: a local cursor
    QString filter;                   // an SQL condition with "?" placeholders, or empty
    QVariantList params;              // bound to the placeholders, in order
    std::vector<KeyPart> order;       // the row order; the row id breaks ties
    bool onDemand = false;            // read by key on demand (Row or None buffering only)
    Buffering buffering = Buffering::Table;
    bool sendUpdates = false;         // update() writes to `table`
    QStringList keyFields;            // the write-back key
    QStringList updatableFields;      // empty: every field
};

class Cursor {
public:
    explicit Cursor(CursorDef def);

    // Makes this a local cursor of a query's result: every row of `sql` run with `params`
    // (values from outside only ever go in as bound parameters). A column named _rid gives
    // the rows' ids. Without declared fields in the definition they follow the result's columns.
    // Spilled, a result longer than kSpillAfter rows (without row ids) is read on demand from
    // its file by place and cannot be changed; the file goes with the last copy of the cursor.
    // Where no file can be made (no temporary folder) the rows are held in memory; a write to
    // it that fails (a full disk) fails the query.
    bool runQuery(const QString& sql, const QVariantList& params, QueryRows kept = QueryRows::Held);
    static constexpr int kSpillAfter = 2048;
    bool spilled() const { return m_spill != nullptr; }
    // A spilled result's rows from the 0-based place `first` on, at most `count`, each in
    // field order; false (lastError()) when the file cannot be read.
    bool readPlaces(int first, int count, std::vector<QVariantList>& out);

    // Runs the selection (again) with the definition's parameters; refused while changes are
    // buffered (they are written or reverted first, never dropped). With `keepKey`, the row of the
    // same row id, else of the same order key, else the first after it, becomes current.
    bool requery(bool keepKey = false);
    void setParams(const QVariantList& params) { m_def.params = params; }

    const CursorDef& def() const { return m_def; }
    const QString& alias() const { return m_def.alias; }
    const std::vector<FieldDef>& fields() const { return m_def.fields; }
    int fieldIndex(const QString& name) const;

    // Position. Deleted rows are passed over.
    bool eof() const;
    bool bof() const;
    bool goTop();
    bool goBottom();
    bool skip(int n = 1);
    // Row count and 1-based number of the current row (on a cursor read on demand these
    // count by key and cost a query).
    int rowCount() const;
    int recno() const;
    bool goTo(int recno);
    // The rows held in the buffer, by their place in it, for a grid that shows many rows at
    // once: read without moving and without a query. Places are in display order, deleted
    // rows included (not shown); a place stands for the same row until layout() changes
    // (rows read, appended, removed, re-read or re-ordered).
    int heldCount() const { return static_cast<int>(m_rows.size()); }
    bool heldShown(int held) const;
    QVariant heldValue(int held, int field) const;
    int heldIndex() const;   // the current row's place, -1 at an end
    bool goToHeld(int held);
    quint64 layout() const { return m_layout; }
    // A cursor read on demand: whether rows follow the last one held, and the next page of
    // them read by key into the buffer, the current row (or the end) staying as it was.
    bool moreToRead() const;
    bool readMore();
    // While a grid shows the rows held, none is dropped from the buffer as the cursor moves.
    void keepHeld(bool keep);

    // The current row remembered (its place, row id and key) and found again: at its place
    // while the layout holds, else by row id, else the first row after its key, else the
    // first row. A bookmark taken at an end moves nothing (false).
    struct Bookmark {
        int held = -1;
        quint64 layout = 0;
        qint64 rid = 0;
        std::vector<QVariant> values;
    };
    Bookmark bookmark() const;
    bool goToBookmark(const Bookmark& b);

    // Moves to the first row (in the current order) for which `test` holds; EOF if none.
    bool locate(const std::function<bool(const Cursor&)>& test);
    // Sets the order to a tag key and moves to the first row whose key holds `parts`, the
    // last part as a prefix for text; EOF when there is none.
    bool seek(const std::vector<KeyPart>& key, const QVariantList& parts);
    void setOrder(const std::vector<KeyPart>& key);

    // The current row.
    QVariant value(int field) const;
    QVariant value(const QString& field) const;
    QVariant oldValue(const QString& field) const;   // as fetched
    qint64 rid() const;                              // 0 for a row not yet in the table
    RowState rowState() const;
    bool fieldChanged(const QString& field) const;
    bool replace(const QString& field, const QVariant& value);
    bool replace(int field, const QVariant& value);
    // A blank row appended and made current; with buffering None it is in the table at once.
    bool append();
    // A row with these values (by field name; others blank) appended and made current.
    bool appendRow(const QVariantList& values);
    bool remove();
    // Table buffering: every row marked deleted (rows appended and not yet written simply
    // go) and `rows` appended in order, in one step: when a value does not fit its field,
    // nothing changes. No row is current afterwards (the end).
    bool rewriteRows(const std::vector<QVariantList>& rows);

    // Whether any row holds changes not written.
    bool hasChanges() const;
    // Writes the buffered changes: one statement per row in cursor order, inside a savepoint
    // of the caller's transaction (or a transaction of its own). Unless forced, a row is
    // found by row id, key and its changed fields as fetched, and a row found no more is an
    // update conflict; forced, by row id and key. Any failure undoes the whole write and
    // keeps the buffer.
    bool update(bool force = false);
    // Discards the buffered changes (the current row only with `currentOnly`).
    void revert(bool currentOnly = false);

    QString lastError() const { return m_error; }

private:
    // The values are lists shared as Qt shares them: a row appended holds the caller's list
    // itself while every value of it is in its field's form already.
    struct Row {
        qint64 rid = 0;
        QVariantList fetched;
        QVariantList current;   // empty while the row is unchanged
        RowState state = RowState::Unchanged;
        bool appended = false;  // not yet in the table
        const char* encoded = nullptr;   // its values as the insert binds them, while unchanged since appended
        const QVariantList& values() const { return current.isEmpty() ? fetched : current; }
    };

    bool fail(const QString& why);
    bool fetch(const QString& where, const QVariantList& params, const QString& orderBy, int limit, std::vector<Row>& out);
    // A statement over the rows read on demand: the databases', or the spill file's.
    Statement statementFor(const QString& sql) const;
    QVariant countOf(const QString& where, const QVariantList& params) const;
    bool refusedWhenSpilled();
    QString selectList() const;
    QString orderBy(bool descending) const;
    QString fromWhere(const QString& extra) const;
    bool fetchAfter(const Row& row, bool forward, std::vector<Row>& out);
    bool loadPage(bool forward);
    // The window read at `anchor`'s row (by row id, else the first row after its key), made
    // current; `landed` false when there is none. False only when a read fails.
    bool readAt(const Row& anchor, bool& landed);
    void trimWindow();
    int step(int from, int dir) const;   // next visible index from `from` in `dir`, or the end
    bool movable();
    int compareRows(const Row& a, const Row& b) const;
    int compareKey(const Row& row, const QVariantList& parts, bool prefix) const;
    bool writeRow(Row& row, bool force, Statement& insert);
    bool newRow(const QVariantList& values, Row& out);
    bool writeNow();
    void dropEncodedIfUnused();
    void prepareWrites();
    const std::vector<int>& byType();
    int firstVisible() const;
    int lastVisible() const;

    CursorDef m_def;
    std::deque<Row> m_rows;
    int m_pos = 0;              // index into m_rows; m_rows.size() is EOF, -1 BOF
    bool m_hasFirst = true;     // the window starts with the selection's first row
    bool m_hasLast = true;      // the window ends with the selection's last row
    bool m_keepHeld = false;    // no row is dropped from the window (a grid shows them)
    quint64 m_layout = 0;       // changes whenever rows enter, leave or move in the buffer
    QString m_error;
    // Worked out once, at the first write: which fields are written, which are the key, and
    // the insert statement, kept (reset between writes) for the next row appended.
    std::vector<char> m_updatable, m_isKey;
    QString m_insertSql;
    std::vector<int> m_insertFields;   // the field of each of the insert's places
    // The fields' indexes grouped by type, in their order within a type: a row's values are
    // tested and bound type after type, so that the work does not switch at every field.
    std::vector<int> m_byType;
    // A copy of the cursor takes its own statement at its first write.
    struct KeptStatement {
        Statement statement;
        KeptStatement() = default;
        KeptStatement(const KeptStatement&) {}
        KeptStatement(KeptStatement&&) noexcept = default;
        KeptStatement& operator=(const KeptStatement& other)
        {
            if (this != &other)
                statement = Statement();
            return *this;
        }
        KeptStatement& operator=(KeptStatement&&) noexcept = default;
    };
    // The rows appended to a table, encoded for their insert as they come (see EncodedRows);
    // declared before the insert, whose bindings point into it, so that it goes after.
    EncodedRows m_encoded;
    KeptStatement m_insert;
    std::shared_ptr<SpillFile> m_spill;   // the file of a spilled result, shared by copies
};

}  // namespace tav::store
