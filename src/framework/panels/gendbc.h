#pragma once
// The panel of the database maintenance window, `gendbc`: warning labels, the buttons
// "執行維護" (`Scmdbtn1`), "結構更新" (`Scmdbtn3`) and "離     開" (`Scmdbtn4`), the progress
// bar (`Shape1` frame, `Shape2` bar, `Stextbox1` percent) and the folder box `Getkey1`
// ("暫存目錄", starting "BAK\" and 60 blanks).
//
// The working list lives in globals: `cDbcname` (the database) and `cTable1` ..
// `cTable<ptablecount>`, made when the panel is created, filled by the window's
// ptablelist(), released by the exit button. pcheckdbf() is "1" while one of the listed
// tables is open in the window's own session.
//
// The class's own actions, which a window may replace (the maintenance window does):
// - maintenance: "@QUIT" ends command mode; "@PACK" and "@REINDEX" are the commands it
//   runs on the database; otherwise every listed table is taken for exclusive use and, in
//   one transaction, emptied for "ZAP" (never the help texts; asked first, after a dated
//   backup) or, for "#<table>@ZAP", that table alone, and re-indexed; then the database
//   is packed.
// - structure update: the plain backup in `bak` made anew (the new copy complete and
//   checked before the old one goes), then the database `cDbcname` rebuilt from the
//   catalogue with every table refilled from the box's source ("BAK\" the backup, "SMP\"
//   the sample data, in either case; any other text a folder relative to the data folder).

#include <QFrame>

class QLabel;

namespace tav::framework {

class getkey;
class scmdbtn;
class slabel;
class stextbox;

class gendbc : public QFrame {
    Q_OBJECT
public:
    explicit gendbc(QWidget* parent = nullptr, int tablecount = 0, const QString& name = QStringLiteral("Gendbc1"));

    const int ptablecount;

    slabel* Slabel1;
    slabel* Slabel2;
    scmdbtn* Scmdbtn1;
    scmdbtn* Scmdbtn3;
    scmdbtn* Scmdbtn4;
    slabel* Slabel3;
    slabel* Slabel4;
    QFrame* Shape1;
    stextbox* Stextbox1;
    QFrame* Shape2;
    getkey* Getkey1;
    QLabel* Image1;
    QLabel* Image2;

    // The window's hook: sets `cDbcname` and `cTable1` .. `cTable<ptablecount>`.
    virtual void ptablelist() {}
    QString pcheckdbf() const;

    virtual void maintain();
    virtual void updateStructure();
    // Releases the panel's globals and closes the window.
    void exit();

    // The progress after `done` of `total` tables.
    void setProgress(int done, int total);

private:
    QStringList listedTables() const;
    bool inUse() const;
    bool runCommand(const QString& command);
    bool walkTables(const QString& text);
};

}  // namespace tav::framework
