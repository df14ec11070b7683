#pragma once
// The bands of a layout as the designer lays them on the page: in the order a first page
// prints them, each with its caption and a way back to the band in the layout.

#include "platform/report/layout.h"

#include <QList>
#include <QString>

namespace tav::reporting::windows {

struct BandSlot {
    enum class Kind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };
    Kind kind = Kind::Detail;
    int group = -1;   // the group of a group header or footer

    QString caption(const report::Layout& layout) const;
    report::Band& in(report::Layout& layout) const;
    const report::Band& in(const report::Layout& layout) const;
    bool operator==(const BandSlot&) const = default;
};

// Title, page header, group headers outer first, detail, group footers inner first, summary
// and page footer.
QList<BandSlot> bandSlots(const report::Layout& layout);

// One element of a layout: its band and its place in the band's list.
struct ElementRef {
    BandSlot band;
    int index = -1;
    bool operator==(const ElementRef&) const = default;
};

}  // namespace tav::reporting::windows
