/*
 * Runs the menu inside a started shell with a company selected. The fixture registers a plain
 * window under each report class name, and abre() then chooses an item and reports the class of
 * the window that appeared. The first test uses this to pair Bancos items with their windows and
 * compares the live menu with a freshly built one. The second turns the company rule off and on
 * through mf_habilitar_por_empresa and reads the enabled flags after each pass.
 */
#include <gtest/gtest.h>

#include "menu/m_resultados.h"
#include "menu/m_torvenalpc_frame.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/class_registry.h"
#include "shell/w_torvenalpc_frame.h"
#include "tests/menu/arbol_de_menu.h"
#include "tests/shell/shell_support.h"

// The Bancos submenu and the cash-flow reconciliation of Reportes: their order, keys, the
// hidden quarterly cash flow, which window each item opens and how the company rule treats
// them.
namespace {

class w_reporte_de_prueba : public rt::Window {
public:
    explicit w_reporte_de_prueba(const QString& clase) { setClassName(clase); }
};

// A fatal failure in SetUp makes gtest skip the test body, so the tests can use menu without
// checking it for null.
class MenuDeBancos : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The contains check lets SetUp run before each test without registering a name twice. The
        // lambda holds its own copy of clase because the factory is called later, when this loop
        // is over.
        for (const char* c :
             {"wr_estado_de_cuenta_bancos_portrait", "wr_cuentabancaria_portrait",
              "wr_mov_cuentabancaria_periodo", "wr_mov_cuentabancaria_land_modif",
              "wr_mov_cuentabancaria_2_cols", "wr_reconciliacion", "wr_crosstab_cashflow_trimestre",
              "wr_movimiento_bancario_contabilidad", "wr_ccuadratica_tipo_mes_v230619",
              "wr_ccuadratica_det_mes_v230619", "wr_ccuadratica_v230619",
              "wr_ccuadratica_det_v230619"}) {
            const QString clase = QString::fromLatin1(c);
            if (!rt::ClassRegistry::contains(clase))
                rt::ClassRegistry::registerClass(
                    clase, [clase] { return new w_reporte_de_prueba(clase); });
        }
        makeDatabase();
        loginAs(QStringLiteral("admin"));
        chooseCompany(demoCompany());
        start();
        ASSERT_NE(frame(), nullptr);
        menu = frame()->menuFrame();
    }
    // Finds the new window by difference: one that is in openWindows() now and was not in the list
    // taken before. It is closed again before its class is returned. When nothing opened the
    // result is an empty string, which fails the caller's comparison. Gtest's fatal assertions
    // need a function returning void, so only EXPECT_TRUE fits here.
    QString abre(rt::MenuItem* item) {
        const QList<rt::Window*> antes = rt::openWindows();
        EXPECT_TRUE(item->choose());
        // Posted work has to run before the second look, or a window opened by a posted event
        // would be missed.
        rt::test::processPosted();
        for (rt::Window* w : rt::openWindows())
            if (!antes.contains(w)) {
                // Copied before the close, after which w may no longer be valid.
                const QString clase = w->className();
                rt::close(w);
                return clase;
            }
        return QString();
    }
    m_torvenalpc_frame* menu = nullptr;
};

TEST_F(MenuDeBancos, BancosItemsInOrderWithTheirWindows) {
    m_resultados* r = menu->m_resultados;
    const QStringList nombres = menu_test::nombres(r);
    // Working outwards from m_iva keeps this check independent of entries added elsewhere in the
    // menu. With m_iva at 10, mid(8, 5) takes entries 8 to 12: two before, itself and two after. A
    // missing name gives -1, which the assertion stops before it becomes a negative start.
    const int iva = nombres.indexOf("m_iva");
    ASSERT_GE(iva, 2);
    EXPECT_EQ(nombres.mid(iva - 2, 5),
              (QStringList{"m_conciliacióncuadrática", "m_200410171229", "m_iva", "m_120812_1728",
                           "m_bancos"}));
    EXPECT_EQ(r->m_bancos->tag(), "Empresa=S");
    EXPECT_EQ(menu_test::nombres(r->m_bancos),
              (QStringList{"m_estadodeunacuentabancaria", "m_170707",
                           "m_movimientodeunacuentaenunperiodo",
                           "m_movimientodeunacuentabancariaformatopaisaje",
                           "m_mov_bancos_nit_referencia",
                           "m_movimientodeunacuentabancarialibradoydescripción", "m_1710092140",
                           "m_conciliación", "m_1706242228", "m_cashflowdeusointerno",
                           "m_contabilizacióndedocumentosbancariosmatrizdedocumentosversuscuentas"
                           "contables"}));
    struct Abre {
        const char* item;
        const char* clase;
    };
    // Names are no guide to the pairing: the item ending in enunperiodo opens
    // wr_cuentabancaria_portrait, and the one ending in formatopaisaje opens
    // wr_mov_cuentabancaria_periodo.
    for (const Abre& a :
         {Abre{"m_estadodeunacuentabancaria", "wr_estado_de_cuenta_bancos_portrait"},
          Abre{"m_movimientodeunacuentaenunperiodo", "wr_cuentabancaria_portrait"},
          Abre{"m_movimientodeunacuentabancariaformatopaisaje", "wr_mov_cuentabancaria_periodo"},
          Abre{"m_mov_bancos_nit_referencia", "wr_mov_cuentabancaria_land_modif"},
          Abre{"m_movimientodeunacuentabancarialibradoydescripción",
               "wr_mov_cuentabancaria_2_cols"},
          Abre{"m_conciliación", "wr_reconciliacion"},
          Abre{"m_contabilizacióndedocumentosbancariosmatrizdedocumentosversuscuentascontables",
               "wr_movimiento_bancario_contabilidad"}}) {
        rt::MenuItem* i = menu_test::en(r->m_bancos, QString::fromUtf8(a.item));
        ASSERT_NE(i, nullptr) << a.item;
        EXPECT_EQ(i->tag(), "Empresa=S;SMPREFIJO=Reportes") << a.item;
        EXPECT_EQ(abre(i), a.clase) << a.item;
    }
    rt::MenuItem* conciliacion = menu_test::en(r->m_bancos, "m_conciliación");
    EXPECT_EQ(conciliacion->text(), "Conciliación\tAlt+O");
    // 591 is 512 + 79, and 79 is the character code of O.
    EXPECT_EQ(conciliacion->shortcut(), 591);
    rt::MenuItem* cashflow = menu_test::en(r->m_bancos, "m_cashflowdeusointerno");
    EXPECT_FALSE(cashflow->visible());
    EXPECT_EQ(cashflow->tag(), "Empresa=S;SMPREFIJO=Reportes");
    // Created hidden and disabled; the selected company has enabled it in the frame's menu.
    EXPECT_TRUE(cashflow->enabled());
    // Built with no parent and no frame, so its flags are the ones set at construction.
    m_resultados creado(nullptr);
    rt::MenuItem* nuevo = menu_test::en(creado.m_bancos, "m_cashflowdeusointerno");
    ASSERT_NE(nuevo, nullptr);
    EXPECT_FALSE(nuevo->visible());
    EXPECT_FALSE(nuevo->enabled());
}

// Without a company Bancos goes disabled and the cash-flow reconciliation stays enabled; with
// one, the quarterly cash flow is enabled and still hidden.
TEST_F(MenuDeBancos, TheCompanyRuleLeavesTheCashFlowReconciliationAlone) {
    m_resultados* r = menu->m_resultados;
    rt::MenuItem* cuadratica = menu_test::en(r, "m_conciliacióncuadrática");
    ASSERT_NE(cuadratica, nullptr);
    EXPECT_EQ(cuadratica->tag(), "");
    EXPECT_EQ(menu_test::nombres(cuadratica),
              (QStringList{"m_operacionesdetallasportipodedocumentounperiodomensual",
                           "m_operacionesdetalladaspordocumentounperiodomensual", "m_2306202012",
                           "m_operacionesconsolidadasporcuenta",
                           "m_operacionesdetalladaspordocumento"}));
    rt::MenuItem* cashflow = menu_test::en(r->m_bancos, "m_cashflowdeusointerno");
    // The rule is applied directly to the menu instead of choosing another company. Being hidden
    // is no exemption: the cash flow has to lose its enabled flag too.
    menu->mf_habilitar_por_empresa(menu, false);
    EXPECT_FALSE(r->m_bancos->enabled());
    EXPECT_FALSE(cashflow->enabled());
    EXPECT_TRUE(cuadratica->enabled());
    for (rt::MenuItem* i : cuadratica->items()) {
        EXPECT_TRUE(i->enabled()) << qPrintable(i->className());
        EXPECT_EQ(i->tag(), "");
        EXPECT_EQ(i->shortcut(), 0);
    }
    // Chosen with no company all the same, each opens its report.
    const char* const clases[] = {"wr_ccuadratica_tipo_mes_v230619",
                                  "wr_ccuadratica_det_mes_v230619", nullptr,
                                  "wr_ccuadratica_v230619", "wr_ccuadratica_det_v230619"};
    // clases runs parallel to the five names checked above, with null at index 2 because
    // m_2306202012 is not expected to open a window.
    for (int k = 0; k < 5; ++k)
        if (clases[k])
            EXPECT_EQ(abre(cuadratica->items()[k]), clases[k]);
    menu->mf_habilitar_por_empresa(menu, true);
    EXPECT_TRUE(r->m_bancos->enabled());
    EXPECT_TRUE(cashflow->enabled());
    EXPECT_FALSE(cashflow->visible());
}

} // namespace
