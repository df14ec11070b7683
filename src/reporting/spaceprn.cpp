/*
 * Counts the cursor's rows by walking it once, then appends what the last page lacks; after a
 * failed append the rows already added remain.
 */
#include "reporting/spaceprn.h"

#include "platform/store/data_session.h"

namespace tav::reporting {

bool spaceprn(int lnrow, store::DataSession& session, const QString& alias, const QString& lcfield, QString* error,
              const QString& mark)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    store::Cursor* cursor = session.cursor(alias);
    if (!cursor || !session.select(alias))
        return fail(QStringLiteral("資料表未開啟:") + alias);
    int count = 0;
    for (bool more = cursor->goTop(); more && !cursor->eof(); more = cursor->skip())
        ++count;
    cursor->goTop();
    // Testing lnrow first keeps the remainder from dividing by zero. An empty cursor counts 0 and
    // gets no blank rows.
    if (lnrow < 1 || count % lnrow == 0)
        return true;
    // With 7 rows and an lnrow of 5 this is 5 - 2 = 3, giving 10.
    const int blanks = lnrow - count % lnrow;
    for (int i = 0; i < blanks; ++i) {
        if (!cursor->append())
            return fail(cursor->lastError());
        if (i == 0 && !cursor->replace(lcfield, mark.isEmpty() ? QString::fromUtf8(blankRowsMark) : mark))
            return fail(cursor->lastError());
    }
    return true;
}

}  // namespace tav::reporting
