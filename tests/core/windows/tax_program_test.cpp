// The tax authority's programs run in their folder through the configured command.

#include "core/globals.h"
#include "core/windows/tax_program.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tav;
using core::globals;

// The program is a one-line shell script, with the shell as the configured runner. It writes its
// working directory to a relative path, so the file lands in the folder only if the program was
// started there.
TEST(TaxProgram, RunsInItsFolderAndWaitsUntilItEnds)
{
    test::TempSite site;
    const QString folder = site.path("tvis/BLR/BIN");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Found without regard to case, run by the configured runner.
    QFile program(folder + "/blrcheck.exe");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("pwd > ran.txt\n");
    program.close();
    globals().setText("_xblrdir", folder);
    globals().setText("_xblrrun", "/bin/sh");
    const QString before = QDir::currentPath();

    test::Boxes boxes;
    EXPECT_TRUE(core::windows::runTaxProgram("BLRCheck.Exe"));
    QFile ran(folder + "/ran.txt");
    // Opened straight after the call, without waiting. It could be missing if the call returned
    // before the program had ended.
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly)) << "the program ended before the call returned";
    // Both paths are made canonical because a temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(QString::fromLocal8Bit(ran.readAll().trimmed())).canonicalPath(), QDir(folder).canonicalPath());
    EXPECT_EQ(QDir::currentPath(), before);
}

// The first half has no program to find. The second has an empty file of that name and a runner
// that does not exist, so the search succeeds and the start fails.
TEST(TaxProgram, AMissingProgramOrRunnerIsToldClearly)
{
    test::TempSite site;
    globals().setText("_xblrdir", site.path("nowhere"));
    {
        test::Boxes boxes;
        boxes.expect("找不到國稅局的程式");
        EXPECT_FALSE(core::windows::runTaxProgram("BLRMENU.exe"));
    }
    QDir().mkpath(site.path("nowhere"));
    QFile program(site.path("nowhere/BLRMENU.exe"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    globals().setText("_xblrrun", "/no/such/runner");
    test::Boxes boxes;
    boxes.expect("無法執行 /no/such/runner");
    EXPECT_FALSE(core::windows::runTaxProgram("BLRMENU.exe"));
}
