/*
 * Ties each place on the designer's page to its caption and its band. A slot holds a kind and a
 * group index instead of a pointer, so it is resolved against a layout on each call and can be
 * compared or kept across edits. The slots from bandSlots have group indexes valid for the layout
 * it was given.
 */
#include "reporting/windows/layout_bands.h"

namespace tav::reporting::windows {

QString BandSlot::caption(const report::Layout& layout) const
{
    // An index outside the groups gives an empty name, so captions tolerate a stale slot.
    const QString groupName = group >= 0 && group < layout.groups.size() ? layout.groups.at(group).name : QString();
    switch (kind) {
    case Kind::Title:
        return QStringLiteral("報表首");
    case Kind::PageHeader:
        return QStringLiteral("頁首");
    case Kind::GroupHeader:
        return QStringLiteral("群組首 ") + groupName;
    case Kind::Detail:
        return QStringLiteral("明細");
    case Kind::GroupFooter:
        return QStringLiteral("群組尾 ") + groupName;
    case Kind::Summary:
        return QStringLiteral("報表尾");
    case Kind::PageFooter:
        return QStringLiteral("頁尾");
    }
    return QString();
}

const report::Band& BandSlot::in(const report::Layout& layout) const
{
    switch (kind) {
    case Kind::Title:
        return layout.title;
    case Kind::PageHeader:
        return layout.pageHeader;
    case Kind::GroupHeader:
        // Unlike caption, this needs a valid group index, since at() does not accept one out of
        // range.
        return layout.groups.at(group).header;
    case Kind::GroupFooter:
        return layout.groups.at(group).footer;
    case Kind::Summary:
        return layout.summary;
    case Kind::PageFooter:
        return layout.pageFooter;
    case Kind::Detail:
        break;
    }
    return layout.detail;
}

report::Band& BandSlot::in(report::Layout& layout) const
{
    return const_cast<report::Band&>(in(static_cast<const report::Layout&>(layout)));
}

QList<BandSlot> bandSlots(const report::Layout& layout)
{
    using K = BandSlot::Kind;
    QList<BandSlot> slots{{K::Title}, {K::PageHeader}};
    for (int g = 0; g < layout.groups.size(); ++g)
        slots.append({K::GroupHeader, g});
    slots.append({K::Detail});
    // Two groups give header 0, header 1, detail, footer 1, footer 0.
    for (int g = int(layout.groups.size()) - 1; g >= 0; --g)
        slots.append({K::GroupFooter, g});
    slots.append({K::Summary});
    slots.append({K::PageFooter});
    return slots;
}

}  // namespace tav::reporting::windows
