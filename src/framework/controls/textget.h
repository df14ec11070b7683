#pragma once
// The memo box `textget`: a multi-line box with a vertical scroll bar for remarks, made
// editable each time it is entered in COND_NEW or COND_EDIT and read-only otherwise
// (framework/controls/text_control.h).

#include "framework/controls/text_control.h"

#include <QPlainTextEdit>

namespace tav::framework {

class textget : public QPlainTextEdit, public TextControlSettings {
    Q_OBJECT
    Q_PROPERTY(bool penablephrase MEMBER penablephrase)
    Q_PROPERTY(QString pshowform MEMBER pshowform)
public:
    explicit textget(QWidget* parent = nullptr);

    QString pphrasefilter = QStringLiteral("備註片語");
};

}  // namespace tav::framework
