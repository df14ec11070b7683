/*
 * Checks the text of the error box, and how a customer list and its window are set up when a form
 * starts at a key. The second test builds a small database in a temporary folder, fills it through
 * the shared connection, opens a view on it in a session and lets Showinit move that view to
 * another key. The inner block ends the session before the connection is closed.
 */
#include "core/form_routines.h"

#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "schema/catalogue.h"
#include "support/boxes.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tav;

TEST(ErrHandler, ShowsTheFiveLinesInAWaitWindow)
{
    test::Boxes boxes;
    boxes.expect(QStringLiteral("Error number: 12\nError message: 100% wrong\nLine of code with error: x = y\n"
                                "Line number of error: 7\nProgram with error: goods"));
    // The program name is passed before the line number, but the box shows the line number first.
    // The percent sign in the message must arrive as written.
    core::errHandler(12, QStringLiteral("100% wrong"), QStringLiteral("x = y"), QStringLiteral("goods"), 7);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().startsWith(QLatin1Char('D')));
}

TEST(Showinit, StartsTheCustomerListAtTheKeyAndPlacesTheWindow)
{
    QTemporaryDir dir;
    store::setCatalogue([](const QString& n) { return schema::findTable(n); },
                        [](const QString& n) { return schema::findView(n); });
    QString error;
    ASSERT_TRUE(store::buildDatabase(dir.filePath(QStringLiteral("st.db")), {schema::findTable(QStringLiteral("ctm"))},
                                     {schema::findView(QStringLiteral("ctm_sv"))}, {}, &error))
        << error.toStdString();
    store::ConnectOptions o;
    o.dataDir = dir.path();
    ASSERT_TRUE(store::connection().open(o));
    for (const char* no : {"C01", "C02", "C03"})
        ASSERT_TRUE(store::connection().exec(QStringLiteral("INSERT INTO st.ctm (ctmno) VALUES (?)"), {QString::fromLatin1(no)}));
    {
        store::DataSession session;
        session.setKeyValue(QStringLiteral("C01"));
        store::Cursor* list = session.openView(QStringLiteral("ctm_sv"));
        ASSERT_NE(list, nullptr) << session.lastError().toStdString();
        QWidget window;
        ASSERT_TRUE(core::Showinit(QStringLiteral("C02"), 10, 20, &window, session));
        EXPECT_EQ(session.keyValue().toString(), QStringLiteral("C02"));
        // The call gives the row before the column: 10 becomes y and 20 becomes x.
        EXPECT_EQ(window.pos(), QPoint(20, 10));
        ASSERT_TRUE(list->goTop());
        EXPECT_EQ(list->value(QStringLiteral("ctmno")).toString(), QStringLiteral("C02"));
        // The list begins at the key, so C01 drops out and C02 and C03 remain.
        EXPECT_EQ(list->rowCount(), 2);
    }
    store::connection().close();
}
