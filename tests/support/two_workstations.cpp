/*
 * Starts both child processes before waiting for either, so that their runs can overlap, then
 * judges the race from their output.
 */
#include "support/two_workstations.h"

#include "support/child_process.h"

#include <gtest/gtest.h>

namespace tav::test {

void expectOneWinsOneRefused(const QString& test, const QStringList& args, const QString& winner, const QString& loser)
{
    ChildProcess one(test, args + QStringList{QStringLiteral("WS1")});
    ChildProcess two(test, args + QStringList{QStringLiteral("WS2")});
    ASSERT_TRUE(one.start());
    ASSERT_TRUE(two.start());
    ASSERT_TRUE(one.waitForFinished());
    ASSERT_TRUE(two.waitForFinished());
    EXPECT_EQ(one.exitCode(), 0) << one.output().toStdString();
    EXPECT_EQ(two.exitCode(), 0) << two.output().toStdString();
    // Either child may win, so the lines are pooled: two winners would count 2 and fail, whichever
    // workstation they came from.
    const QStringList lines = one.lines() + two.lines();
    EXPECT_EQ(lines.count(winner), 1) << one.output().toStdString() << two.output().toStdString();
    EXPECT_EQ(lines.count(loser), 1) << one.output().toStdString() << two.output().toStdString();
}

}  // namespace tav::test
