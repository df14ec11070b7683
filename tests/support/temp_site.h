#pragma once
// A new site folder in a temporary directory, made the program's site, with its
// globals restored; removed at the end of the test.

#include <QString>
#include <QTemporaryDir>

namespace tav::test {

class TempSite {
public:
    // With `make`, the folder is made into a site and the globals are restored from it.
    explicit TempSite(bool make = true);
    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

}  // namespace tav::test
