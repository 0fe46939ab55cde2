/*
 * Turns painter calls into a PDF file. The paint engine records the painter's state and appends
 * PDF operators to a buffer for the current page; ending a page compresses that buffer and writes
 * it out, so one page at a time is held in memory. Fonts, pictures and alpha states gather across
 * pages in one resource dictionary shared by all pages. finish() must come last: it writes the
 * fonts, that dictionary, the page tree and the cross-reference table, then commits the file. The
 * device at the end owns the engine, describes a 96 dpi surface and forwards calls to it.
 */
#include "runtime/dw/render_pdf.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QSaveFile>
#include <QTextItem>

namespace rt {

namespace {

// Page pixels are 96 dpi; PDF units are points.
constexpr double kPointsPerPixel = 72.0 / 96.0;

// Writes a number as PDF syntax takes it: plain decimal digits with a dot, no exponent and no
// locale. The value becomes a whole count of thousandths first, so 12.5 is 12500, splits into 12
// and 500, and comes out as 12.5.
void putNumber(QByteArray& out, double v) {
    // Three decimals of a pixel are far below what any printer resolves.
    long long q = std::llround(v * 1000.0);
    // The sign is written before the split, since the whole part of -0.75 is 0 and would lose it.
    // A value such as -0.0004 has already rounded to 0 and gets no sign.
    if (q < 0) {
        out += '-';
        q = -q;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, q / 1000);
    out.append(buf, int(r.ptr - buf));
    int frac = int(q % 1000);
    if (frac) {
        char f[4] = {'.', char('0' + frac / 100), char('0' + frac / 10 % 10),
                     char('0' + frac % 10)};
        int n = 4;
        // Trailing zeros go: .500 becomes .5. The loop stops in time because frac is not 0, so at
        // least one of the three digits stays.
        while (f[n - 1] == '0')
            --n;
        out.append(f, n);
    }
}

void putInt(QByteArray& out, long long v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, int(r.ptr - buf));
}

// Four hex digits are one two-byte code, the size that text strings, glyph codes and the CMap all
// use here. Bits above the low 16 are dropped.
void putHex4(QByteArray& out, unsigned v) {
    static const char digits[] = "0123456789ABCDEF";
    const char h[4] = {digits[(v >> 12) & 15], digits[(v >> 8) & 15], digits[(v >> 4) & 15],
                       digits[v & 15]};
    out.append(h, 4);
}

// A zlib stream as FlateDecode reads it (qCompress puts the length in front).
QByteArray deflated(const QByteArray& data) {
    QByteArray z = qCompress(data);
    return z.mid(4);
}

// The text as UTF-16, high byte first, behind its byte order mark. In hex form no bracket or
// backslash needs escaping, and a character outside the basic plane goes out as its two
// surrogates, eight digits.
QByteArray pdfTextString(const QString& s) {
    QByteArray out("<FEFF");
    for (QChar c : s)
        putHex4(out, c.unicode());
    out += '>';
    return out;
}

// Reads high byte first, as font files store numbers. A read past the end gives 0, so walking a
// short table yields zeros, not stray memory.
quint16 be16(const QByteArray& b, int at) {
    return at + 2 <= b.size() ? quint16((uchar(b[at]) << 8) | uchar(b[at + 1])) : 0;
}

quint32 be32(const QByteArray& b, int at) {
    return at + 4 <= b.size() ? (quint32(be16(b, at)) << 16) | be16(b, at + 2) : 0;
}

void put16(QByteArray& b, quint16 v) {
    b += char(v >> 8);
    b += char(v & 0xFF);
}

void put32(QByteArray& b, quint32 v) {
    put16(b, quint16(v >> 16));
    put16(b, quint16(v & 0xFFFF));
}

// Overwrites two bytes in place; a position that does not fit in the array is left alone.
void set16(QByteArray& b, int at, quint16 v) {
    if (at + 2 <= b.size()) {
        b[at] = char(v >> 8);
        b[at + 1] = char(v & 0xFF);
    }
}

// A font file of these tables (sorted by tag, as its directory must be).
QByteArray sfnt(quint32 version, const std::map<QByteArray, QByteArray>& tables);

// A TrueType font holding only the outlines of `used` (and of the glyphs their composites are
// made of); every glyph keeps its number, so the text's glyph numbers stay as drawn. Empty when
// the font has no TrueType outlines.
QByteArray subsetFont(const QRawFont& font, std::set<quint32> used) {
    const QByteArray head = font.fontTable("head");
    const QByteArray loca = font.fontTable("loca");
    const QByteArray glyf = font.fontTable("glyf");
    const QByteArray maxp = font.fontTable("maxp");
    // The sizes cover the fields read below: the loca format at byte 50 of head and the glyph
    // count at byte 4 of maxp. An empty result tells the caller there is nothing to cut down.
    if (head.size() < 54 || loca.isEmpty() || glyf.isEmpty() || maxp.size() < 6)
        return {};
    const int numGlyphs = be16(maxp, 4);
    const bool longLoca = be16(head, 50) != 0;
    // Where glyph g starts in glyf. The short form of loca stores half the offset, so an entry of
    // 100 means byte 200; the long form stores it as it is.
    auto offset = [&](int g) -> quint32 {
        return longLoca ? be32(loca, g * 4) : quint32(be16(loca, g * 2)) * 2;
    };
    // loca has one entry more than there are glyphs: a glyph ends where the next one starts, and
    // the last needs an end too.
    if (loca.size() < (numGlyphs + 1) * (longLoca ? 4 : 2))
        return {};
    // Glyph 0 is what a reader shows for a missing character, and a font must have it even when
    // the text never uses it.
    used.insert(0);
    // Composite glyphs name the glyphs they are built from.
    std::vector<quint32> pending(used.begin(), used.end());
    // A work list: parts found in a composite may be composites themselves. A part is queued only
    // when it is new to `used`, so shared parts are visited once and a cycle of parts still ends.
    while (!pending.empty()) {
        const quint32 g = pending.back();
        pending.pop_back();
        if (int(g) >= numGlyphs)
            continue;
        const quint32 from = offset(int(g)), to = offset(int(g) + 1);
        // A glyph starts with a 10-byte header whose first number is its contour count; a negative
        // count marks a composite. Empty glyphs, glyphs with nothing after the header, ranges
        // beyond the table and simple outlines have no parts to follow.
        if (to <= from + 10 || int(to) > glyf.size() || qint16(be16(glyf, int(from))) >= 0)
            continue;
        int at = int(from) + 10;
        for (;;) {
            const quint16 flags = be16(glyf, at);
            const quint16 part = be16(glyf, at + 2);
            if (used.insert(part).second)
                pending.push_back(part);
            // Steps over one part record: 4 bytes of flags and glyph number, the offsets as two
            // words or two bytes, then a scale of 2, 4 or 8 bytes if flagged. Flags 0x23 give 4 +
            // 4 = 8 bytes, and their bit 0x20 says another record follows.
            at += 4 + ((flags & 0x1) ? 4 : 2);
            if (flags & 0x8)
                at += 2;
            else if (flags & 0x40)
                at += 4;
            else if (flags & 0x80)
                at += 8;
            if (!(flags & 0x20) || at >= int(to))
                break;
        }
    }
    QByteArray newGlyf, newLoca;
    // Unused glyphs keep their place in loca but get no data, which is how glyph numbers survive.
    // With glyphs 0 and 3 used, of 20 and 30 bytes, and four glyphs in all, loca reads 0, 20, 20,
    // 20, 52.
    for (int g = 0; g < numGlyphs; ++g) {
        put32(newLoca, quint32(newGlyf.size()));
        if (!used.count(quint32(g)))
            continue;
        const quint32 from = offset(g), to = offset(g + 1);
        if (to > from && int(to) <= glyf.size()) {
            newGlyf += glyf.mid(int(from), int(to - from));
            // Padding keeps each outline on a 4-byte boundary; the next loca entry is taken after
            // it, so the padding counts as part of this glyph.
            while (newGlyf.size() % 4)
                newGlyf += '\0';
        }
    }
    put32(newLoca, quint32(newGlyf.size()));
    QByteArray newHead = head;
    set16(newHead, 8, 0); // checkSumAdjustment: no reader of an embedded font checks it
    set16(newHead, 10, 0);
    // The new loca is written with 4-byte entries whatever the source used, so the header has to
    // say so or readers would misread the offsets.
    set16(newHead, 50, 1); // long offsets in loca

    std::map<QByteArray, QByteArray> tables; // sorted by tag, as the directory must be
    tables["head"] = newHead;
    tables["loca"] = newLoca;
    tables["glyf"] = newGlyf;
    // Metrics and hinting programs are copied whole, as they are indexed by the unchanged glyph
    // numbers. No cmap is needed: the page text holds glyph numbers, not characters.
    for (const char* tag : {"hhea", "hmtx", "maxp", "cvt ", "fpgm", "prep"}) {
        const QByteArray t = font.fontTable(tag);
        if (!t.isEmpty())
            tables[QByteArray(tag)] = t;
    }
    return sfnt(0x00010000, tables);
}

// An OpenType font with CFF outlines, whole: its outlines are not cut down to the glyphs used.
QByteArray openTypeFont(const QRawFont& font) {
    std::map<QByteArray, QByteArray> tables;
    for (const char* tag :
         {"CFF ", "OS/2", "cmap", "head", "hhea", "hmtx", "maxp", "name", "post"}) {
        const QByteArray t = font.fontTable(tag);
        if (!t.isEmpty())
            tables[QByteArray(tag)] = t;
    }
    // Without a CFF table there are no outlines to embed and the result is empty; otherwise the
    // version tag marks the file as one with CFF outlines.
    return tables.count("CFF ") ? sfnt(0x4F54544F, tables) : QByteArray();
}

// Lays out a font file: a 12-byte header, a 16-byte directory entry per table, then the tables.
// Directory and body grow side by side in one pass, and the map's order gives the sorted tags.
QByteArray sfnt(quint32 version, const std::map<QByteArray, QByteArray>& tables) {
    const quint16 n = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    // The header carries search hints built on the largest power of two not above the table count.
    // For 9 tables: power 8, log2 3, range 128 and rest 144 - 128 = 16.
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    put32(out, version);
    put16(out, n);
    put16(out, quint16(power * 16));
    put16(out, log2);
    put16(out, quint16(n * 16 - power * 16));
    // Table positions count from the start of the file, so the first follows the directory: with 9
    // tables at 12 + 144 = 156.
    quint32 at = 12 + 16 * n;
    QByteArray body;
    for (const auto& [tag, data] : tables) {
        QByteArray padded = data;
        // Tables start on 4-byte boundaries and the checksum adds whole 4-byte words, so both use
        // the padded copy. The directory still records the length without padding.
        while (padded.size() % 4)
            padded += '\0';
        quint32 sum = 0;
        for (int i = 0; i < padded.size(); i += 4)
            sum += be32(padded, i);
        out += tag.left(4);
        put32(out, sum);
        put32(out, at);
        put32(out, quint32(data.size()));
        body += padded;
        at += quint32(padded.size());
    }
    return out + body;
}

} // namespace

// Two sets of state live side by side here: what the painter last asked for (pen, brush, matrix,
// opacity) and what the page's operators have already set (colours, alphas, line width, dash,
// font). Operators are written when the two differ, so whatever changes the reader's state behind
// the cache must reset the cache as well.
class PdfEngine : public QPaintEngine {
public:
    // Opens the output and starts the first page, so drawing can begin straight away. A failed
    // open shows in isOpen(), and later pages and finish() then write nothing.
    PdfEngine(const QString& path, const QPageSize& size, QPageLayout::Orientation o)
        : QPaintEngine(QPaintEngine::AllFeatures), file_(path) {
        const QSizeF pt = size.size(QPageSize::Point);
        pageSize_ = o == QPageLayout::Landscape ? pt.transposed() : pt;
        open_ = file_.open(QIODevice::WriteOnly);
        if (open_) {
            // The bytes above ASCII in the comment line mark the file as binary for programs that
            // transfer it. Going through write() keeps pos_ in step from the first byte on.
            write(QByteArray("%PDF-1.6\n%\xE2\xE3\xCF\xD3\n"));
            // Fixed numbers for what is written last: catalog, page tree, info, resources.
            offsets_.resize(5, -1);
        }
        startPage();
    }

    bool isOpen() const { return open_; }
    // Points to pixels at 96 dpi: a Letter page of 612 by 792 points is 816 by 1056 pixels.
    QSizeF pagePixels() const { return pageSize_ / kPointsPerPixel; }

    // A painter cannot start when the file did not open. Ending a painter leaves the file as it
    // is, since closing it is the job of finish().
    bool begin(QPaintDevice*) override { return open_; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Pen, brush and matrix are just remembered here and turned into operators by the next drawing
    // that needs them. The clip is written at once, because it wraps everything that follows it.
    void updateState(const QPaintEngineState& s) override {
        const DirtyFlags f = s.state();
        if (f & DirtyPen)
            pen_ = s.pen();
        if (f & DirtyBrush)
            brush_ = s.brush();
        if (f & DirtyTransform)
            matrix_ = s.transform();
        if (f & DirtyOpacity) {
            opacity_ = std::clamp(s.opacity(), 0.0, 1.0);
            fillAlpha_ = strokeAlpha_ = -2; // set again at the next painting
        }
        if (f & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
            updateClip();
    }

    // The path is mapped to page pixels before it is written, so the page content needs no matrix
    // of its own for shapes; the one set at the page's start is enough.
    void drawPath(const QPainterPath& path) override {
        const bool fill = brush_.style() != Qt::NoBrush;
        const bool stroke = pen_.style() != Qt::NoPen;
        if ((!fill && !stroke) || path.isEmpty())
            return;
        // Path operators are not allowed inside a text object, so an open one is closed first. The
        // other drawing calls that write shapes or pictures do the same.
        endText();
        putPath(matrix_.map(path));
        paintOp(fill, stroke, path.fillRule() == Qt::WindingFill);
    }

    void drawRects(const QRectF* rects, int count) override {
        const bool fill = brush_.style() != Qt::NoBrush;
        const bool stroke = pen_.style() != Qt::NoPen;
        if (!fill && !stroke)
            return;
        // The rectangle operator draws upright rectangles only. Under rotation or shear each one
        // goes through drawPath() with its four corners mapped.
        if (matrix_.type() > QTransform::TxScale) {
            for (int i = 0; i < count; ++i) {
                QPainterPath path;
                path.addRect(rects[i]);
                drawPath(path);
            }
            return;
        }
        endText();
        for (int i = 0; i < count; ++i) {
            const QRectF r = matrix_.mapRect(rects[i]);
            putNumber(page_, r.x());
            page_ += ' ';
            putNumber(page_, r.y());
            page_ += ' ';
            putNumber(page_, r.width());
            page_ += ' ';
            putNumber(page_, r.height());
            page_ += " re\n";
        }
        // All the rectangles form one path painted by one operator. Nonzero winding keeps areas
        // where they overlap filled; even-odd would leave holes there.
        paintOp(fill, stroke, true);
    }

    void drawLines(const QLineF* lines, int count) override {
        if (pen_.style() == Qt::NoPen)
            return;
        endText();
        for (int i = 0; i < count; ++i) {
            const QLineF l = matrix_.map(lines[i]);
            putPoint(l.p1());
            page_ += "m ";
            putPoint(l.p2());
            page_ += "l\n";
        }
        paintOp(false, true, true);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (count < 2)
            return;
        QPainterPath path;
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        // An open line is stroked and not filled, so the brush is taken away for the call and put
        // back after it; drawPath() draws nothing if there is no pen either.
        if (mode == PolylineMode) {
            const QBrush keep = brush_;
            brush_ = Qt::NoBrush;
            drawPath(path);
            brush_ = keep;
            return;
        }
        path.closeSubpath();
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        drawPath(path);
    }

    void drawEllipse(const QRectF& r) override {
        QPainterPath path;
        path.addEllipse(r);
        drawPath(path);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        if (pm.isNull() || r.isEmpty())
            return;
        // Pictures are looked up twice. The first key is the pixmap's own identity plus the part
        // of it shown, which is cheap to build and catches a repeated draw without touching the
        // pixels.
        const QString key = QStringLiteral("%1/%2,%3,%4,%5")
                                .arg(pm.cacheKey())
                                .arg(sr.x())
                                .arg(sr.y())
                                .arg(sr.width())
                                .arg(sr.height());
        int id = images_.value(key, -1);
        if (id < 0) {
            // A picture read again for every page is the same picture: written once.
            const QImage img =
                pm.toImage().copy(sr.toRect()).convertToFormat(QImage::Format_ARGB32);
            const QByteArray content =
                QByteArray::number(img.width()) + 'x' + QByteArray::number(img.height()) + ':' +
                QByteArray::number(qHash(QByteArrayView(
                    reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes())));
            // The second lookup goes by size and a hash of the pixels, so a pixmap loaded anew,
            // with another identity, still finds the picture written before. Both keys are then
            // stored for the next draw.
            id = imagesByContent_.value(content, -1);
            if (id < 0)
                id = writeImage(img);
            if (id < 0)
                return;
            imagesByContent_.insert(content, id);
            images_.insert(key, id);
        }
        endText();
        // PDF draws a picture into a unit square with its foot at 0, while page pixels run
        // downwards, hence the negative height and the shift to the bottom edge. For a target at
        // 10,20 of 100 by 50 the matrix is 100 0 0 -50 10 70, which puts the top at 70 - 50 = 20.
        // The q and Q pair undoes both matrices.
        page_ += "q ";
        putMatrix(matrix_);
        page_ += "cm ";
        putNumber(page_, r.width());
        page_ += " 0 0 ";
        putNumber(page_, -r.height());
        page_ += ' ';
        putNumber(page_, r.x());
        page_ += ' ';
        putNumber(page_, r.y() + r.height());
        page_ += " cm /Im";
        putInt(page_, id);
        page_ += " Do Q\n";
    }

    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        const QString text = ti.text();
        if (text.isEmpty()) {
            // Glyphs given without their characters: their outlines.
            QPaintEngine::drawTextItem(p, ti);
            return;
        }
        const QFont f = ti.font();
        // Raw fonts are kept per font, so the conversion runs once for each distinct one. The list
        // is searched from the front by comparison.
        auto it = std::find_if(rawFonts_.begin(), rawFonts_.end(),
                               [&](const auto& e) { return e.first == f; });
        if (it == rawFonts_.end()) {
            rawFonts_.emplace_back(f, QRawFont::fromFont(f));
            // Adding an entry may move the list's storage, so the iterator is taken again.
            it = rawFonts_.end() - 1;
        }
        const QRawFont& raw = it->second;
        QList<quint32> glyphs;
        if (raw.isValid())
            glyphs = raw.glyphIndexesForString(text);
        // The run can be written as text when there is one glyph per character and none is 0, the
        // missing glyph. Then glyph i stands for character i, which glyphRun() relies on to record
        // what each glyph reads as.
        if (glyphs.size() == text.size() && !glyphs.contains(0u)) {
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
            QList<QPointF> positions;
            positions.reserve(glyphs.size());
            double x = 0;
            // Each glyph starts where the advances before it end: advances of 7, 6 and 8 give
            // positions 0, 7 and 13.
            for (const QPointF& a : advances) {
                positions << QPointF(x, 0);
                x += a.x();
            }
            if (glyphRun(matrix_, pen_.color(), p, raw, glyphs, positions, text))
                return;
        }
        // A character the font lacks (drawn from another font) or a font that cannot be
        // embedded: the outlines, painted.
        QPaintEngine::drawTextItem(p, ti);
    }

    // Glyphs in text space; false when they must be drawn otherwise.
    bool glyphRun(const QTransform& m, const QColor& color, const QPointF& origin,
                  const QRawFont& raw, const QList<quint32>& glyphs,
                  const QList<QPointF>& positions, const QString& text) {
        // No glyphs count as drawn, so the caller does not fall back to outlines for nothing.
        if (glyphs.isEmpty())
            return true;
        // Rotated, sheared or mirrored text is refused. The refusals here and for the font below
        // come before any operator is written, so a caller can draw the text another way without
        // half of it being on the page.
        if (m.type() > QTransform::TxScale || m.m11() <= 0 || m.m22() <= 0 ||
            glyphs.size() != positions.size())
            return false;
        Resource* res = resource(raw);
        if (!res)
            return false;
        const double sx = m.m11(), sy = m.m22();
        // The font size carries the vertical scale, and the text matrix below makes up the
        // horizontal difference. A 12 pixel font under scales 1.5 and 2 is set at size 24 with a
        // factor 0.75, which gives 12 * 1.5 = 18 across.
        const double size = raw.pixelSize() * sy;
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        // The text object stays open after this call, so runs that follow one another share it;
        // endText() closes it when something else is drawn.
        if (!inText_) {
            page_ += "BT\n";
            inText_ = true;
        }
        setFill(color);
        // The font is written again only when its number or size changes. It belongs to the
        // graphics state, so it outlives the end of a text object.
        if (font_ != res->id || fontSize_ != size) {
            page_ += "/F";
            putInt(page_, res->id);
            page_ += ' ';
            putNumber(page_, size);
            page_ += " Tf\n";
            font_ = res->id;
            fontSize_ = size;
        }
        Program& prog = programs_[size_t(res->program)];
        qsizetype i = 0;
        while (i < glyphs.size()) {
            // One positioned run for every stretch of glyphs on one baseline.
            const QPointF at = m.map(origin + positions[i]);
            // The page's matrix turns the y axis over, which would stand the letters on their
            // heads; the -1 turns them back.
            putNumber(page_, sx / sy);
            page_ += " 0 0 -1 ";
            putPoint(at);
            page_ += "Tm [<";
            double expected = positions[i].x();
            const double y = positions[i].y();
            // A change of baseline ends the run and the outer loop starts another with its own
            // matrix: y values 0, 0, 5 make two runs. i is shared by both loops, so no glyph is
            // drawn twice.
            for (; i < glyphs.size() && positions[i].y() == y; ++i) {
                const quint32 g = glyphs[i];
                // How far the glyph lies from where the previous advance would leave it, in page
                // pixels. Shifts up to 0.001 are passed over, about the precision numbers are
                // written with.
                const double shift = (positions[i].x() - expected) * sx;
                if (std::abs(shift) > 0.001) {
                    // TJ moves left by positive thousandths of the font size.
                    page_ += "> ";
                    // A gap to the right needs a negative number: at size 24 with equal scales, a
                    // gap of 1.2 pixels gives -1.2 / 24 * 1000 = -50.
                    putNumber(page_, -shift / (size * sx / sy) * 1000.0);
                    page_ += " <";
                }
                putHex4(page_, g);
                // The first use of a glyph at this font size stores its width in thousandths of
                // the size: an advance of 6 in a 12 pixel font is 500. The font program collects
                // the glyph for subsetting, and keeps the first character met as its reading.
                if (!res->widths.contains(g)) {
                    res->widths.insert(g, advances[i].x() * 1000.0 / raw.pixelSize());
                    if (!prog.unicode.contains(g))
                        prog.unicode.insert(g, text.mid(i, 1));
                    prog.used.insert(g);
                }
                expected = positions[i].x() + advances[i].x();
            }
            page_ += ">] TJ\n";
        }
        return true;
    }

    // The finished page is written before the buffer is used for the next one; the painter's pen,
    // brush and matrix carry over.
    void newPage() {
        endPage();
        startPage();
    }

    // Closes the document, once: a second call, or one after a failed open, answers false. The
    // last page ends before the fonts are written, because its text may still add glyphs to the
    // subsets.
    bool finish(const QString& title, const QString& creator) {
        if (!open_)
            return false;
        endPage();
        writeFonts();
        QByteArray res("<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<");
        for (const Resource& r : resources_) {
            res += " /F";
            putInt(res, r.id);
            res += ' ';
            putInt(res, r.object);
            res += " 0 R";
        }
        res += " >> /XObject <<";
        for (auto it = imageObjects_.cbegin(); it != imageObjects_.cend(); ++it) {
            res += " /Im";
            putInt(res, it.key());
            res += ' ';
            putInt(res, it.value());
            res += " 0 R";
        }
        res += " >> /ExtGState <<";
        for (auto it = alphaStates_.cbegin(); it != alphaStates_.cend(); ++it) {
            res += " /GS";
            putInt(res, it.value());
            res += " << /ca ";
            // Takes the pair of alphas apart again: key 33023 is 128 * 256 + 255, so fill is 128 /
            // 255 and stroke is 1.
            putNumber(res, (it.key() / 256) / 255.0);
            res += " /CA ";
            putNumber(res, (it.key() % 256) / 255.0);
            res += " >>";
        }
        res += " >> >>";
        writeObject(4, res);
        QByteArray kids("<< /Type /Pages /Kids [");
        // Pages are listed in the order they were ended, which is the reading order of the
        // document.
        for (int k : pages_) {
            putInt(kids, k);
            kids += " 0 R ";
        }
        kids += "] /Count ";
        putInt(kids, qsizetype(pages_.size()));
        kids += " >>";
        writeObject(2, kids);
        writeObject(1, "<< /Type /Catalog /Pages 2 0 R >>");
        QByteArray info("<< /Producer ");
        info += pdfTextString(QStringLiteral("torvenpc"));
        if (!creator.isEmpty())
            info += " /Creator " + pdfTextString(creator);
        if (!title.isEmpty())
            info += " /Title " + pdfTextString(title);
        info +=
            " /CreationDate (D:" +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
            "Z) >>";
        writeObject(3, info);
        // The table's own position is taken after the last object, since the end of the file has
        // to point readers to it.
        const qint64 xref = pos_;
        QByteArray x("xref\n0 ");
        putInt(x, qsizetype(offsets_.size()));
        x += "\n0000000000 65535 f \n";
        // Entries go by object number, which is the index in offsets_, and each must be exactly 20
        // bytes with its line end, hence the zero padding and the blank before the newline. Entry
        // 0 heads the list of free objects.
        for (size_t i = 1; i < offsets_.size(); ++i) {
            char line[48];
            std::snprintf(line, sizeof line, "%010lld 00000 n \n",
                          static_cast<long long>(std::max<qint64>(0, offsets_[i])));
            x += line;
        }
        x += "trailer\n<< /Size ";
        putInt(x, qsizetype(offsets_.size()));
        x += " /Root 1 0 R /Info 3 0 R >>\nstartxref\n";
        putInt(x, xref);
        x += "\n%%EOF\n";
        write(x);
        open_ = false;
        // Success needs every write to have worked and the commit too. After a failed write the
        // commit is not tried, and QSaveFile leaves an existing file at that path as it was.
        return !failed_ && file_.commit();
    }

private:
    // A font program and what its glyphs read as.
    struct Program {
        // The raw font at the size first met. Its tables serve all sizes, and the measures taken
        // from it are divided by its own size.
        QRawFont raw;
        bool cff = false; // CFF outlines, embedded whole
        // The plain name until writeFonts() puts the subset's tag in front of it.
        QByteArray name;
        std::set<quint32> used;
        QHash<quint32, QString> unicode;
    };
    // A font at one pixel size: its widths are the advances the text was laid out with.
    struct Resource {
        // The number after /F in page content, counted from 1. The object number below is reserved
        // when the font is first used and filled in at the end.
        int id = 0;
        int object = 0;
        int program = 0;
        QHash<quint32, double> widths;
    };

    // Hands out the next object number before the object exists, so others can refer to it ahead
    // of time. Numbers 1 to 4 are fixed, so the first one given is 5. The matching offset is set
    // when the object is written.
    int reserve() {
        offsets_.push_back(-1);
        return int(offsets_.size()) - 1;
    }

    // pos_ is the file position that the offsets of objects are taken from, so all output has to
    // pass through here. A failure is remembered until finish(), so callers need not check each
    // write.
    void write(const QByteArray& b) {
        if (file_.write(b) != b.size())
            failed_ = true;
        pos_ += b.size();
    }

    // The offset must be noted before the object's first byte goes out. n is a fixed or reserved
    // number; the body is the object's text without its frame.
    void writeObject(int n, const QByteArray& body) {
        offsets_[size_t(n)] = pos_;
        QByteArray b;
        putInt(b, n);
        b += " 0 obj\n";
        b += body;
        b += "\nendobj\n";
        write(b);
    }

    void writeStream(int n, const QByteArray& dict, const QByteArray& data, bool compress) {
        // The length in the dictionary is that of the bytes really stored, so compression has to
        // come before the dictionary is built.
        const QByteArray body = compress ? deflated(data) : data;
        QByteArray d("<< ");
        d += dict;
        if (compress)
            d += " /Filter /FlateDecode";
        d += " /Length ";
        putInt(d, body.size());
        d += " >>\nstream\n";
        offsets_[size_t(n)] = pos_;
        QByteArray head;
        putInt(head, n);
        head += " 0 obj\n";
        write(head + d);
        write(body);
        write("\nendstream\nendobj\n");
    }

    // Starts a page with a matrix from pixels to points that also turns the y axis over. On a
    // Letter page y = 0 lands at 792, the top edge in PDF terms, and y = 1056 at 792 - 1056 * 0.75
    // = 0.
    void startPage() {
        page_.clear();
        // Pixels, with the origin at the top left as the renderer draws.
        putNumber(page_, kPointsPerPixel);
        page_ += " 0 0 ";
        putNumber(page_, -kPointsPerPixel);
        page_ += " 0 ";
        putNumber(page_, pageSize_.height());
        page_ += " cm\n";
        resetGraphicsState();
        // This follows the reset, which marks both alphas as unknown. At full opacity they become
        // 255, the value a PDF page begins with, so opaque drawing writes no alpha state at all.
        fillAlpha_ = strokeAlpha_ = int(std::lround(255 * opacity_)); // a page starts opaque
        if (opacity_ != 1)
            fillAlpha_ = strokeAlpha_ = -1;
        clipOpen_ = false;
    }

    void endPage() {
        if (!open_)
            return;
        // Text is closed before the clip's Q, so that the two pairs stay properly nested; a
        // content stream must not end with either of them open.
        endText();
        if (clipOpen_)
            page_ += "Q\n";
        clipOpen_ = false;
        const int contents = reserve();
        // Contents and page are two objects: the stream is compressed and written, then a small
        // dictionary refers to it. What pages_ keeps is the number of the dictionary.
        writeStream(contents, QByteArray(), page_, true);
        const int page = reserve();
        QByteArray p("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ");
        putNumber(p, pageSize_.width());
        p += ' ';
        putNumber(p, pageSize_.height());
        p += "] /Resources 4 0 R /Contents ";
        putInt(p, contents);
        p += " 0 R >>";
        writeObject(page, p);
        pages_.push_back(page);
        page_.clear();
    }

    // Forgets what the operators have set, so the next drawing writes its colour, alpha, width and
    // font again. The values chosen cannot match real ones: font numbers start at 1 and line
    // widths are above 0.
    void resetGraphicsState() {
        fill_ = QColor();
        stroke_ = QColor();
        fillAlpha_ = -1;
        strokeAlpha_ = -1;
        lineWidth_ = -1;
        dashed_ = false;
        font_ = -1;
        fontSize_ = -1;
    }

    void endText() {
        if (inText_) {
            page_ += "ET\n";
            inText_ = false;
        }
    }

    void putPoint(const QPointF& p) {
        putNumber(page_, p.x());
        page_ += ' ';
        putNumber(page_, p.y());
        page_ += ' ';
    }

    void putMatrix(const QTransform& m) {
        // Qt's first two columns and the translation, row by row, are the six numbers of a PDF
        // matrix in its order.
        for (double v : {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()}) {
            putNumber(page_, v);
            page_ += ' ';
        }
    }

    void putColor(const QColor& c) {
        putNumber(page_, c.redF());
        page_ += ' ';
        putNumber(page_, c.greenF());
        page_ += ' ';
        putNumber(page_, c.blueF());
    }

    void setFill(const QColor& c) {
        setAlpha(c.alpha(), strokeAlpha_ < 0 ? 255 : strokeAlpha_);
        // An invalid colour also reports black, so without the validity test the first black fill
        // after a reset would be taken as already set. Alpha is not part of this comparison, as
        // setAlpha() deals with it.
        if (c.rgb() == fill_.rgb() && fill_.isValid())
            return;
        putColor(c);
        page_ += " rg\n";
        fill_ = c;
    }

    void setStroke(const QColor& c) {
        setAlpha(fillAlpha_ < 0 ? 255 : fillAlpha_, c.alpha());
        if (c.rgb() == stroke_.rgb() && stroke_.isValid())
            return;
        putColor(c);
        page_ += " RG\n";
        stroke_ = c;
    }

    // Transparency (a colour's alpha and the painter's opacity) goes through a graphics state
    // of the resources, one per pair of fill and stroke alpha.
    void setAlpha(int fill, int stroke) {
        fill = int(std::lround(fill * opacity_));
        stroke = int(std::lround(stroke * opacity_));
        if (fill == fillAlpha_ && stroke == strokeAlpha_)
            return;
        // The pair packed into one number: fill 128 and stroke 255 give 33023. States are numbered
        // from 1, so the 0 of a failed lookup means a new pair, which finish() will describe in
        // the resources.
        const int key = fill * 256 + stroke;
        int id = alphaStates_.value(key, 0);
        if (!id) {
            id = int(alphaStates_.size()) + 1;
            alphaStates_.insert(key, id);
        }
        page_ += "/GS";
        putInt(page_, id);
        page_ += " gs\n";
        fillAlpha_ = fill;
        strokeAlpha_ = stroke;
    }

    // A gradient is painted in the mean of its colours.
    static QColor colorOf(const QBrush& b) {
        const QGradient* g = b.gradient();
        if (!g || g->stops().isEmpty())
            return b.color();
        double r = 0, gr = 0, bl = 0, a = 0;
        // The stops weigh the same wherever they lie along the gradient: red and blue give half
        // red and half blue.
        for (const QGradientStop& stop : g->stops()) {
            r += stop.second.redF();
            gr += stop.second.greenF();
            bl += stop.second.blueF();
            a += stop.second.alphaF();
        }
        const double n = double(g->stops().size());
        return QColor::fromRgbF(float(r / n), float(gr / n), float(bl / n), float(a / n));
    }

    void putPath(const QPainterPath& path) {
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element& e = path.elementAt(i);
            switch (e.type) {
            case QPainterPath::MoveToElement:
                putPoint(e);
                page_ += "m\n";
                break;
            case QPainterPath::LineToElement:
                putPoint(e);
                page_ += "l\n";
                break;
            case QPainterPath::CurveToElement:
                // A curve takes three elements of a Qt path: this one is the first control point,
                // the next two hold the second control point and the end. They are read together
                // and then skipped.
                putPoint(e);
                putPoint(path.elementAt(i + 1));
                putPoint(path.elementAt(i + 2));
                page_ += "c\n";
                i += 2;
                break;
            default:
                break;
            }
        }
    }

    void paintOp(bool fill, bool stroke, bool winding) {
        if (fill)
            setFill(colorOf(brush_));
        if (stroke) {
            setStroke(colorOf(pen_.brush()));
            double w = pen_.widthF();
            // The path was already mapped to page pixels, so the pen's width has to be scaled to
            // match: width 2 under a scale of 3 has a determinant of 9 and becomes 6. A cosmetic
            // pen keeps its width under scaling.
            if (!pen_.isCosmetic())
                w *= std::sqrt(std::abs(matrix_.determinant()));
            if (w <= 0)
                w = 1; // a cosmetic pen: one pixel
            if (w != lineWidth_) {
                putNumber(page_, w);
                page_ += " w\n";
                lineWidth_ = w;
            }
            const bool dashed = pen_.style() != Qt::SolidLine;
            // A solid line after a dashed one also has to write a pattern, an empty one, or the
            // old dashes would go on.
            if (dashed || dashed_) {
                page_ += '[';
                if (dashed)
                    for (double d : pen_.dashPattern()) {
                        // Qt counts dashes in pen widths and PDF in page units: a pattern of 4 and
                        // 2 at width 2 becomes 8 and 4. Lines thinner than a pixel count as one
                        // pixel, so their dashes do not shrink away.
                        putNumber(page_, d * std::max(w, 1.0));
                        page_ += ' ';
                    }
                page_ += "] 0 d\n";
                dashed_ = dashed;
            }
        }
        // The starred operators fill by the even-odd rule. Callers return early when there is
        // neither fill nor stroke, so the last branch is a stroke alone.
        if (fill && stroke)
            page_ += winding ? "B\n" : "B*\n";
        else if (fill)
            page_ += winding ? "f\n" : "f*\n";
        else
            page_ += "S\n";
    }

    void updateClip() {
        QPainter* p = painter();
        const bool on = p && p->hasClipping();
        // Takes the painter's whole clip, not the latest change to it, and maps it to page pixels
        // as the shapes are. setClip() can then replace the old clip outright.
        setClip(on, on ? p->combinedTransform().map(p->clipPath()) : QPainterPath());
    }

    void setClip(bool on, const QPainterPath& clip) {
        endText();
        // A PDF clip can only shrink, so each one is set inside its own q and undone by Q before
        // the next. Q also brings back older colours, widths and fonts, which is why the cached
        // state is dropped with it.
        if (clipOpen_) {
            page_ += "Q\n";
            clipOpen_ = false;
            resetGraphicsState();
        }
        if (!on)
            return;
        page_ += "q\n";
        clipOpen_ = true;
        if (clip.isEmpty()) {
            page_ += "0 0 0 0 re W n\n"; // nothing shows
            return;
        }
        putPath(clip);
        // The path serves as the clip alone: the n ends it without painting it.
        page_ += clip.fillRule() == Qt::WindingFill ? "W n\n" : "W* n\n";
    }

    // The font's entry in the resources, made on first use; null when its outlines cannot be
    // embedded, an answer that is remembered too. The pointer leads into a vector, so it holds
    // only until another font is added.
    Resource* resource(const QRawFont& raw) {
        // A page draws in two or three fonts: comparing raw fonts is cheaper than naming them.
        for (const auto& [font, index] : lastFonts_)
            if (font == raw)
                return index < 0 ? nullptr : &resources_[size_t(index)];
        Resource* r = namedResource(raw);
        lastFonts_.emplace_back(raw, r ? int(r - resources_.data()) : -1);
        return r;
    }

    // Finds a font by name, which also joins raw fonts that compare as different but match in
    // family, style, weight, slant and size.
    Resource* namedResource(const QRawFont& raw) {
        const QByteArray key = raw.familyName().toUtf8() + '|' + raw.styleName().toUtf8() + '|' +
                               QByteArray::number(int(raw.weight())) + '|' +
                               QByteArray::number(int(raw.style())) + '|' +
                               QByteArray::number(raw.pixelSize());
        auto known = resourceByKey_.constFind(key);
        if (known != resourceByKey_.constEnd())
            return *known < 0 ? nullptr : &resources_[size_t(*known)];
        // The key without its size names the font program. "Sans|Bold|700|0|12" and the same at 16
        // share "Sans|Bold|700|0": two resources with their own widths, one embedded file.
        const QByteArray programKey = key.left(key.lastIndexOf('|'));
        int program = programByKey_.value(programKey, -1);
        if (program < 0) {
            // TrueType and CFF outlines are embedded; text in any other font is drawn as its
            // outlines.
            const bool trueType =
                !raw.fontTable("glyf").isEmpty() && !raw.fontTable("loca").isEmpty();
            const bool cff = !trueType && !raw.fontTable("CFF ").isEmpty();
            if (!trueType && !cff) {
                resourceByKey_.insert(key, -1);
                return nullptr;
            }
            Program prog;
            prog.raw = raw;
            prog.cff = cff;
            QByteArray name = (raw.familyName() + QLatin1Char('-') + raw.styleName()).toLatin1();
            // A blank or a slash would end a PDF name early, so they are taken out; a name left
            // empty is replaced by a fixed word.
            name.replace(' ', "");
            name.replace('/', "");
            prog.name = name.isEmpty() ? QByteArray("Font") : name;
            programs_.push_back(prog);
            program = int(programs_.size()) - 1;
            programByKey_.insert(programKey, program);
        }
        Resource r;
        r.id = int(resources_.size()) + 1;
        r.object = reserve();
        r.program = program;
        resources_.push_back(r);
        resourceByKey_.insert(key, int(resources_.size()) - 1);
        return &resources_.back();
    }

    // Writes programs first and the fonts that use them second, since the latter refer to
    // descriptors and character maps by number. It runs after all text is drawn, when the glyph
    // sets are complete, and once, as it changes the names in place.
    void writeFonts() {
        std::vector<int> descriptors(programs_.size()), unicodeMaps(programs_.size());
        for (size_t k = 0; k < programs_.size(); ++k) {
            Program& prog = programs_[k];
            // A subset's name starts with a tag of six capitals of its own.
            QByteArray tag;
            // The program's number from 1 in base 26, lowest digit first: the first program gets
            // BAAAAA, the 26th ABAAAA. Two programs with the same name thus stay apart.
            for (int i = 0, n = int(k) + 1; i < 6; ++i, n /= 26)
                tag += char('A' + n % 26);
            prog.name = tag + '+' + prog.name;
            const int file = reserve();
            if (prog.cff) {
                writeStream(file, "/Subtype /OpenType", openTypeFont(prog.raw), true);
            } else {
                const QByteArray ttf = subsetFont(prog.raw, prog.used);
                // A TrueType stream also states its length before compression, which the generic
                // stream length does not give.
                QByteArray dict("/Length1 ");
                putInt(dict, ttf.size());
                writeStream(file, dict, ttf, true);
            }

            // Font descriptors count in thousandths of the em. With 2048 units per em, a box edge
            // at 1024 becomes 500; the fallbacks avoid a division by zero.
            const double em = prog.raw.unitsPerEm() > 0 ? prog.raw.unitsPerEm() : 1000;
            const QByteArray head = prog.raw.fontTable("head");
            auto fu = [&](int at) { return double(qint16(be16(head, at))) * 1000.0 / em; };
            const double px = prog.raw.pixelSize() > 0 ? prog.raw.pixelSize() : 1;
            QByteArray d("<< /Type /FontDescriptor /FontName /");
            d += prog.name;
            d += " /Flags 4 /FontBBox [";
            for (int at : {36, 38, 40, 42}) {
                putNumber(d, fu(at));
                d += ' ';
            }
            d += "] /ItalicAngle 0 /Ascent ";
            putNumber(d, prog.raw.ascent() * 1000.0 / px);
            d += " /Descent ";
            // Qt gives the descent as a positive distance, while PDF wants it negative, below the
            // baseline.
            putNumber(d, -prog.raw.descent() * 1000.0 / px);
            d += " /CapHeight ";
            putNumber(d, prog.raw.capHeight() * 1000.0 / px);
            d += prog.cff ? " /StemV 80 /FontFile3 " : " /StemV 80 /FontFile2 ";
            putInt(d, file);
            d += " 0 R >>";
            descriptors[k] = reserve();
            writeObject(descriptors[k], d);

            // What each glyph reads as, for copying and searching the text.
            QByteArray cmap("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 "
                            ">> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
            std::vector<quint32> mapped;
            for (auto it = prog.unicode.cbegin(); it != prog.unicode.cend(); ++it)
                mapped.push_back(it.key());
            // A hash has no useful order, so the glyph numbers are sorted before they are listed.
            std::sort(mapped.begin(), mapped.end());
            // A block of a CMap may hold at most 100 entries, so 250 glyphs are written as blocks
            // of 100, 100 and 50, each with its own count.
            for (size_t i = 0; i < mapped.size(); i += 100) {
                const size_t n = std::min<size_t>(100, mapped.size() - i);
                putInt(cmap, qsizetype(n));
                cmap += " beginbfchar\n";
                for (size_t j = i; j < i + n; ++j) {
                    cmap += '<';
                    putHex4(cmap, mapped[j]);
                    cmap += "> <";
                    for (QChar c : prog.unicode.value(mapped[j]))
                        putHex4(cmap, c.unicode());
                    cmap += ">\n";
                }
                cmap += "endbfchar\n";
            }
            cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
            unicodeMaps[k] = reserve();
            writeStream(unicodeMaps[k], QByteArray(), cmap, true);
        }
        for (const Resource& r : resources_) {
            const Program& prog = programs_[size_t(r.program)];
            std::vector<quint32> gs;
            for (auto it = r.widths.cbegin(); it != r.widths.cend(); ++it)
                gs.push_back(it.key());
            std::sort(gs.begin(), gs.end());
            // Glyphs 36, 37, 38 and 50 are written as 36 with a list of three widths, then 50 with
            // a list of one. The sort above is what brings neighbours together.
            QByteArray w(" /W [");
            for (size_t i = 0; i < gs.size();) {
                // Consecutive glyph numbers share one list of widths.
                size_t j = i;
                while (j + 1 < gs.size() && gs[j + 1] == gs[j] + 1)
                    ++j;
                putInt(w, gs[i]);
                w += " [";
                for (size_t k = i; k <= j; ++k) {
                    putNumber(w, r.widths.value(gs[k]));
                    w += ' ';
                }
                w += "] ";
                i = j + 1;
            }
            w += "]";
            const int cid = reserve();
            // A CFF font that is not keyed by CID takes its glyph numbers as CIDs.
            QByteArray c(prog.cff ? "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /"
                                  : "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /");
            c += prog.name;
            c += " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                 "/FontDescriptor ";
            putInt(c, descriptors[size_t(r.program)]);
            c += " 0 R /DW 0";
            c += w;
            // For TrueType, the codes on the page are used directly as glyph numbers, which works
            // because subsetFont() does not renumber them.
            c += prog.cff ? " >>" : " /CIDToGIDMap /Identity >>";
            writeObject(cid, c);
            QByteArray t("<< /Type /Font /Subtype /Type0 /BaseFont /");
            t += prog.name;
            t += " /Encoding /Identity-H /DescendantFonts [";
            putInt(t, cid);
            t += " 0 R] /ToUnicode ";
            putInt(t, unicodeMaps[size_t(r.program)]);
            t += " 0 R >>";
            // Fills the number reserved at the font's first use, the same one the resource
            // dictionary names.
            writeObject(r.object, t);
        }
    }

    // Writes a picture as an object and answers its number for /Im, counted from 1. A null picture
    // gives -1, and drawPixmap() then paints nothing. It goes to the file in the middle of a page,
    // which works because page content waits in its buffer.
    int writeImage(const QImage& source) {
        if (source.isNull())
            return -1;
        // In this format colours are not multiplied by their alpha, which suits a separate mask:
        // colour and alpha can be split pixel by pixel.
        const QImage img = source.convertToFormat(QImage::Format_ARGB32);
        const int w = img.width(), h = img.height();
        QByteArray rgb, alpha;
        rgb.reserve(w * h * 3);
        bool transparent = false;
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb px = line[x];
                rgb += char(qRed(px));
                rgb += char(qGreen(px));
                rgb += char(qBlue(px));
                alpha += char(qAlpha(px));
                transparent |= qAlpha(px) != 255;
            }
        }
        QByteArray size(" /Width ");
        putInt(size, w);
        size += " /Height ";
        putInt(size, h);
        size += " /BitsPerComponent 8";
        int mask = -1;
        // The mask is written when some pixel is not fully opaque, and before the picture, whose
        // dictionary refers to it. An opaque picture goes without.
        if (transparent) {
            mask = reserve();
            writeStream(mask, "/Type /XObject /Subtype /Image /ColorSpace /DeviceGray" + size,
                        alpha, true);
        }
        const int obj = reserve();
        QByteArray dict = "/Type /XObject /Subtype /Image /ColorSpace /DeviceRGB" + size;
        if (mask >= 0) {
            dict += " /SMask ";
            putInt(dict, mask);
            dict += " 0 R";
        }
        writeStream(obj, dict, rgb, true);
        const int id = int(imageObjects_.size()) + 1;
        imageObjects_.insert(id, obj);
        return id;
    }

    QSaveFile file_;
    bool open_ = false;
    bool failed_ = false;
    qint64 pos_ = 0;
    QSizeF pageSize_; // points
    // Position of each object in the file, by object number; -1 until it is written.
    std::vector<qint64> offsets_;
    // Object numbers of the finished pages, in order.
    std::vector<int> pages_;
    QByteArray page_;

    // As the painter last set them; the page may not have been told yet.
    QPen pen_;
    QBrush brush_;
    QTransform matrix_;
    bool inText_ = false;
    bool clipOpen_ = false;
    // Colours the page's operators have set; invalid when not known.
    QColor fill_, stroke_;
    int fillAlpha_ = 255, strokeAlpha_ = 255; // -1: not known after a restore
    double opacity_ = 1;
    QHash<int, int> alphaStates_; // fill alpha * 256 + stroke alpha -> its number
    double lineWidth_ = -1;
    bool dashed_ = false;
    int font_ = -1;
    double fontSize_ = -1;

    std::vector<Program> programs_;
    std::vector<Resource> resources_;
    QHash<QByteArray, int> programByKey_;
    QHash<QByteArray, int> resourceByKey_;
    std::vector<std::pair<QFont, QRawFont>> rawFonts_;
    std::vector<std::pair<QRawFont, int>> lastFonts_; // raw font -> resource, -1 for none
    QHash<QString, int> images_; // picture drawn -> its number in the resources
    QHash<QByteArray, int> imagesByContent_;
    QHash<int, int> imageObjects_; // that number -> its object
};

PdfDevice::PdfDevice(const QString& path, const QPageSize& size,
                     QPageLayout::Orientation orientation)
    : engine_(std::make_unique<PdfEngine>(path, size, orientation)) {}

// Defined here, where the engine's type is complete, as deleting it through the smart pointer
// requires. Without a finish() the path does not receive the document.
PdfDevice::~PdfDevice() = default;

bool PdfDevice::isOpen() const {
    return engine_->isOpen();
}

// Kept until finish(), so the title may be set before or after drawing the pages.
void PdfDevice::setTitle(const QString& title) {
    title_ = title;
}

void PdfDevice::setCreator(const QString& creator) {
    creator_ = creator;
}

void PdfDevice::newPage() {
    engine_->newPage();
}

bool PdfDevice::finish() {
    return engine_->finish(title_, creator_);
}

// Writes glyphs as text at positions the caller has worked out, skipping the painter's own layout.
// Transform and colour come straight from the painter, since the engine's copies are refreshed
// when the painter itself draws. On false nothing was written, and the caller has to draw the text
// another way.
bool PdfDevice::drawGlyphs(QPainter& p, const QPointF& origin, const QRawFont& font,
                           const QList<quint32>& glyphs, const QList<QPointF>& positions,
                           const QString& text) {
    return engine_->glyphRun(p.combinedTransform(), p.pen().color(), origin, font, glyphs,
                             positions, text);
}

QPaintEngine* PdfDevice::paintEngine() const {
    return engine_.get();
}

// Describes the page to Qt in whole pixels and millimetres that agree at 96 dpi: Letter is 816 by
// 1056 pixels and 216 by 279 mm.
int PdfDevice::metric(PaintDeviceMetric m) const {
    const QSizeF px = engine_->pagePixels();
    switch (m) {
    case PdmWidth:
        return int(std::lround(px.width()));
    case PdmHeight:
        return int(std::lround(px.height()));
    case PdmWidthMM:
        return int(std::lround(px.width() * 25.4 / 96.0));
    case PdmHeightMM:
        return int(std::lround(px.height() * 25.4 / 96.0));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt reads this ratio in fixed point, so its scale factor alone stands for a ratio of 1.
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return 0;
    }
}

} // namespace rt
