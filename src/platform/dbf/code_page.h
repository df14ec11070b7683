#pragma once
// Text in the code pages of table files: Big5 (CP950) and GBK (CP936), through ICU.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace tav::dbf {

inline constexpr const char* kCp950 = "windows-950-2000";
inline constexpr const char* kCp936 = "windows-936-2000";

// The bytes of `text` in the code page; a character that it lacks is written as "?".
QByteArray encodeText(QStringView text, const char* codePage = kCp950);
// The text of the bytes; a sequence that is not of the code page reads as U+FFFD.
QString decodeText(QByteArrayView bytes, const char* codePage = kCp950);

// The longest start of `text` whose bytes in the code page fit `width`; never half a
// double-byte character.
QByteArray encodeFitting(QStringView text, int width, const char* codePage = kCp950);

}  // namespace tav::dbf
