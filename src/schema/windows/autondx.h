#pragma once
// The database maintenance window `autondx` ("系統資料索引管理系統"), modal, on its
// maintenance panel `Gendbc1`: the warning lines, the box "暫存目錄" (Getkey1, starting as
// "BAK\"), the buttons "執行維護" (the index step), "結構更新" (the structure update) and
// "離     開", the percent box Stextbox1 and the bar Shape2 inside its frame Shape1; and the
// check boxes "主檔惟一性檢查" and "明細惟一性檢查". Each button runs its step to the end
// (schema/maintenance.h); the window closes when the step says so. The maintenance words
// that change data need the delete right of the window's rights cell.

#include "framework/base/stdforms.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace tav::framework {
class getkey;
class stextbox;
}  // namespace tav::framework

namespace tav::schema::windows {

class autondx : public framework::stdforms {
    Q_OBJECT
public:
    autondx();

    // The buttons' steps (also reached by clicking them).
    void runIndexStep();
    void runStructureUpdate();
    // The bar and the percent box after `done` tables of the 60.
    void showProgress(int done);

    QFrame* Gendbc1;
    framework::getkey* Getkey1;
    framework::stextbox* Stextbox1;
    QFrame* Shape1;
    QFrame* Shape2;
    QPushButton* Scmdbtn1;
    QPushButton* Scmdbtn3;
    QPushButton* Scmdbtn4;
    QCheckBox* Check1;   // 主檔惟一性檢查
    QCheckBox* Check2;   // 明細惟一性檢查

private:
    template <class Step>
    void run(Step step);
};

}  // namespace tav::schema::windows
