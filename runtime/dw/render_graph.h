#pragma once

#include <memory>
#include <vector>

#include <QRectF>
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

// The graph kinds drawn; the 3-D kinds of a definition are drawn as their 2-D counterparts.
enum class GraphKind { Area, Bar, StackedBar, Column, StackedColumn, Line, Pie, Scatter };
GraphKind graphKind(int graphType);

GraphData graphData(Renderer& r, int objectIndex);
// A chart of the graph object (owned by the caller).
std::unique_ptr<QChart> buildChart(Renderer& r, int objectIndex);
void paintGraph(QPainter& p, Renderer& r, int objectIndex, const QRectF& rect);

} // namespace rt
