#pragma once
// The picture-field box `getphoto` ("照片處理"): the picture `photokey` of the field named by
// `pphofield` (default `gphoto`) in the current row of the window's selected cursor, shown
// stretched; `Scmdbtn1` "新增" loads a BMP file into the field ("請選一張圖形檔:", open
// button "選擇") and refreshes the window; `Scmdbtn2` "修改" opens the picture in the
// desktop's program for its type (a copy in the temporary folder; the field is not changed
// by it); `Scmdbtn3` "放大" has no action. The three buttons work only in COND_NEW and
// COND_EDIT. The field is a memo field holding the picture's file bytes in base64.

#include "framework/base/window_access.h"

#include <QFrame>

class QLabel;

namespace tav::store {
class Cursor;
}

namespace tav::framework {

class scmdbtn;
class slabel;

class getphoto : public QFrame, public Refreshable {
    Q_OBJECT
    Q_PROPERTY(QString pphofield MEMBER pphofield)
    Q_PROPERTY(QString pphobjname MEMBER pphobjname)
public:
    explicit getphoto(QWidget* parent = nullptr, const QString& name = QStringLiteral("getphoto1"));

    QString pphofield = QStringLiteral("gphoto");
    QString pphobjname;

    QLabel* photokey;
    scmdbtn* Scmdbtn1;
    scmdbtn* Scmdbtn2;
    scmdbtn* Scmdbtn3;
    slabel* Slabel1;

    void addPicture();
    void editPicture();
    void refreshControl() override;

private:
    // The selected cursor when its current row has the picture field; nullptr otherwise.
    store::Cursor* pictureRow() const;
};

}  // namespace tav::framework
