#pragma once
// A printed list read back from its PDF by position (pdftotext -bbox): on every page the line
// of headings, and each line below it as the words standing under each heading. A word
// stands under the heading its box overlaps most; a word under no heading is kept apart.

#include "support/pdf_text.h"

#include <QList>
#include <QMap>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace tav::test {

struct PrintedWord {
    QString text;
    QRectF box;   // points
    int page = 0;
};

// Every word of the PDF with its box, page by page in reading order.
inline QList<PrintedWord> printedWords(const QString& pdf)
{
    static const QRegularExpression pageTag(QStringLiteral("<page "));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    const QString html = pdfText(pdf, {QStringLiteral("-bbox")});
    QList<PrintedWord> words;
    const QStringList pages = html.split(pageTag);
    for (int p = 1; p < pages.size(); ++p)
        for (auto m = word.globalMatch(pages.at(p)); m.hasNext();) {
            const auto w = m.next();
            QString text = w.captured(5);
            text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
            text.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
            words.append({text.normalized(QString::NormalizationForm_KC),
                          QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                 QPointF(w.captured(3).toDouble(), w.captured(4).toDouble())),
                          p});
        }
    return words;
}

// The words by page and line (boxes whose middles are within two points), left to right.
inline QList<QList<PrintedWord>> printedLines(QList<PrintedWord> words)
{
    std::stable_sort(words.begin(), words.end(), [](const PrintedWord& a, const PrintedWord& b) {
        if (a.page != b.page)
            return a.page < b.page;
        return a.box.center().y() < b.box.center().y();
    });
    QList<QList<PrintedWord>> lines;
    for (const PrintedWord& w : words) {
        if (lines.isEmpty() || lines.last().first().page != w.page ||
            std::abs(lines.last().first().box.center().y() - w.box.center().y()) > 2)
            lines.append(QList<PrintedWord>());
        lines.last().append(w);
    }
    for (QList<PrintedWord>& line : lines)
        std::stable_sort(line.begin(), line.end(), [](const PrintedWord& a, const PrintedWord& b) { return a.box.left() < b.box.left(); });
    return lines;
}

class PrintedList {
public:
    // The list of `pdf` whose heading line holds the word `firstHeading`.
    PrintedList(const QString& pdf, const QString& firstHeading)
    {
        const QList<QList<PrintedWord>> lines = printedLines(printedWords(pdf));
        QList<PrintedWord> headings;
        for (const QList<PrintedWord>& line : lines) {
            const bool headingLine = std::any_of(line.begin(), line.end(), [&](const PrintedWord& w) { return w.text == firstHeading; });
            if (headingLine) {
                headings = line;
                if (m_headings.isEmpty())
                    for (const PrintedWord& h : line)
                        m_headings << h.text;
                continue;
            }
            if (headings.isEmpty() || line.first().page != headings.first().page)
                continue;   // above the first heading line of its page
            QMap<QString, QString> row;
            for (const PrintedWord& w : line) {
                const QString under = headingOver(headings, w);
                QString& cell = row[under.isEmpty() ? QStringLiteral("?") : under];
                cell += (cell.isEmpty() ? QString() : QStringLiteral(" ")) + w.text;
            }
            m_rows << row;
        }
    }

    const QStringList& headings() const { return m_headings; }
    const QList<QMap<QString, QString>>& rows() const { return m_rows; }

    // The first row whose cell under `heading` is `value`; an empty row when none is.
    QMap<QString, QString> rowWith(const QString& heading, const QString& value) const
    {
        for (const auto& row : m_rows)
            if (row.value(heading) == value)
                return row;
        return {};
    }
private:
    // The heading whose box overlaps the word's the most across; empty when none does.
    static QString headingOver(const QList<PrintedWord>& headings, const PrintedWord& w)
    {
        QString best;
        double most = 0.5;
        for (const PrintedWord& h : headings) {
            const double overlap = std::min(h.box.right(), w.box.right()) - std::max(h.box.left(), w.box.left());
            if (overlap > most) {
                most = overlap;
                best = h.text;
            }
        }
        return best;
    }

    QStringList m_headings;
    QList<QMap<QString, QString>> m_rows;
};

}  // namespace tav::test
