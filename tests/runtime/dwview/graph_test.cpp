/*
 * Tests how the graph object gr_1 of a data window is summed, built, painted, printed and
 * exported. The shared fixture loads a data object, fills a few rows of month, currency and
 * amount, and keeps the graph's index for the calls that read or build it. Tests that need another
 * graph kind set it with modify() first, then build a chart or paint the widget into an image.
 * Checks go from exact figures, through series types, to pixel comparisons of the screen, the
 * preview and the rasterised PDF.
 */
#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QGraphicsScene>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include "runtime/dw/render_graph.h"
#include "runtime/dw/render_pages.h"
#include "tests/runtime/dwview/dwview_support.h"

namespace rt {
namespace {

// The four rows give enero two GTQ amounts to add (10 + 5 = 15) and leave febrero without USD, so
// both summing and an absent combination are covered.
class Graph : public test::ShownDataWindow {
protected:
    void SetUp() override {
        ShownDataWindow::SetUp();
        ASSERT_EQ(dw->setDataObject("d_vista_grafico"), 1);
        auto add = [&](const char* mes, const char* moneda, int monto) {
            const long r = dw->insertRow(0);
            dw->setItem(r, "mes", Value(mes));
            dw->setItem(r, "moneda", Value(moneda));
            dw->setItem(r, "monto", Value(Decimal(monto)));
        };
        add("enero", "GTQ", 10);
        add("enero", "GTQ", 5);
        add("febrero", "GTQ", 7);
        add("enero", "USD", 2);
        // The lookup has to follow setDataObject, since it searches the definition that call
        // loads.
        graph = dw->store().definition().objectIndex("gr_1");
        ASSERT_GE(graph, 0);
    }
    int graph = -1;
};

// A saved graph holds what it draws, not the rows it sums.
TEST_F(Graph, SavesTheFiguresItDraws) {
    QTemporaryDir dir;
    const QString csv = dir.filePath("g.csv");
    ASSERT_EQ(dw->saveAs(csv, SaveAsType::CSV), 1);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lineas = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // Stripping line ends and quotes keeps the comparison to the figures, whatever line ending or
    // quoting the export uses.
    for (QString& l : lineas)
        l = l.trimmed().remove('"');
    // No row holds febrero in USD, yet its column is written as 0 rather than left blank.
    EXPECT_EQ(lineas, (QStringList{"mes,GTQ,USD", "enero,15,2", "febrero,7,0"}));
}

// Values are indexed by series first, then by category: values[0] is GTQ over enero and febrero,
// {15, 7}.
TEST_F(Graph, SumsValuesPerCategoryAndSeries) {
    const GraphData g = graphData(dw->renderer(), graph);
    EXPECT_EQ(g.categories, (QStringList{"enero", "febrero"}));
    EXPECT_EQ(g.series, (QStringList{"GTQ", "USD"}));
    ASSERT_EQ(g.values.size(), 2u);
    EXPECT_EQ(g.values[0], (std::vector<double>{15, 7}));
    EXPECT_EQ(g.values[1], (std::vector<double>{2, 0}));
}

struct KindCase {
    const char* name;
    int graphType;
    QAbstractSeries::SeriesType series;
};

class GraphKinds : public Graph, public ::testing::WithParamInterface<KindCase> {};

TEST_P(GraphKinds, ThreeDimensionalKindsTakeTheSeriesOfTheirFlatCounterparts) {
    EXPECT_EQ(dw->modify(QStringLiteral("gr_1.graphtype=%1").arg(GetParam().graphType)), "");
    auto chart = buildChart(dw->renderer(), graph);
    // Both currencies have to share a single series object; the assertion also guards the index on
    // the next line.
    ASSERT_EQ(chart->series().size(), 1);
    EXPECT_EQ(chart->series()[0]->type(), GetParam().series);
}

INSTANTIATE_TEST_SUITE_P(
    DataWindow, GraphKinds,
    ::testing::Values(KindCase{"columnas", 7, QAbstractSeries::SeriesTypeBar},
                      KindCase{"columnas_3d", 8, QAbstractSeries::SeriesTypeBar},
                      KindCase{"barras", 2, QAbstractSeries::SeriesTypeHorizontalBar},
                      KindCase{"columnas_apiladas", 10, QAbstractSeries::SeriesTypeStackedBar},
                      KindCase{"pastel_3d", 17, QAbstractSeries::SeriesTypePie}),
    [](const auto& info) { return std::string(info.param.name); });

// The 3-D kinds used to be drawn exactly as their flat counterparts.
struct DepthCase {
    const char* name;
    int flat;
    int deep;
};

class GraphDepth : public Graph, public ::testing::WithParamInterface<DepthCase> {
protected:
    // Changes the kind on the fixture's own data window, so the last kind drawn stays set for
    // whatever follows.
    QImage drawn(int graphType) {
        EXPECT_EQ(dw->modify(QStringLiteral("gr_1.graphtype=%1").arg(graphType)), "");
        QImage shot(test::surfaceOf(*dw)->size(), QImage::Format_ARGB32);
        // A new QImage has undefined pixels; without the fill two drawings of one kind could
        // differ.
        shot.fill(Qt::white);
        test::surfaceOf(*dw)->render(&shot);
        return shot;
    }
};

TEST_P(GraphDepth, ThreeDimensionalKindsGetDepthOverTheirFlatCounterparts) {
    const QImage flat = drawn(GetParam().flat);
    EXPECT_EQ(drawn(GetParam().flat), flat); // the same kind draws the same
    const QImage deep = drawn(GetParam().deep);
    EXPECT_TRUE(graphIs3D(GetParam().deep));
    EXPECT_FALSE(graphIs3D(GetParam().flat));
    EXPECT_EQ(graphKind(GetParam().deep), graphKind(GetParam().flat));
    // Counts positions whose colour differs between the two drawings; 200 is still a failure, 201
    // passes.
    int distintos = 0;
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x)
            distintos += flat.pixel(x, y) != deep.pixel(x, y);
    EXPECT_GT(distintos, 200) << "no depth drawn";
}

INSTANTIATE_TEST_SUITE_P(DataWindow, GraphDepth,
                         ::testing::Values(DepthCase{"columnas", 7, 8},
                                           DepthCase{"columnas_obj", 7, 9},
                                           DepthCase{"lineas", 12, 16}, DepthCase{"area", 1, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Graph, DrawsOnScreenAndPrintsOnOnePage) {
    QImage shot(test::surfaceOf(*dw)->size(), QImage::Format_ARGB32);
    shot.fill(Qt::white);
    test::surfaceOf(*dw)->render(&shot);
    // Something other than the background was drawn.
    bool drawn = false;
    // Sampling every fourth pixel both ways is enough to find a drawing, and both loops stop at
    // the first hit.
    for (int y = 0; y < shot.height() && !drawn; y += 4)
        for (int x = 0; x < shot.width() && !drawn; x += 4)
            drawn = shot.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(drawn);
    QTemporaryDir dir;
    ASSERT_EQ(dw->saveAs(dir.filePath("g.pdf"), SaveAsType::PDF), 1);
    EXPECT_EQ(dw->pageCount(), 1);
    // The printed page is the page the preview draws: the chart's gradient background came out
    // black and its transparent lines solid. Compared in blocks of 8 by 8 pixels at 96 dpi.
    QImage preview(dw->pages().pageSizePx().toSize(), QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        // The inner scope ends the painter before the preview's pixels are read.
        QPainter p(&preview);
        dw->pages().paintPage(p, 1);
    }
    QProcess pdftoppm;
    // 96 dpi matches the preview's scale, so both images can be compared pixel for pixel; the tool
    // adds the page number to the prefix, giving g-1.png.
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                    dir.filePath("g.pdf"), dir.filePath("g")});
    ASSERT_TRUE(pdftoppm.waitForFinished(30000));
    const QImage printed(dir.filePath("g-1.png"));
    ASSERT_EQ(printed.size(), preview.size()) << "pdftoppm missing";
    int blocks = 0, unlike = 0;
    // Only whole blocks count: a height of 1123 gives 140 blocks and skips the last 3 rows.
    for (int by = 0; by + 8 <= preview.height(); by += 8)
        for (int bx = 0; bx + 8 <= preview.width(); bx += 8) {
            int a = 0, b = 0;
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    a += qGray(preview.pixel(x, y));
                    b += qGray(printed.pixel(x, y));
                }
            ++blocks;
            // The division by 64 pixels truncates, so a block counts from a mean difference of 25
            // grey levels: a gap of 1600 counts, 1599 does not. Summing first lets small
            // antialiasing shifts cancel out.
            unlike += std::abs(a - b) / 64 > 24;
        }
    // Fewer than one block in 200 may differ: with 12000 blocks, at most 59.
    EXPECT_LT(unlike, blocks / 200) << unlike << " of " << blocks << " blocks differ";
}

// Month names along the category axis read whole at the sizes the dashboard and the reports
// draw their graphs: turned when they do not fit side by side, never cut short.
TEST_F(Graph, CategoryLabelsReadWhole) {
    const QStringList meses = {"Enero",      "Febrero", "Marzo",     "Abril",
                               "Mayo",       "Junio",   "Julio",     "Agosto",
                               "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    // The fixture's lower-case enero and febrero would otherwise stand as categories beside these
    // twelve.
    dw->reset();
    for (const QString& mes : meses)
        for (const char* moneda : {"GTQ", "USD"}) {
            const long r = dw->insertRow(0);
            dw->setItem(r, "mes", Value(mes));
            dw->setItem(r, "moneda", Value(moneda));
            dw->setItem(r, "monto", Value(Decimal(1000)));
        }
    struct Case {
        int graphType;
        QSizeF size;
        bool turned;
    } cases[] = {{7, {437, 306}, true},   // columns, the dashboard's year graph
                 {12, {437, 306}, true},  // lines
                 {7, {1300, 500}, false}, // a printed page's width: side by side
                 {2, {437, 600}, false}}; // bars: the labels stand at the left
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphType);
        ASSERT_EQ(dw->modify(QStringLiteral("gr_1.graphtype=%1").arg(c.graphType)), "");
        QGraphicsScene scene;
        // The scene takes ownership in addItem and deletes the chart at the end of each pass, so
        // the smart pointer must let go of it.
        QChart* chart = buildChart(dw->renderer(), graph).release();
        scene.addItem(chart);
        layoutChart(*chart, c.size);
        QImage shot(c.size.toSize(), QImage::Format_ARGB32);
        shot.fill(Qt::white);
        QPainter p(&shot);
        // Qt settles whether labels are truncated only once the chart is laid out and shown, so
        // the drawing comes before the axis is read.
        scene.render(&p);
        p.end();
        QBarCategoryAxis* axis = nullptr;
        // Searching by type finds the category axis whether it runs along the bottom or, for bars,
        // up the left side.
        for (QAbstractAxis* a : chart->axes())
            if (auto* cat = qobject_cast<QBarCategoryAxis*>(a))
                axis = cat;
        ASSERT_NE(axis, nullptr);
        EXPECT_EQ(axis->categories().size(), 12);
        EXPECT_FALSE(axis->labelsTruncated()) << "a label is cut short";
        // Any angle other than zero counts as turned; the exact angle is left open.
        EXPECT_EQ(axis->labelsAngle() != 0, c.turned);
    }
}

} // namespace
} // namespace rt
