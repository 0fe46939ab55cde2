#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include "runtime/dw/datawindow.h"
#include "runtime/test/scripted_dialogs.h"

namespace {

// A data window made from a YAML definition on a surface of its own, shown at once or when the
// test says, with the scroll area it draws in.
struct ShownDefinition {
    rt::test::ScriptedDialogs dialogs;
    QWidget surface;
    rt::DataWindow dw{&surface};
    QAbstractScrollArea* area = nullptr;
    QWidget* viewport = nullptr;

    explicit ShownDefinition(const char* yaml, QSize size = {400, 200}, bool show = true) {
        surface.resize(size + QSize(20, 20));
        QString error;
        if (dw.create(QString::fromUtf8(yaml), &error) != 1)
            ADD_FAILURE() << error.toStdString();
        dw.widget()->setGeometry(QRect(QPoint(0, 0), size));
        if (show)
            surface.show();
        area = qobject_cast<QAbstractScrollArea*>(dw.widget());
        viewport = area ? area->viewport() : dw.widget();
    }
    void addRows(int n) {
        for (int i = 0; i < n; ++i)
            dw.setItem(dw.insertRow(0), "a", rt::Value(QString::number(i)));
    }
    QImage look() {
        QApplication::processEvents();
        return viewport->grab().toImage();
    }
};

// Two columns wider together than the controls below.
const char* const kWideGrid = R"(
style: grid
bands: {header: 72, detail: 72}
columns:
  - {name: a, type: char(20), x: 10, y: 4, width: 900, height: 64}
  - {name: b, type: char(20), x: 920, y: 4, width: 900, height: 64}
)";

// A grid wider than its control, so the horizontal scroll bar takes room from the rows: the
// last row, a newly inserted one too, still scrolls fully into view.
TEST(GridScrolling, LastRowScrollsIntoViewWithTheHorizontalBarShown) {
    ShownDefinition shown(kWideGrid, QSize(300, 180));
    rt::DataWindow& dw = shown.dw;
    shown.addRows(40);
    QApplication::processEvents();
    QAbstractScrollArea* area = shown.area;
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->horizontalScrollBar()->isVisible());
    for (long row : {40L, 41L}) {
        if (row == 41)
            dw.insertRow(0);
        dw.scrollToRow(row);
        QApplication::processEvents();
        const QRect cell = dw.cellRect(row, 1);
        ASSERT_TRUE(cell.isValid()) << row;
        EXPECT_LE(cell.bottom(), area->viewport()->height()) << row;
        EXPECT_GE(cell.top(), 0) << row;
    }
}

// Scrolled to its first row before it was laid out (a window fills its lists before it shows),
// a grid still shows that row whole under the header once it has its size.
TEST(GridScrolling, FirstRowStaysWholeWhenScrolledToBeforeTheControlIsLaidOut) {
    ShownDefinition shown(kWideGrid, QSize(400, 300), false);
    rt::DataWindow& dw = shown.dw;
    shown.addRows(40);
    dw.setRow(1);
    dw.scrollToRow(1);
    shown.surface.show();
    QApplication::processEvents();
    ASSERT_NE(shown.area, nullptr);
    EXPECT_EQ(shown.area->verticalScrollBar()->value(), 0);
    EXPECT_EQ(dw.firstVisibleRow(), 1);
}

bool dark(QRgb c) {
    return qGray(c) < 110;
}

// A cell's text wider than its column ends before the column's line, never under it.
TEST(GridCells, TextWiderThanItsColumnEndsBeforeTheColumnLine) {
    ShownDefinition shown(R"(
style: grid
bands: {header: 72, detail: 72}
columns:
  - {name: a, type: char(40), x: 10, y: 4, width: 300, height: 64, tabsequence: 0}
  - {name: b, type: char(40), x: 320, y: 4, width: 300, height: 64, tabsequence: 0}
  - {name: c, type: char(40), x: 630, y: 4, width: 300, height: 64, tabsequence: 10}
)",
                          QSize(600, 200));
    rt::DataWindow& dw = shown.dw;
    const long row = dw.insertRow(0);
    dw.setItem(row, "a", rt::Value(QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM")));
    dw.setItem(row, "b", rt::Value(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")));
    const QImage img = shown.look();
    for (int col : {1, 2}) {
        const QRect cell = dw.cellRect(row, col);
        ASSERT_TRUE(cell.isValid());
        bool textDrawn = false;
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
            for (int x = cell.left() + 2; x < cell.left() + 20; ++x)
                textDrawn = textDrawn || dark(img.pixel(x, y));
            for (int x = cell.right() - 2; x <= cell.right(); ++x)
                EXPECT_FALSE(dark(img.pixel(x, y))) << "column " << col << " at " << x << "," << y;
        }
        EXPECT_TRUE(textDrawn) << col;
    }
}

// A bordered column shows its border while its edit control is on it, as when it is not.
TEST(Borders, BorderedColumnKeepsItsFrameWhileItIsEdited) {
    ShownDefinition shown(R"(
style: external
bands: {header: 0, detail: 200, summary: 0, footer: 0}
columns:
  - {name: usuario, type: char(31), x: 40, y: 10, width: 900, height: 64, tabsequence: 10,
     border: 5}
  - {name: clave, type: char(31), x: 40, y: 100, width: 900, height: 64, tabsequence: 20,
     border: 5, edit: {password: "yes"}}
)");
    rt::DataWindow& dw = shown.dw;
    dw.insertRow(0);
    dw.setRow(1);
    for (const char* column : {"clave", "usuario"}) {
        dw.setColumn(QString::fromLatin1(column));
        dw.setFocus();
        const QImage img = shown.look();
        ASSERT_NE(dw.editWidget(), nullptr) << column;
        for (const char* other : {"usuario", "clave"}) {
            const QRect cell = dw.cellRect(1, dw.store().columnNumber(QString::fromLatin1(other)));
            ASSERT_TRUE(cell.isValid());
            // Each side of the cell, give or take a pixel, carries the border's grey.
            const QPoint sides[][2] = {{{cell.center().x(), cell.top()}, {0, 1}},
                                       {{cell.center().x(), cell.bottom()}, {0, 1}},
                                       {{cell.left(), cell.center().y()}, {1, 0}},
                                       {{cell.right(), cell.center().y()}, {1, 0}}};
            for (const auto& side : sides) {
                bool grey = false;
                for (int d = -1; d <= 1; ++d) {
                    const QPoint at = side[0] + d * side[1];
                    grey = grey || (img.rect().contains(at) &&
                                    QColor(img.pixel(at)) == QColor(128, 128, 128));
                }
                EXPECT_TRUE(grey) << other << " while editing " << column << " near "
                                  << side[0].x() << "," << side[0].y();
            }
        }
    }
}

} // namespace
