#pragma once
// Chosen fields of work lines read by one walk of each line: the chosen names are kept in the
// order a work line keeps its keys, so that both are walked side by side instead of looking
// every field up by name. The lines of one list mostly share their keys' texts (the same
// literals): a line whose keys are the very texts of the line read before takes its places
// over without comparing a name.

#include "import/sale_staging.h"

#include <QStringList>
#include <vector>

namespace tav::import {

class WorkFields {
public:
    explicit WorkFields(const QStringList& names);
    // The value of each chosen name in `w`, by its place in the names as given; the empty
    // value missing() where the line lacks the field (as WorkLine::value() gives it). The
    // pointers hold while `w` is unchanged.
    void read(const WorkLine& w, std::vector<const QVariant*>& out);
    static const QVariant& missing();
    static bool held(const QVariant* v) { return v != &missing(); }

private:
    bool readAsLast(const WorkLine& w, std::vector<const QVariant*>& out) const;
    std::vector<std::pair<QString, int>> m_sorted;   // name, place in the names as given
    // The keys of the line read last (held, so that their texts stay as they are) and the
    // place of each among the names (-1: not chosen).
    std::vector<std::pair<QString, int>> m_last;
};

}  // namespace tav::import
