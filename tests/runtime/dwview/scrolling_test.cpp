#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>

#include "runtime/dw/datawindow.h"
#include "runtime/test/scripted_dialogs.h"

namespace {

// A grid wider than its control, so the horizontal scroll bar takes room from the rows: the
// last row, a newly inserted one too, still scrolls fully into view.
TEST(GridScrolling, LastRowScrollsIntoViewWithTheHorizontalBarShown) {
    rt::test::ScriptedDialogs dialogs;
    QWidget surface;
    surface.resize(320, 200);
    rt::DataWindow dw(&surface);
    QString error;
    ASSERT_EQ(dw.create(QStringLiteral(R"(
style: grid
bands: {header: 72, detail: 72}
columns:
  - {name: a, type: char(20), x: 10, y: 4, width: 900, height: 64}
  - {name: b, type: char(20), x: 920, y: 4, width: 900, height: 64}
)"),
                        &error),
              1)
        << error.toStdString();
    dw.widget()->setGeometry(0, 0, 300, 180);
    surface.show();
    for (int i = 0; i < 40; ++i)
        dw.setItem(dw.insertRow(0), "a", rt::Value(QString::number(i)));
    QApplication::processEvents();
    auto* area = qobject_cast<QAbstractScrollArea*>(dw.widget());
    if (!area)
        area = dw.widget()->findChild<QAbstractScrollArea*>();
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

} // namespace
