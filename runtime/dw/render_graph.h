#pragma once

#include <memory>
#include <vector>

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QChart;
class QPainter;

namespace rt {

class Renderer;

// What a graph object shows: one value per category and series, summed over the rows.
struct GraphData {
    QStringList categories;
    QStringList series;                      // one unnamed series when the graph has none
    std::vector<std::vector<double>> values; // [series][category]
};

// The graph kinds drawn. A 3-D kind of a definition is its 2-D counterpart with depth: the bars
// get a top and a side face, the lines and areas a ribbon going back (graphIs3D).
enum class GraphKind { Area, Bar, StackedBar, Column, StackedColumn, Line, Pie, Scatter };
GraphKind graphKind(int graphType);
bool graphIs3D(int graphType);

GraphData graphData(Renderer& r, int objectIndex);
// A chart of the graph object (owned by the caller).
std::unique_ptr<QChart> buildChart(Renderer& r, int objectIndex);
// Lays a chart (in a scene) out at `size`, its category labels whole: turned upright when they
// do not fit side by side under their categories.
void layoutChart(QChart& chart, const QSizeF& size);
void paintGraph(QPainter& p, Renderer& r, int objectIndex, const QRectF& rect);
// The faces that give a chart laid out at `rect` its depth (nothing for a pie or scatter).
void paintDepth(QPainter& p, QChart& chart, const QRectF& rect);

} // namespace rt
