#pragma once
// The checks of a printed list read back by position: each expected line, found by its key
// under the key's heading, with its other cells under theirs and no word under no heading;
// the cells of the totals line (the last line with a cell that begins with its mark, "共"
// unless told); and no two
// words of a page printed over each other.

#include "support/printed_list.h"

#include <gtest/gtest.h>

namespace tav::test {

using Cells = QMap<QString, QString>;

// One printed line expected: `key` under the list's key heading, and other cells by heading.
struct Line {
    QString key;
    Cells cells;
};

// Every expected line of the list of `pdf` whose heading line holds `keyHeading`, and the
// totals (none when empty) on the last line with a cell that begins `totalsMark`. A cell whose heading the list does not print is passed over, so
// that one set of cells serves the lists that print more or fewer columns.
inline void expectPrintedList(const QString& pdf, const QString& keyHeading, const QList<Line>& lines, const Cells& totals,
                              const QString& totalsMark = QStringLiteral("共"))
{
    const PrintedList list(pdf, keyHeading);
    ASSERT_FALSE(list.headings().isEmpty()) << "no heading " << keyHeading.toStdString();
    for (const Line& l : lines) {
        const Cells row = list.rowWith(keyHeading, l.key);
        ASSERT_FALSE(row.isEmpty()) << l.key.toStdString() << " not under " << keyHeading.toStdString();
        for (auto cell = l.cells.begin(); cell != l.cells.end(); ++cell) {
            if (!list.headings().contains(cell.key()))
                continue;
            EXPECT_EQ(row.value(cell.key()).toStdString(), cell.value().toStdString())
                << l.key.toStdString() << " under " << cell.key().toStdString();
        }
        EXPECT_FALSE(row.contains(QStringLiteral("?"))) << l.key.toStdString() << ": " << row.value("?").toStdString()
                                                        << " under no heading";
    }
    if (!totals.isEmpty()) {
        Cells found;
        for (const Cells& row : list.rows())
            for (const QString& cell : row)
                if (cell.startsWith(totalsMark))
                    found = row;
        ASSERT_FALSE(found.isEmpty()) << "no totals";
        for (auto cell = totals.begin(); cell != totals.end(); ++cell)
            EXPECT_EQ(found.value(cell.key()).toStdString(), cell.value().toStdString()) << "total under " << cell.key().toStdString();
    }
}

// No two words of one line of a page whose boxes overlap: a value run into its neighbour, a
// caption printed over its box's value. (The boxes of the lines of a closely set form may
// touch from above and below; their words are apart.)
inline void expectNoWordsOverlap(const QString& pdf)
{
    const QList<PrintedWord> words = printedWords(pdf);
    for (qsizetype i = 0; i < words.size(); ++i)
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const PrintedWord& a = words.at(i);
            const PrintedWord& b = words.at(j);
            if (a.page != b.page)
                continue;
            const bool oneLine = std::abs(a.box.center().y() - b.box.center().y()) < std::min(a.box.height(), b.box.height()) / 2;
            const QRectF common = a.box.intersected(b.box);
            EXPECT_FALSE(oneLine && common.width() > 0.5)
                << "page " << a.page << ": \"" << a.text.toStdString() << "\" over \"" << b.text.toStdString() << "\"";
        }
}

}  // namespace tav::test
