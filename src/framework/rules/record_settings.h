#pragma once
// The settings that the record toolbar and the record navigator share: the header cursor
// and the list of its item views (ten slots, blank slots skipped).

#include <QString>
#include <QStringList>

#include <functional>

namespace tav::store {
class DataSession;
}

namespace tav::framework {

struct RecordSettings {
    QString ptablename = QStringLiteral("outp_v");
    bool potom = false;
    bool pviewdbf = false;
    QString pitemtable = QStringLiteral("opitem_v");
    QString pitemtable2, pitemtable3, pitemtable4, pitemtable5, pitemtable6, pitemtable7, pitemtable8,
        pitemtable9, pitemtablea;

    // Run by a save inside its transaction before anything is written (a key re-tested
    // there holds until the commit): a non-empty text refuses the save, which rolls back.
    std::function<QString()> checkInsideSave;

    // The ten slots in list order, blanks included (the save code has a position for each).
    QStringList itemSlots() const;
    // The named item views in list order.
    QStringList itemViews() const;
    // Re-queries each named item view in list order, each set to its first row when
    // `toFirstRow`; false when one could not be queried (the others are still re-queried).
    bool requeryItems(store::DataSession& session, bool toFirstRow) const;
};

}  // namespace tav::framework
