#pragma once
// Text in Big5 positions: the width a text takes in the CP950 code page (a single-byte
// character one position, any other character two), cutting at a character boundary, the
// conversion to and from CP950 for files, and the BIG5 order (byte order of the CP950 form).

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace tav::text {

// Positions of one character: 1 when CP950 writes it in one byte, else 2 (also for a
// character that CP950 lacks).
int big5Width(char32_t cp);
// Positions of a text.
int big5Width(QStringView s);
// The longest start of `s` that takes at most `width` positions; never half a character.
QString big5Left(QStringView s, int width);
// `s` cut to `width` positions and filled with blanks up to it.
QString big5Pad(QStringView s, int width);

// Whether CP950 holds the character.
bool inCp950(char32_t cp);
// CP950 bytes of a text; a character that CP950 lacks is written as "?".
QByteArray toCp950(QStringView s);
// Text of CP950 bytes; a byte sequence that is not CP950 reads as U+FFFD.
QString fromCp950(const QByteArray& bytes);

// The sort key of one character in BIG5 order: the CP950 bytes as a number (a single byte
// in the high half), characters outside CP950 after every Big5 character by code point.
uint32_t big5SortKey(char32_t cp);

// BIG5 comparison of two texts, each compared as if filled with blanks to the same length
// (so trailing blanks never decide). Negative, zero or positive. No allocation.
int big5Compare(QStringView a, QStringView b);
// The same over UTF-8 bytes, as SQLite hands them to a collation.
int big5CompareUtf8(const char* a, int na, const char* b, int nb);

}  // namespace tav::text
