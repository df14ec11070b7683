/*
 * Converts between UTF-16 text and code page bytes through ICU. Both directions open a converter
 * for the call and return an empty result when it cannot be opened or the conversion fails.
 * encodeFitting builds on encodeText to cut text to a field's width.
 */
#include "platform/dbf/code_page.h"

#include <unicode/ucnv.h>

namespace tav::dbf {

namespace {

// A converter of its own per call: it keeps state, and conversions are per file.
class Converter {
public:
    explicit Converter(const char* name)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_cnv = ucnv_open(name, &status);
        if (U_FAILURE(status))
            m_cnv = nullptr;
    }
    ~Converter()
    {
        if (m_cnv)
            ucnv_close(m_cnv);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    UConverter* get() const { return m_cnv; }

private:
    UConverter* m_cnv = nullptr;
};

}  // namespace

QByteArray encodeText(QStringView text, const char* codePage)
{
    Converter c(codePage);
    if (!c.get() || text.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // Without fallbacks, a character that has only an approximate mapping also becomes "?".
    ucnv_setFallback(c.get(), false);
    ucnv_setSubstChars(c.get(), "?", 1, &status);
    QByteArray out(text.size() * 4 + 8, Qt::Uninitialized);
    // The status is cleared because ICU functions do nothing when they are handed an earlier
    // error.
    status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(c.get(), out.data(), static_cast<int32_t>(out.size()),
                                      reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()),
                                      &status);
    if (U_FAILURE(status))
        return {};
    out.truncate(n);
    return out;
}

QString decodeText(QByteArrayView bytes, const char* codePage)
{
    Converter c(codePage);
    if (!c.get() || bytes.isEmpty())
        return {};
    QString out(bytes.size() + 8, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(c.get(), reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                    bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return {};
    out.truncate(n);
    return out;
}

QByteArray encodeFitting(QStringView text, int width, const char* codePage)
{
    QByteArray out = encodeText(text, codePage);
    if (out.size() <= width)
        return out;
    // Cut character by character so that no double-byte character is split.
    QByteArray fitted;
    // With width 4, "A中文" needs 1 + 2 + 2 = 5 bytes: A and 中 make 3, 文 would make 5, so 3 bytes
    // are returned. A surrogate pair is encoded as one character.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray ch = encodeText(text.mid(i, len), codePage);
        if (fitted.size() + ch.size() > width)
            break;
        fitted += ch;
        i += len;
    }
    return fitted;
}

}  // namespace tav::dbf
