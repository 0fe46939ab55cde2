#include <gtest/gtest.h>

#include <QKeySequence>
#include <QMdiArea>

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
        rt::registerClass<w_marco_mantenimiento>("w_marco_mantenimiento");
        ASSERT_EQ(rt::open(marcoVar, "w_marco_mantenimiento"), 1);
        marco = static_cast<rt::MdiFrame*>(marcoVar.data());
        marco->mainWindow()->resize(1200, 800);
        marco->mainWindow()->show();
        ASSERT_NE(openWindow("w_cuentas_puc_sat"), nullptr);
        p = static_cast<w_cuentas_puc_sat*>(w);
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

} // namespace
