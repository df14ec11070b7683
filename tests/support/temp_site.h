#pragma once
// A new site folder in a temporary directory, made the program's site, with its
// globals restored; removed at the end of the test.

#include <QString>
#include <QTemporaryDir>

namespace tav::test {

class TempSite {
public:
    // With `make`, the folder is made into a site (databases included) and the globals are
    // restored from it.
    explicit TempSite(bool make = true);
    ~TempSite();   // closes the connection when it is open on this site
    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const;
    // Opens the process's connection on the site's databases.
    bool openData();

private:
    QTemporaryDir m_dir;
};

// In a child process: makes the existing site `root` the program's site, restores its
// globals and opens its databases.
bool openSite(const QString& root);

}  // namespace tav::test
