#pragma once
// The goods master `goods` over the goods of the st data, with the copy prompt `goodref`
// that starts a new goods item from an existing one.

#include "framework/patterns/record_pattern.h"

class QPushButton;

namespace tav::core {
class WindowRegistry;
}

namespace tav::framework {
class getimage;
}

namespace tav::master::windows {

class Goods : public framework::RecordWindow {
    Q_OBJECT
public:
    Goods();

    QPushButton* copyButton() const { return m_copy; }
    framework::getimage* picture() const { return m_picture; }

    // The copy button: in a new record, the copied fields of the goods chosen in `goodref`.
    void copyGoods();
    // The toolbar's Search: the goods query, then the goods it handed back (the first
    // goods when none).
    void searchGoods();
    // The navigator's browse: every goods with its supplier's name in `lookgoodbrs`.
    void browseGoods();
    // Goes to the goods of `code` (trailing blanks do not count), else to the first.
    void goToGoods(const QString& code);

    // The fields a copy takes from its source.
    static const QStringList& copiedFields();

private:
    void showSupplierName();
    QPushButton* m_copy;
    framework::getimage* m_picture;
};

void registerGoods(core::WindowRegistry& registry);

}  // namespace tav::master::windows
