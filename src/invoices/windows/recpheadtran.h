#pragma once
// The track import window: a table file of tracks loaded into a grid for review, then put
// in place of the periods and tracks of the years it holds.

#include "framework/base/stdforms.h"

namespace tav::framework {
class ControlSet;
class scmdbtn;
class xbrowse;
}

namespace tav::invoices::windows {

class Recpheadtran : public framework::stdforms {
    Q_OBJECT
public:
    Recpheadtran();

    QString path() const;
    void setPath(const QString& path);
    framework::xbrowse* grid() const { return m_grid; }

    // "載入資料" and "匯入資料".
    void load();
    void importRows();

    framework::scmdbtn* browseButton;
    framework::scmdbtn* loadButton;
    framework::scmdbtn* importButton;
    framework::scmdbtn* closeButton;

private:
    framework::ControlSet* m_controls;
    framework::xbrowse* m_grid;
};

}  // namespace tav::invoices::windows
