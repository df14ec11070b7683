/*
 * Exercises ScriptHost, which runs scripts against values and QObjects handed over from C++.
 * Values go in with setValue or expose, scripts reach them as globals, and results come back
 * through evaluate, value or call. A failure is kept as the last error until a later run succeeds,
 * so the tests check both the error and that the same host goes on working. Exposed objects must
 * outlive the engine and stay the property of the C++ side.
 */
#include "platform/script/script_host.h"
#include "platform/script/script_values.h"

#include <QDate>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>

using tav::script::ScriptHost;

TEST(ScriptHost, GlobalsAndDatesAsText)
{
    ScriptHost host;
    host.setValue("nqty", 3);
    host.setValue("cname", QStringLiteral("統一超商"));
    host.setValue("ddate", QDate(2024, 3, 5));
    // A null date reaches the script as an empty text, not as null or undefined.
    host.setValue("dempty", QDate());
    EXPECT_EQ(host.evaluate("nqty * 2.5").toDouble(), 7.5);
    EXPECT_EQ(host.evaluate("cname + '門市'").toString(), QStringLiteral("統一超商門市"));
    EXPECT_EQ(host.evaluate("typeof ddate + ':' + ddate").toString(), "string:2024-03-05");
    EXPECT_EQ(host.evaluate("dempty").toString(), "");
    // A script's own date comes back as text too.
    EXPECT_EQ(host.evaluate("new Date(2024, 0, 31)").toString(), "2024-01-31");
    // A variable declared by a script becomes a global of the host, so value() can read it after
    // the run: 3 + 1 gives 4.
    ASSERT_TRUE(host.run("var ltotal = nqty + 1;"));
    EXPECT_EQ(host.value("ltotal").toInt(), 4);
}

TEST(ScriptHost, ErrorsNameFileAndLine)
{
    ScriptHost host;
    EXPECT_FALSE(host.run("var a = 1;\n\nnosuch();\n", "Scr_goods.js"));
    EXPECT_EQ(host.lastError().line, 3);
    EXPECT_FALSE(host.lastError().interrupted);
    EXPECT_TRUE(host.lastError().message.contains("nosuch"));
    // The first 22 characters cover the file, the line and just the "Re" of the error's name.
    EXPECT_EQ(host.lastError().text().left(22), QStringLiteral("Scr_goods.js 第 3 行: ReferenceError").left(22));
    // The engine is usable after a failure.
    EXPECT_TRUE(host.run("var b = 2;"));
    EXPECT_FALSE(host.failed());
}

TEST(ScriptHost, WatchdogInterruptsARunawayScript)
{
    // The limit is in milliseconds: 200 here is the 0.2 seconds of the message below.
    ScriptHost host(200);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(host.run("while (true) {}", "ex_pgoods.js"));
    // The bound is far above the limit so that a slow machine does not fail the test; it only
    // shows that the loop was ended.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(host.lastError().interrupted);
    EXPECT_EQ(host.lastError().message, QStringLiteral("程式執行超過 0.2 秒,已中斷"));
    // The next run is not left interrupted.
    EXPECT_EQ(host.evaluate("6 * 7").toInt(), 42);
    EXPECT_FALSE(host.failed());
    // Work shorter than the limit, repeated, is never interrupted.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(host.run("for (var i = 0; i < 1000; ++i) {}"));
}

TEST(ScriptHost, ExposedWindowStaysOwnedByCpp)
{
    // The object has no parent on purpose: by default a QJSEngine takes ownership of a wrapped
    // object without one and may delete it on collection.
    auto* window = new QObject;
    window->setObjectName("goods");
    {
        ScriptHost host;
        host.expose("ooKey", window);
        EXPECT_TRUE(host.run("ooKey.objectName = ooKey.objectName + '1';"));
        host.engine().collectGarbage();
    }
    EXPECT_EQ(window->objectName(), "goods1");   // still alive after the engine went
    delete window;
}

TEST(ScriptHost, CompiledExpressionRunsNothingUntilCalled)
{
    ScriptHost host;
    host.setValue("x", 1);
    // The text closes a parenthesis and a function body, sets x, then opens a new function to
    // balance the rest. Pasted unchecked into a function wrapper it could run x = 5 during
    // compilation, so x must still be 1 afterwards.
    const QJSValue fn = host.compileExpression("x = 99) }); x = 5; (function() { (1");
    EXPECT_TRUE(host.failed());
    EXPECT_FALSE(fn.isCallable());
    EXPECT_EQ(host.value("x").toInt(), 1);

    // Compiled before nqty and nprice exist: the names are looked up at each call, so one compiled
    // expression gives 4 * 2.5 = 10 and then, with nqty 1, 2.5.
    const QJSValue amount = host.compileExpression("nqty * nprice");
    ASSERT_TRUE(amount.isCallable());
    host.setValue("nqty", 4);
    host.setValue("nprice", 2.5);
    EXPECT_EQ(host.call(amount).toNumber(), 10.0);
    host.setValue("nqty", 1);
    EXPECT_EQ(host.call(amount).toNumber(), 2.5);
}

TEST(ScriptHost, ExposedMembersByTheirNames)
{
    // A window with a box, the box's own text, and members whose names the window already
    // answers to: a property ("interval"), a method ("start"), an earlier member.
    QTimer window;
    window.setObjectName("Form1");
    window.setInterval(250);
    auto* box = new QObject(&window);
    box->setObjectName("fgetkey1");
    auto* text = new QObject(box);
    text->setObjectName("Text1");
    // The last of these shares its name with the box but is created after it, so the name must
    // keep leading to the box.
    for (const char* name : {"interval", "start", "fgetkey1"})
        (new QObject(&window))->setObjectName(name);
    // The host asks this for the members of an object, and for those of a member too: Text1 is
    // reached through the box, not the window.
    const auto members = [](QObject* o) { return o->children(); };
    {
        ScriptHost host;
        host.expose("ooKey", &window, members);
        ASSERT_TRUE(host.run("ooKey.fgetkey1.objectName = 'key';\n"
                             "ooKey.fgetkey1.Text1.objectName = 'keytext';\n"
                             "var kinds = typeof ooKey.interval + ' ' + typeof ooKey.start;"))
            << host.lastError().text().toStdString();
        EXPECT_EQ(host.value("kinds").toString(), "number function");
        // An unknown name gives undefined, and setting a property on that throws, so a misspelt
        // box fails the run.
        EXPECT_FALSE(host.run("ooKey.nosuchbox.objectName = 'x';"));
        host.engine().collectGarbage();
    }
    EXPECT_EQ(box->objectName(), "key");
    EXPECT_EQ(text->objectName(), "keytext");
    EXPECT_EQ(window.interval(), 250);
    EXPECT_EQ(window.children().last()->objectName(), "fgetkey1");   // the later twin, untouched
}
