/*
 * Turns the globals into a JSON settings file and back, and finds a substitute when that file
 * cannot be used. Each value is stored with a type letter, from which reading rebuilds it before
 * its type is compared with the catalogue. decodeSettings changes the globals only after every
 * value has passed, so readSettings can try one source after another on the same globals.
 * restoreGlobals depends on its order: clear, declare the defaults, read over them, then
 * normalise.
 */
#include "core/settings_file.h"

#include "core/atomic_file.h"
#include "core/global_catalogue.h"
#include "core/site.h"
#include "platform/ui/msgbox.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tav::core {

namespace {

const char* kFormat = "tavonel-settings";

QJsonObject encodeValue(const Value& v)
{
    QJsonObject o;
    switch (v.type()) {
    case Value::Type::NotSet:
        o[QStringLiteral("t")] = QStringLiteral("L");
        o[QStringLiteral("v")] = false;
        break;
    case Value::Type::Text:
        o[QStringLiteral("t")] = QStringLiteral("C");
        o[QStringLiteral("v")] = v.toText();
        break;
    case Value::Type::Number:
        o[QStringLiteral("t")] = QStringLiteral("N");
        o[QStringLiteral("v")] = v.toNumber();
        break;
    case Value::Type::Date:
        o[QStringLiteral("t")] = QStringLiteral("D");
        o[QStringLiteral("v")] = v.toDate().isValid() ? v.toDate().toString(Qt::ISODate) : QString();
        break;
    case Value::Type::Logical:
        o[QStringLiteral("t")] = QStringLiteral("L");
        o[QStringLiteral("v")] = v.toLogical();
        break;
    case Value::Type::Array: {
        o[QStringLiteral("t")] = QStringLiteral("A");
        o[QStringLiteral("dims")] = QJsonArray{v.rows(), v.cols()};
        QJsonArray elements;
        for (const Value& e : v.elements())
            elements.append(encodeValue(e));
        o[QStringLiteral("v")] = elements;
        break;
    }
    }
    return o;
}

bool decodeValue(const QJsonValue& json, Value& out, QString& reason, bool inArray = false)
{
    if (!json.isObject()) {
        reason = QStringLiteral("值的格式不對");
        return false;
    }
    const QJsonObject o = json.toObject();
    const QString t = o.value(QStringLiteral("t")).toString();
    const QJsonValue v = o.value(QStringLiteral("v"));
    if (t == QLatin1String("C") && v.isString()) {
        out = Value::text(v.toString());
    } else if (t == QLatin1String("N") && v.isDouble()) {
        out = Value::number(v.toDouble());
    } else if (t == QLatin1String("D") && v.isString()) {
        const QString s = v.toString();
        const QDate d = QDate::fromString(s, Qt::ISODate);
        // An empty string is how an invalid date is written, and it reads back as one; only text
        // that is present but does not parse is an error.
        if (!s.isEmpty() && !d.isValid()) {
            reason = QStringLiteral("日期 %1 不對").arg(s);
            return false;
        }
        out = Value::date(d);
    } else if (t == QLatin1String("L") && v.isBool()) {
        // A false logical is how "not set" is written; both read the same.
        out = v.toBool() ? Value::logical(true) : Value();
    } else if (t == QLatin1String("A") && !inArray && v.isArray()) {
        const QJsonArray dims = o.value(QStringLiteral("dims")).toArray();
        // A missing, fractional or non-numeric size becomes -1 and is caught by the check below.
        const int rows = dims.size() == 2 ? dims[0].toInt(-1) : -1;
        const int cols = dims.size() == 2 ? dims[1].toInt(-1) : -1;
        const QJsonArray elements = v.toArray();
        // The sizes must match the number of elements listed before the array is created, so a
        // wrong size in the file cannot ask for a huge allocation. The product is taken as
        // qsizetype because two int sizes could overflow an int.
        if (rows < 1 || cols < 1 || qsizetype(rows) * cols != elements.size()) {
            reason = QStringLiteral("陣列的大小不對");
            return false;
        }
        out = Value::array(rows, cols);
        // Elements lie row by row while at() counts from 1: with 3 columns, element 4 goes to row
        // 4 / 3 + 1 = 2 and column 4 % 3 + 1 = 2. The last argument refuses an array within an
        // array, which also limits the recursion to one level.
        for (int i = 0; i < elements.size(); ++i)
            if (!decodeValue(elements[i], *out.at(i / cols + 1, i % cols + 1), reason, true))
                return false;
    } else {
        reason = QStringLiteral("值的型態不對");
        return false;
    }
    return true;
}

// A catalogued global must come back with its own type (or not set); the window colour
// alone is taken in any type, since the start puts a wrong one right.
bool typeFits(const QString& name, const Value& v)
{
    // Names outside the catalogue are accepted with any type. A value that is not set fits
    // everywhere, so a stored false passes even for a text or number global.
    const GlobalDef* d = findGlobal(name);
    if (!d || !v.isSet() || d->name == QLatin1String("_xformrgb"))
        return true;
    return v.type() == d->type;
}

// Moves a damaged settings file aside under a name that no file holds yet (a rename never
// replaces a file there); the name it now has, or empty when it could not be moved.
QString setAside(const QString& path)
{
    const QString stem =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n <= 100; ++n) {
        const QString aside = n == 1 ? stem : stem + QStringLiteral("-%1").arg(n);
        // exists() follows a link and says false when its target is gone, hence the separate link
        // test. When the name is taken or the rename fails, the next try adds "-2", then "-3", up
        // to "-100".
        if (!QFileInfo(aside).exists() && !QFileInfo(aside).isSymLink() && QFile::rename(path, aside))
            return aside;
    }
    return {};
}

// An empty file counts as read; it is decodeSettings that turns it down, as it holds no JSON
// object.
bool readFile(const QString& path, QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    return true;
}

}  // namespace

QString settingsPath() { return site().path(QStringLiteral("sysinit.ovl")); }

QByteArray encodeSettings(const Globals& g)
{
    QJsonObject vars;
    for (const QString& name : g.names()) {
        if (name.compare(QLatin1String("_xnowpwd"), Qt::CaseInsensitive) == 0)
            continue;
        vars[name] = encodeValue(g.get(name));
    }
    QJsonObject root;
    root[QStringLiteral("format")] = QString::fromLatin1(kFormat);
    root[QStringLiteral("version")] = 1;
    root[QStringLiteral("vars")] = vars;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool decodeSettings(const QByteArray& bytes, Globals& g, QString* reason)
{
    QString why;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (doc.isNull() || !doc.isObject()) {
        why = QStringLiteral("內容無法解讀 (%1)").arg(err.errorString());
    } else {
        const QJsonObject root = doc.object();
        // A missing version reads as 0 and a missing format as an empty string, so a JSON object
        // without this heading is refused as well.
        if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormat) ||
            root.value(QStringLiteral("version")).toInt() != 1 || !root.value(QStringLiteral("vars")).isObject()) {
            why = QStringLiteral("不是本系統的設定檔");
        } else {
            const QJsonObject vars = root.value(QStringLiteral("vars")).toObject();
            QList<QPair<QString, Value>> read;
            // Stops at the first bad variable, whose name then opens the reason.
            for (auto it = vars.begin(); it != vars.end() && why.isEmpty(); ++it) {
                Value v;
                QString r;
                if (!decodeValue(it.value(), v, r))
                    why = QStringLiteral("%1: %2").arg(it.key(), r);
                else if (!typeFits(it.key(), v))
                    why = QStringLiteral("%1: 值的型態不對").arg(it.key());
                else
                    read.append({it.key(), v});
            }
            if (why.isEmpty()) {
                // Globals that the file does not mention keep the value they had, which is why a
                // start declares the defaults before reading.
                for (const auto& [name, v] : read)
                    g.set(name, v);
                return true;
            }
        }
    }
    if (reason)
        *reason = why;
    return false;
}

bool writeSettings(const Globals& g, QString* error)
{
    return writeFileAtomically(settingsPath(), encodeSettings(g), true, error);
}

bool readSettings(Globals& g)
{
    const QString path = settingsPath();
    QByteArray bytes;
    QString reason;
    if (readFile(path, bytes) && decodeSettings(bytes, g, &reason))
        return true;
    const bool exists = QFileInfo::exists(path);
    // Only decodeSettings fills in a reason, so an empty one means that the file could not be
    // opened at all.
    if (reason.isEmpty())
        reason = exists ? QStringLiteral("無法讀取檔案") : QStringLiteral("找不到檔案");

    QString message = QStringLiteral("W設定檔 sysinit.ovl 已損壞(%1)").arg(reason);
    // The damaged file is never written over unless it was kept under another name.
    bool mayReplace = !exists;
    if (exists) {
        const QString aside = setAside(path);
        mayReplace = !aside.isEmpty();
        message += mayReplace ? QStringLiteral(",原檔已另存為 %1").arg(QFileInfo(aside).fileName())
                              : QStringLiteral(",原檔無法另存,仍保留為 sysinit.ovl");
    }
    const QList<QPair<QString, QString>> fallbacks = {
        {path + QStringLiteral(".bak"), QStringLiteral("改用上次的備份設定檔 sysinit.ovl.bak")},
        {resourcesDir() + QStringLiteral("/sysinit.ovl"), QStringLiteral("改用安裝時的預設設定,請重新檢查系統參數及公司抬頭")},
    };
    for (const auto& [file, how] : fallbacks) {
        QByteArray fb;
        if (readFile(file, fb) && decodeSettings(fb, g)) {
            // The bytes that were read are put back, not an encoding of `g`, which may hold
            // globals the file never had. No backup is asked for, so the .bak file that may just
            // have served is not replaced.
            if (mayReplace)
                writeFileAtomically(path, fb, false);
            ui::msgbox(message + QStringLiteral(";") + how + QStringLiteral("。"));
            return true;
        }
    }
    ui::msgbox(message + QStringLiteral(";備份設定檔及預設設定都無法讀取。"));
    return false;
}

}  // namespace tav::core

namespace tav::core {

bool restoreGlobals(Globals& g, GlobalsStart start)
{
    const bool reduced = start == GlobalsStart::Reduced;
    g.clear();
    declareGlobals(g);
    // Blanked before the file is read, so that a value saved there still comes through and only
    // the default is lost.
    if (reduced)
        for (const char* name : {"_xbkdisk", "_xbkdir", "_xlog_head"})
            g.set(QString::fromLatin1(name), Value());
    const bool read = readSettings(g);
    // Taken between reading and normalising, because normalising may fill them; for a reduced
    // start they are set back afterwards.
    const Value programKind = g.get(QStringLiteral("_xprgver")), logHead = g.get(QStringLiteral("_xlog_head"));
    // Runs even when nothing could be read, so a false result still leaves the declared defaults
    // in normalised form.
    normaliseGlobals(g);
    if (reduced) {
        // The reduced start fills neither of these: they stay as the settings file left them.
        g.set(QStringLiteral("_xprgver"), programKind);
        g.set(QStringLiteral("_xlog_head"), logHead);
    }
    return read;
}

}  // namespace tav::core
