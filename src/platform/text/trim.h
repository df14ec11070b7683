#pragma once
// The one right-trim of the system: a text without its trailing blanks (the store keeps C
// fields so, and every comparison of a fixed-width value with a typed one goes through it).

#include <QString>
#include <QStringView>

namespace tav::text {

QString rightTrimmed(const QString& s);
QString rightTrimmed(QStringView s);
// The same as a view of `s` (nothing copied): for the long runs that only read the text.
QStringView rightTrimmedView(QStringView s);

}  // namespace tav::text
