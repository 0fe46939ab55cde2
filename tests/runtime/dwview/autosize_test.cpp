#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "runtime/dw/render.h"
#include "runtime/dw/render_pages.h"
#include "runtime/ui/units.h"
#include "tests/runtime/dwview/dwview_support.h"

namespace rt {
namespace {

// A detail band that sizes itself per row: a note that grows to its wrapped text, a total line
// shown only for some rows (the band collapses without it), and an indent by level.
const char* kNotas = R"Y(style: tabular
bands: {header: 0, detail: 80, summary: 0, footer: 0}
datawindow:
  detail: {height: {autosize: "yes"}}
columns:
  - {name: nivel, type: long, x: 10, y: 4, width: 100, height: 64}
  - {name: nota, type: char(2000), x: "200\t200 + nivel * 50", y: 4, width: 800, height: 64,
     height.autosize: "yes"}
objects:
  - {type: text, name: t_marca, band: detail, text: "marca", x: 1100, y: 80, width: 300,
     height: 64, visible: "1\tif(nivel = 2, 1, 0)"}
)Y";

class Autosize : public test::ShownDataWindow {
protected:
    void load(const QStringList& notas) {
        QString err;
        ASSERT_EQ(dw->create(QString::fromUtf8(kNotas), &err), 1) << err.toStdString();
        int nivel = 0;
        for (const QString& n : notas) {
            const long r = dw->insertRow(0);
            dw->setItem(r, "nivel", Value(++nivel));
            dw->setItem(r, "nota", Value(n));
        }
    }
    static QString larga() {
        QStringList p;
        for (int i = 1; i <= 80; ++i)
            p << QStringLiteral("w%1").arg(i);
        return p.join(QLatin1Char(' '));
    }
};

TEST_F(Autosize, RowsTakeTheHeightOfWhatTheyShow) {
    load({QStringLiteral("corta"), QStringLiteral("corta"), larga()});
    Renderer& r = dw->renderer();
    const double una = r.bandHeightAt(QStringLiteral("detail"), 1);
    EXPECT_GT(una, 0);
    // Row 2 shows its mark below the note, row 3 a note of several lines.
    EXPECT_GT(r.bandHeightAt(QStringLiteral("detail"), 2), una);
    EXPECT_GT(r.bandHeightAt(QStringLiteral("detail"), 3), 3 * una);
    // Less than the band's own 80 units: the band fits its content, not its design height.
    EXPECT_LT(una, unitsToPixelsY(80));
    // The indent expression moves the note per row.
    const RenderObject* nota = r.columnObject(2);
    ASSERT_NE(nota, nullptr);
    EXPECT_LT(r.rectAt(*nota, 1).x(), r.rectAt(*nota, 3).x());
}

TEST_F(Autosize, PrintedPagesFollowTheRowHeights) {
    QStringList notas;
    for (int i = 0; i < 12; ++i)
        notas << larga();
    load(notas);
    const int grandes = dw->pages().paginate();
    dw->reset();
    QStringList cortas;
    for (int i = 0; i < 12; ++i)
        cortas << QStringLiteral("corta");
    load(cortas);
    EXPECT_GT(grandes, dw->pages().paginate());
    // The whole note reaches the PDF, its last word too.
    dw->reset();
    load({larga()});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("n.pdf");
    ASSERT_EQ(dw->saveAs(pdf, SaveAsType::PDF), 1);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("w80"))) << texto.toStdString();
}

} // namespace
} // namespace rt
