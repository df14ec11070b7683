#pragma once
// Traditional Chinese in Big5 (code page 950) and simplified Chinese in GBK (code page 936).

#include <QByteArray>
#include <QString>

namespace tav::core {

// Traditional characters mapped to simplified ones, and back (ICU's Hant-Hans and
// Hans-Hant transliterations).
QString toSimplified(const QString& text);
QString toTraditional(const QString& text);

// Big5 bytes as GBK bytes; with `simplified` the characters are mapped to simplified ones
// as well. A character that GBK lacks is written as "?".
QByteArray big2gb(const QByteArray& big5, bool simplified);
// The text of GBK bytes, and GBK bytes of a text.
QString fromGbk(const QByteArray& bytes);
QByteArray toGbk(const QString& text);
// GBK bytes mapped to traditional characters, as Big5 bytes. A character that Big5 lacks
// is written as "?".
QByteArray gb2big(const QByteArray& gbk);

}  // namespace tav::core
