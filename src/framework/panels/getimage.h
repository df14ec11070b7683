#pragma once
// The picture-file box `getimage`: the preview `Image1` (stretched, disabled), the pick
// button `Scmdbtn1` and the labelled text box `Getkey1` ("照片檔名") holding the file name.
// The preview shows the picture named by the trimmed file name whenever the window's form
// is refreshed (empty when the file is no readable picture). The pick button follows the
// entry rule (only in COND_NEW and COND_EDIT can it be reached): it asks for a JPG file
// ("請選一張圖形檔:", open button "選擇"); a chosen file's full path replaces the file name
// (and is written to the bound field) and the preview follows; a cancelled choice changes
// nothing; the window is refreshed in every case.

#include "framework/base/window_access.h"

#include <QFrame>

class QLabel;

namespace tav::framework {

class getkey;
class scmdbtn;

class getimage : public QFrame, public Refreshable {
    Q_OBJECT
public:
    explicit getimage(QWidget* parent = nullptr, const QString& name = QStringLiteral("getimage1"));

    QLabel* Image1;
    scmdbtn* Scmdbtn1;
    getkey* Getkey1;

    // Binds the file name to a field of a cursor of the window's session (the goods
    // window: `photopath` of `goods`): a refresh shows the field, a choice writes it.
    void bindField(const QString& alias, const QString& field);

    // The site folder the pictures are kept in ("jpg"): a file chosen elsewhere is copied
    // there and named by its path in the site ("jpg/a.jpg"). Empty: the path as chosen.
    QString ppicturefolder;

    // The pick button's action.
    void pick();
    // The preview of the file name now in the box.
    void showPicture();

    void refreshControl() override;

private:
    // Writes a chosen path to the bound field; false (after the message) when it cannot.
    bool writeField(const QString& path);
    // False (after the message) when `path` does not fit the bound field.
    bool fitsField(const QString& path);
    // The chosen file as kept in the picture folder (copied there when it lies elsewhere);
    // empty after the message when it cannot be.
    QString keptCopy(const QString& chosen);
    QString m_alias;
    QString m_field;
};

}  // namespace tav::framework
