// Speed of what users wait on in data windows: paginating and printing a large grouped report
// and opening a grid on a million rows. Goals: preview pagination of 10 000 grouped rows
// <= 1 s; their PDF <= 2 s; a grid on 1M rows shown <= 0.1 s beyond the retrieve, and one
// screen scrolled and repainted well under a frame (16 ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

#include "runtime/dw/datawindow.h"
#include "runtime/dw/render_pages.h"

namespace {

// fillReport addresses the columns by number, in the order of this list: cuenta is 1, descripcion
// 2 and monto 3. The footer prints pagecount(), so even the first page cannot be painted complete
// until the whole report has been paginated.
const char* kReport = R"yaml(
style: group
columns:
  - {name: cuenta, type: char(10), x: 20, y: 4, width: 400, height: 60}
  - {name: descripcion, type: char(40), x: 440, y: 4, width: 1200, height: 60}
  - {name: monto, type: decimal(2), x: 1660, y: 4, width: 500, height: 60, format: "#,##0.00", alignment: 1}
groups:
  - {by: [cuenta], header: 72, trailer: 72}
objects:
  - {type: text, name: t_titulo, band: header, text: "Reporte de movimientos", x: 20, y: 4, width: 2000, height: 60}
  - {type: compute, name: c_grupo, band: header.1, expression: "'Cuenta: ' + cuenta", coltype: "char(40)", x: 20, y: 8, width: 1600, height: 60}
  - {type: compute, name: c_total_grupo, band: trailer.1, expression: "sum(monto for group 1)", coltype: "decimal(2)", format: "#,##0.00", x: 1660, y: 8, width: 500, height: 60}
  - {type: compute, name: c_total, band: summary, expression: "sum(monto for all)", coltype: "decimal(2)", format: "#,##0.00", x: 1660, y: 8, width: 500, height: 60}
  - {type: compute, name: c_pagina, band: footer, expression: "'Página ' + string(page()) + ' de ' + string(pagecount())", coltype: "char(30)", x: 20, y: 4, width: 1600, height: 60}
bands: {header: 72, detail: 68, summary: 72, footer: 72}
)yaml";

const char* kGrid = R"yaml(
style: grid
columns:
  - {name: id, type: long}
  - {name: cuenta, type: char(10)}
  - {name: monto, type: decimal(2), format: "#,##0.00"}
)yaml";

// Fifty consecutive rows share a cuenta, so 10 000 rows make 200 groups, 1100 to 1299, already in
// group order. monto is built from whole cents: i = 10 gives a mantissa of 75, that is 0.75.
void fillReport(rt::DataWindow& dw, int rows) {
    dw.setRedraw(false);
    for (int i = 0; i < rows; ++i) {
        const long r = dw.insertRow(0);
        dw.setItem(r, 1, rt::Value(QStringLiteral("%1").arg(1100 + i / 50)));
        dw.setItem(r, 2, rt::Value(QStringLiteral("movimiento %1").arg(i)));
        dw.setItem(r, 3, rt::Value(rt::Decimal::fromMantissa(i * 7 + 5, 2)));
    }
    dw.setRedraw(true);
}

void BM_PreviewPagination10k(benchmark::State& state) {
    rt::DataWindow dw;
    dw.create(QString::fromUtf8(kReport));
    fillReport(dw, 10000);
    int pages = 0;
    for (auto _ : state) {
        // Creating and filling the report stay outside the loop; what is timed is a fresh
        // paginate() call plus painting page 1.
        rt::PageRenderer& pr = dw.pages();
        pages = pr.paginate();
        // The preview draws the first page as soon as it opens.
        QImage img(816, 1056, QImage::Format_ARGB32);
        // Declared after img so that it is destroyed first: a QPainter has to end before the image
        // it paints on goes away.
        QPainter p(&img);
        pr.paintPage(p, 1);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PreviewPagination10k)->Unit(benchmark::kMillisecond);

void BM_Pdf10k(benchmark::State& state) {
    rt::DataWindow dw;
    dw.create(QString::fromUtf8(kReport));
    fillReport(dw, 10000);
    // Each pass writes the same r.pdf here, and the folder is removed with its contents when the
    // benchmark returns.
    QTemporaryDir dir;
    for (auto _ : state)
        benchmark::DoNotOptimize(dw.saveAs(dir.filePath("r.pdf"), rt::SaveAsType::PDF));
    state.counters["pages"] = dw.pageCount();
}
BENCHMARK(BM_Pdf10k)->Unit(benchmark::kMillisecond)->Iterations(3);

rt::DataStore* bigStore() {
    // The static runs its initialiser once, on the first call. Both grid benchmarks then share the
    // million rows, and calls that repeat a benchmark function to settle its iteration count don't
    // fill them again. The store is not deleted, so it outlives every window that shares it.
    static rt::DataStore* ds = [] {
        auto* s = new rt::DataStore;
        s->create(QString::fromUtf8(kGrid));
        for (int i = 0; i < 1000000; ++i) {
            const long r = s->insertRow(0);
            s->setItem(r, 1, rt::Value(i));
            s->setItem(r, 2, rt::Value(QStringLiteral("%1").arg(1000 + i % 900)));
            s->setItem(r, 3, rt::Value(rt::Decimal::fromMantissa(i, 2)));
        }
        return s;
    }();
    return ds;
}

// Opening: the grid gets the rows (shared, as a retrieve leaves them) and paints its first screen.
void BM_OpenGrid1M(benchmark::State& state) {
    rt::DataStore* src = bigStore();
    QImage img(1000, 600, QImage::Format_ARGB32);
    for (auto _ : state) {
        rt::DataWindow dw;
        dw.create(QString::fromUtf8(kGrid));
        dw.widget()->resize(1000, 600);
        src->shareData(&dw.store());
        // The cast is unchecked: it holds as long as the widget of a grid is a
        // QAbstractScrollArea.
        auto* area = static_cast<QAbstractScrollArea*>(dw.widget());
        area->viewport()->render(&img);
        // The source outlives dw, so sharing is ended on both sides before dw is destroyed at the
        // end of the pass.
        src->shareDataOff();
        dw.store().shareDataOff();
    }
}
BENCHMARK(BM_OpenGrid1M)->Unit(benchmark::kMillisecond);

void BM_ScrollGrid1M(benchmark::State& state) {
    rt::DataStore* src = bigStore();
    rt::DataWindow dw;
    dw.create(QString::fromUtf8(kGrid));
    dw.widget()->resize(1000, 600);
    src->shareData(&dw.store());
    auto* area = static_cast<QAbstractScrollArea*>(dw.widget());
    QImage img(area->viewport()->size(), QImage::Format_ARGB32);
    QScrollBar* bar = area->verticalScrollBar();
    int pos = 0;
    for (auto _ : state) {
        // Jumps far enough that each repaint shows different rows. With a page step of 20 and a
        // maximum of 999980 the positions are 19940, 39880 and so on, and the 51st wraps to 16960.
        // std::max avoids a modulo by zero when there is nothing to scroll.
        pos = (pos + bar->pageStep() * 997) % std::max(1, bar->maximum());
        bar->setValue(pos);
        area->viewport()->render(&img);
    }
    dw.store().shareDataOff();
}
BENCHMARK(BM_ScrollGrid1M)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
