#pragma once
// The labelled key box `fgetkey`: the label `Label1` and the text box `Text1`, with the
// key-box rules (framework/controls/key_box.h). The record's own key box is an fgetkey with
// `pmainkey` true. `pquickseek` checks by the index look-up of the value as typed instead
// of the selection of the value cut to the key's width.

#include "framework/controls/key_box.h"

#include <QFrame>
#include <memory>

class QLineEdit;

namespace tav::framework {

class slabel;

class fgetkey : public QFrame, public KeyBoxSettings {
    Q_OBJECT
    TAV_KEY_BOX_PROPERTIES
    Q_PROPERTY(bool pquickseek MEMBER pquickseek)
    Q_PROPERTY(QString value READ value WRITE setValue)
public:
    explicit fgetkey(QWidget* parent = nullptr, const QString& name = QStringLiteral("fgetkey1"));
    ~fgetkey() override;

    bool pquickseek = false;

    slabel* Label1;
    QLineEdit* Text1;

    QString value() const;
    void setValue(const QString& v);
    KeyBox& keyBox() { return *m_keyBox; }

private:
    std::unique_ptr<KeyBox> m_keyBox;
};

}  // namespace tav::framework
