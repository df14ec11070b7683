#pragma once
// The address pad `getaddr`: composes an address from the address tree (county, district,
// road, each picked from its level) and from buttons of the characters addresses are written
// with. Opened modally; hands back the composed text, or an empty text when cancelled.

#include "framework/base/stdforms.h"

class QPushButton;

namespace tav::framework {
class stextbox;
}

namespace tav::master::windows {

class getaddr : public framework::stdforms {
    Q_OBJECT
public:
    explicit getaddr(QWidget* parent = nullptr);

    enum Level { County, District, Road };
    QPushButton* levelButton(Level level) const { return m_levels[level]; }
    // The button that appends `character`, or nullptr.
    QPushButton* characterButton(const QString& character) const;
    framework::stextbox* Text1;
    QPushButton* Command1;   // OK
    QPushButton* Command2;   // cancel

private:
    void pick(Level level);
    void append(const QString& tail);
    void finish(const QString& answer);

    QPushButton* m_levels[3];
    QString m_county;     // serial of the county chosen last
    QString m_district;   // serial of the district chosen last
};

// The parts of a pick answer of the address tree: the name (16 positions), the serial (6)
// and the postal code (5), run together.
struct AddrPick {
    QString name, serno, areano;
};
AddrPick splitAddrPick(const QString& answer);

}  // namespace tav::master::windows
