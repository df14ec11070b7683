/*
 * Takes a declaration file from a typed folder to a finished file on disk, telling the user in a
 * message box why a step was refused. The folder and business number checks come first; the bytes
 * then go through a WholeFile, which gathers them into blocks, writes each full block to a partial
 * file and keeps its hash. putInPlace comes last: it writes the short final block, syncs, compares
 * the file with the hashes and renames it over the target. The first error stays in m_error and
 * stops later writes, so a caller can write on and look at putInPlace's result alone.
 */
#include "filing/media_file.h"

#include "core/site.h"
#include "platform/store/database.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"
#include "schema/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tav::filing {

// When several rows carry the same titleno, the one with the lowest _rid is used. An unknown
// company and a failed query look the same to the caller: found is false and the fields are empty.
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
    // The query is held by reference and outlives this call, so its read is ended here instead of
    // staying open on the first row.
    q.finish();
    return c;
}

QString mediaFolder(const QString& typed)
{
    const QString folder = typed.trimmed();
    if (folder.isEmpty()) {
        ui::msgbox(QStringLiteral("W存放路徑沒有輸入"));
        return {};
    }
    // An absolute path passes through unchanged, and dots are resolved: with the root /srv/site,
    // "../out" becomes /srv/out.
    const QString absolute = QDir::cleanPath(QDir(core::site().root()).absoluteFilePath(folder));
    if (QFileInfo(absolute).isDir())
        return absolute;
    if (ui::msgbox(QStringLiteral("Y沒有發現此目錄，是否要新建此目錄")) != 6)
        return {};
    if (!QDir().mkpath(absolute)) {
        ui::msgbox(QStringLiteral("W無法建立目錄[ ") + absolute + QStringLiteral(" ]"));
        return {};
    }
    return absolute;
}

// The folder is settled first, so it may already have been made when a blank period or company
// ends the call.
QString mediaFolderFor(const QString& typed, const QString& period, const QString& titleno)
{
    const QString folder = mediaFolder(typed);
    if (folder.isEmpty())
        return {};
    if (period.trimmed().isEmpty() || titleno.trimmed().isEmpty()) {
        ui::msgbox(QStringLiteral("W所屬年月或公司代號沒有輸入"));
        return {};
    }
    return folder;
}

// Expects the number already trimmed, as readMediaCompany gives it; a blank around the digits
// fails the pattern.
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

// The parts of a whole file go out in blocks of this many bytes.
constexpr qsizetype kBlock = qsizetype(1) << 20;

// A block's sum, as the read-back compares it.
size_t blockSum(QByteArrayView block) { return qHashBits(block.data(), size_t(block.size()), 0); }

// Whether the file at `path` holds the blocks of `sums` and nothing more, read back a block
// at a time.
bool readsBack(const QString& path, const std::vector<size_t>& sums)
{
    QFile back(path);
    if (!back.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    QByteArray block(kBlock, Qt::Uninitialized);
    for (std::size_t i = 0;; ++i) {
        qsizetype got = 0;
        // A read may give fewer bytes than asked, so the block is filled up before it is hashed;
        // otherwise its edges would not match those of the written blocks.
        while (got < kBlock) {
            const qint64 n = back.read(block.data() + got, kBlock - got);
            if (n < 0)
                return false;
            if (n == 0)
                break;
            got += n;
        }
        // Reached when the length is an exact multiple of the block size, or zero: every sum must
        // then have been used.
        if (got == 0)
            return i == sums.size();
        if (i >= sums.size() || blockSum(QByteArrayView(block.constData(), got)) != sums[i])
            return false;
        // A short block can only be the last. A file of two and a half blocks has three sums and
        // ends here with i at 2.
        if (got < kBlock)
            return i + 1 == sums.size();
    }
}

}  // namespace

WholeFile::WholeFile(const QString& path) : m_path(path)
{
    const QFileInfo target(path);
    // A name of its own beside the target, so that the rename stays within one file system.
    m_partial = target.absolutePath() + QStringLiteral("/.") + target.fileName()
                + QStringLiteral(".%1.part").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    m_file.setFileName(m_partial);
    // NewOnly refuses a name that already exists. A failed open is only noted here and comes out
    // through putInPlace.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        m_error = m_file.errorString();
    m_block.reserve(kBlock);
}

WholeFile::~WholeFile()
{
    if (m_placed)
        return;
    m_file.close();
    QFile::remove(m_partial);
}

void WholeFile::fail(const QString& why)
{
    if (m_error.isEmpty())
        m_error = why;
}

void WholeFile::write(QByteArrayView bytes)
{
    // With 1,000,000 bytes waiting, a part of 100,000 gives 48,576 to fill the block and 51,424 to
    // start the next. A failed write leaves the block full and the room at 0, so the test of
    // m_error is what ends the loop.
    while (!bytes.isEmpty() && m_error.isEmpty()) {
        const qsizetype room = kBlock - m_block.size();
        const QByteArrayView now = bytes.first(std::min(room, bytes.size()));
        m_block.append(now);
        bytes = bytes.sliced(now.size());
        if (m_block.size() == kBlock)
            writeBlock();
    }
}

void WholeFile::writeBlock()
{
    if (!m_error.isEmpty() || m_block.isEmpty())
        return;
    // A short write counts as a failure, and a sum is kept only for a block that was written
    // whole.
    if (m_file.write(m_block) != m_block.size()) {
        m_error = m_file.errorString();
        return;
    }
    m_sums.push_back(blockSum(m_block));
    m_block.clear();
}

bool WholeFile::putInPlace(QString* error)
{
    writeBlock();
    const auto failed = [&](const QString& why) {
        m_file.close();
        QFile::remove(m_partial);
        if (error)
            *error = why;
        return false;
    };
    // Tested after the final writeBlock, so that a failure in that block is caught as well as an
    // earlier one.
    if (!m_error.isEmpty())
        return failed(m_error);
    if (!m_file.flush())
        return failed(m_file.errorString());
    m_file.close();
    // The data is synced and compared before the rename, while the target still holds its old
    // content.
    if (!schema::syncFile(m_partial))
        return failed(QStringLiteral("fsync"));
    if (!readsBack(m_partial, m_sums))
        return failed(QStringLiteral("讀回的內容與寫入的不同"));
    // std::rename replaces an existing target in one step, where QFile::rename would refuse to.
    if (std::rename(QFile::encodeName(m_partial).constData(), QFile::encodeName(m_path).constData()) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    m_placed = true;
    schema::syncFolder(QFileInfo(m_path).absolutePath());
    return true;
}

// Empty bytes give an empty file: no block is written, and the read-back expects no sums.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    WholeFile file(path);
    file.write(bytes);
    return file.putInPlace(error);
}

bool putMediaFile(WholeFile& file)
{
    const QString& path = file.path();
    // By now the content lies in the partial file and the target is untouched. After a No, the
    // WholeFile's destructor removes the partial file.
    if (QFileInfo::exists(path)
        && ui::msgbox(QStringLiteral("Y此 [ ") + path + QStringLiteral(" ] 的檔名，已存在，是否要覆蓋?")) != 6)
        return false;
    QString error;
    if (!file.putInPlace(&error)) {
        ui::msgbox(QStringLiteral("W媒體檔案寫入不成功：") + error);
        return false;
    }
    ui::msgbox(QStringLiteral("S進銷項媒體製作成功，路徑檔名[ ") + path + QStringLiteral(" ]"));
    return true;
}

bool putMediaFile(const QString& folder, const QString& fileName, const QByteArray& bytes)
{
    WholeFile file(QDir(folder).filePath(fileName));
    file.write(bytes);
    return putMediaFile(file);
}

}  // namespace tav::filing
