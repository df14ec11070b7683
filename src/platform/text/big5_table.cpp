/*
 * Asks ICU once for the CP950 bytes of the BMP's code points, on the first cp950Table() call;
 * later calls return the same array.
 */
#include "platform/text/big5_table.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace tav::text::detail {

namespace {

struct Table {
    uint16_t code[0x10000] = {};

    Table()
    {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* cnv = ucnv_open("windows-950-2000", &status);
        if (U_FAILURE(status))
            return;
        ucnv_setFallback(cnv, false);
        // Stopping makes an unmappable character fail instead of yielding a substitute byte, so
        // its entry stays 0.
        ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        for (uint32_t cp = 1; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            const UChar u = static_cast<UChar>(cp);
            char out[4];
            // ICU does nothing when handed a failed status, so one unmappable character would
            // otherwise blank all that follow.
            status = U_ZERO_ERROR;
            ucnv_resetFromUnicode(cnv);
            const int32_t n = ucnv_fromUChars(cnv, out, sizeof out, &u, 1, &status);
            if (U_FAILURE(status) || n < 1 || n > 2)
                continue;
            const auto b0 = static_cast<unsigned char>(out[0]);
            // U+4E00 gives the bytes A4 40, stored as 0xA440.
            code[cp] = n == 1 ? b0 : static_cast<uint16_t>(b0 << 8 | static_cast<unsigned char>(out[1]));
        }
        ucnv_close(cnv);
    }
};

}  // namespace

const uint16_t* cp950Table()
{
    static const std::unique_ptr<Table> table = std::make_unique<Table>();
    return table->code;
}

}  // namespace tav::text::detail
