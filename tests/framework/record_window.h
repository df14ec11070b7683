/*
 * Builds a throwaway invoice database and a window that works on it through the real record
 * controls. openInvoiceStore has to succeed first, because the window's constructor opens its
 * views through the connection made there. The constructor then joins two edit boxes to the shared
 * focus controller, describes the views in the toolbar's settings and leaves the header view
 * selected. Tests reach the rows through the cursors and the controls through the public pointers.
 */
#pragma once
// A small document window for the tests: the sales invoice header view with its two item
// views, the record toolbar and the navigator, over real databases in a temporary site.

#include "core/site.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/focus_controller.h"
#include "framework/base/key_map.h"
#include "framework/base/stdforms.h"
#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "schema/catalogue.h"
#include "support/temp_site.h"

#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tav::test {

// Builds the sales invoice tables and views in the site's data folder and opens them.
inline bool openInvoiceStore(const QString& dataDir)
{
    store::setCatalogue(schema::findTable, schema::findView);
    QDir().mkpath(dataDir);
    std::vector<const store::TableDef*> tables;
    std::vector<const store::ViewDef*> views;
    for (const char* t : {"outrecp", "outritem", "outritem2"})
        tables.push_back(schema::findTable(QString::fromLatin1(t)));
    for (const char* v : {"outrecp_v", "outritem_v", "outritem2_v"})
        views.push_back(schema::findView(QString::fromLatin1(v)));
    QString error;
    // A build error is recorded as a test failure here, but a failed open below only comes back as
    // false, so the caller has to check the result.
    if (!store::buildDatabase(dataDir + QStringLiteral("/tax.db"), tables, views, {}, &error)) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    store::ConnectOptions o;
    o.dataDir = dataDir;
    return store::connection().open(o);
}

class RecordWindow : public framework::stdforms {
public:
    explicit RecordWindow(bool items = true) : stdforms(QStringLiteral("outrecp"))
    {
        setWindowTitle(QStringLiteral("銷貨發票"));
        auto* lay = new QVBoxLayout(this);
        toolbar = new framework::cmdmenu(this);
        nav = new framework::fpointer(this);
        key = new QLineEdit(this);
        key->setObjectName(QStringLiteral("fgetkey1"));
        framework::focusController().join(key, framework::EntryRule::MainKey);
        framework::installKeyMap(key);
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("getkey1"));
        framework::focusController().join(name, framework::EntryRule::Editing);
        framework::installKeyMap(name);
        for (QWidget* w : std::initializer_list<QWidget*>{toolbar, nav, key, name})
            lay->addWidget(w);
        framework::RecordSettings& s = toolbar->settings();   // the navigator reads the same set
        s.ptablename = QStringLiteral("outrecp_v");
        // With items false the two item view names stay empty and neither view is opened, which
        // gives a header-only record.
        s.potom = items;
        s.pviewdbf = true;
        s.pitemtable = items ? QStringLiteral("outritem_v") : QString();
        s.pitemtable2 = items ? QStringLiteral("outritem2_v") : QString();
        toolbar->pmainfield = QStringLiteral("recpno");
        nav->pmainkey = QStringLiteral("recpno");
        session().openView(QStringLiteral("outrecp_v"));
        if (items) {
            session().openView(QStringLiteral("outritem_v"));
            session().openView(QStringLiteral("outritem2_v"));
        }
        // Selected after all the opens, so the header view is the current one with or without item
        // views.
        session().select(QStringLiteral("outrecp_v"));
    }
    store::Cursor* header() { return session().cursor(QStringLiteral("outrecp_v")); }
    // Any n other than 1 gives the second item view.
    store::Cursor* items(int n = 1) { return session().cursor(n == 1 ? QStringLiteral("outritem_v") : QStringLiteral("outritem2_v")); }
    QString current() { return header()->value(QStringLiteral("recpno")).toString(); }
    void refreshForm() override
    {
        // The key box takes the header row's number first, so the base class's refresh runs with
        // the new number already in place.
        key->setText(current());
        stdforms::refreshForm();
    }

    // All four have this window as parent, so Qt deletes them with it; tests must not.
    framework::cmdmenu* toolbar;
    framework::fpointer* nav;
    QLineEdit* key;
    QLineEdit* name;
};

}  // namespace tav::test
