#pragma once
// Stored passwords: a salted one-way hash (PBKDF2-HMAC-SHA256) that fits the 20 positions of
// the password field. The stored form begins with a mark that no earlier plain password can
// hold (it lies outside code page 950); any other stored value is an earlier plain password.

#include <QString>

namespace tav::core {

// The stored form of `password` (trailing blanks are not part of it), with a new salt.
QString hashPassword(const QString& password);
// True when `stored` is in the hashed form.
bool isHashedPassword(const QString& stored);
// True when `password` matches `stored`: by its hash for the hashed form, else as plain text,
// exactly and case-sensitively, trailing blanks ignored. Compared in constant time.
bool checkPassword(const QString& password, const QString& stored);

}  // namespace tav::core
