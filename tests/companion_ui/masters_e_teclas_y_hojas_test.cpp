#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QScrollBar>
#include <QTabWidget>

#include "companion/core/globals.h"
#include "companion/ui/w_cuentas_puc_sat.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/mdi_frame.h"
#include "tests/companion_ui/masters_b_support.h"

namespace {

using masters_b_test::MasterTest;

class w_marco_mantenimiento : public rt::MdiFrame {
public:
    w_marco_mantenimiento() { setClassName("w_marco_mantenimiento"); }
};

// A maintenance window opened from the menus inside the program's frame.
class MeTeclas : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        abrirMarco();
        ASSERT_NE(openWindow("w_cuentas_puc_sat"), nullptr);
        p = static_cast<w_cuentas_puc_sat*>(w);
    }
    void abrirMarco() {
        rt::registerClass<w_marco_mantenimiento>("w_marco_mantenimiento");
        ASSERT_EQ(rt::open(marcoVar, "w_marco_mantenimiento"), 1);
        marco = static_cast<rt::MdiFrame*>(marcoVar.data());
        marco->mainWindow()->resize(1200, 800);
        marco->mainWindow()->show();
    }
    void key(const QKeySequence& k) {
        p->dw_1->setFocus();
        EXPECT_TRUE(rt::test::sendShortcut(p->dw_1->widget(), k)) << k.toString().toStdString();
        rt::test::processPosted();
    }
    long codigos() { return scalar("select count(*) from cuentas_puc").toLongLong(); }

    rt::WindowPtr marcoVar;
    rt::MdiFrame* marco = nullptr;
    w_cuentas_puc_sat* p = nullptr;
};

// The window is a sheet of the frame, not a top-level window that covers its menu bar.
TEST_F(MeTeclas, OpensAsASheetOfTheFrame) {
    EXPECT_TRUE(p->isSheet());
    EXPECT_EQ(p->frame(), marco);
    EXPECT_EQ(marco->mdiArea()->subWindowList().size(), 1);
    EXPECT_FALSE(p->widget()->isWindow());
}

// F4 adds a row, F11 and Ctrl+S save it, and the status bar says the save was done.
TEST_F(MeTeclas, F4AddsF11AndCtrlSSaveWithAStatusMessage) {
    const long antes = codigos();
    const long filas = p->dw_1->rowCount();
    key(QKeySequence(Qt::Key_F4));
    ASSERT_EQ(p->dw_1->rowCount(), filas + 1);
    ASSERT_EQ(type(p->dw_1, "codigo_puc", "7"), 1);
    ASSERT_EQ(type(p->dw_1, "nombre", "Cuentas de orden"), 1);
    ASSERT_EQ(type(p->dw_1, "nivel", "1"), 1);
    EXPECT_TRUE(marco->microHelp().isEmpty());
    key(QKeySequence(Qt::Key_F11));
    EXPECT_EQ(codigos(), antes + 1);
    EXPECT_EQ(marco->microHelp(), "Cambios guardados");

    marco->setMicroHelp("");
    ASSERT_EQ(type(p->dw_1, "nombre", "Cuentas de orden deudoras"), 1);
    key(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(scalar("select nombre from cuentas_puc where codigo_puc = '7'").toString(),
              "Cuentas de orden deudoras");
    EXPECT_EQ(marco->microHelp(), "Cambios guardados");
}

// A refused save says nothing in the status bar.
TEST_F(MeTeclas, RefusedSaveLeavesNoStatusMessage) {
    key(QKeySequence(Qt::Key_F4));
    ASSERT_EQ(type(p->dw_1, "codigo_puc", "8"), 1);
    dialogs.answer("Escriba el nombre de la cuenta PUC 8");
    key(QKeySequence(Qt::Key_F11));
    EXPECT_NE(marco->microHelp(), "Cambios guardados");
    EXPECT_TRUE(scalar("select nombre from cuentas_puc where codigo_puc = '8'").isNull());
}

// Each maintenance list, opened from the menus at its normal size, fits the page of its tab, and
// its last row, a new one too, scrolls fully into view.
class ListaEnSuPagina : public MeTeclas, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        abrirMarco();
        ASSERT_NE(openWindow(GetParam()), nullptr);
        QApplication::processEvents();
    }
};

TEST_P(ListaEnSuPagina, CabeEnLaPaginaYMuestraSuUltimaFila) {
    QWidget* pagina = w->tabpage_1;
    rt::DataWindow* lista = w->dw_1;
    ASSERT_TRUE(pagina->isVisible());
    // Every list on the page fits it, none cut off by its edge.
    for (auto* otra : pagina->findChildren<QAbstractScrollArea*>(Qt::FindDirectChildrenOnly)) {
        if (!otra->isVisible())
            continue;
        const QRect enPagina = otra->geometry();
        EXPECT_TRUE(pagina->rect().contains(enPagina))
            << otra->objectName().toStdString() << ": page " << pagina->width() << "x"
            << pagina->height() << ", list at " << enPagina.x() << "," << enPagina.y() << " "
            << enPagina.width() << "x" << enPagina.height();
    }
    auto* area = qobject_cast<QAbstractScrollArea*>(lista->widget());
    ASSERT_NE(area, nullptr);
    // The first row shows whole under the header, not scrolled half under it.
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    // Enough rows to need the scroll bar, then a new one at the end.
    for (int i = 0; i < 40; ++i)
        lista->insertRow(0);
    QApplication::processEvents();
    const QRect vista = area->viewport()->rect();
    const long ultima = lista->rowCount();
    lista->scrollToRow(ultima);
    QApplication::processEvents();
    // The first column that is shown (key columns are hidden).
    QRect celda;
    for (int c = 1; !celda.isValid() && c <= lista->store().columnCount(); ++c)
        celda = lista->cellRect(ultima, c);
    ASSERT_TRUE(celda.isValid());
    EXPECT_GE(celda.top(), 0);
    EXPECT_LE(celda.bottom(), vista.bottom());
    // And the viewport itself is inside the page, not cut off by it.
    const QPoint abajo = area->viewport()->mapTo(pagina, vista.bottomRight());
    EXPECT_TRUE(pagina->rect().contains(abajo)) << abajo.x() << "," << abajo.y();
}

INSTANTIATE_TEST_SUITE_P(Mantenimiento, ListaEnSuPagina,
                         ::testing::Values("w_cuentas_bancarias", "w_clientes_y_proveedores",
                                           "w_cuentas_contables", "w_empresas",
                                           "w_grupos_de_activos_fijos", "w_cuentas_puc_sat",
                                           "w_usuarios"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
