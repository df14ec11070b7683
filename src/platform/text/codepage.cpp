/*
 * Converts whole texts to and from CP950 through ICU, each call opening its own converter and
 * closing it on return. An empty input, a converter that did not open and a failed conversion all
 * give an empty result.
 */
#include "platform/text/big5.h"

#include <unicode/ucnv.h>

namespace tav::text {

namespace {

// A converter per call: conversions of files are rare and the converter keeps state.
struct Converter {
    UConverter* cnv = nullptr;
    Converter()
    {
        UErrorCode status = U_ZERO_ERROR;
        cnv = ucnv_open("windows-950-2000", &status);
        if (U_FAILURE(status))
            cnv = nullptr;
    }
    ~Converter() { if (cnv) ucnv_close(cnv); }
};

}  // namespace

QByteArray toCp950(QStringView s)
{
    Converter c;
    if (!c.cnv || s.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // The CP950 table is built with the same setting, which keeps the two in step on what CP950
    // lacks.
    ucnv_setFallback(c.cnv, false);
    ucnv_setSubstChars(c.cnv, "?", 1, &status);
    // A BMP character takes at most two bytes and a surrogate pair becomes a single "?", so two
    // bytes a unit suffice.
    QByteArray out(static_cast<qsizetype>(s.size()) * 2 + 8, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(c.cnv, out.data(), static_cast<int32_t>(out.size()),
                                      reinterpret_cast<const UChar*>(s.utf16()), static_cast<int32_t>(s.size()), &status);
    if (U_FAILURE(status))
        return {};
    out.truncate(n);
    return out;
}

QString fromCp950(const QByteArray& bytes)
{
    Converter c;
    if (!c.cnv || bytes.isEmpty())
        return {};
    // No byte yields more than one UTF-16 unit, so the byte count is room enough.
    QString out(bytes.size() + 8, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(c.cnv, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                    bytes.constData(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return {};
    out.truncate(n);
    return out;
}

}  // namespace tav::text
