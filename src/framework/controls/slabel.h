#pragma once
// The plain field label `slabel`: caption "欄位說明" until the window sets its own.

#include <QLabel>

namespace tav::framework {

class slabel : public QLabel {
    Q_OBJECT
public:
    explicit slabel(QWidget* parent = nullptr, const QString& caption = QStringLiteral("欄位說明"));
};

}  // namespace tav::framework
