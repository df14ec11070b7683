#pragma once
// The site folder: where the settings file, the data folder and the working folders lie.
// File names inside it are matched without regard to case; "\" in a name is "/".

#include <QString>
#include <functional>

namespace tav::core {

class Site {
public:
    void setRoot(const QString& dir);
    QString root() const { return m_root; }
    // The absolute path of `relative` in the site: an existing file or folder whose name
    // differs only in case is found; otherwise the path as written.
    QString path(const QString& relative) const;
    QString dataDir() const { return path(QStringLiteral("data")); }

private:
    QString m_root;
};

// The site of this program.
Site& site();

// The shipped installation files: $TAVONEL_RESOURCES, else resources/ beside the program's
// share folder, else the source tree's resources/.
QString resourcesDir();

// Finds `relative` under `base` without regard to case (the exact path when nothing matches).
QString resolveCaseInsensitive(const QString& base, const QString& relative);

struct SitePrepared {
    bool ok = false;
    bool made = false;   // the folder was made into a site now
    QString message;     // why a folder was refused or could not be made
};

// Makes `dir` the site. A folder without `sysinit.ovl` is made into one: the shipped files
// copied in without overwriting anything, the working folders made, `buildDatabases` run,
// the settings file written last. A non-empty folder without `sysinit.ovl` is refused.
SitePrepared prepareSite(const QString& dir,
                         const std::function<bool(QString& error)>& buildDatabases = {});

}  // namespace tav::core
