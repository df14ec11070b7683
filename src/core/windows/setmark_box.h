#pragma once
// An entry box of the administration windows: a text box of a fixed width in Big5
// positions, under the entry rule and the key map, that takes no more than its width while
// typing (so nothing typed is cut off unseen when the window stores it).

#include <QLineEdit>

namespace tav::core::windows {

class WidthBox : public QLineEdit {
    Q_OBJECT
public:
    WidthBox(const QString& name, int width, QWidget* parent = nullptr);
    int positions() const { return m_width; }
    // Shows `value` padded with blanks or cut to the width.
    void showValue(const QString& value);
    // The box's whole value padded to the width.
    QString paddedValue() const;

private:
    int m_width;
};

}  // namespace tav::core::windows
