#pragma once
// Reading and writing whole files in tests.

#include <QByteArray>
#include <QString>

namespace tav::test {

// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString& path);
// Writes the file whole (a failure fails the test).
void writeFile(const QString& path, const QByteArray& bytes);

}  // namespace tav::test
