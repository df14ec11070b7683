#pragma once
// What the invoice media file and the return media file share: the company's numbers, the
// folder typed (asked before it is made), the file named after the business number, the
// question before a file is replaced, and the write itself: the whole file written (as its
// parts come) and read back beside its target, then put in its place in one rename, so that a
// failure half-way leaves an older file as it was.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

namespace tav::filing {

// The company fields the media files read, each with its trailing blanks cut.
struct MediaCompany {
    bool found = false;
    QString idno;         // business number (C(14), both ends trimmed)
    QString taxno;        // tax registration number
    QString areano;       // tax area
    QString busitypeno;   // filing kind
    QString tpayno;       // consolidated-payment code
    QString ap401no;      // return file number
};

MediaCompany readMediaCompany(const QString& titleno);

// The folder typed, as an absolute path (a relative one lies in the site folder). A blank
// folder is refused ("W存放路徑沒有輸入"); a missing one is made after
// "Y沒有發現此目錄，是否要新建此目錄". Empty after a refusal or a No.
QString mediaFolder(const QString& typed);
// The same for a media file of a company and period: also empty, after
// "W所屬年月或公司代號沒有輸入", when either is blank.
QString mediaFolderFor(const QString& typed, const QString& period, const QString& titleno);

// Whether the business number can name the file: a blank one, or one that is not the eight
// digits of a uniform business number, is refused with its message naming the company
// window's box.
bool businessNumberNamesFile(const QString& idno);

// A file written a part at a time into a new file beside its target, then put in its place
// whole: the parts go out a block at a time as they come (each block's sum kept, not the
// block), and putInPlace() flushes the new file, reads it back against the sums and renames it
// over the target. A failure at any step leaves the target as it was; the new file is removed
// unless it was put in place.
class WholeFile {
public:
    explicit WholeFile(const QString& path);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    const QString& path() const { return m_path; }
    // After a failure nothing more is written; the first failure is the one told.
    void write(QByteArrayView bytes);
    void fail(const QString& why);
    // False with the reason on failure.
    bool putInPlace(QString* error);

private:
    void writeBlock();
    QString m_path;
    QString m_partial;
    QFile m_file;
    QByteArray m_block;
    std::vector<size_t> m_sums;
    QString m_error;
    bool m_placed = false;
};

// Writes `bytes` as the file at `path` (a WholeFile of them). False with the reason (and the
// old file untouched) on failure.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error);

// Puts the file written into `file` in its place: when a file is there, asks "Y此 [ path ]
// 的檔名，已存在，是否要覆蓋?" first; puts it in place whole (a failure, also one met while it
// was written, told "W媒體檔案寫入不成功：" with the reason) and closes with the full path.
// False after No or a failure.
bool putMediaFile(WholeFile& file);
// The same for `bytes` as the file `fileName` in `folder`.
bool putMediaFile(const QString& folder, const QString& fileName, const QByteArray& bytes);

}  // namespace tav::filing
