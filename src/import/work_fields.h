#pragma once
// Chosen fields of work lines read by one walk of each line: the chosen names are kept in the
// order a work line keeps its keys, so that both are walked side by side instead of looking
// every field up by name.

#include "import/sale_staging.h"

#include <QStringList>
#include <vector>

namespace tav::import {

class WorkFields {
public:
    explicit WorkFields(const QStringList& names);
    // The value of each chosen name in `w`, by its place in the names as given; an empty
    // value where the line lacks the field (as WorkLine::value() gives it). The pointers
    // hold while `w` is unchanged.
    void read(const WorkLine& w, std::vector<const QVariant*>& out) const;
    // Whether `w` holds the field at place `place` (after read(): its value is not the blank).
    static bool held(const QVariant* v) { return v != &missing(); }
    static const QVariant& missing();

private:
    std::vector<std::pair<QString, int>> m_sorted;   // name, place in the names as given
};

}  // namespace tav::import
