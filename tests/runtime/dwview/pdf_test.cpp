#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include "runtime/dw/render_pages.h"
#include "tests/runtime/dwview/dwview_support.h"

namespace rt {
namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The box of the dark pixels inside `area`; empty when there are none.
QRect ink(const QImage& img, const QRect& area) {
    QRect box;
    const QRect a = area.intersected(img.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (qGray(img.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Names in a narrow box, a clipped code beside a text that fits, amounts aligned right and signs
// beyond the Latin letters; the second code ends in a space, so the box itself lays it out. A
// heading in a font of CFF outlines, where the machine has one.
constexpr const char* kDefinition = R"(style: tabular
columns:
  - {name: nombre, type: char(60), x: 20, y: 4, width: 700, height: 60}
  - {name: serie, type: char(60), x: 740, y: 4, width: 250, height: 60}
  - {name: otro, type: char(60), x: 1100, y: 4, width: 400, height: 60}
  - {name: monto, type: decimal(2), x: 1520, y: 4, width: 500, height: 60, format: "#,##0.00", alignment: 1}
  - {name: signo, type: char(20), x: 2040, y: 4, width: 500, height: 60}
objects:
  - {type: text, name: t_titulo, band: header, text: "Diario de prueba", x: 20, y: 4, width: 2000, height: 60}
  - {type: text, name: t_otra_letra, band: header, text: "Cifras en quetzales", x: 2100, y: 4, width: 700, height: 60, font: {face: "URW Gothic"}}
  - {type: line, name: l_bajo, band: header, x1: 20, y1: 68, x2: 2500, y2: 68}
bands: {header: 76, detail: 68}
)";

class PdfPage : public test::ShownDataWindow {
protected:
    void SetUp() override {
        ShownDataWindow::SetUp();
        QString err;
        ASSERT_EQ(dw->create(QString::fromLatin1(kDefinition), &err), 1) << err.toStdString();
        const struct {
            const char *nombre, *serie, *otro, *monto, *signo;
        } rows[] = {
            {"Señor Núñez", "SERIE-MUY-LARGA-QUE-NO-CABE", "Ábaco 12", "1234.5", "€ 10 → 20"},
            {"Pingüino Óscar", "OTRA-SERIE-TAMBIEN-LARGA ", "después", "-0.07", "№ 5"},
            {"Ana", "A1", "corto", "98765432.10", "—"},
        };
        for (const auto& r : rows) {
            const long n = dw->insertRow(0);
            dw->setItem(n, "nombre", Value(QString::fromUtf8(r.nombre)));
            dw->setItem(n, "serie", Value(QString::fromUtf8(r.serie)));
            dw->setItem(n, "otro", Value(QString::fromUtf8(r.otro)));
            dw->setItem(n, "monto", Value(*Decimal::parse(QString::fromLatin1(r.monto))));
            dw->setItem(n, "signo", Value(QString::fromUtf8(r.signo)));
        }
    }
    QString pdf() { return dir.filePath("pagina.pdf"); }
    QTemporaryDir dir;
};

// What a PDF page shows is what the preview draws: every text and line at the same place (the
// text read back with its accents and signs), a text longer than its box cut at the box, and the
// text after it whole. Pages are rasterised at the preview's 96 dpi and compared object by object.
TEST_F(PdfPage, ShowsWhatThePreviewDrawsAndReadsBack) {
    ASSERT_EQ(dw->saveAs(pdf(), SaveAsType::PDF), 1);
    const QString text = run(QStringLiteral("pdftotext"), {pdf(), QStringLiteral("-")});
    ASSERT_FALSE(text.isEmpty()) << "pdftotext missing";
    for (const char* s :
         {"Diario de prueba", "Señor Núñez", "Pingüino Óscar", "Ábaco 12", "después", "1,234.50",
          "-0.07", "98,765,432.10", "€ 10 → 20", "№ 5", "—", "Cifras en quetzales"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();

    PageRenderer& pages = dw->pages();
    const QSize size = pages.pageSizePx().toSize();
    QImage preview(size, QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        QPainter p(&preview);
        pages.paintPage(p, 1);
    }
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"), QStringLiteral("1"),
         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdf(),
         dir.filePath("pagina")});
    QImage printed(dir.filePath("pagina-1.png"));

    ASSERT_FALSE(printed.isNull()) << "pdftoppm missing";
    ASSERT_EQ(printed.size(), size);

    Renderer& r = dw->renderer();
    const double left = pages.setup().margins.left();
    int compared = 0;
    for (const PlacedBand& b : pages.page(1).bands)
        for (int i : r.objectsOf(b.band)) {
            const RenderObject& o = *r.object(i);
            const QRectF box = r.rectAt(o, b.row ? b.row : 1).translated(left, b.y);
            // Room beside the box: a clipped text must not pass its edge.
            const QRect area = box.toAlignedRect().adjusted(-3, 0, 3, 0);
            const QRect want = ink(preview, area), got = ink(printed, area);
            ASSERT_FALSE(want.isEmpty()) << o.name.toStdString() << " row " << b.row;
            EXPECT_LE(std::abs(got.left() - want.left()), 1) << o.name.toStdString() << b.row;
            EXPECT_LE(std::abs(got.right() - want.right()), 1) << o.name.toStdString() << b.row;
            EXPECT_LE(std::abs(got.top() - want.top()), 1) << o.name.toStdString() << b.row;
            EXPECT_LE(std::abs(got.bottom() - want.bottom()), 1) << o.name.toStdString() << b.row;
            if (o.name == QLatin1String("serie")) {
                EXPECT_LE(got.right(), box.right() + 1) << "row " << b.row;
            }
            ++compared;
        }
    EXPECT_EQ(compared, 3 + 3 * 5);
}

// A picture repeated on every page is kept in the file once; a failed file leaves nothing.
TEST_F(PdfPage, APictureOnEveryPageIsKeptOnce) {
    QImage logo(24, 12, QImage::Format_ARGB32);
    logo.fill(QColor(20, 90, 160, 200));
    const QString file = dir.filePath("logo.png");
    ASSERT_TRUE(logo.save(file));
    ASSERT_EQ(dw->modify(QStringLiteral("create picture(band=header filename='%1' x='2300' y='4' "
                                        "width='120' height='60' name=p_logo)")
                             .arg(file)),
              "");
    for (int i = 0; i < 120; ++i)
        dw->setItem(dw->insertRow(0), "nombre", Value(QStringLiteral("fila %1").arg(i)));
    ASSERT_EQ(dw->saveAs(pdf(), SaveAsType::PDF), 1);
    ASSERT_GT(dw->pageCount(), 2);
    const QStringList list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf()})
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(list.size(), 2) << "pdfimages missing";
    QSet<QString> objects;
    for (const QString& line : list.mid(2)) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() > 11 && f[2] == QLatin1String("image"))
            objects.insert(f[10]); // the image's object number
    }
    EXPECT_GE(list.size() - 2, dw->pageCount()) << "the picture is drawn on each page";
    EXPECT_EQ(objects.size(), 1);

    EXPECT_EQ(dw->saveAs(dir.filePath("falta/pagina.pdf"), SaveAsType::PDF), -1);
    EXPECT_FALSE(QFile::exists(dir.filePath("falta/pagina.pdf")));
}

} // namespace
} // namespace rt
