/*
 * Converts text between Big5, GBK and Unicode, and between traditional and simplified characters.
 * The byte conversions pass through QString: bytes are decoded, the characters mapped if asked,
 * and the result encoded again. toGbk, fromGbk and transliterate wrap ICU calls and close what
 * they open before returning. setdb_code applies the same character mapping to a whole table, in
 * the order lock, transaction, read, write.
 */
#include "core/codepage.h"

#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/store/locks.h"
#include "platform/store/transaction.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <unicode/ucnv.h>
#include <unicode/utrans.h>

namespace tav::core {

QByteArray toGbk(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open("windows-936-2000", &status);
    // Empty text takes the same exit as a converter that cannot be opened, so an empty result does
    // not tell the two apart.
    if (U_FAILURE(status) || text.isEmpty()) {
        if (cnv)
            ucnv_close(cnv);
        return {};
    }
    ucnv_setFallback(cnv, false);
    // A character without a GBK code becomes one "?" byte in place of the converter's own
    // substitute.
    ucnv_setSubstChars(cnv, "?", 1, &status);
    // GBK needs at most two bytes for a UTF-16 unit, so four per unit plus 8 leaves ample room.
    QByteArray out(text.size() * 4 + 8, Qt::Uninitialized);
    // ICU calls do nothing when handed a failed status, so it is reset before the conversion.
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
    // A GBK character takes one or two bytes and becomes one UTF-16 unit, so the byte count is
    // enough room.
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

// Runs the ICU transliterator named by id over the whole text. When ICU fails, the text comes back
// unmapped rather than empty.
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
    // length and limit are both input and output: ICU reads the range 0 to limit and writes back
    // the new ends, so length afterwards gives the size to cut the buffer to.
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
    // The mapping comes before the encoding, because Big5 lacks many simplified characters and
    // would turn them into "?".
    return tav::text::toCp950(toTraditional(fromGbk(gbk)));
}

bool setdb_code(const QString& table, const QString& direction)
{
    const QString d = direction.trimmed().toUpper();
    const store::TableDef* def = store::findTable(table);
    store::Connection& db = store::connection();
    if (!def || !db.isOpen() || !store::isSqlName(def->name))
        return false;
    // The lock comes before the direction is looked at, so a table in use gives the message and
    // false even for a direction that converts nothing.
    const store::LockHandle exclusive = store::locks().openTable(
        QFileInfo(db.databaseFile(def->database)).absolutePath(), def->name, store::LockUse::Exclusive);
    if (!exclusive.isOpen()) {
        ui::msgbox(QStringLiteral("W檔案使用中"));
        return false;
    }
    QString (*convert)(const QString&) = d == QLatin1String("BIG") ? toTraditional
                                       : d == QLatin1String("GB")  ? toSimplified
                                                                   : nullptr;
    // "GB2" ends here with true, before a transaction is opened.
    if (!convert)
        return true;
    // Names are checked because they go into the SQL text itself, where they cannot be bound as
    // parameters.
    QStringList fields;
    for (const store::FieldDef& f : def->fields)
        if ((f.type == store::FieldType::Char || f.type == store::FieldType::Memo) && store::isSqlName(f.name))
            fields << f.name;
    if (fields.isEmpty())
        return true;
    const QString name = store::Connection::schemaOf(def->database) + QLatin1Char('.') + def->name;
    store::Transaction t({def->database});
    if (!t.ok())
        return false;
    QSqlQuery read(db.db());
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("SELECT _rid, %1 FROM %2").arg(fields.join(QStringLiteral(", ")), name)))
        return false;
    // The new values are gathered first and written after read.finish(), so the query never walks
    // rows that are being updated.
    QList<QVariantList> updates;
    while (read.next()) {
        QVariantList values;
        bool changed = false;
        for (int i = 0; i < fields.size(); ++i) {
            const QString before = read.value(i + 1).toString();
            const QString after = convert(before);
            changed = changed || after != before;
            values << after;
        }
        if (changed) {
            // _rid goes last, to match the final "?" of the UPDATE; the values before it follow
            // the order of fields.
            values << read.value(0);
            updates << values;
        }
    }
    read.finish();
    QStringList sets;
    for (const QString& f : fields)
        sets << f + QStringLiteral(" = ?");
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE _rid = ?").arg(name, sets.join(QStringLiteral(", ")));
    for (const QVariantList& values : updates)
        if (!db.exec(update, values))
            return false;
    return t.commit();
}

}  // namespace tav::core
