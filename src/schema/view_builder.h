#pragma once
// Makes the catalogue's views from their source tables: the kinds of view with the
// conventions of each, and the few departures that single views make. Columns are taken
// from the table's fields (type, width, decimals) when the view is built.

#include "platform/store/schema_def.h"

#include <utility>
#include <vector>

namespace tav::schema::parts {

class ViewBuilder {
public:
    ViewBuilder(QString database, QString table, store::ViewKind kind);

    ViewBuilder& named(const QString& name);
    // A listed subset of the table's fields, in the order given.
    ViewBuilder& columns(const QStringList& names);
    // The table's first `count` fields.
    ViewBuilder& firstColumns(int count);
    // The column declared as text narrower than its table field.
    ViewBuilder& narrowed(const QString& column, int width);
    ViewBuilder& keyedBy(const QStringList& fields);
    ViewBuilder& orderedBy(const QStringList& fields);
    ViewBuilder& filteredBy(const QString& field);
    ViewBuilder& underHeader(const QString& headerView, const QString& headerField);
    ViewBuilder& everyFieldUpdatable();
    ViewBuilder& sendingUpdates();
    ViewBuilder& withoutUpdatableTables();

    store::ViewDef build() const;
    operator store::ViewDef() const { return build(); }

private:
    QString m_database;
    QString m_table;
    store::ViewKind m_kind;
    QString m_name;
    QStringList m_columns;      // empty: every field
    int m_firstColumns = -1;    // -1: every field
    std::vector<std::pair<QString, int>> m_narrowed;
    QStringList m_keys;
    QStringList m_order;
    QString m_filterField;
    QString m_headerView;
    QString m_headerField;
    bool m_everyFieldUpdatable = false;
    bool m_sendUpdates = false;
    bool m_updatableTable = true;
};

// The views of one database, made by kind.
class DatabaseViews {
public:
    explicit DatabaseViews(QString database) : m_database(std::move(database)) {}

    // `<table>_v`: every field, every row, keyed and ordered by `key`; every field
    // updatable, updates sent to the table.
    ViewBuilder header(const QString& table, const QStringList& key) const;
    // `<table>_v`: the rows whose `field` equals `field` of the current row of
    // `headerView`, keyed by `key`, ordered by `order`; every field updatable, updates sent.
    ViewBuilder item(const QString& table, const QString& headerView, const QString& field,
                     const QStringList& key, const QStringList& order) const;
    // `<table>_sv`: every field, the rows whose `key` is not below pkeyvalue, ordered by
    // it; no key field, nothing updatable, updates not sent.
    ViewBuilder search(const QString& table, const QString& key) const;
    // A work cursor: every field, every row, in `order`; no key field, nothing updatable,
    // updates not sent.
    ViewBuilder cursor(const QString& table, const QString& name, const QStringList& order) const;

private:
    QString m_database;
};

}  // namespace tav::schema::parts
