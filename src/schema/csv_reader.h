#pragma once
// A reader of comma-separated text (RFC 4180): fields may be quoted with ", a doubled "
// inside quotes is one ", quoted fields may hold commas and line breaks.

#include <QString>
#include <QStringList>
#include <vector>

namespace tav::schema {

struct CsvRecord {
    int line = 0;          // line number of the record's first line, from 1
    QStringList fields;
};

// The records of `text`; a blank line is no record. Fails on an unclosed quote, with the
// line where the quoted field began.
bool parseCsv(const QString& text, std::vector<CsvRecord>& records, int& errorLine);

}  // namespace tav::schema
