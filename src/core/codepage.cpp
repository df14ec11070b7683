#include "core/codepage.h"

#include "platform/dbf/code_page.h"

#include <unicode/utrans.h>

namespace tav::core {

namespace {

QString transliterate(const QString& text, const char16_t* id)
{
    if (text.isEmpty())
        return text;
    UErrorCode status = U_ZERO_ERROR;
    UTransliterator* t = utrans_openU(reinterpret_cast<const UChar*>(id), -1, UTRANS_FORWARD, nullptr, 0, nullptr, &status);
    if (U_FAILURE(status))
        return text;
    // The mapping is one to one in length for the Han characters; room for growth anyway.
    QString buf = text;
    int32_t length = static_cast<int32_t>(buf.size());
    int32_t limit = length;
    int32_t capacity = length * 2 + 16;
    buf.resize(capacity);
    status = U_ZERO_ERROR;
    utrans_transUChars(t, reinterpret_cast<UChar*>(buf.data()), &length, capacity, 0, &limit, &status);
    utrans_close(t);
    if (U_FAILURE(status))
        return text;
    buf.truncate(length);
    return buf;
}

}  // namespace

QString toSimplified(const QString& text) { return transliterate(text, u"Hant-Hans"); }

QString toTraditional(const QString& text) { return transliterate(text, u"Hans-Hant"); }

QByteArray big2gb(const QByteArray& big5, bool simplified)
{
    QString text = dbf::decodeText(big5, dbf::kCp950);
    if (simplified)
        text = toSimplified(text);
    return dbf::encodeText(text, dbf::kCp936);
}

QByteArray gb2big(const QByteArray& gbk)
{
    return dbf::encodeText(toTraditional(dbf::decodeText(gbk, dbf::kCp936)), dbf::kCp950);
}

}  // namespace tav::core
