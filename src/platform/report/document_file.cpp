/*
 * Turns the page model into a JSON document and back, and picks the writer for an export code.
 * Writing runs from pagesInRange through documentToJson into a QSaveFile. Reading runs from the
 * file's bytes through documentFromJson, which builds a local Document and hands it over once the
 * checks have passed. The two JSON functions share their key names, kindNames and formatName, so a
 * change on one side needs its match on the other. Exports other than PDF from a PageSource first
 * gather their pages into a Document.
 */
#include "platform/report/file_exports.h"

#include "platform/report/page_outputs.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace tav::report {

namespace {

// Compared exactly on reading, so a new value here would make the reader refuse documents already
// written.
const QString formatName = QStringLiteral("tavonel-report-document");

// The place in this table is the number of the Item::Kind: the writer indexes it by kind and the
// reader turns the place found back into the enum. The order must follow the enum.
const char* const kindNames[] = {"text", "line", "box", "picture"};

// What a page can hold, as the layouts allow it: the exports turn these into columns,
// twips and pixels, which a damaged file must not overflow.
constexpr double maxPaperMm = 5000;
constexpr double maxFontPt = 400;
constexpr double maxPenMm = 100;

// Checks the far edges as well as the corner and size: x 4900 and width 200 each pass alone, but
// the right edge of 5100 is refused.
bool onPaper(const QRectF& r)
{
    const auto within = [](double v, double low) { return v >= low && v <= maxPaperMm; };   // false for NaN
    return within(r.x(), -1000) && within(r.y(), -1000) && within(r.width(), 0) && within(r.height(), 0)
           && within(r.right(), -1000) && within(r.bottom(), -1000);
}

QJsonObject fontJson(const FontSpec& f)
{
    return QJsonObject{{QLatin1String("family"), f.family}, {QLatin1String("size"), f.sizePt},
                       {QLatin1String("bold"), f.bold}, {QLatin1String("italic"), f.italic}};
}

// Gives each kind of value a JSON form that valueFrom can tell apart. Integers and other types
// that convert to double become numbers, the rest text.
QJsonValue valueJson(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType: return QJsonValue();
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QString: return v.toString();
    // Wrapped in an object so that a date does not come back as plain text: 5 March 2024 becomes
    // {"date":"2024-03-05"}.
    case QMetaType::QDate: return QJsonObject{{QLatin1String("date"), v.toDate().toString(Qt::ISODate)}};
    default: return v.canConvert<double>() ? QJsonValue(v.toDouble()) : QJsonValue(v.toString());
    }
}

// The inverse of valueJson. A missing key arrives as an undefined value and falls through to
// toVariant, which gives an invalid QVariant, so an item written without a value reads back
// without one.
QVariant valueFrom(const QJsonValue& j)
{
    if (j.isObject())
        return QDate::fromString(j.toObject().value(QLatin1String("date")).toString(), Qt::ISODate);
    if (j.isDouble())
        return j.toDouble();   // numbers stay doubles, as the fields gave them
    return j.toVariant();
}

}  // namespace

// `pages` holds zero-based indexes that must exist in the document. The file keeps their order but
// not their numbers: for indexes 4 and 5 it holds two pages, read back as 0 and 1.
QByteArray documentToJson(const Document& document, const QList<int>& pages)
{
    QJsonArray pictures;
    // Images sharing the same data have the same cacheKey, so a logo repeated on ten pages is
    // stored once and referred to by its index.
    QHash<qint64, int> pictureIndex;
    QJsonArray pageArray;
    for (int p : pages) {
        QJsonArray items;
        for (const Item& item : document.pages.at(p).items) {
            QJsonObject o{{QLatin1String("kind"), QLatin1String(kindNames[int(item.kind)])},
                          {QLatin1String("rect"), QJsonArray{item.rect.x(), item.rect.y(), item.rect.width(), item.rect.height()}}};
            switch (item.kind) {
            case Item::Kind::Text:
                o[QLatin1String("text")] = item.text;
                if (item.value.isValid())
                    o[QLatin1String("value")] = valueJson(item.value);
                if (item.decimals >= 0)
                    o[QLatin1String("decimals")] = item.decimals;
                o[QLatin1String("font")] = fontJson(item.font);
                // Stored as the raw Qt flag bits: right (2) with vertical centre (128) is written
                // as 130.
                o[QLatin1String("align")] = int(item.align);
                break;
            case Item::Kind::Box:
                // HexArgb keeps the alpha, which the plain name() would drop.
                if (item.fill.isValid())
                    o[QLatin1String("fill")] = item.fill.name(QColor::HexArgb);
                Q_FALLTHROUGH();
            case Item::Kind::Line:
                o[QLatin1String("pen")] = item.penMm;
                break;
            case Item::Kind::Picture: {
                auto it = pictureIndex.find(item.picture.cacheKey());
                if (it == pictureIndex.end()) {
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    item.picture.save(&buffer, "PNG");
                    // The size before the append is the index the picture is about to get, 0 for
                    // the first; appending first would shift the references by one.
                    it = pictureIndex.insert(item.picture.cacheKey(), int(pictures.size()));
                    pictures.append(QString::fromLatin1(png.toBase64()));
                }
                o[QLatin1String("picture")] = it.value();
                break;
            }
            }
            items.append(o);
        }
        pageArray.append(QJsonObject{{QLatin1String("items"), items}});
    }
    const QJsonObject root{{QLatin1String("format"), formatName},
                           {QLatin1String("version"), 1},
                           {QLatin1String("name"), document.name},
                           {QLatin1String("pageSize"), QJsonArray{document.pageSizeMm.width(), document.pageSizeMm.height()}},
                           {QLatin1String("printer"), QJsonObject::fromVariantMap(document.printer.toMap())},
                           {QLatin1String("pictures"), pictures},
                           {QLatin1String("pages"), pageArray}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Leaves `document` as it was on failure, since the result is assigned after the last check.
// `error` may be null.
bool documentFromJson(const QByteArray& json, Document& document, QString* error)
{
    const auto bad = [error](const QString& why) {
        if (error)
            *error = QStringLiteral("報表文件格式錯誤:") + why;
        return false;
    };
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    const QJsonObject root = doc.object();
    if (!doc.isObject() || root.value(QLatin1String("format")).toString() != formatName)
        return bad(QStringLiteral("不是報表文件"));
    // toInt gives 0 for a missing or non-numeric version, which is refused here too.
    if (root.value(QLatin1String("version")).toInt() != 1)
        return bad(QStringLiteral("不支援的版本"));
    Document d;
    d.name = root.value(QLatin1String("name")).toString();
    const QJsonArray size = root.value(QLatin1String("pageSize")).toArray();
    d.pageSizeMm = QSizeF(size.at(0).toDouble(), size.at(1).toDouble());
    // A missing size reads as 0 and fails. Written as a negated condition so that NaN would fail
    // as well; 5000 itself is refused here, though onPaper accepts it.
    if (!(d.pageSizeMm.width() > 0 && d.pageSizeMm.height() > 0 && d.pageSizeMm.width() < 5000
          && d.pageSizeMm.height() < 5000))
        return bad(QStringLiteral("紙張大小不正確"));
    d.printer = PrinterSetup::fromMap(root.value(QLatin1String("printer")).toObject().toVariantMap());
    // Decoded before the pages, because picture items refer to places in this list.
    QList<QImage> pictures;
    for (const QJsonValue& p : root.value(QLatin1String("pictures")).toArray()) {
        QImage image;
        if (!image.loadFromData(QByteArray::fromBase64(p.toString().toLatin1()), "PNG"))
            return bad(QStringLiteral("圖片資料毀損"));
        pictures.append(image);
    }
    for (const QJsonValue& pv : root.value(QLatin1String("pages")).toArray()) {
        Page page;
        for (const QJsonValue& iv : pv.toObject().value(QLatin1String("items")).toArray()) {
            const QJsonObject o = iv.toObject();
            Item item;
            const QString kind = o.value(QLatin1String("kind")).toString();
            const auto k = std::find_if(std::begin(kindNames), std::end(kindNames),
                                        [&](const char* n) { return kind == QLatin1String(n); });
            if (k == std::end(kindNames))
                return bad(QStringLiteral("不明的項目種類 \"%1\"").arg(kind));
            item.kind = Item::Kind(k - std::begin(kindNames));
            const QJsonArray r = o.value(QLatin1String("rect")).toArray();
            item.rect = QRectF(r.at(0).toDouble(), r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toDouble());
            if (!onPaper(item.rect))
                return bad(QStringLiteral("項目位置或大小不正確"));
            item.text = o.value(QLatin1String("text")).toString();
            item.value = valueFrom(o.value(QLatin1String("value")));
            // -1 stands for no decimals given; the writer leaves the key out for negative values.
            item.decimals = o.value(QLatin1String("decimals")).toInt(-1);
            const QJsonObject f = o.value(QLatin1String("font")).toObject();
            // The writer gives lines, boxes and pictures no font. The default size of 10 lets them
            // through the size check below.
            item.font = FontSpec{f.value(QLatin1String("family")).toString(defaultFontFamily()),
                                 f.value(QLatin1String("size")).toDouble(10), f.value(QLatin1String("bold")).toBool(),
                                 f.value(QLatin1String("italic")).toBool()};
            if (!(item.font.sizePt > 0 && item.font.sizePt <= maxFontPt))
                return bad(QStringLiteral("字型大小不正確"));
            item.align = Qt::Alignment(o.value(QLatin1String("align")).toInt(int(Qt::AlignLeft | Qt::AlignVCenter)));
            item.penMm = o.value(QLatin1String("pen")).toDouble(0.2);
            if (!(item.penMm >= 0 && item.penMm <= maxPenMm))
                return bad(QStringLiteral("線條粗細不正確"));
            if (o.contains(QLatin1String("fill")))
                item.fill = QColor(o.value(QLatin1String("fill")).toString());
            if (item.kind == Item::Kind::Picture) {
                // A picture item without an index gets -1 and is refused.
                const int index = o.value(QLatin1String("picture")).toInt(-1);
                if (index < 0 || index >= pictures.size())
                    return bad(QStringLiteral("圖片索引不正確"));
                // The copy shares its data with the list, so repeated pictures keep one cacheKey
                // and are again stored once when written.
                item.picture = pictures.at(index);
            }
            page.items.append(item);
        }
        d.pages.append(page);
    }
    document = d;
    return true;
}

bool writeDocumentFile(const Document& document, const QString& path, const PageRange& range, QString* error)
{
    // With no pages to write, the export ends before the target path is touched.
    const QList<int> pages = pagesInRange(document, range, error);
    if (pages.isEmpty())
        return false;
    const QByteArray bytes = documentToJson(document, pages);
    QSaveFile file(path);
    // The order matters: commit replaces the target and is reached only after a complete write.
    // After a short write the QSaveFile is dropped uncommitted and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("檔案無法寫入:") + path;
        return false;
    }
    return true;
}

bool readDocumentFile(const QString& path, Document& document, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("檔案無法讀取:") + path;
        return false;
    }
    return documentFromJson(file.readAll(), document, error);
}

bool exportDocument(const Document& document, const QString& target, const QString& path, const PageRange& range,
                    QString* error)
{
    // " xlsx " and "XLSX" select the same writer. The codes compared below must therefore be upper
    // case, documentFileCode included.
    const QString code = target.trimmed().toUpper();
    if (code == QLatin1String("XLS") || code == QLatin1String("XLSX"))
        return writeXlsx(document, path, range, error);
    if (code == QLatin1String("DOC") || code == QLatin1String("RTF"))
        return writeRtf(document, path, range, error);
    if (code == QLatin1String("PDF"))
        return writePdf(document, path, range, error);
    if (code == QLatin1String("HTML") || code == QLatin1String("HTM"))
        return writeHtml(document, path, range, error);
    if (code == QLatin1String("TXT"))
        return writeText(document, path, range, error);
    if (code == QLatin1String(documentFileCode))
        return writeDocumentFile(document, path, range, error);
    if (error)
        *error = QStringLiteral("不支援的轉檔格式:") + target;
    return false;
}

// PDF is drawn straight from the source without gathering a Document; a failure in collectPages
// stops the export before a writer is chosen.
bool exportPages(PageSource& pages, const QString& target, const QString& path, const PageRange& range, QString* error)
{
    if (target.trimmed().toUpper() == QLatin1String("PDF"))
        return writePdf(pages, path, range, error);
    Document document;
    return collectPages(pages, range, document, error) && exportDocument(document, target, path, range, error);
}

}  // namespace tav::report
