#pragma once
// The report engine over the table store: a cursor's rows as the rows of a report, the
// folders in which layouts and programs are found, and the rendering of a layout by name.

#include "platform/report/layout.h"
#include "platform/report/page_model.h"
#include "platform/report/paginator.h"
#include "platform/report/row_source.h"

#include <QString>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace tav::store {
class Cursor;
}

namespace tav::core {

// Every row of a cursor, first to last in its order: a report reads each row several times
// (the count, the placing, the totals). A cursor that holds all its rows is read where it
// holds them, and must then stay as it is while the rows are read; a spilled query's rows are
// read from its file a page at a time as the report comes to them; the rows of another
// cursor read on demand are read once into memory. Dates stay dates. The cursor is left at
// its first row. A cursor that cannot be walked to its end (a changed row not yet saved, a
// failed read) gives error(); a page of a file that cannot be read, readError().
class CursorRows : public report::RowSource {
public:
    explicit CursorRows(store::Cursor& cursor);

    // Why not every row could be read; empty when they all were.
    QString error() const { return m_error; }

    QStringList fieldNames() const override { return m_fields; }
    int rowCount() const override;
    QVariant value(int row, int field) const override;
    QString readError() const override { return m_readError; }

private:
    static constexpr int kPageRows = 1024;   // rows of a spilled query read at a time
    bool readPage(int row) const;

    QStringList m_fields;
    const store::Cursor* m_held = nullptr;   // the cursor whose rows are read in place
    std::vector<int> m_places;               // the places of its rows shown, in order
    std::vector<std::vector<QVariant>> m_rows;
    store::Cursor* m_spilled = nullptr;      // the spilled query read a page at a time
    int m_spilledRows = 0;
    mutable std::vector<QVariantList> m_page;   // its rows from m_pageFirst on
    mutable int m_pageFirst = -1;
    mutable QString m_readError;
    QString m_error;
};

// The site's report folder `rpt` and program folder `prg`.
QString reportFolder();
QString programFolder();

// The layout file of `report` (a bare name: "rpumark"): in the report folder, else in the
// first folder of the search path that holds it; empty when there is none or when the name
// is no bare name.
QString findReportLayout(const QString& report);
// The program `stem` (without extension): in the program folder, else along the search
// path; empty when there is none.
QString findProgramOnPath(const QString& stem);

// A layout of the site over a cursor's rows, as the pages an output draws. The cursor must
// stay as it is while the pages are made.
class CursorReport {
public:
    CursorReport(const QString& report, store::Cursor& cursor);
    CursorReport(const CursorReport&) = delete;   // its pages refer to its layout and rows
    CursorReport& operator=(const CursorReport&) = delete;

    // Why the layout or the rows could not be read (a message for the user); empty when
    // both were.
    QString error() const { return m_error; }
    const report::Layout& layout() const { return m_layout; }
    // The pages laid out with the caller's variables and `pageTotal` (-1: counted).
    report::LaidOutPages pages(const QVariantMap& variables, int pageTotal) const;

private:
    report::Layout m_layout;
    std::unique_ptr<CursorRows> m_rows;
    QString m_error;
};

// Reads the layout `report`; false with `error` (a message for the user) when it is missing
// or malformed.
bool loadReportLayout(const QString& report, report::Layout& layout, QString* error = nullptr);
// The engine's options for a report of the site with the caller's variables.
report::RenderOptions reportOptions(const QVariantMap& variables, int pageTotal);
// Renders a layout over rows with the caller's variables. `pageTotal` is the page total when
// the caller knows it, -1 to have it counted first. False with `error` when an expression
// or a picture fails.
bool renderLayout(const report::Layout& layout, const report::RowSource& rows, const QVariantMap& variables,
                  int pageTotal, report::Document& document, QString* error = nullptr);
// Both over the cursor's rows, every page kept in `document`.
bool renderReport(const QString& report, store::Cursor& cursor, const QVariantMap& variables, int pageTotal,
                  report::Document& document, QString* error = nullptr);

}  // namespace tav::core
