/*
 * Exercises company switching, the company definition and the text searches of a running shell,
 * and separately the level arithmetic of account codes. The Complemento fixture registers windows
 * under the names the frame opens them by, and arrancar() starts the shell with the demo company.
 * Tests then act through a menu key or frame events and look at windows, menus, globals and
 * database. Search text travels in rt::message().stringParm, a shared slot that has to be filled
 * before the event is triggered.
 */
#include <gtest/gtest.h>

#include <QMainWindow>

#include "companion/core/empresa.h"
#include "companion/ui/w_definicion_empresa.h"
#include "companion/ui/w_resultados_busqueda.h"
#include "companion/ui/ws_busqueda_inteligente.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/mdi_frame.h"
#include "shell/w_torvenalpc_frame.h"
#include "shell/w_torvenalpc_sheet1.h"
#include "tests/shell/shell_support.h"

namespace {

// A sheet with nothing of its own but a name and a tag, so the rights test sees what a sheet gets
// from w_torvenalpc_sheet1, such as its menu.
class w_hoja_de_prueba : public w_torvenalpc_sheet1 {
public:
    w_hoja_de_prueba() {
        setClassName("w_hoja_de_prueba");
        setTag("Prueba");
    }
};

// The items of a menu tree whose tag, upper-cased, holds the text.
QList<rt::MenuItem*> conEtiqueta(rt::MenuItem* raiz, const QString& etiqueta) {
    // Walks the tree depth first, an item before its children; the root itself is not tested. Just
    // the tag is upper-cased, so the text must be passed in capitals: "EMPRESA=S" finds a tag
    // "empresa=s", but "empresa=s" would find nothing.
    QList<rt::MenuItem*> items;
    for (rt::MenuItem* i : raiz->items()) {
        if (i->tag().toUpper().contains(etiqueta))
            items << i;
        items << conEtiqueta(i, etiqueta);
    }
    return items;
}

// The frame and the companion's windows it opens by name, through the menu's keys and items
// that every version of the frame menu keeps.
class Complemento : public ShellTest {
protected:
    void SetUp() override {
        // The order matters: the base fixture, then the database, then the demo company taken from
        // it. Classes are registered by name because the frame is given strings, as in
        // wf_abrir_ventana("w_hoja_de_prueba").
        ShellTest::SetUp();
        rt::registerClass<w_definicion_empresa>("w_definicion_empresa");
        rt::registerClass<w_resultados_busqueda>("w_resultados_busqueda");
        rt::registerClass<ws_busqueda_inteligente>("ws_busqueda_inteligente");
        rt::registerClass<w_hoja_de_prueba>("w_hoja_de_prueba");
        makeDatabase();
        id = demoCompany();
    }
    void arrancar(const QString& usuario = "admin") {
        // A failed ASSERT in here leaves just this helper, not the test that called it.
        loginAs(usuario);
        chooseCompany(id);
        start();
        ASSERT_NE(frame(), nullptr);
    }
    // A second company with the demo company's format; currency as given (null: none).
    QString otraEmpresa(const rt::Value& moneda) {
        const QString otra = "OTRA-0000001";
        db->transaction().execute("insert into empresas (id_empresa, nombre, nit, formato_cuenta, "
                                  "idf_moneda) values (?, 'Otra Empresa', '1234567-8', "
                                  "'#.#.##.##.###', ?)",
                                  {otra, moneda});
        // EXPECT is used because googletest's ASSERT macros need a function returning void. The
        // code is read before the commit, while it still speaks of the insert.
        EXPECT_EQ(db->transaction().sqlCode(), 0) << qPrintable(db->transaction().sqlErrText());
        db->transaction().commit();
        return otra;
    }
    // Operación > "Cambiar empresa" through its key, answering the chooser.
    void cambiarEmpresa(const QString& respuesta) {
        // The answer must be queued before the key is sent. If it is still pending afterwards, the
        // chooser did not open and later checks would be looking at the old company.
        chooseCompany(respuesta);
        ASSERT_TRUE(rt::test::sendShortcut(frame()->mainWindow(), QKeySequence("Ctrl+E")));
        rt::test::processPosted();
        EXPECT_EQ(responses.pendingHandlers(), 0) << "the chooser was not offered";
    }
    QString id;
};

TEST_F(Complemento, CambiarEmpresaConCtrlEYLosElementosDeEmpresaLaSiguen) {
    arrancar();
    rt::MenuItem* cambiar = frame()->menu()->find("m_cambiardeempresa");
    ASSERT_NE(cambiar, nullptr);
    EXPECT_TRUE(cambiar->text().startsWith("Cambiar empresa"));
    // Items tagged EMPRESA=S are expected enabled with a company loaded, those tagged EMPRESA=N
    // without one. Both lists are gathered once and checked again after each switch, so the items
    // must outlive the switches. The first must not be empty, or its loop would pass without
    // checking an item.
    const QList<rt::MenuItem*> conEmpresa = conEtiqueta(frame()->menu(), "EMPRESA=S");
    const QList<rt::MenuItem*> sinEmpresa = conEtiqueta(frame()->menu(), "EMPRESA=N");
    ASSERT_FALSE(conEmpresa.isEmpty());
    const auto siguen = [&](bool hayEmpresa) {
        for (rt::MenuItem* i : conEmpresa)
            EXPECT_EQ(i->enabled(), hayEmpresa) << qPrintable(i->className());
        for (rt::MenuItem* i : sinEmpresa)
            EXPECT_EQ(i->enabled(), !hayEmpresa) << qPrintable(i->className());
    };
    siguen(true);

    dialogs.answer("No se ha seleccionado empresa");
    cambiarEmpresa("(NULL!ID)");
    siguen(false);
    EXPECT_EQ(frame()->title(), gs_titulo + " " + gs_version + " [admin ]");

    const QString otra = otraEmpresa(rt::Value("GTQ"));
    cambiarEmpresa(otra);
    siguen(true);
    EXPECT_EQ(gs_id_empresa, otra);
    EXPECT_EQ(gs_nit_empresa, "1234567-8");
    EXPECT_EQ(frame()->title(), gs_titulo + " " + gs_version + " [1234567-8] Otra Empresa");
}

// The rights of the new company reach the frame menu and the menu of every open sheet.
TEST_F(Complemento, CambiarEmpresaAplicaLosDerechosAlFrameYALasHojas) {
    // The level is raised before the start; with it m_sql is expected enabled at the demo company,
    // which gives the later switch a right to take away.
    db->transaction().execute("update derechos_usuarios set nivel = '9' "
                              "where idf_usuario = 'contador'");
    db->transaction().commit();
    const QString otra = otraEmpresa(rt::Value("GTQ"));
    arrancar("contador");
    // The sheet has its own menu, so its m_sql is checked apart from the frame's.
    ASSERT_EQ(frame()->wf_abrir_ventana("w_hoja_de_prueba"), 1);
    rt::test::processPosted();
    rt::Window* hoja = frame()->activeSheet();
    ASSERT_NE(hoja, nullptr);
    ASSERT_NE(hoja->menu(), nullptr);
    ASSERT_NE(frame()->menu()->find("m_sql"), nullptr);
    EXPECT_TRUE(frame()->menu()->find("m_sql")->enabled());
    EXPECT_TRUE(hoja->menu()->find("m_sql")->enabled());

    // contador has no access row there: the company is not entered.
    dialogs.answer("No tiene acceso a la empresa elegida");
    cambiarEmpresa(otra);
    EXPECT_TRUE(gs_id_empresa.isEmpty());
    EXPECT_FALSE(frame()->menu()->find("m_sql")->enabled());
    EXPECT_FALSE(hoja->menu()->find("m_sql")->enabled());
}

TEST_F(Complemento, EmpresaSinMonedaAbreSuDefinicionYGuardarLaCompleta) {
    const QString otra = otraEmpresa(rt::Value());
    arrancar();
    dialogs.answer("Esta empresa no tiene definido el campo recién agregado de 'Moneda'");
    cambiarEmpresa(otra);
    ASSERT_TRUE(dialogs.wasShown("Esta empresa no tiene definido"));
    auto* definicion = dynamic_cast<w_definicion_empresa*>(gw_definicion_empresa.data());
    ASSERT_NE(definicion, nullptr);
    ASSERT_TRUE(definicion->isOpen());
    ASSERT_EQ(definicion->dw_1->rowCount(), 1);
    EXPECT_EQ(definicion->dw_1->getItem(1, "nombre").toString(), "Otra Empresa");
    EXPECT_TRUE(gs_moneda_empresa.isNull());

    // Without a currency nothing is written.
    definicion->dw_1->setItem(1, "razon_social", rt::Value("Otra Empresa, S.A."));
    dialogs.answer("Escoja la moneda de la empresa");
    EXPECT_EQ(definicion->wf_guardar(), -1);
    rt::Value razon;
    db->transaction().selectInto("select razon_social from empresas where id_empresa = ?", {otra},
                                 {&razon});
    db->transaction().commit();
    EXPECT_TRUE(razon.isNull());

    definicion->dw_1->setItem(1, "idf_moneda", rt::Value("GTQ"));
    EXPECT_EQ(definicion->wf_guardar(), 1);
    EXPECT_EQ(definicion->dw_1->modifiedCount(), 0);
    rt::Value moneda;
    db->transaction().selectInto("select idf_moneda, razon_social from empresas "
                                 "where id_empresa = ?",
                                 {otra}, {&moneda, &razon});
    db->transaction().commit();
    EXPECT_EQ(moneda.toString(), "GTQ");
    EXPECT_EQ(razon.toString(), "Otra Empresa, S.A.");
    // The frame reloaded the company: the next selection does not warn again.
    EXPECT_EQ(gs_moneda_empresa, "GTQ");
}

// One search case. When tipo is given codigo must be given too, as both are compared in the same
// row; when tipo is null codigo is not read.
struct Busqueda {
    const char* name;
    const char* texto;
    const char* tipo;   // a kind the rows must hold (null: no row at all)
    const char* codigo; // a code one of those rows shows
};

class BusquedaInteligente : public Complemento, public ::testing::WithParamInterface<Busqueda> {};

// The search box posts its text to the frame; the results window shows what holds it.
TEST_P(BusquedaInteligente, ResultadosDelTexto) {
    const Busqueda b = GetParam();
    arrancar();
    // The event is expected to search before it returns: the results are read with no posted
    // events run in between.
    rt::message().stringParm = b.texto;
    frame()->triggerEvent("ue_hacer_busqueda");
    auto* resultados = dynamic_cast<w_resultados_busqueda*>(gw_resultados_busqueda.data());
    ASSERT_NE(resultados, nullptr);
    rt::DataWindow* dw = resultados->dw_1;
    if (!b.tipo) {
        EXPECT_EQ(dw->rowCount(), 0);
        return;
    }
    bool hallado = false;
    for (long r = 1; r <= dw->rowCount(); ++r) {
        if (dw->getItem(r, "tipo").toString() == b.tipo &&
            dw->getItem(r, "codigo").toString().contains(b.codigo))
            hallado = true;
    }
    EXPECT_TRUE(hallado) << dw->rowCount() << " rows";
}

// "1.1.01" must find account 1101, so separators do not count. "quetzal" and the 24-character
// "Distribuidora El Quetzal" lead to the same NIT. The quote in "O'Brien%_" must not upset the
// query, and a blank text finds no rows instead of every row.
INSTANTIATE_TEST_SUITE_P(
    Frame, BusquedaInteligente,
    ::testing::Values(Busqueda{"NombreDeNit", "quetzal", "NIT", "7361205-7"},
                      Busqueda{"NumeroDeNit", "4402981", "NIT", "4402981-0"},
                      Busqueda{"CodigoConSeparadores", "1.1.01", "Cuenta", "1101"},
                      Busqueda{"ComillaYComodin", "O'Brien%_", nullptr, nullptr},
                      // Longer than the 20-character columns the text is compared with.
                      Busqueda{"NombreLargo", "Distribuidora El Quetzal", "NIT", "7361205-7"},
                      Busqueda{"MasLargoQueCualquierColumna",
                               "Distribuidora El Quetzal, S.A. de la Zona 4 de Guatemala, con "
                               "sucursales en Quetzaltenango, Escuintla y Petén, dedicada a la "
                               "venta de abarrotes, granos básicos, productos de limpieza, "
                               "artículos de ferretería y papelería al por mayor y al detalle "
                               "desde mil novecientos noventa y siete",
                               nullptr, nullptr},
                      Busqueda{"EnBlanco", "   ", nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The search looks for what was typed: "%" and "_" are characters, not wildcards, so every row
// found holds them (as wildcards they would bring every account, NIT and document).
TEST_F(Complemento, LosComodinesEscritosSeBuscanTalCual) {
    arrancar();
    for (const char* texto : {"%", "_", "1%", "a_b"}) {
        rt::message().stringParm = texto;
        frame()->triggerEvent("ue_hacer_busqueda");
        auto* resultados = dynamic_cast<w_resultados_busqueda*>(gw_resultados_busqueda.data());
        ASSERT_NE(resultados, nullptr);
        rt::DataWindow* dw = resultados->dw_1;
        // No rows is an accepted result. The text may stand in either column, and the space
        // between them keeps "1%" from matching a code's last digit joined to the description.
        for (long r = 1; r <= dw->rowCount(); ++r) {
            const QString fila = dw->getItem(r, "codigo").toString() + " " +
                                 dw->getItem(r, "descripcion").toString();
            EXPECT_TRUE(fila.contains(QString::fromUtf8(texto), Qt::CaseInsensitive))
                << texto << ": " << qPrintable(fila);
        }
    }
}

TEST_F(Complemento, SegundaBusquedaUsaLaVentanaAbierta) {
    arrancar();
    rt::message().stringParm = "quetzal";
    frame()->triggerEvent("ue_hacer_busqueda");
    // Kept to compare addresses later: the second search must refill this same window, not open
    // another.
    rt::Window* primera = gw_resultados_busqueda.data();
    ASSERT_NE(primera, nullptr);
    rt::message().stringParm = "ceiba";
    frame()->triggerEvent("ue_hacer_busqueda");
    EXPECT_EQ(gw_resultados_busqueda.data(), primera);
    auto* resultados = dynamic_cast<w_resultados_busqueda*>(primera);
    EXPECT_EQ(resultados->is_busqueda, "ceiba");
    ASSERT_GT(resultados->dw_1->rowCount(), 0);
    EXPECT_EQ(resultados->dw_1->getItem(1, "codigo").toString(), "4402981-0");
}

// "Consulta inteligente" twice: two sheets, each with the text it found at open.
TEST_F(Complemento, ConsultaInteligenteAbreUnaHojaPorVez) {
    arrancar();
    rt::message().stringParm = "quetzal";
    frame()->triggerEvent("ue_mastersearch");
    // The shared text is overwritten here before posted events run, so the first sheet must have
    // taken "quetzal" during its own event.
    rt::message().stringParm = "ceiba";
    frame()->triggerEvent("ue_mastersearch");
    rt::test::processPosted();
    QList<ws_busqueda_inteligente*> hojas;
    for (rt::Window* w : frame()->sheets()) {
        if (auto* h = dynamic_cast<ws_busqueda_inteligente*>(w))
            hojas << h;
    }
    ASSERT_EQ(hojas.size(), 2);
    EXPECT_EQ(hojas[0]->sle_busqueda->text(), "quetzal");
    EXPECT_EQ(hojas[1]->sle_busqueda->text(), "ceiba");
    EXPECT_GT(hojas[1]->dw_1->rowCount(), 0);
    EXPECT_GE(hojas[1]->of_buscar("Atitlán"), 1);
}

// One level case. nivel counts from 1; 0 means the code does not end exactly where a level ends,
// or there is no pattern.
struct Niveles {
    const char* name;
    const char* patron;
    const char* codigo;
    int nivel;
};

class NivelesDeCuenta : public ::testing::TestWithParam<Niveles> {};

TEST_P(NivelesDeCuenta, NivelDeUnCodigo) {
    const Niveles n = GetParam();
    // An empty pattern is refused with -1. The next call gets just the code, so it works from the
    // pattern this one left in gs_patron_niveles_cuenta, which is cleared at the end to keep it
    // from reaching the next case.
    EXPECT_EQ(f_niveles_de_cuenta_empresa("1", n.patron), *n.patron ? 1 : -1);
    EXPECT_EQ(f_nivel_de_codigo(n.codigo), n.nivel);
    gs_patron_niveles_cuenta.clear();
}

// In "1-2-33-44-555" the levels are 1, 1, 2, 2 and 3 places wide and end at 1, 2, 4, 6 and 9. So
// "1101", with 4 characters, is level 3; "110" stops inside a level and ten characters pass the
// end, both giving 0. In "1--3" level 2 has no width, so 2 characters are level 3. The tenth
// level's number takes two characters: "1010" is 2 places, ending at 9 + 2 = 11.
INSTANTIATE_TEST_SUITE_P(Patrones, NivelesDeCuenta,
                         ::testing::Values(Niveles{"Primero", "1-2-33-44-555", "1", 1},
                                           Niveles{"Tercero", "1-2-33-44-555", "1101", 3},
                                           Niveles{"Ultimo", "1-2-33-44-555", "110101001", 5},
                                           Niveles{"DentroDeUnNivel", "1-2-33-44-555", "110", 0},
                                           Niveles{"MasLargo", "1-2-33-44-555", "1101010011", 0},
                                           Niveles{"NivelSaltado", "1--3", "12", 3},
                                           Niveles{"DesdeElDecimo", "1-2-3-4-5-6-7-8-9-1010",
                                                   "11111111122", 10},
                                           Niveles{"SinPatron", "", "1", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
