#pragma once
// The backup window `pbackup` ("資料庫備份") and the restore window `preduce` ("資料庫還原"):
// one face, two folder boxes (each as wide as the path it shows) with their "瀏覽" buttons,
// the notes, OK and close. OK asks for the confirmation and runs the copy
// (master/folder_copy.h); after a restore the program ends.

#include "framework/base/stdforms.h"
#include "master/folder_copy.h"

#include <functional>

class QPushButton;

namespace tav::framework {
class getkey;
}

namespace tav::master::windows {

class pbackup : public framework::stdforms {
    Q_OBJECT
public:
    explicit pbackup(FolderCopyKind kind = FolderCopyKind::Backup);

    void confirm();                        // the OK button
    void browse(framework::getkey* box);   // a "瀏覽" button

    framework::getkey* Getkey1;   // source
    framework::getkey* Getkey2;   // target
    QPushButton* Scmdbtn1;        // OK
    QPushButton* Scmdbtn2;        // close
    QPushButton* Scmdbtn3;        // 瀏覽 of the source
    QPushButton* Scmdbtn4;        // 瀏覽 of the target

    // How the program ends after a restore (core::endProgram; tests replace it).
    std::function<void()> endProgram;

protected:
    void initForm() override;

private:
    void showFolder(framework::getkey* box, const QString& folder);

    FolderCopyKind m_kind;
};

}  // namespace tav::master::windows
