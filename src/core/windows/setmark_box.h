#pragma once
// An entry box of the administration windows: a text box of a fixed width in Big5
// positions, under the entry rule and the key map, shown and typed as every fixed-width box
// of the framework (framework/rules/fixed_width.h): the value without trailing blanks, no more
// than its width while typing, stored padded to the width.

#include <QLineEdit>

namespace tav::core::windows {

class WidthBox : public QLineEdit {
    Q_OBJECT
public:
    WidthBox(const QString& name, int width, QWidget* parent = nullptr);
    int positions() const { return m_width; }
    // Shows `value` cut to the width, without trailing blanks.
    void showValue(const QString& value);
    // The box's whole value padded to the width.
    QString paddedValue() const;

private:
    int m_width;
};

}  // namespace tav::core::windows
