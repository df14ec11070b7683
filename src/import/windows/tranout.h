#pragma once
// The sales-data import window `tranout`: a TXT, CSV or XLS file loaded into the work list
// `tranout_sv`, the lines corrected in the grid, the header filled in and the list saved as
// one output-register entry, new or merged into an existing one. No record toolbar: its own
// buttons run it.

#include "framework/base/stdforms.h"
#include "import/sale_staging.h"

namespace tav::framework {
class ControlSet;
class scmdbtn;
class xbrowse;
}

namespace tav::import::windows {

// The live window reads TXT, CSV or XLS files; the older one (`tranout_old`, the same
// window set) one table file, with one format and tax type for every line.
enum class ImportVariant { Files, OlderFile };

class Tranout : public framework::stdforms {
    Q_OBJECT
public:
    explicit Tranout(ImportVariant variant = ImportVariant::Files);
    bool older() const { return m_variant == ImportVariant::OlderFile; }

    framework::ControlSet* controls() const { return m_controls; }
    framework::xbrowse* grid() const { return m_grid; }
    // The work list's lines, in list order.
    QList<WorkLine> lines() const;

    // The buttons' actions.
    void load();
    void browse();
    void start();
    void save();
    void abandon();
    void compute();

    framework::scmdbtn* loadButton;      // "讀入資料"
    framework::scmdbtn* browseButton;    // "瀏覽"
    framework::scmdbtn* startButton;     // "開始"
    framework::scmdbtn* saveButton;      // "存檔"
    framework::scmdbtn* abandonButton;   // "放棄"
    framework::scmdbtn* closeButton;     // "結束"
    framework::scmdbtn* computeButton;   // "計算"

private:
    void setButtons(bool loadOn, bool startOn, bool saveOn, bool abandonOn, bool closeOn);
    void showLines(const QList<WorkLine>& lines);
    void cellChanged(int row, int column);
    QString text(const char* control) const;
    void loadOlder();
    ImportVariant m_variant;
    framework::ControlSet* m_controls;
    framework::xbrowse* m_grid;
};

// The older file import window.
class TranoutOld : public Tranout {
    Q_OBJECT
public:
    TranoutOld() : Tranout(ImportVariant::OlderFile) {}
};

}  // namespace tav::import::windows
