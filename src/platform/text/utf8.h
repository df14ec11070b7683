#pragma once
// UTF-16 to UTF-8 into a buffer of the caller's, as SQLite keeps texts: the one conversion of
// the texts the store binds.

#include <QString>
#include <QStringView>

namespace tav::text {

// `s` in UTF-8 (a pair of surrogates as one character, a surrogate alone as U+FFFD, so that
// the bytes are always well-formed) into `out`, which has room for three bytes a UTF-16
// unit; the count of bytes written.
qsizetype toUtf8(QStringView s, char* out);

// `s` with every surrogate alone replaced by U+FFFD, for texts bound through Qt SQL, whose
// driver would store such a unit as ill-formed bytes; `s` itself when it has none.
QString wellFormed(const QString& s);

}  // namespace tav::text
