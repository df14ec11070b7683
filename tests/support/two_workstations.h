#pragma once
// Two workstations racing for one thing: the same child test run twice at once, where one
// must win and the other be refused.

#include <QString>
#include <QStringList>

namespace tav::test {

// Runs the child test `test` as the workstations "WS1" and "WS2" at once (each given `args`,
// then its name), waits for both and checks that both ended well and that the one said
// `winner` and the other `loser`.
void expectOneWinsOneRefused(const QString& test, const QStringList& args, const QString& winner, const QString& loser);

}  // namespace tav::test
