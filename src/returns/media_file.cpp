/*
 * Supplies the steps of producing a tax media file: the company's codes are read, the typed folder
 * is resolved or created, the business number is checked as a file name, and the finished bytes
 * are stored. The checks show their own messages, so a caller only has to stop on an empty folder
 * or a false result. Storing goes through a partial file that takes the target's name only after
 * its content has been read back and compared.
 */
#include "returns/media_file.h"

#include "core/site.h"
#include "platform/store/database.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"
#include "schema/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tav::returns {

// Leaves `found` false and the codes empty when the query fails or no company has this title
// number. Among several rows the lowest `_rid` wins.
MediaCompany readMediaCompany(const QString& titleno)
{
    MediaCompany c;
    QSqlQuery& q = store::connection().prepared(QStringLiteral(
        "SELECT idno, taxno, areano, busitypeno, tpayno, ap401no FROM ga.company WHERE titleno = ? "
        "ORDER BY _rid LIMIT 1"));
    q.addBindValue(text::rightTrimmed(titleno));
    if (q.exec() && q.next()) {
        c.found = true;
        c.idno = q.value(0).toString().trimmed();
        c.taxno = text::rightTrimmed(q.value(1).toString());
        c.areano = text::rightTrimmed(q.value(2).toString());
        c.busitypeno = text::rightTrimmed(q.value(3).toString());
        c.tpayno = text::rightTrimmed(q.value(4).toString());
        c.ap401no = text::rightTrimmed(q.value(5).toString());
    }
    // The statement belongs to the connection and is used again, so its result is released here
    // rather than left open.
    q.finish();
    return c;
}

// Returns an absolute path, or an empty string when nothing was typed, the user declined or the
// folder could not be made. A relative entry is taken from the site's root, while an absolute one
// is kept.
QString mediaFolder(const QString& typed)
{
    const QString folder = typed.trimmed();
    if (folder.isEmpty()) {
        ui::msgbox(QStringLiteral("W存放路徑沒有輸入"));
        return {};
    }
    const QString absolute = QDir::cleanPath(QDir(core::site().root()).absoluteFilePath(folder));
    if (QFileInfo(absolute).isDir())
        return absolute;
    // Answer 6 is Yes; any other answer leaves the disk untouched.
    if (ui::msgbox(QStringLiteral("Y沒有發現此目錄，是否要新建此目錄")) != 6)
        return {};
    if (!QDir().mkpath(absolute)) {
        ui::msgbox(QStringLiteral("W無法建立目錄[ ") + absolute + QStringLiteral(" ]"));
        return {};
    }
    return absolute;
}

bool businessNumberNamesFile(const QString& idno)
{
    if (idno.isEmpty()) {
        ui::msgbox(QStringLiteral("W公司基本資料內沒有統一編號，無法製作媒體檔案"));
        return false;
    }
    // The authority's programs know a file by the uniform business number: eight digits.
    static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
    if (!eightDigits.match(idno).hasMatch()) {
        ui::msgbox(QStringLiteral("W統一編號[ ") + idno
                   + QStringLiteral(" ]不能作為檔名：公司資料建立系統的「統一編號」應為 8 位數字，請修正公司基本資料"));
        return false;
    }
    return true;
}

namespace {

// Whether the file at `path` holds `bytes` and nothing more, read back a part at a time.
bool readsBack(const QString& path, const QByteArray& bytes)
{
    QFile back(path);
    if (!back.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    QByteArray part(qsizetype(1) << 20, Qt::Uninitialized);
    for (qsizetype at = 0;;) {
        const qint64 got = back.read(part.data(), part.size());
        if (got < 0)
            return false;
        if (got == 0)
            return at == bytes.size();
        // The length is compared first, so that memcmp never runs past the end of `bytes` when the
        // file is longer than expected.
        if (got > bytes.size() - at || std::memcmp(part.constData(), bytes.constData() + at, size_t(got)) != 0)
            return false;
        at += got;
    }
}

}  // namespace

// The order matters: write, sync, read back, then rename. A failure before the rename leaves an
// existing target as it was, and a reader never meets a half-written file under the final name.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo target(path);
    // A name of its own beside the target, so that the rename stays within one file system.
    const QString partial = target.absolutePath() + QStringLiteral("/.") + target.fileName()
                            + QStringLiteral(".%1.part").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    auto fail = [&](const QString& why) {
        QFile::remove(partial);
        if (error)
            *error = why;
        return false;
    };
    {
        QFile out(partial);
        // NewOnly refuses a name that already exists, so no other file is overwritten.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(out.errorString());
        if (out.write(bytes) != bytes.size() || !out.flush())
            return fail(out.errorString());
        out.close();
    }
    if (!schema::syncFile(partial))
        return fail(QStringLiteral("fsync"));
    if (!readsBack(partial, bytes))
        return fail(QStringLiteral("讀回的內容與寫入的不同"));
    // std::rename replaces an existing target on POSIX systems, whereas QFile::rename would refuse
    // to.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // The new name is in place by now, so the result of syncing the folder does not change the
    // answer.
    schema::syncFolder(target.absolutePath());
    return true;
}

// Asks before replacing a file; declining returns false without an error message.
bool putMediaFile(const QString& folder, const QString& fileName, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(fileName);
    if (QFileInfo::exists(path)
        && ui::msgbox(QStringLiteral("Y此 [ ") + path + QStringLiteral(" ] 的檔名，已存在，是否要覆蓋?")) != 6)
        return false;
    QString error;
    if (!writeWholeFile(path, bytes, &error)) {
        ui::msgbox(QStringLiteral("W媒體檔案寫入不成功：") + error);
        return false;
    }
    ui::msgbox(QStringLiteral("S進銷項媒體製作成功，路徑檔名[ ") + path + QStringLiteral(" ]"));
    return true;
}

}  // namespace tav::returns
