/*
 * Repairs two header fields of a table file in place: the type byte at offset 0 and the record
 * count at offset 4. FixTable goes from an optional file prompt and backup copy to a check of the
 * whole header, and writes to the table only once that check has passed. Both writes go through
 * one descriptor and are synced before the number of repairs is returned.
 */
#include "core/table_repair.h"

#include "platform/dbf/byte_order.h"
#include "platform/dbf/repair.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QFile>
#include <QFileDialog>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace tav::core {

namespace {

constexpr unsigned char kAcceptedTypes[] = {0x02, 0x03, 0x30, 0x43, 0x63, 0x83, 0x8B, 0xCB, 0xF5, 0xFB};

QString chooseTable()
{
    const QString title = QStringLiteral("選擇需要修復的表格");
    const ui::Prompt p{ui::PromptKind::OpenFile, QChar(), title, QStringLiteral("表格名稱"), QString()};
    return ui::ask(p, [&] {
        QFileDialog dialog(ui::mainWindow(), title);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("* (*)"));
        dialog.setLabelText(QFileDialog::FileName, QStringLiteral("表格名稱"));
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("選定"));
        return QVariant(dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                            ? dialog.selectedFiles().first()
                            : QString());
    }).toString();
}

bool writeAt(int fd, qint64 offset, const QByteArray& bytes)
{
    // pwrite may write fewer bytes than asked, so a short write counts as a failure.
    return ::pwrite(fd, bytes.constData(), bytes.size(), offset) == bytes.size();
}

}  // namespace

int FixTable(const QString& fileName, int backup, int display)
{
    const bool show = display == 1;
    const QString path = fileName.isEmpty() ? chooseTable() : fileName;
    if (path.isEmpty())
        return -1;
    if (backup == 1) {
        // The last four characters go whatever they are: "stock.dbf" is copied to "stock.FIX".
        const QString copy = path.left(path.size() - 4) + QStringLiteral(".FIX");
        // QFile::copy does not overwrite, so an earlier backup has to go first or the copy would
        // fail.
        QFile::remove(copy);
        if (!QFile::copy(path, copy)) {
            if (show)
                ui::msgbox(QStringLiteral("W表格開啟確誤!"));
            return -2;
        }
    }
    const int fd = dbf::openForRepair(path);
    if (fd < 0) {
        if (show)
            ui::msgbox(QStringLiteral("W表格開啟確誤!"));
        return -2;
    }
    if (show)
        ui::msgbox(QStringLiteral("D------開始檢查文件錯誤\n1、檢查文件類型字節"));

    struct stat st {};
    ::fstat(fd, &st);
    const qint64 size = st.st_size;
    QByteArray head(32, '\0');
    const bool headRead = ::pread(fd, head.data(), 32, 0) == 32;
    const dbf::TableHeader h = dbf::parseHeader(head);
    // A negative header length becomes an empty buffer here and is turned down by the test below.
    QByteArray header(qMax(h.headerLength, 0), '\0');
    // The order counts: the length is held against the file size before that many bytes are read,
    // and the fields are looked at only in a completely read header. A length of exactly 32 is
    // refused too, as it leaves no room for anything after the fixed part.
    const bool sound = headRead && h.headerLength > 32 && h.headerLength <= size
        && ::pread(fd, header.data(), header.size(), 0) == header.size()
        && dbf::fieldsMatchRecordLength(header, h.recordLength);
    if (!sound) {
        // Not a table whose header can be trusted: writing a type byte or a count into
        // it would damage whatever file it is.
        ::close(fd);
        if (show)
            ui::msgbox(QStringLiteral("S檢查無誤,或無法修覆"));
        return -3;
    }

    int repairs = 0;
    bool ok = true;
    if (std::find(std::begin(kAcceptedTypes), std::end(kAcceptedTypes), h.type) == std::end(kAcceptedTypes)) {
        ok = writeAt(fd, 0, QByteArray(1, '\x30'));
        ++repairs;
    }
    const quint32 correct = dbf::correctRecordCount(size, h.headerLength, h.recordLength);
    if (correct != h.storedCount) {
        if (show)
            ui::msgbox(QStringLiteral("D 2、檢查表記錄數目     錯誤！！已修復！"));
        // The write stands before `&& ok`, so it is tried even when the type byte could not be
        // written, and that earlier failure is still kept. A count of 300 goes out as the bytes 2C
        // 01 00 00.
        ok = writeAt(fd, 4, dbf::toLittleEndian(correct, 4)) && ok;
        ++repairs;
    } else if (show) {
        ui::msgbox(QStringLiteral("D 2、檢查表記錄數目     正常"));
    }
    // The sync comes before the close because it needs the open descriptor, and its failure counts
    // like a failed write.
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    if (!ok) {
        if (show)
            ui::msgbox(QStringLiteral("W表格開啟確誤!"));
        return -2;
    }
    if (show) {
        ui::msgbox(repairs == 0 ? QStringLiteral("S檢查無誤,或無法修覆")
                                : QStringLiteral("S共修覆%1個錯誤,修覆完成").arg(repairs, 5));
    }
    return repairs;
}

}  // namespace tav::core
