/*
 * Checks how script programs are found in a folder, compiled and run. A lookup turns a program
 * name into a file's path, compiling reports the first syntax error without running anything, and
 * running goes through a ScriptHost that has a window exposed to it. Each program file is written
 * into a temporary folder.
 */
#include "platform/script/programs.h"
#include "platform/script/script_host.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav::script;

namespace {
// The file is flushed and closed when f goes out of scope, so it is complete on disk once this
// returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

TEST(Programs, FoundWithoutRegardToCase)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("SCR_Goods.JS"), "var a = 1;");
    writeFile(dir.filePath("ex_pgoods.js"), "var b = 1;");
    // The path returned carries the name as it is on disk, not as it was asked for.
    EXPECT_EQ(findProgram(dir.path(), "Scr_goods"), dir.filePath("SCR_Goods.JS"));
    EXPECT_EQ(findProgram(dir.path(), "EX_PGOODS"), dir.filePath("ex_pgoods.js"));
    EXPECT_TRUE(findProgram(dir.path(), "Scr_ctm").isEmpty());
    EXPECT_TRUE(findProgram(dir.path(), "").isEmpty());
    EXPECT_TRUE(findProgram(dir.path(), "../ex_pgoods").isEmpty());
}

TEST(Programs, CompileReportsTheFirstErrorWithItsLine)
{
    struct Case {
        const char* source;
        bool ok;
        int line;
    };
    const Case cases[] = {
        {"var a = 1;\nooKey.caption = 'x'; // note", true, 0},
        {"", true, 0},
        {"var a = 1;\n\nvar b = ;\nvar c = ;", false, 3},
        {"if (a) {\n  b();\n", false, 3},
        {"var x = (1 + ;\nvar y = 2;", false, 1},
    };
    for (const auto& c : cases) {
        const CompileResult r = compileProgram(QString::fromUtf8(c.source));
        EXPECT_EQ(r.ok, c.ok) << c.source;
        if (!c.ok) {
            EXPECT_EQ(r.line, c.line) << c.source;
            EXPECT_TRUE(r.message.startsWith("SyntaxError")) << r.message.toStdString();
        }
    }
}

TEST(Programs, CompileRunsNothing)
{
    // Neither a valid endless program nor one that tries to break out of a wrapper runs
    // (either would hang here).
    EXPECT_TRUE(compileProgram("while (true) {}").ok);
    EXPECT_FALSE(compileProgram("}); while (true) {} (function() {").ok);
}

TEST(Programs, RunAFileWithTheWindowExposed)
{
    QTemporaryDir dir;
    // The file begins with a UTF-8 byte order mark, which must not upset the run; the other
    // escaped bytes are 商品 in UTF-8.
    writeFile(dir.filePath("Scr_goods.js"), "\xEF\xBB\xBFooKey.objectName = '\xE5\x95\x86\xE5\x93\x81';\n");
    QObject window;
    ScriptHost host;
    host.expose("ooKey", &window);
    ASSERT_TRUE(host.runFile(findProgram(dir.path(), "scr_GOODS")));
    EXPECT_EQ(window.objectName(), QStringLiteral("商品"));
    EXPECT_FALSE(host.runFile(dir.filePath("missing.js")));
    EXPECT_EQ(host.lastError().message, QStringLiteral("無法開啟程式檔"));
    EXPECT_FALSE(compileProgramFile(dir.filePath("missing.js")).ok);
}
