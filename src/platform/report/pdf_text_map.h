#pragma once
// The text layer of the PDFs the engine writes. Qt's PDF writer names each glyph of an
// embedded font by the lowest code point that the font's character map gives that glyph.
// In the CJK fonts many ideographs share their glyph with a compatibility radical (用 with
// ⽤ U+2F64, 門 with ⾨), and the blank shares its glyph with the tab, so the text of the
// PDF read radicals and tabs. The map is put right after the PDF is made: each font's
// ToUnicode map is written again, naming a glyph by a character that the document drew
// with that glyph, as an incremental update appended to the file (the original bytes stay
// as they were).

#include <QByteArray>
#include <QList>
#include <QRawFont>
#include <QString>

namespace tav::report {

// `pdf` with its ToUnicode maps mended for `drawn` (every text the document drew) in
// `fonts` (the fonts it drew them with); `pdf` itself when nothing needs mending or its
// structure is not the one Qt writes.
QByteArray mendPdfTextMap(const QByteArray& pdf, const QList<QRawFont>& fonts, const QString& drawn);
// Only the update that mends it, to append to the file; empty when nothing needs mending.
QByteArray pdfTextMapUpdate(const QByteArray& pdf, const QList<QRawFont>& fonts, const QString& drawn);

}  // namespace tav::report
