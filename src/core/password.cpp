/*
 * Turns a password into a 19-character text carrying its own random salt, and checks an entry
 * against such a text or against a plain stored one. Both sides are right-trimmed before use, so
 * trailing padding does not affect the match.
 */
#include "core/password.h"
#include "platform/text/trim.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace tav::core {

namespace {

// U+26BF, outside code page 950: two positions of the field; 18 positions of base64 follow,
// 13 bytes: a salt of 4 bytes and the first 9 bytes of the derived key.
const QChar kMark(0x26BF);
constexpr int kSaltBytes = 4;
constexpr int kDigestBytes = 9;
// Not kept in the stored text: changing it makes existing hashes stop matching.
constexpr int kIterations = 20000;
constexpr auto kEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray derive(const QString& password, const QByteArray& salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, text::rightTrimmed(password).toUtf8(),
                                              salt, kIterations, kDigestBytes);
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Gathers differences over the full length, so the running time does not show where the first
    // mismatch lies.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

QString hashPassword(const QString& password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // One quint32 fills exactly the 4 salt bytes; a longer salt needs a higher count.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), 1);
    return kMark + QString::fromLatin1((salt + derive(password, salt)).toBase64(kEncoding));
}

bool isHashedPassword(const QString& stored)
{
    if (stored.size() != 19 || stored.at(0) != kMark)
        return false;
    // The decoder skips characters outside its alphabet, so the size check catches them: one bad
    // character leaves 17, which decode to 12 bytes instead of 13.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(1).toLatin1(), kEncoding);
    return decoded && decoded.decoded.size() == kSaltBytes + kDigestBytes;
}

bool checkPassword(const QString& password, const QString& stored)
{
    if (isHashedPassword(stored)) {
        const QByteArray bytes = QByteArray::fromBase64(stored.mid(1).toLatin1(), kEncoding);
        return sameBytes(derive(password, bytes.left(kSaltBytes)), bytes.mid(kSaltBytes));
    }
    return sameBytes(text::rightTrimmed(password).toUtf8(), text::rightTrimmed(stored).toUtf8());
}

}  // namespace tav::core
