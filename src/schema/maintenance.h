#pragma once
// The two steps of database maintenance, callable with or without the maintenance window
// (the window's buttons and the start-up's upgrade both come here). Every box goes through
// ui::msgbox; progress is reported per table of the 60 of the maintenance list.
//
// Index step ("執行維護"): the box text "@QUIT" ends command mode; "@<SQL>" runs the
// statements on the databases; otherwise every table of the processed databases is
// re-indexed and each database packed (VACUUM), with "ZAP" emptying every table but the
// help texts and "#<table>@<SQL>" running the statements when that table (named as the
// list writes it) comes.
//
// Structure update ("結構更新"): the source is checked, every database is taken for
// exclusive use (the in-use test) and the data folder backed up into bak and into a dated
// folder under it; the repairs run on the backup; the databases are rebuilt beside the old
// ones from the catalogue and, unless the box says "NEW", refilled from "BAK\" (the backup
// just made), "SMP\" (the sample data) or the typed folder, then put in place.
//
// Commands and "ZAP" need the maintenance right; before they change anything, a dated
// backup is made.

#include <QString>
#include <functional>

namespace tav::schema {

struct MaintenanceRequest {
    QString boxText;               // the "暫存目錄" box as typed
    bool uniqHeaders = true;       // "主檔惟一性檢查"
    bool uniqLines = false;        // "明細惟一性檢查"
    bool mayRunCommands = true;    // the maintenance right
    std::function<void(int tablesDone)> progress;
};

struct StepResult {
    bool done = false;         // the step ran to its end
    bool closeWindow = false;  // the window closes now (else it stays open for more input)
};

StepResult indexStep(const MaintenanceRequest& request);
StepResult structureUpdate(const MaintenanceRequest& request);

// The box's text on opening: "BAK\" followed by 60 blanks.
QString defaultBoxText();

}  // namespace tav::schema
