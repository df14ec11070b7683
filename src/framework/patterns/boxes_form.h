#pragma once
// What the modal criteria and query windows share: a window of boxes laid out from a control
// table, in edit state so that they take input, centred, without a minimise button, with the
// OK and cancel picture buttons (`kvsure.bmp`, `kvquit.bmp`) and the picture `kvlook.gif`
// in a row below. OK and cancel run the window's own confirm() and cancel().

#include "framework/base/stdforms.h"
#include "framework/forms/control_table.h"

#include <QSize>

class QLabel;

namespace tav::core {
struct WindowArgs;
}

namespace tav::framework {

class scmdbtn;

class BoxesForm : public stdforms {
    Q_OBJECT
public:
    ControlSet* controls() const { return m_controls; }
    scmdbtn* Command1;   // OK
    scmdbtn* Command2;   // cancel
    QLabel* Image1;

    virtual void confirm() = 0;
    virtual void cancel() = 0;

protected:
    BoxesForm(const QString& name, const QString& caption, const ControlTable& controls, QSize size,
              QWidget* parent);

    ControlSet* m_controls;
};

}  // namespace tav::framework
