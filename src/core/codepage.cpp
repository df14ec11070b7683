#include "core/codepage.h"

#include "platform/text/big5.h"

#include <unicode/ucnv.h>
#include <unicode/utrans.h>

namespace tav::core {

QByteArray toGbk(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open("windows-936-2000", &status);
    if (U_FAILURE(status) || text.isEmpty()) {
        if (cnv)
            ucnv_close(cnv);
        return {};
    }
    ucnv_setFallback(cnv, false);
    ucnv_setSubstChars(cnv, "?", 1, &status);
    QByteArray out(text.size() * 4 + 8, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(cnv, out.data(), static_cast<int32_t>(out.size()),
                                      reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()),
                                      &status);
    ucnv_close(cnv);
    if (U_FAILURE(status))
        return {};
    out.truncate(n);
    return out;
}

QString fromGbk(const QByteArray& bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open("windows-936-2000", &status);
    if (U_FAILURE(status) || bytes.isEmpty()) {
        if (cnv)
            ucnv_close(cnv);
        return {};
    }
    QString out(bytes.size() + 8, Qt::Uninitialized);
    const int32_t n = ucnv_toUChars(cnv, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                    bytes.constData(), static_cast<int32_t>(bytes.size()), &status);
    ucnv_close(cnv);
    if (U_FAILURE(status))
        return {};
    out.truncate(n);
    return out;
}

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
    QString text = tav::text::fromCp950(big5);
    if (simplified)
        text = toSimplified(text);
    return toGbk(text);
}

QByteArray gb2big(const QByteArray& gbk)
{
    return tav::text::toCp950(toTraditional(fromGbk(gbk)));
}

}  // namespace tav::core
