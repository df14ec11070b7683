#include "platform/report/painter.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPaintDevice>
#include <QRawFont>

#include <deque>

namespace tav::report {

namespace {

struct PaintFont {
    FontSpec spec;
    double pixelSize = 0;
    QFont font;
    QRawFont raw;
};

// The fonts of the reports at the sizes of the devices drawn on, made once: a report has few,
// and making the glyph font costs more than drawing a line of text with it.
const PaintFont& paintFont(const FontSpec& spec, double pixelSize)
{
    static std::deque<PaintFont> fonts;   // a deque keeps each in its place as others come
    for (const PaintFont& f : fonts)
        if (f.pixelSize == pixelSize && f.spec == spec)
            return f;
    PaintFont f{spec, pixelSize, fontFor(spec), rawFontFor(spec)};
    f.raw.setPixelSize(pixelSize);
    fonts.push_back(std::move(f));
    return fonts.back();
}

// One line of text set glyph by glyph from the font's own character map. Text shaped for
// the Latin script takes other glyphs for the digits in the CJK fonts, which PDF readers
// cannot map back to characters: invoice numbers would vanish from a PDF's text. Text
// with line breaks or characters the font lacks goes through the ordinary text drawing.
void drawTextItem(QPainter& painter, const PaintFont& font, const QRectF& r, const Item& item)
{
    const int flags = int(item.align) | Qt::TextDontClip;
    if (!font.raw.isValid() || item.text.contains(QLatin1Char('\n'))) {
        painter.drawText(r, flags, item.text);
        return;
    }
    const QList<quint32> glyphs = font.raw.glyphIndexesForString(item.text);
    if (glyphs.isEmpty() || glyphs.contains(0)) {
        painter.drawText(r, flags, item.text);
        return;
    }
    const QList<QPointF> advances = font.raw.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    double width = 0;
    for (const QPointF& a : advances) {
        positions.append(QPointF(width, 0));
        width += a.x();
    }
    const Qt::Alignment h = item.align & Qt::AlignHorizontal_Mask;
    const Qt::Alignment v = item.align & Qt::AlignVertical_Mask;
    const double x = h & Qt::AlignRight ? r.right() - width : h & Qt::AlignHCenter ? r.center().x() - width / 2 : r.left();
    const double ascent = font.raw.ascent(), descent = font.raw.descent();
    const double baseline = v & Qt::AlignTop      ? r.top() + ascent
                            : v & Qt::AlignBottom ? r.bottom() - descent
                                                  : r.top() + (r.height() - ascent - descent) / 2 + ascent;
    QGlyphRun run;
    run.setRawFont(font.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(x, baseline), run);
}

}  // namespace

QRawFont rawFontFor(const FontSpec& spec)
{
    static QList<std::pair<FontSpec, QRawFont>> fonts;
    for (const auto& [s, raw] : std::as_const(fonts))
        if (s == spec)
            return raw;
    fonts.append({spec, QRawFont::fromFont(fontFor(spec))});
    return fonts.last().second;
}

QFont fontFor(const FontSpec& spec)
{
    QFont font;
    font.setFamilies({spec.family.isEmpty() ? defaultFontFamily() : spec.family, defaultFontFamily()});
    font.setPointSizeF(spec.sizePt > 0 ? spec.sizePt : 10);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    return font;
}

void paintPage(QPainter& painter, const Page& page, double dotsPerMm)
{
    const auto px = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const PaintFont* current = nullptr;
    const double dpiY = painter.device() ? painter.device()->logicalDpiY() : 72;
    for (const Item& item : page.items) {
        const QRectF r = px(item.rect);
        switch (item.kind) {
        case Item::Kind::Text: {
            if (item.text.isEmpty())
                break;
            if (!current || !(current->spec == item.font)) {
                current = &paintFont(item.font, (item.font.sizePt > 0 ? item.font.sizePt : 10) * dpiY / 72.0);
                painter.setFont(current->font);
            }
            painter.setPen(Qt::black);
            drawTextItem(painter, *current, r, item);
            break;
        }
        case Item::Kind::Line:
            painter.setPen(QPen(Qt::black, std::max(item.penMm * dotsPerMm, 1.0)));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case Item::Kind::Box:
            painter.setPen(item.penMm > 0 ? QPen(Qt::black, std::max(item.penMm * dotsPerMm, 1.0)) : QPen(Qt::NoPen));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            painter.setBrush(Qt::NoBrush);
            break;
        case Item::Kind::Picture:
            if (!item.picture.isNull())
                painter.drawImage(r, item.picture);
            break;
        }
    }
    painter.restore();
}

}  // namespace tav::report
