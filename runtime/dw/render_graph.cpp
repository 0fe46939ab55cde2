/*
 * Turns the rows of a datastore into a chart and paints it into a rectangle. The category, value
 * and series expressions are evaluated for each row and summed into a table, from which a chart of
 * the mapped kind is built. That chart is put in a temporary scene, laid out at the target size
 * and rendered. For the 3-D graph types the depth faces are then painted over the picture, using
 * positions read from the same chart, so layout has to come before both steps.
 */
#include "runtime/dw/render_graph.h"

#include <algorithm>

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QPainter>
#include <QPolygonF>
#include <QPieSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include "runtime/dw/datastore.h"
#include "runtime/dw/render.h"

namespace rt {

// Flat and 3-D codes share a case here, and graphIs3D tells them apart: type 3 gives Bar here and
// true there. An unlisted code is drawn as a column chart.
GraphKind graphKind(int t) {
    switch (t) {
    case 1:
    case 15:
        return GraphKind::Area;
    case 2:
    case 3:
    case 4:
        return GraphKind::Bar;
    case 5:
    case 6:
        return GraphKind::StackedBar;
    case 10:
    case 11:
        return GraphKind::StackedColumn;
    case 12:
    case 16:
        return GraphKind::Line;
    case 13:
    case 17:
        return GraphKind::Pie;
    case 14:
        return GraphKind::Scatter;
    default:
        return GraphKind::Column; // 7, 8, 9
    }
}

// Type 17 counts as 3-D although it is a pie; paintDepth passes over pies, so it is drawn flat.
bool graphIs3D(int t) {
    switch (t) {
    case 3:
    case 4:
    case 6:
    case 8:
    case 9:
    case 11:
    case 15:
    case 16:
    case 17:
        return true;
    default:
        return false;
    }
}

namespace {

// "sum(monto for graph)" adds up `monto`; a plain expression is summed the same way.
QString valueExpression(QString values) {
    values = values.trimmed();
    // The argument is captured lazily so that a trailing "for graph" stays out of it: "sum(monto
    // for graph)" yields "monto".
    static const QRegularExpression agg(
        QStringLiteral("^(sum|count)\\s*\\((.*?)(\\s+for\\s+graph)?\\s*\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = agg.match(values);
    // A count becomes the constant 1, so the summing in graphData adds one for each row.
    if (m.hasMatch())
        return m.captured(1).toLower() == QLatin1String("count") ? QStringLiteral("1")
                                                                 : m.captured(2);
    return values;
}

QString unquote(QString s) {
    s = s.trimmed();
    // Only one matching outer pair is removed, and the length test keeps a lone quote from being
    // taken as both ends.
    if (s.size() >= 2 && (s.front() == QLatin1Char('\'') || s.front() == QLatin1Char('"')) &&
        s.back() == s.front())
        return s.mid(1, s.size() - 2);
    return s;
}

} // namespace

// Groups the rows in order of first appearance, so categories and series keep the order of the
// data. The result is empty when there is no category or value expression.
GraphData graphData(Renderer& r, int oi) {
    GraphData g;
    DataStore& ds = r.store();
    const QString category = unquote(r.property(oi, QStringLiteral("category"), 0));
    const QString values = valueExpression(unquote(r.property(oi, QStringLiteral("values"), 0)));
    const QString series = unquote(r.property(oi, QStringLiteral("series"), 0));
    if (category.isEmpty() || values.isEmpty())
        return g;
    QHash<QString, int> catIndex, serIndex;
    for (long row = 1; row <= ds.rowCount(); ++row) {
        const auto c = ds.evaluate(category, row);
        const auto v = ds.evaluate(values, row);
        // One row that can't be evaluated discards the whole result, so a chart with partial
        // totals is never returned.
        if (!c || !v)
            return GraphData{};
        const QString cat = c->toString();
        QString ser;
        // A series expression that fails on a row doesn't reject it: the row is added to the
        // series with the empty name.
        if (!series.isEmpty()) {
            const auto s = ds.evaluate(series, row);
            ser = s ? s->toString() : QString();
        }
        // The table is kept rectangular: a new category adds a zero to every series already known.
        // It is done before the series step, so a new series is created with a cell for this
        // category too. With rows (A, x), (B, y), x becomes {a, 0} and y becomes {0, b}.
        if (!catIndex.contains(cat)) {
            catIndex.insert(cat, int(g.categories.size()));
            g.categories << cat;
            for (auto& line : g.values)
                line.push_back(0);
        }
        if (!serIndex.contains(ser)) {
            serIndex.insert(ser, int(g.series.size()));
            g.series << ser;
            g.values.emplace_back(size_t(g.categories.size()), 0.0);
        }
        // A null value adds nothing, but its category and series still appear.
        g.values[size_t(serIndex.value(ser))][size_t(catIndex.value(cat))] +=
            v->isNull() ? 0 : v->toDouble();
    }
    return g;
}

// Series and axes are created with plain new because the chart takes ownership of them when they
// are added.
std::unique_ptr<QChart> buildChart(Renderer& r, int oi) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(unquote(r.property(oi, QStringLiteral("title"), 0)));
    chart->legend()->setVisible(r.property(oi, QStringLiteral("legend"), 0).toInt() != 0);
    chart->setAnimationOptions(QChart::NoAnimation);
    const GraphData g = graphData(r, oi);
    const GraphKind kind = graphKind(r.property(oi, QStringLiteral("graphtype"), 0).toInt());
    if (kind == GraphKind::Pie) {
        auto* pie = new QPieSeries;
        // Without rows there is no first series to read. With several, the pie shows only the
        // first.
        if (!g.values.empty())
            for (int c = 0; c < g.categories.size(); ++c)
                pie->append(g.categories[c], g.values[0][size_t(c)]);
        chart->addSeries(pie);
        return chart;
    }
    if (kind == GraphKind::Line || kind == GraphKind::Scatter || kind == GraphKind::Area) {
        auto* axisX = new QBarCategoryAxis;
        axisX->append(g.categories);
        auto* axisY = new QValueAxis;
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        // Both bounds start at zero so the value axis includes it: 5 and 12 give 0 to 12, while -3
        // and -1 give -3 to 0. If every value is zero, the range is widened to 0 to 1 so it isn't
        // empty.
        double lo = 0, hi = 0;
        for (size_t s = 0; s < g.values.size(); ++s) {
            QXYSeries* line = kind == GraphKind::Scatter
                                  ? static_cast<QXYSeries*>(new QScatterSeries)
                                  : new QLineSeries;
            line->setName(g.series[int(s)]);
            for (size_t c = 0; c < g.values[s].size(); ++c) {
                line->append(double(c), g.values[s][c]);
                lo = std::min(lo, g.values[s][c]);
                hi = std::max(hi, g.values[s][c]);
            }
            // For an area the line isn't added itself but becomes the upper edge of the area
            // series. paintDepth reads it back from there.
            QAbstractSeries* added = line;
            if (kind == GraphKind::Area)
                added = new QAreaSeries(static_cast<QLineSeries*>(line));
            chart->addSeries(added);
            added->attachAxis(axisY);
        }
        axisY->setRange(lo, hi > lo ? hi : lo + 1);
        return chart;
    }
    QAbstractBarSeries* bars = nullptr;
    switch (kind) {
    case GraphKind::Bar:
        bars = new QHorizontalBarSeries;
        break;
    case GraphKind::StackedBar:
        bars = new QHorizontalStackedBarSeries;
        break;
    case GraphKind::StackedColumn:
        bars = new QStackedBarSeries;
        break;
    // Column is the only kind left here, since pie, line, scatter and area have returned above.
    default:
        bars = new QBarSeries;
        break;
    }
    // Each set holds its values in category order, so the nth value falls at the nth label of the
    // category axis.
    for (size_t s = 0; s < g.values.size(); ++s) {
        auto* set = new QBarSet(g.series[int(s)]);
        for (double v : g.values[s])
            *set << v;
        bars->append(set);
    }
    chart->addSeries(bars);
    auto* axisC = new QBarCategoryAxis;
    axisC->append(g.categories);
    auto* axisV = new QValueAxis;
    // Horizontal bars swap the axes: categories go up the left side and values along the bottom.
    const bool horizontal = kind == GraphKind::Bar || kind == GraphKind::StackedBar;
    chart->addAxis(axisC, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(axisV, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    // A series can be attached only to an axis already added to its chart, so this follows
    // addSeries and addAxis.
    bars->attachAxis(axisC);
    bars->attachAxis(axisV);
    return chart;
}

void layoutChart(QChart& chart, const QSizeF& size) {
    chart.setGeometry(QRectF(QPointF(0, 0), size));
    for (QAbstractAxis* a : chart.axes()) {
        auto* axis = qobject_cast<QBarCategoryAxis*>(a);
        if (!axis || axis->count() == 0)
            continue;
        // A label elided reads as another ("Ma…" is March or May): the axis takes the room.
        axis->setTruncateLabels(false);
        // Labels on a vertical axis are stacked, so their width can't make neighbours collide.
        if (axis->orientation() != Qt::Horizontal)
            continue;
        // The labels are set level and the layout is forced before measuring, because the plot
        // width read below must belong to level labels, even if an earlier layout had turned them.
        axis->setLabelsAngle(0);
        chart.layout()->activate();
        const QFontMetricsF fm(axis->labelsFont());
        double widest = 0;
        for (const QString& c : axis->categories())
            widest = std::max(widest, fm.horizontalAdvance(c));
        // With 10 categories on a 400 pixel plot each has 40 pixels; a widest label of 35 plus 8
        // of spacing is 43, so the labels are turned.
        if (widest + 8 > chart.plotArea().width() / axis->count()) {
            axis->setLabelsAngle(-90);
            // Turned labels change the height of the plot, and paintDepth needs the final plot
            // area.
            chart.layout()->activate();
        }
    }
}

void paintGraph(QPainter& p, Renderer& r, int oi, const QRectF& rect) {
    if (rect.width() < 20 || rect.height() < 20)
        return;
    QGraphicsScene scene;
    QChart* chart = buildChart(r, oi).release();
    scene.addItem(chart); // the scene owns it from here
    layoutChart(*chart, rect.size());
    scene.setSceneRect(QRectF(QPointF(0, 0), rect.size()));
    // Source and target have the same size, so nothing is scaled and the depth faces painted next
    // line up with the picture.
    scene.render(&p, rect, scene.sceneRect());
    if (graphIs3D(r.property(oi, QStringLiteral("graphtype"), 0).toInt()))
        paintDepth(p, *chart, rect);
}

namespace {

// The face of a bar going back: its top and its right side, shaded from the bar's colour.
void paintBarDepth(QPainter& p, const QRectF& bar, const QPointF& back, const QColor& colour) {
    // Expects a normalized rectangle. For a bar from (10, 20) to (30, 80) and a shift of (5, -5),
    // the top face is (10, 20), (30, 20), (35, 15), (15, 15).
    const QPolygonF top{bar.topLeft(), bar.topRight(), bar.topRight() + back, bar.topLeft() + back};
    const QPolygonF side{bar.topRight(), bar.topRight() + back, bar.bottomRight() + back,
                         bar.bottomRight()};
    p.setPen(QPen(colour.darker(160), 0.8));
    p.setBrush(colour.lighter(130));
    p.drawPolygon(top);
    p.setBrush(colour.darker(140));
    p.drawPolygon(side);
}

// A line's ribbon going back, the line drawn again in front of it.
void paintRibbon(QPainter& p, const QList<QPointF>& points, const QPointF& back,
                 const QColor& colour, bool toBaseline, double baseline) {
    QColor face = colour.lighter(140);
    face.setAlpha(200);
    p.setPen(QPen(colour.darker(130), 0.8));
    p.setBrush(face);
    // Each pair of neighbouring points gives one slanted strip; fewer than two points give none.
    for (int i = 0; i + 1 < points.size(); ++i)
        p.drawPolygon(QPolygonF{points[i], points[i + 1], points[i + 1] + back, points[i] + back});
    // An area also gets a closing face at its right end, from the last point down to the baseline.
    if (toBaseline && !points.isEmpty()) {
        const QPointF last = points.last();
        const QPointF foot(last.x(), baseline);
        p.setBrush(colour.darker(140));
        p.drawPolygon(QPolygonF{last, last + back, foot + back, foot});
    }
    // The line comes last because the strips would otherwise cover parts of it.
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF(QVector<QPointF>(points.begin(), points.end())));
}

} // namespace

void paintDepth(QPainter& p, QChart& chart, const QRectF& rect) {
    const QRectF plot = chart.plotArea();
    if (plot.width() < 4 || plot.height() < 4)
        return;
    // Depth in proportion to the plot, going up and to the right.
    const double d = std::clamp(std::min(plot.width(), plot.height()) / 25.0, 3.0, 14.0);
    // Y grows downwards, so the negative part goes up. A plot of 300 by 200 gives a depth of 200 /
    // 25 = 8; small plots are held at 3 and large ones at 14.
    const QPointF back(d, -d);
    p.save();
    // Positions from the chart start at its own corner, so they are moved to the rectangle. The
    // clip keeps the shifted faces inside it.
    p.translate(rect.topLeft());
    p.setClipRect(QRectF(QPointF(0, 0), rect.size()));
    p.setRenderHint(QPainter::Antialiasing);
    for (QAbstractSeries* s : chart.series()) {
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(s)) {
            const bool horizontal = s->type() == QAbstractSeries::SeriesTypeHorizontalBar ||
                                    s->type() == QAbstractSeries::SeriesTypeHorizontalStackedBar;
            const bool stacked = s->type() == QAbstractSeries::SeriesTypeStackedBar ||
                                 s->type() == QAbstractSeries::SeriesTypeHorizontalStackedBar;
            const QList<QBarSet*> sets = bars->barSets();
            const int n = int(sets.size());
            if (n == 0)
                continue;
            // Side-by-side sets divide the bar width and stacked ones use all of it. With a width
            // of 0.5 and two sets, category 1 has bars at 0.75 to 1.0 and 1.0 to 1.25, or a single
            // stack at 0.75 to 1.25.
            const double slot = bars->barWidth() / (stacked ? 1 : n);
            int categories = 0;
            for (QBarSet* set : sets)
                categories = std::max(categories, int(set->count()));
            for (int c = 0; c < categories; ++c) {
                // Running height of the stack: values 3 and 4 occupy 0 to 3 and then 3 to 7.
                double below = 0;
                for (int k = 0; k < n; ++k) {
                    QBarSet* set = sets[k];
                    if (c >= set->count())
                        continue;
                    const double v = set->at(c);
                    const double from = c - bars->barWidth() / 2 + (stacked ? 0 : k * slot);
                    const double base = stacked ? below : 0;
                    below += stacked ? v : 0;
                    // Value space to the chart's: categories run along one axis, values along
                    // the other.
                    const QPointF a = horizontal ? chart.mapToPosition(QPointF(base, from), s)
                                                 : chart.mapToPosition(QPointF(from, base), s);
                    const QPointF b = horizontal
                                          ? chart.mapToPosition(QPointF(base + v, from + slot), s)
                                          : chart.mapToPosition(QPointF(from + slot, base + v), s);
                    // Normalizing is needed because the mapped corners may come in either order,
                    // as with upward or negative bars.
                    paintBarDepth(p, QRectF(a, b).normalized(), back, set->color());
                }
            }
            continue;
        }
        auto* xy = qobject_cast<QXYSeries*>(s);
        auto* area = qobject_cast<QAreaSeries*>(s);
        if (area)
            xy = area->upperSeries();
        // A pie is neither a line nor an area, while a scatter series does pass the cast and has
        // to be excluded by its type.
        if (!xy || s->type() == QAbstractSeries::SeriesTypeScatter)
            continue;
        QList<QPointF> points;
        // The points belong to the upper line, but they are mapped through the series that was
        // added to the chart, which for an area is the area itself.
        for (const QPointF& v : xy->points())
            points << chart.mapToPosition(v, s);
        const QColor colour = area ? area->color() : xy->color();
        const double baseline = chart.mapToPosition(QPointF(0, 0), s).y();
        paintRibbon(p, points, back, colour, area != nullptr, baseline);
    }
    p.restore();
}

} // namespace rt
