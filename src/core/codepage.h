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

// Converts every character and memo field of every row of catalogue table `table`:
// direction "BIG" maps the text to traditional characters, "GB" to simplified ones (any
// case). The table is opened exclusively ("W檔案使用中" while another workstation has it)
// and rewritten in one transaction, all rows or none. The store keeps text as characters,
// not as code-page bytes, so "GB2" (GBK bytes without mapping) and any other direction
// change nothing. False when the table cannot be had or written.
bool setdb_code(const QString& table, const QString& direction);

}  // namespace tav::core
