/*
 * Measures a data window's objects with the renderer's own fonts and rectangles and answers one
 * Spanish sentence per fault. layoutFaults() looks at geometry: boxes against their font, their
 * band and their neighbours. cutTexts() looks at content and measures what each text-drawing
 * object shows at the first row. Both take visibility from the definition and positions from the
 * renderer, joined by the object's index, and both allow half a pixel for rounding.
 */
#include "runtime/test/layout_check.h"

#include <QFontMetricsF>

#include "runtime/dw/dataobject.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "runtime/dw/render.h"

namespace rt::test {

namespace {

bool drawsText(const RenderObject& o) {
    return o.type == QLatin1String("text") || o.type == QLatin1String("column") ||
           o.type == QLatin1String("compute");
}

// 0 hidden, 1 shown, 2 shown by an expression.
int shown(const DataObject& d, const RenderObject& o) {
    // An object without the property counts as shown. A tab means an expression follows the plain
    // value, so a 1, a tab and an expression answer 2, while a bare 0 answers 0.
    const QString v = d.objects[size_t(o.index)].props.value(QStringLiteral("visible"),
                                                             QStringLiteral("1"));
    if (v.contains(QLatin1Char('\t')))
        return 2;
    return v.trimmed() == QLatin1String("0") ? 0 : 1;
}

// The text an object shows at the row, measured as the renderer draws it: one line inside a
// pixel of margin each side, or wrapped from the top in a column that scrolls down. Empty when
// it fits (a column with no value at the row shows nothing to measure).
QStringList textFault(const DataObject& d, Renderer& r, const RenderObject& o, long row,
                      const QFontMetricsF& fm) {
    // Without rows a column or compute of the detail band has no value to measure; a fixed text is
    // the same with or without rows.
    if (o.type != QLatin1String("text") && row < 1 && o.band == QLatin1String("detail"))
        return {};
    QString text = r.displayText(o.index, row);
    // A password column draws asterisks, so abc is measured as three of them and not by its
    // letters.
    if (o.type == QLatin1String("column") &&
        r.property(o.index, QStringLiteral("edit.password"), row) == QLatin1String("yes"))
        text = QString(text.size(), QLatin1Char('*'));
    if (text.trimmed().isEmpty())
        return {};
    // The margins take 2 px: a box 80 wide has 78 for text. With the tolerance a text of 78.4
    // passes, and one of 79 is reported as needing 81, margins included.
    const double room = o.rect.width() - 2;
    const bool wraps =
        o.type == QLatin1String("column") &&
        r.property(o.index, QStringLiteral("edit.autovscroll"), row) == QLatin1String("yes");
    if (wraps) {
        // The rectangle is made practically endless downwards so that the width alone decides
        // where lines break and the full wrapped height comes back.
        const double high =
            fm.boundingRect(QRectF(0, 0, room, 1 << 20), Qt::TextWordWrap, text).height();
        if (high > o.rect.height() + 0.5)
            return {QStringLiteral("%1: «%2» mide %3 px de alto; su texto pide %4 px")
                        .arg(d.name, o.name)
                        .arg(o.rect.height())
                        .arg(high, 0, 'f', 1)};
        return {};
    }
    const double wide = fm.horizontalAdvance(text);
    if (wide > room + 0.5)
        return {QStringLiteral("%1: «%2» mide %3 px de ancho; «%4» pide %5 px")
                    .arg(d.name, o.name)
                    .arg(o.rect.width())
                    .arg(text)
                    .arg(wide + 2, 0, 'f', 1)};
    return {};
}

} // namespace

// Hidden objects and those in bands of no height are left out of the first pass. Objects shown by
// an expression are checked there against font and band, but not in the overlap pass, since they
// may take turns in one place.
QStringList layoutFaults(DataWindow& dw) {
    QStringList faults;
    Renderer& r = dw.renderer();
    const DataObject& d = dw.store().definition();
    const std::vector<RenderObject>& objects = r.objects();
    // Rows count from 1, so 0 stands for a data window without rows; properties and fonts are then
    // asked for with no row behind them.
    const long row = dw.rowCount() > 0 ? 1 : 0;
    for (const RenderObject& o : objects) {
        if (shown(d, o) == 0 || r.bandHeight(o.band) <= 0)
            continue;
        if (drawsText(o)) {
            // A box 12 px high passes with a 12.4 px line and fails with 12.6. Text that wraps is
            // held to one line here; its full height is the concern of cutTexts().
            const double line = QFontMetricsF(r.font(o.index, row)).height();
            if (o.rect.height() + 0.5 < line)
                faults << QStringLiteral("%1: «%2» mide %3 px de alto; su letra pide %4 px")
                              .arg(d.name, o.name)
                              .arg(o.rect.height())
                              .arg(line, 0, 'f', 1);
        }
        // Rectangles are relative to their band, so the bottom edge compares directly with the
        // band's height: top 10 and height 12 reach 22, a fault in a band of 20.
        if (o.type != QLatin1String("line") && o.rect.bottom() > r.bandHeight(o.band) + 0.5)
            faults << QStringLiteral("%1: «%2» sale de la banda %3 (%4 px de %5)")
                          .arg(d.name, o.name, o.band)
                          .arg(o.rect.bottom())
                          .arg(r.bandHeight(o.band));
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        const RenderObject& a = objects[i];
        if ((!drawsText(a) && a.type != QLatin1String("button")) || shown(d, a) != 1)
            continue;
        // Starting after i compares each pair once and no object with itself.
        for (size_t j = i + 1; j < objects.size(); ++j) {
            const RenderObject& b = objects[j];
            if (b.band != a.band || (!drawsText(b) && b.type != QLatin1String("button")) ||
                shown(d, b) != 1)
                continue;
            // Boxes that merely touch, or overlap by less than a pixel in either direction, are
            // not a fault: one ending at 50 and another starting at 49.5 pass.
            const QRectF both = a.rect.intersected(b.rect);
            if (both.width() >= 1 && both.height() >= 1)
                faults << QStringLiteral("%1: «%2» y «%3» se dibujan uno sobre otro en %4")
                              .arg(d.name, a.name, b.name, a.band);
        }
    }
    return faults;
}

// Unlike the overlap pass, this one includes objects shown by an expression, as their text must
// fit whenever they appear. An object that fits adds an empty list, so nothing is appended for it.
QStringList cutTexts(DataWindow& dw) {
    QStringList faults;
    Renderer& r = dw.renderer();
    const DataObject& d = dw.store().definition();
    const long row = dw.rowCount() > 0 ? 1 : 0;
    for (const RenderObject& o : r.objects()) {
        if (!drawsText(o) || shown(d, o) == 0 || r.bandHeight(o.band) <= 0)
            continue;
        faults << textFault(d, r, o, row, QFontMetricsF(r.font(o.index, row)));
    }
    return faults;
}

} // namespace rt::test
