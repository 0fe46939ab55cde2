/*
 * Opens a frame with three sheets and checks where MdiFrame::arrangeSheets puts them for the codes
 * 0, 1, 3 and 4. The fixture makes a new frame and sheets for each test and keeps the client area,
 * against which the tests compare the geometry of each sheet.
 */
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "runtime/test/ui_test.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/mdi_frame.h"

namespace {

class w_marco_arreglo : public rt::MdiFrame {
public:
    w_marco_arreglo() { setClassName("w_marco_arreglo"); }
};

class w_hoja_arreglo : public rt::Window {
public:
    w_hoja_arreglo() { setClassName("w_hoja_arreglo"); }
};

class ArregloDeHojas : public rt::test::UiTest {
protected:
    static void SetUpTestSuite() {
        // open and openSheet find classes by name, so both must be registered before the first
        // SetUp runs.
        rt::registerClass<w_marco_arreglo>("w_marco_arreglo");
        rt::registerClass<w_hoja_arreglo>("w_hoja_arreglo");
    }
    void SetUp() override {
        ASSERT_EQ(rt::open(marcoVar, "w_marco_arreglo"), 1);
        marco = static_cast<rt::MdiFrame*>(marcoVar.data());
        marco->widget()->resize(900, 700);
        for (rt::WindowPtr& h : hojas)
            ASSERT_EQ(rt::openSheet(h, "w_hoja_arreglo", marco, 0, 1), 1);
        // The viewport's rectangle starts at 0,0 and sheet geometry is relative to that viewport,
        // so the two compare directly.
        area = marco->mdiArea()->viewport()->rect();
    }
    QList<QRect> geometrias() const {
        QList<QRect> g;
        // Creation order keeps index i on the same sheet whichever one is active or on top.
        for (QMdiSubWindow* s : marco->mdiArea()->subWindowList(QMdiArea::CreationOrder))
            g << s->geometry();
        return g;
    }
    rt::WindowPtr marcoVar;
    rt::MdiFrame* marco = nullptr;
    rt::WindowPtr hojas[3];
    QRect area;
};

// Vertical: side by side columns over the whole height; horizontal: rows over the whole width.
TEST_F(ArregloDeHojas, MosaicosEnColumnasYFilas) {
    marco->arrangeSheets(0);
    QList<QRect> g = geometrias();
    ASSERT_EQ(g.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g[i].height(), area.height());
        // One pixel of slack covers a width that doesn't divide by three: 899 / 3 is 299, but some
        // column has to take the remainder.
        EXPECT_NEAR(g[i].width(), area.width() / 3, 1);
        // QRect::right() is left + width - 1, so a column at 0 of width 300 ends at 299 and the
        // next starts at 300: no gap and no overlap.
        if (i)
            EXPECT_EQ(g[i].left(), g[i - 1].right() + 1);
    }
    marco->arrangeSheets(4);
    g = geometrias();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g[i].width(), area.width());
        EXPECT_NEAR(g[i].height(), area.height() / 3, 1);
        if (i)
            EXPECT_EQ(g[i].top(), g[i - 1].bottom() + 1);
    }
}

// Layers: every sheet covers the client area, none maximised; icons: the minimised sheets in a
// row along the bottom, the others left where they are.
TEST_F(ArregloDeHojas, CapasEIconos) {
    marco->arrangeSheets(1);
    for (const QRect& r : geometrias())
        EXPECT_EQ(r, area);

    const QList<QMdiSubWindow*> subs = marco->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    subs[0]->showMinimized();
    subs[2]->showMinimized();
    // Taken after the other two are minimised, so that only arrangeSheets could change it.
    const QRect abierta = subs[1]->geometry();
    marco->arrangeSheets(3);
    EXPECT_EQ(subs[0]->geometry().bottom(), area.bottom());
    EXPECT_EQ(subs[2]->geometry().bottom(), area.bottom());
    EXPECT_EQ(subs[0]->geometry().left(), 0);
    // The icons are packed side by side, though the open sheet stands between them in creation
    // order.
    EXPECT_EQ(subs[2]->geometry().left(), subs[0]->geometry().right() + 1);
    EXPECT_EQ(subs[1]->geometry(), abierta);
}

} // namespace
