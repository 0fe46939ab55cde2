#pragma once

#include <memory>

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPointF>
#include <QString>

class QPainter;
class QRawFont;
class QTransform;

namespace rt {

class PdfEngine;

// A PDF file written page by page as its pages are painted. Texts are runs of the font's own
// glyphs, a few bytes each, with the font embedded (only the glyphs used) and what each glyph
// reads as, so the text stays selectable; lines, fills and pictures are vector objects and
// images. A report of a year prints hundreds of thousands of texts: a general-purpose PDF engine
// spends tens of bytes and a positioning operator on every glyph of them.
// Coordinates are pixels at 96 dpi, as the page renderer draws.
class PdfDevice : public QPaintDevice {
public:
    PdfDevice(const QString& path, const QPageSize& size, QPageLayout::Orientation orientation);
    ~PdfDevice() override;
    PdfDevice(const PdfDevice&) = delete;
    PdfDevice& operator=(const PdfDevice&) = delete;

    // False when the file cannot be created.
    bool isOpen() const;
    void setTitle(const QString& title);
    void setCreator(const QString& creator);
    // Ends the page painted so far and starts the next one.
    void newPage();
    // Writes the fonts and the file's index and replaces the file; false on any write error.
    // Nothing is left at the path when it fails.
    bool finish();

    // Glyphs of `font` placed at `positions` from `origin` (the start of their baseline, in the
    // painter's coordinates) in the painter's pen colour; `text` is what they read as, one
    // character per glyph. False when the font cannot be embedded: the caller draws them.
    bool drawGlyphs(QPainter& p, const QPointF& origin, const QRawFont& font,
                    const QList<quint32>& glyphs, const QList<QPointF>& positions,
                    const QString& text);

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    std::unique_ptr<PdfEngine> engine_;
    QString title_;
    QString creator_;
};

} // namespace rt
