#pragma once
// The picker call: a pick window opened modally by name with (value, row, column); its
// answer is the window's `pkeyvalue` as it closes: the chosen key, "NOSHOW" when cancelled,
// or the value it was opened with when it was closed otherwise. While the call is pending
// the calling window's `pfuture2` holds "WINDOWS", so that the next key-box check of that
// window is skipped once.

#include <QString>
#include <QVariant>

class QWidget;

namespace tav::core {
struct Opened;
}

namespace tav::framework {

class stdforms;

struct PickAnswer {
    bool opened = false;   // a window of that name was registered and ran
    QVariant value;        // its answer (the value it was opened with when none)
    // Whether the answer is a choice: not "NOSHOW" (trailing blanks do not count).
    bool chosen() const;
};

// Opens `form` for the control `caller`; with `skipOnce` (the key boxes' call) the
// caller's window gets the skip-once mark.
PickAnswer callPicker(QWidget* caller, const QString& form, const QVariant& value, int row, int column,
                      bool skipOnce = true);

// Opens the window `form` by name from the window `caller`, which it may work in (its data
// session, its selected cursor): the caller travels as the last of the extra arguments.
core::Opened openFrom(stdforms* caller, const QString& form, QVariantList extra = {});
// The calling window among a window's extra arguments, or nullptr.
stdforms* callerOf(const QVariantList& extra);

// The opening arguments of a pick window as the call passes them, for the pick window's
// own opening: value, row, column.
struct PickArgs {
    QVariant value;
    int row = 0;
    int column = 0;
};
PickArgs pickArgs(const QVariantList& extra);

}  // namespace tav::framework
