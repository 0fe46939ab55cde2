// The document window: opening, the type set-up and protection, commands and keys, voiding,
// deleting and moving between documents.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QtTest/QTest>

#include "companion/core/globals.h"
#include "controls/vo_botones_documentos_contables.h"
#include "dialogs/w_mas_o_menos.h"
#include "runtime/core/decimal.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/mdi_frame.h"
#include "tests/documents/documentos_support.h"

using documentos_support::DocumentosTest;

namespace {

// Shared tools for the document window's tests. They answer the option window, read a property as
// one row sees it, and send a key event straight to an object.
class Ventana : public DocumentosTest {
protected:
    // The next option question is answered with option n.
    void opcion(int n) {
        // The number is captured by value because the responder runs later, when opcion has
        // already returned.
        responses.on("w_mas_o_menos", [n](rt::Window* v) {
            static_cast<w_mas_o_menos*>(v)->wf_elegir_opcion(QString::number(n));
            rt::close(v);
        });
    }
    QString propiedad(const QString& objeto, const QString& prop, long fila = 1) {
        // Properties may depend on the row's data or status, so this asks for the value at one
        // row, where describe is used for the object as a whole.
        return w->dw_1->store().objectProperty(objeto, prop, fila);
    }
    void tecla(rt::Object* destino, int vk, int banderas) {
        // Flags are 1 for Shift, 2 for Ctrl and 3 for both. The event skips the focus and the real
        // keyboard path, which the tests with QTest cover instead.
        destino->triggerEvent("key", {rt::Value(vk), rt::Value(banderas)});
        rt::test::processPosted();
    }
};

// --- opening and title ----------------------------------------------------------------------------

TEST_F(Ventana, DesdeElMenuPreguntaPeriodoYTipoYSeTitula) {
    ASSERT_TRUE(abrir(7, "PD"));
    // The comparison covers the order as well: the period is asked first, then the type.
    EXPECT_EQ(responses.opened(),
              (QStringList{"w_seleccion_periodo_de_trabajo", "w_seleccion_tipo_de_documento"}));
    EXPECT_EQ(w->title(), "Partida de diario 07/2024 (Julio)");
    EXPECT_EQ(w->is_id_periodo_mensual, periodo(7));
    EXPECT_EQ(w->is_tipo_documento, tipo("PD"));
    w->triggerEvent("ue_nuevo");
    // With no date typed, the new document takes the first day of the chosen month.
    EXPECT_EQ(w->dw_1->getItem(1, "fecha").toDate(), QDate(2024, 7, 1));
}

// The closing period has number 13 but no month of its own: its title shows 12/2024 and its date
// is the first of December.
TEST_F(Ventana, ElPeriodoDeCierreTomaElPrimerDiaDeSuMes) {
    ASSERT_TRUE(abrir(13, "PD"));
    EXPECT_TRUE(w->title().contains("12/2024")) << qPrintable(w->title());
    EXPECT_EQ(w->id_fecha_periodo, QDate(2024, 12, 1));
}

TEST_F(Ventana, ConUnDocumentoLoCargaSinPreguntar) {
    ASSERT_TRUE(abrir(7, "PD"));
    const QString doc = documentoGuardado("Del tablero");
    // The first window is closed, so w must not be used from here on; the checks below go through
    // v.
    rt::test::closeAllWindows();
    rt::WindowPtr var;
    // The document's key travels in the global message, which has to be filled just before the
    // window opens and reads it.
    rt::message().stringParm = doc;
    rt::open(var, "w_documentos_contables");
    rt::test::processPosted();
    auto* v = dynamic_cast<w_documentos_contables*>(var.data());
    ASSERT_TRUE(v && v->isOpen());
    EXPECT_TRUE(responses.opened().size() == 2); // only the first opening asked
    EXPECT_EQ(v->dw_1->rowCount(), 1);
    EXPECT_EQ(v->dw_1->getItem(1, "descripcion").toString(), "Del tablero");
    EXPECT_EQ(v->dw_2->rowCount(), 2);
}

// A document of a closed month opens to be read: its lists take no typing, the hint strip
// says why, and a change made anyway is refused by the database.
TEST_F(Ventana, UnDocumentoDeUnMesCerradoSeAbreSoloParaLeer) {
    ASSERT_TRUE(abrir(7, "PD"));
    const QString abierto = documentoGuardado("De julio");
    rt::Value cerrado;
    // The closed document comes from the demo's March, since a closed month would not take one
    // made here.
    ASSERT_EQ(tr().selectInto("select min(id_documento_contable) from documentos_contables "
                              "where idf_periodo_mensual = ?",
                              {periodo(3)}, {&cerrado}),
              0);
    // Ends the transaction that the reading began before the window starts its own work.
    tr().commit();
    struct Caso {
        QString doc;
        const char* soloLectura;
        bool aviso;
    };
    // The order closed, open, closed on one window shows that the reading mode is set and lifted
    // with each load and not left over from the previous document.
    for (const Caso& c : {Caso{cerrado.toString(), "yes", true}, Caso{abierto, "no", false},
                          Caso{cerrado.toString(), "yes", true}}) {
        SCOPED_TRACE(qPrintable(c.doc));
        ASSERT_EQ(w->wf_cargar_documento(c.doc), 1);
        for (rt::DataWindow* dw : {w->dw_1, w->dw_2, w->dw_cxx_1, w->dw_cxx_2})
            EXPECT_EQ(dw->describe("datawindow.readonly"), c.soloLectura);
        // The comparison of the two texts gives true or false, and that result must equal aviso:
        // the notice is there for March and gone for July.
        EXPECT_EQ(w->dw_4->getItem(1, "hint").toString() ==
                      QString::fromUtf8("El período 03/2024 está cerrado. Ábralo para cambiar sus "
                                        "documentos."),
                  c.aviso);
    }
    // The lines are counted before the attempt, so the refused save can be shown to have kept
    // every one of them.
    const long lineas = contar("select count(*) from detalles_de_diario where "
                               "idf_documento_contable = ?",
                               {cerrado});
    // Setting the item from code gets past the read-only lists, which block typing, and so takes
    // the change as far as the database.
    w->dw_1->setItem(1, "descripcion", rt::Value(QStringLiteral("Cambiada")));
    // The refusal may show boxes with either title; they are permitted here and not required.
    dialogs.allow("Error de base de datos").allow("Error");
    EXPECT_FALSE(w->wf_salvar());
    // The failed save leaves its transaction behind, so it is rolled back before the counts are
    // read.
    tr().rollback();
    EXPECT_EQ(contar("select count(*) from documentos_contables where descripcion = 'Cambiada'"),
              0);
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                     {cerrado}),
              lineas);
    // A new document leaves the reading mode.
    ASSERT_EQ(w->wf_cargar_documento(cerrado.toString()), 1);
    w->triggerEvent("ue_nuevo");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_1->describe("datawindow.readonly"), "no");
}

TEST_F(Ventana, UnDocumentoDeOtraEmpresaPreguntaYNoCarga) {
    rt::WindowPtr var;
    // Both choosers are shown while the window opens, so their responders must be in place before
    // the call to open.
    responses.on("w_seleccion_periodo_de_trabajo",
                 [this](rt::Window* v) { rt::closeWithReturn(v, rt::Value(periodo(7))); });
    responses.on("w_seleccion_tipo_de_documento",
                 [this](rt::Window* v) { rt::closeWithReturn(v, rt::Value(tipo("PD"))); });
    // This key matches no document, so the window falls back to asking for period and type and
    // then opens empty, as if no key had been given.
    rt::message().stringParm = "000000000000-ninguno";
    rt::open(var, "w_documentos_contables");
    rt::test::processPosted();
    auto* v = dynamic_cast<w_documentos_contables*>(var.data());
    ASSERT_TRUE(v && v->isOpen());
    EXPECT_EQ(responses.opened().size(), 2);
    EXPECT_EQ(v->dw_1->rowCount(), 0);
}

// Two ways of not opening: with no company nothing is asked at all, and with a company an empty
// answer from the type chooser cancels. Neither shows a box.
TEST_F(Ventana, SinEmpresaOAlCancelarUnSelectorSeCierraEnSilencio) {
    gs_id_empresa.clear();
    rt::WindowPtr var;
    rt::message().stringParm = QString();
    rt::open(var, "w_documentos_contables");
    rt::test::processPosted();
    // The pointer may be empty or may hold a closed window; both count as not open.
    EXPECT_FALSE(var && var->isOpen());
    EXPECT_TRUE(responses.opened().isEmpty());

    gs_id_empresa = demo;
    responses.on("w_seleccion_periodo_de_trabajo",
                 [this](rt::Window* v) { rt::closeWithReturn(v, rt::Value(periodo(7))); });
    responses.on("w_seleccion_tipo_de_documento",
                 [](rt::Window* v) { rt::closeWithReturn(v, rt::Value("")); });
    rt::WindowPtr otra;
    rt::open(otra, "w_documentos_contables");
    rt::test::processPosted();
    EXPECT_FALSE(otra && otra->isOpen());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// --- type set-up ----------------------------------------------------------------------------------

struct ModosCase {
    const char* name;
    const char* base1; // nullptr = NULL
    const char* base2;
    bool boton;
    bool tab;
    bool pagina1;
    bool pagina2;
};

class Modos : public Ventana, public ::testing::WithParamInterface<ModosCase> {};

TEST_P(Modos, BotonVersionYPestanas) {
    ASSERT_TRUE(abrir(7, "PD"));
    const auto texto = [](const char* t) {
        // A null pointer becomes a null that still has the string type, so the statement's
        // parameter keeps its type.
        return t ? rt::Value(QString::fromLatin1(t)) : rt::Value::null(rt::Value::Type::String);
    };
    // The modes are written to the type's row and committed, and the set-up is then called again
    // so that it reads them; the window was opened with the old ones.
    tr().execute("update documentos set base_cxx = ?, base_cx2 = ? where id_documento = ?",
                 {texto(GetParam().base1), texto(GetParam().base2), tipo("PD")});
    tr().commit();
    w->wf_configurar_tipo_de_documento(tipo("PD"));
    rt::test::processPosted();
    const auto& p = GetParam();
    EXPECT_EQ(w->dw_1->describe("b_relacionados.visible"), p.boton ? "1" : "0");
    EXPECT_EQ(w->dw_1->describe("version_cxx.visible").startsWith("1"), p.boton);
    EXPECT_EQ(!w->tab_cxx->isHidden(), p.tab);
    // The visible pages matter only while the tab is shown. When page 1 is hidden, the current
    // page must be index 1, or the user would face a page that is not there.
    if (p.tab) {
        EXPECT_EQ(w->tab_cxx->isTabVisible(0), p.pagina1);
        EXPECT_EQ(w->tab_cxx->isTabEnabled(0), p.pagina1);
        EXPECT_EQ(w->tab_cxx->isTabVisible(1), p.pagina2);
        if (!p.pagina1)
            EXPECT_EQ(w->tab_cxx->currentIndex(), 1);
    }
    // Checked even with the tab hidden: PB with CB hides the tab but keeps its second page
    // enabled.
    EXPECT_EQ(w->tab_cxx->isTabEnabled(1), p.pagina2);
    // A null mode is read as XX, the same as a mode that is not used.
    EXPECT_EQ(w->is_modo_cxx_1, p.base1 ? p.base1 : "XX");
    EXPECT_EQ(w->is_modo_cxx_2, p.base2 ? p.base2 : "XX");
}

// CA brings the button, the tab and page 1. XX with PA has no button and shows only page 2. PB
// with CB has the button but no tab, and two nulls bring out nothing.
INSTANTIATE_TEST_SUITE_P(
    Tipos, Modos,
    ::testing::Values(ModosCase{"CA_XX", "CA", "XX", true, true, true, false},
                      ModosCase{"XX_PA", "XX", "PA", false, true, false, true},
                      ModosCase{"PB_CB", "PB", "CB", true, false, false, true},
                      ModosCase{"nulos", nullptr, nullptr, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ventana, LosTiposDelDemoMuestranSusControles) {
    ASSERT_TRUE(abrir(7, "FV"));
    EXPECT_EQ(w->dw_1->describe("b_relacionados.visible"), "1");
    EXPECT_TRUE(w->dw_1->describe("version_cxx.visible").startsWith("1"));
    EXPECT_TRUE(w->tab_cxx->isHidden());
    // Setting up another type on the open window must undo the previous one: FV hides the tab and
    // CH shows it again with page 1 alone.
    w->wf_configurar_tipo_de_documento(tipo("CH"));
    EXPECT_FALSE(w->tab_cxx->isHidden());
    EXPECT_TRUE(w->tab_cxx->isTabVisible(0));
    EXPECT_FALSE(w->tab_cxx->isTabVisible(1));
    EXPECT_EQ(w->st_nombre_documento->text(), "Cheque / pago");
    // The CH type names the company's bank account: the payee setting is that account.
    EXPECT_FALSE(w->is_cuenta_bancaria.isEmpty());
    EXPECT_EQ(w->is_moneda_local, "GTQ");
}

TEST_F(Ventana, SinTipoNoHayConsultaYElColorEsRojo) {
    ASSERT_TRUE(abrir(7, "PD"));
    w->wf_configurar_tipo_de_documento("");
    // With no type to read, the colour falls back to 255 and the same number reaches the header's
    // rectangle, without an error box.
    EXPECT_EQ(w->il_color_tipo, 255);
    EXPECT_EQ(w->is_tipo_documento, "");
    EXPECT_EQ(w->dw_1->describe("r_color_del_documento_izq.brush.color"), "255");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// --- protection ---------------------------------------------------------------------------------

struct ProteccionCase {
    const char* name;
    const char* modo;
    const char* nuevo;    // protect on the new row
    const char* guardado; // protect once saved
};

class Proteccion : public Ventana, public ::testing::WithParamInterface<ProteccionCase> {};

// The mode in usa_serie decides the protection by row status. With mode 1 the column gives 0,
// open, on the new row and 1, protected, once saved; mode 0 protects in both states and mode 2 in
// neither.
TEST_P(Proteccion, ModoPorFilaNuevaYGuardada) {
    ASSERT_TRUE(abrir(7, "PD"));
    tr().execute("update documentos set usa_serie = ? where id_documento = ?",
                 {GetParam().modo, tipo("PD")});
    tr().commit();
    w->wf_configurar_tipo_de_documento(tipo("PD"));
    nuevoDocumento();
    // The two lines balance, 1.00 on each side, because an entry that does not balance would not
    // be saved.
    agregarLinea("610103001", "1.00", "0.00");
    agregarLinea("110102001", "0.00", "1.00");
    EXPECT_EQ(propiedad("serie", "protect"), GetParam().nuevo);
    ASSERT_TRUE(w->wf_salvar());
    // The flip comes from the row status alone, with no further call.
    EXPECT_EQ(propiedad("serie", "protect"), GetParam().guardado);
    // In mode 1 the saved row's column also takes the window's own background colour, so it no
    // longer looks like a field to fill in.
    if (QString(GetParam().modo) == "1")
        EXPECT_EQ(propiedad("serie", "background.color"), w->dw_1->describe("datawindow.color"));
}

INSTANTIATE_TEST_SUITE_P(Modos, Proteccion,
                         ::testing::Values(ProteccionCase{"nunca", "0", "1", "1"},
                                           ProteccionCase{"solo_nuevos", "1", "0", "1"},
                                           ProteccionCase{"siempre", "2", "0", "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The flag is compared exactly, so a small s means not required. The property's name follows the
// column's edit style: edit for descripcion and editmask for fecha.
TEST_F(Ventana, RequeridoSoloConSMayuscula) {
    ASSERT_TRUE(abrir(7, "PD"));
    w->wf_columna_requerida(w->dw_1, "descripcion", "s");
    EXPECT_EQ(w->dw_1->describe("descripcion.edit.required").toLower(), "no");
    w->wf_columna_requerida(w->dw_1, "descripcion", "S");
    EXPECT_EQ(w->dw_1->describe("descripcion.edit.required").toLower(), "yes");
    w->wf_columna_requerida(w->dw_1, "fecha", "S");
    EXPECT_EQ(w->dw_1->describe("fecha.editmask.required").toLower(), "yes");
}

// --- new document, stamp, keys ----------------------------------------------------------------------

TEST_F(Ventana, LaMarcaDeSesionAUnaHoraFija) {
    // The stamp is two digits each for year, month, day, hour, minute and second, then the first
    // digit of the milliseconds, a point and all three digits. So 234 ms ends in 2.234 and 45 ms
    // in 0.045.
    EXPECT_EQ(w_documentos_contables::marcaDeSesion(
                  QDateTime(QDate(2025, 1, 2), QTime(9, 5, 7, 45))),
              "2501020905070.045");
    EXPECT_EQ(w_documentos_contables::marcaDeSesion(
                  QDateTime(QDate(2024, 3, 15), QTime(15, 30, 45, 234))),
              "2403151530452.234");
}

TEST_F(Ventana, NuevoDocumentoTomaSusValoresIniciales) {
    ASSERT_TRUE(abrir(7, "FV"));
    w->triggerEvent("ue_nuevo");
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    // Column 0 asks for the status of the whole row. Filling in the initial values must leave it
    // New, so that an untouched document does not count as changed.
    EXPECT_EQ(w->dw_1->getItemStatus(1, 0), rt::ItemStatus::New);
    EXPECT_FALSE(w->dw_1->getItem(1, "id_documento_contable").isNull());
    EXPECT_EQ(w->dw_1->getItem(1, "usuario").toString(), "admin");
    EXPECT_EQ(w->dw_1->getItem(1, "estado").toString(), "1");
    EXPECT_EQ(w->dw_1->getItem(1, "estado_del_documento").toString(), "1");
    EXPECT_EQ(w->dw_1->getItem(1, "forma_que_afecta_iva").toString(), "1");
    EXPECT_EQ(w->dw_1->getItem(1, "idf_documento").toString().trimmed(), tipo("FV"));
    EXPECT_EQ(w->dw_1->getItem(1, "tipo_fiscal").toString(), "DTE:FACT");
    EXPECT_EQ(w->dw_1->getItem(1, "idf_moneda").toString(), "GTQ");
    EXPECT_EQ(w->dw_1->getColumnName(), "fecha");
    // The stamp is 13 digits, a point and 3 digits, 17 characters in all.
    EXPECT_EQ(w->is_marca_de_sesion.size(), 17);
}

// The state of the header before a document is added, the answer to the question if one comes, and
// whether a new document takes its place.
struct AgregarCase {
    const char* name;
    bool modificar;
    int respuesta; // 0 = no question
    bool reemplaza;
};

class Agregar : public Ventana, public ::testing::WithParamInterface<AgregarCase> {};

TEST_P(Agregar, PreguntaSoloSiElEncabezadoCambio) {
    ASSERT_TRUE(abrir(7, "PD"));
    w->triggerEvent("ue_nuevo");
    if (GetParam().modificar)
        w->dw_1->setItem(1, "descripcion", rt::Value("Escrito"));
    // The document's key tells the two apart: if it is different afterwards, the header was
    // replaced.
    const QString antes = w->dw_1->getItem(1, "id_documento_contable").toString();
    // The M source makes the window ask with a message box, which dialogs can answer, and not with
    // the option window.
    w->is_bandera_edicion = "M";
    if (GetParam().respuesta)
        dialogs.answer("Usted ha solicitado agregar un documento", GetParam().respuesta);
    w->dw_1->triggerEvent("ue_agregar_fila");
    EXPECT_EQ(w->dw_1->getItem(1, "id_documento_contable").toString() != antes,
              GetParam().reemplaza);
}

// An untouched header is replaced without asking. After a change, answer 1 replaces it and answer
// 2 keeps it.
INSTANTIATE_TEST_SUITE_P(Estados, Agregar,
                         ::testing::Values(AgregarCase{"intacto", false, 0, true},
                                           AgregarCase{"cambiado_si", true, 1, true},
                                           AgregarCase{"cambiado_no", true, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TeclaCase {
    const char* name;
    int tecla;
    int banderas;
    bool salva;
};

class TeclasDeVentana : public Ventana, public ::testing::WithParamInterface<TeclaCase> {};

// Each binding needs exactly its modifiers.
TEST_P(TeclasDeVentana, SoloLaCombinacionExactaSalva) {
    ASSERT_TRUE(abrir(7, "PD"));
    w->triggerEvent("ue_nuevo");
    // The new document is still empty, so a save ends in this refusal. The refusal is the sign
    // that the key reached the save, and nothing is stored.
    if (GetParam().salva)
        dialogs.answer("No puedo continuar.  El registro del documento está vacío");
    tecla(w, GetParam().tecla, GetParam().banderas);
    EXPECT_EQ(dialogs.wasShown("El registro del documento está vacío"), GetParam().salva);
}

// Function keys are counted from F1, so F1 + 10 is F11, and letters from A. F11 with Shift, S with
// both modifiers and S alone must all do nothing.
INSTANTIATE_TEST_SUITE_P(
    Teclas, TeclasDeVentana,
    ::testing::Values(TeclaCase{"F11", rt::vk::F1 + 10, 0, true},
                      TeclaCase{"Ctrl_S", rt::vk::KeyA + ('S' - 'A'), 2, true},
                      TeclaCase{"Ctrl_1", rt::vk::Key0 + 1, 2, true},
                      TeclaCase{"Shift_F11", rt::vk::F1 + 10, 1, false},
                      TeclaCase{"Ctrl_Shift_S", rt::vk::KeyA + ('S' - 'A'), 3, false},
                      TeclaCase{"S_solo", rt::vk::KeyA + ('S' - 'A'), 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ventana, TeclasDelEncabezado) {
    ASSERT_TRUE(abrir(7, "PD"));
    // F4 adds a document from the key: the command source becomes "T".
    tecla(w->dw_1, rt::vk::F1 + 3, 0);
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->is_bandera_edicion, "T");
    // Shift and Ctrl together: nothing.
    tecla(w->dw_1, rt::vk::KeyA + ('S' - 'A'), 3);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Ctrl+S in the header saves (the empty header is refused).
    dialogs.answer("El registro del documento está vacío");
    tecla(w->dw_1, rt::vk::KeyA + ('S' - 'A'), 2);
    EXPECT_EQ(dialogs.count("El registro del documento está vacío"), 1);
}

// Ctrl+digit pressed as the keyboard does, with the focus in the header's field or in the
// journal's cell: its button is pressed once (the header's key event, then the window's, ran it
// two and three times).
struct BotonPorTecla {
    const char* name;
    Qt::Key tecla;
    const char* evento;
    bool enDiario;
};

class BotonesPorTeclado : public Ventana, public ::testing::WithParamInterface<BotonPorTecla> {};

TEST_P(BotonesPorTeclado, CadaTeclaPulsaSuBotonUnaVez) {
    const BotonPorTecla& c = GetParam();
    ASSERT_TRUE(abrir(7, "PD"));
    nuevoDocumento();
    // The journal needs a line, otherwise there would be no cell in debe to take the key.
    ASSERT_GE(agregarLinea("610103001", "10.00", nullptr), 1);
    int veces = 0;
    // The handler on the event counts the runs, so a key handled by both the list and the window
    // would give 2.
    w->on(c.evento, [&veces](const rt::Args&) {
        ++veces;
        return rt::Value();
    });
    QWidget* ventana = w->widget()->window();
    // Focus works only in a window that is shown and active, so this comes before any focus is
    // set.
    ventana->show();
    ventana->activateWindow();
    rt::DataWindow* dw = c.enDiario ? w->dw_2 : w->dw_1;
    // Focus, row and column are set and the queue drained before the cell is looked up, because
    // the edit widget belongs to the current column.
    dw->setFocus();
    dw->setRow(1);
    dw->setColumn(c.enDiario ? "debe" : "descripcion");
    rt::test::processPosted();
    // Where the keyboard sends it: the open cell, else the data window.
    QWidget* foco = dw->editWidget() ? dw->editWidget() : dw->widget();
    // This is a real press through Qt, which passes along the same chain of widgets as the user's
    // own, unlike the helper tecla.
    QTest::keyClick(foco, c.tecla, Qt::ControlModifier);
    rt::test::processPosted();
    EXPECT_EQ(veces, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Teclas, BotonesPorTeclado,
    ::testing::Values(BotonPorTecla{"Ctrl1Encabezado", Qt::Key_1, "ue_salvar", false},
                      BotonPorTecla{"Ctrl5Encabezado", Qt::Key_5, "ue_eliminar", false},
                      BotonPorTecla{"Ctrl6Encabezado", Qt::Key_6, "ue_anular", false},
                      BotonPorTecla{"Ctrl8Encabezado", Qt::Key_8, "ue_copiar", false},
                      BotonPorTecla{"Ctrl1Diario", Qt::Key_1, "ue_salvar", true},
                      BotonPorTecla{"Ctrl5Diario", Qt::Key_5, "ue_eliminar", true},
                      BotonPorTecla{"Ctrl6Diario", Qt::Key_6, "ue_anular", true},
                      BotonPorTecla{"Ctrl8Diario", Qt::Key_8, "ue_copiar", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ventana, LosBotonesTienenSusEventosYAyudas) {
    ASSERT_TRUE(abrir(7, "PD"));
    const char* eventos[] = {"ue_salvar", "ue_abrir", "ue_nuevo", "ue_limpiar", "ue_eliminar",
                             "ue_anular", "ue_eliminar_detalle", "ue_copiar", "ue_imprimir2",
                             "ue_imprimir", "ue_fel", "ue_otras_opciones", "ue_ayuda"};
    // The buttons count from 1 and the array from 0. Their order is part of the check, because the
    // digit keys and uf_pulsar_boton pick a button by its number.
    for (int i = 1; i <= 13; ++i) {
        EXPECT_EQ(w->uo_botones->registro(i).evento, eventos[i - 1]) << i;
        EXPECT_FALSE(!w->uo_botones->boton(i)->visible()) << i;
    }
    // Buttons 14 to 20 exist on the control but have no use in this window, so they must be
    // hidden.
    for (int i = 14; i <= 20; ++i)
        EXPECT_TRUE(!w->uo_botones->boton(i)->visible()) << i;
    EXPECT_EQ(w->uo_botones->boton(1)->tipText(), "Salvar                [F11]");
    EXPECT_EQ(w->uo_botones->boton(9)->tipText(), "Imprimir                [F12]");
}

// --- save question, clear, open ------------------------------------------------------------------

TEST_F(Ventana, LaPreguntaDeSalvarTomaLaFormaDelOrigen) {
    ASSERT_TRUE(abrir(7, "PD"));
    nuevoDocumento();
    w->is_bandera_edicion = "M";
    // Two answers are queued for two questions. The same answer 2 returns 1 when the argument is
    // false and -1 when it is true.
    dialogs.answer("Hay cambios que no se han salvado", 2).answer("Hay cambios que no se han salvado", 2);
    EXPECT_EQ(w->wf_preguntar_salvar(false), 1);
    EXPECT_EQ(dialogs.shown().last().defaultButton, 1);
    EXPECT_EQ(w->wf_preguntar_salvar(true) , -1);
    // With the source T the question comes in the option window, so the box answers above no
    // longer apply and a responder takes their place.
    w->is_bandera_edicion = "T";
    opcion(2);
    EXPECT_EQ(w->wf_preguntar_salvar(false), 1);
    EXPECT_TRUE(responses.opened().contains("w_mas_o_menos"));
}

TEST_F(Ventana, UnSalvadoFallidoDetieneAlQuePregunta) {
    ASSERT_TRUE(abrir(7, "PD"));
    nuevoDocumento();
    // A single debit of 3.00 with no credit cannot balance, which makes the save fail after the
    // user has agreed to it.
    agregarLinea("610103001", "3.00", "0.00");
    w->is_bandera_edicion = "M";
    // The boxes come in this order: the question, the reason for the refusal, and the notice that
    // the document was not saved.
    dialogs.answer("Hay cambios que no se han salvado", 1)
        .answer("El asiento contable no cuadra")
        .answer("No se pudo salvar el documento actual");
    // The -1 tells the caller to stop; otherwise it would go on and lose the changes that could
    // not be stored.
    EXPECT_EQ(w->wf_preguntar_salvar(false), -1);
}

TEST_F(Ventana, LimpiarYCambiarDeTipoVacianAmbasListas) {
    ASSERT_TRUE(abrir(7, "CH"));
    w->triggerEvent("ue_nuevo");
    // Row 0 asks for the new row at the end, so this also works on an empty list.
    w->dw_cxx_1->insertRow(0);
    w->dw_cxx_2->insertRow(0);
    w->triggerEvent("ue_limpiar");
    // No count can be negative, so a sum of 0 means that all three lists are empty.
    EXPECT_EQ(w->dw_cxx_1->rowCount() + w->dw_cxx_2->rowCount() + w->dw_1->rowCount(), 0);
    w->triggerEvent("ue_nuevo");
    // The second list is filled again although the CH type does not show it: a change of type must
    // empty the hidden list as well.
    w->dw_cxx_2->insertRow(0);
    responses.on("w_seleccion_tipo_de_documento",
                 [this](rt::Window* v) { rt::closeWithReturn(v, rt::Value(tipo("PD"))); });
    w->triggerEvent("ue_seleccionar_documento");
    EXPECT_EQ(w->dw_cxx_2->rowCount(), 0);
    EXPECT_EQ(w->is_tipo_documento, tipo("PD"));
}

TEST_F(Ventana, AbrirPasaPeriodoTipoYLlaveYPreguntaAntes) {
    ASSERT_TRUE(abrir(7, "PD"));
    const QString doc = documentoGuardado("Uno");
    w->wf_cargar_documento(doc);
    QString parametro;
    responses.on("w_seleccion_documento_contable", [&](rt::Window* v) {
        // Read inside the responder, while the message still holds what the window passed to the
        // chooser.
        parametro = rt::message().stringParm;
        // An empty answer means that nothing was chosen, so the document on screen stays.
        rt::closeWithReturn(v, rt::Value(""));
    });
    w->triggerEvent("ue_abrir");
    // The parameter joins the keys of period, type and document with points, which lets the
    // chooser start on the present document.
    EXPECT_EQ(parametro, periodo(7) + "." + tipo("PD") + "." + doc);
    // With unsaved changes the save question comes first.
    w->dw_1->setItem(1, "descripcion", rt::Value("Cambio"));
    w->is_bandera_edicion = "M";
    dialogs.answer("Hay cambios que no se han salvado", 2);
    // The chooser opens a second time here, so it gets a new responder; the document on screen is
    // not saved, as the question was answered with 2.
    responses.on("w_seleccion_documento_contable",
                 [](rt::Window* v) { rt::closeWithReturn(v, rt::Value("")); });
    w->triggerEvent("ue_abrir");
    EXPECT_TRUE(dialogs.wasShown("Hay cambios que no se han salvado"));
}

TEST_F(Ventana, CerrarConCambiosEnListasOBorradosPregunta) {
    ASSERT_TRUE(abrir(7, "PD"));
    const QString doc = documentoGuardado("Uno");
    w->wf_cargar_documento(doc);
    // Only a journal line is deleted and the header stays as loaded, so the question must come
    // from counting the lists too.
    w->dw_2->deleteRow(1);
    dialogs.answer("¿Está seguro que desea abandonar y perder los cambios?", 2);
    // Closing gives -1 when the user stays and 1 when the window is gone. The changes survive the
    // first answer, which is why the second attempt asks again.
    EXPECT_EQ(rt::close(w), -1);
    EXPECT_TRUE(w->isOpen());
    dialogs.answer("¿Está seguro que desea abandonar y perder los cambios?", 1);
    EXPECT_EQ(rt::close(w), 1);
}

// --- void ----------------------------------------------------------------------------------------

struct AnularCase {
    const char* name;
    const char* estado;
    bool nuevo;
    bool reversion;
    int respuesta; // 0: no question
    const char* mensaje;
    bool anula;
};

class Anular : public Ventana, public ::testing::WithParamInterface<AnularCase> {};

TEST_P(Anular, EstadoReversionYRespuesta) {
    ASSERT_TRUE(abrir(7, "CH"));
    const auto& p = GetParam();
    if (p.nuevo) {
        nuevoDocumento();
    } else {
        const QString doc = documentoGuardado("A anular", 2, 1);
        // State and reversal are written straight to the database. The reversal points to the
        // document itself, since the test only needs the column to be filled.
        tr().execute("update documentos_contables set estado_del_documento = ?, "
                     "idf_documento_anulacion = ? where id_documento_contable = ?",
                     {p.estado, p.reversion ? rt::Value(doc) : rt::Value::null(rt::Value::Type::String),
                      doc});
        tr().commit();
        // An application of list 2 is added by hand, so that voiding has rows to clear there too.
        // It points to any other document of the books.
        tr().execute("insert into aplicaciones (id_aplicacion, idf_documento_aplicacion, "
                     "idf_documento_aplicado, cxx, valor) values ('apl-lista-2', ?, "
                     "(select min(id_documento_contable) from documentos_contables "
                     "where id_documento_contable <> ?), '2', 5)",
                     {doc, doc});
        tr().commit();
        // The window is loaded after the writing, because it would not see those changes
        // otherwise.
        w->wf_cargar_documento(doc);
        ASSERT_EQ(w->dw_cxx_2->rowCount(), 1);
    }
    if (p.mensaje)
        dialogs.answer(p.mensaje);
    if (p.respuesta)
        dialogs.answer("Operación delicada...", p.respuesta);
    // With true the confirmation is a message box; with false, as in the test of the option
    // window, it is that window.
    w->wf_anular(true);
    // Only a change from 1 to 2 counts as voiding. The document that starts at 2 reads 2
    // afterwards too, and the second half of the test keeps it from passing as voided.
    EXPECT_EQ(w->dw_1->getItem(1, "estado_del_documento").toString() == "2" && p.estado[0] == '1',
              p.anula);
    if (p.anula) {
        EXPECT_EQ(w->dw_2->rowCount() + w->dw_cxx_1->rowCount() + w->dw_cxx_2->rowCount(), 0);
        EXPECT_TRUE(w->dw_1->getItem(1, "valor").toDecimal().isZero());
        // Voiding changes the window alone. The save carries it to the database, where the
        // applications must be gone and the document must stay with state 2 and value 0.
        ASSERT_TRUE(w->wf_salvar());
        const QString doc = w->dw_1->getItem(1, "id_documento_contable").toString();
        EXPECT_EQ(contar("select count(*) from aplicaciones where idf_documento_aplicacion = ?",
                         {doc}),
                  0);
        EXPECT_EQ(contar("select count(*) from documentos_contables where estado_del_documento "
                         "= '2' and valor = 0 and id_documento_contable = ?",
                         {doc}),
                  1);
    }
}

// Answer 1 voids and answer 2 leaves the document. One not yet saved or one with a reversal gets
// its notice without a question, and one already voided gets neither.
INSTANTIATE_TEST_SUITE_P(
    Casos, Anular,
    ::testing::Values(
        AnularCase{"vigente_si", "1", false, false, 1, nullptr, true},
        AnularCase{"vigente_no", "1", false, false, 2, nullptr, false},
        AnularCase{"nuevo", "1", true, false, 0, "No puedo anular  un documento que no ha sido grabado",
                   false},
        AnularCase{"con_reversion", "1", false, true, 0,
                   "No puedo anular un documento que tiene reversión", false},
        AnularCase{"ya_anulado", "2", false, false, 0, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the first option of the option window voids; closing it or any other choice does not.
TEST_F(Ventana, LaVentanaDeOpcionesSoloAnulaConLaPrimera) {
    ASSERT_TRUE(abrir(7, "PD"));
    const QString doc = documentoGuardado("Con opciones");
    w->wf_cargar_documento(doc);
    // Option 3 comes first and must leave the state at 1, so the same document can then be voided
    // with option 1.
    opcion(3);
    w->wf_anular(false);
    EXPECT_EQ(w->dw_1->getItem(1, "estado_del_documento").toString(), "1");
    opcion(1);
    w->wf_anular(false);
    EXPECT_EQ(w->dw_1->getItem(1, "estado_del_documento").toString(), "2");
}

// --- delete rights --------------------------------------------------------------------------------

struct DerechoCase {
    const char* name;
    const char* usuario;
    const char* nivel; // nullptr: no right row
    bool borra;
};

class Derechos : public Ventana, public ::testing::WithParamInterface<DerechoCase> {};

// The level is read for this user and company: 2 and 3 may delete, 4 and no level may not. The
// admin user may delete without any row of rights.
TEST_P(Derechos, SoloAdministradorYNiveles239) {
    ASSERT_TRUE(abrir(7, "PD"));
    const QString doc = documentoGuardado("Derechos");
    // The demo's own rights for this user are removed first, so the level of the case is the only
    // one that counts.
    tr().execute("delete from derechos_usuarios where idf_empresa = ? and idf_usuario = ?",
                 {demo, GetParam().usuario});
    if (GetParam().nivel)
        tr().execute("insert into derechos_usuarios (idf_empresa, idf_usuario, nivel) "
                     "values (?, ?, ?)",
                     {demo, GetParam().usuario, GetParam().nivel});
    tr().commit();
    // The user is a global, so it must be changed before the command that checks the rights.
    gs_usuario = GetParam().usuario;
    w->wf_cargar_documento(doc);
    // The allowed path meets a confirmation, answered with 1, and the refused one a notice. The
    // count of rows below tells whether the document is really gone.
    if (GetParam().borra)
        dialogs.answer("Eliminar documento", 1);
    else
        dialogs.answer("No puedo eliminar el documento");
    w->triggerEvent("ue_eliminar");
    rt::test::processPosted();
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {doc}),
              GetParam().borra ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Usuarios, Derechos,
                         ::testing::Values(DerechoCase{"admin", "admin", nullptr, true},
                                           DerechoCase{"nivel_2", "auxiliar", "2", true},
                                           DerechoCase{"nivel_3", "contador", "3", true},
                                           DerechoCase{"nivel_4", "auxiliar", "4", false},
                                           DerechoCase{"sin_nivel", "auxiliar", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ventana, NoSeBorraUnDocumentoAlQueOtrosAplican) {
    ASSERT_TRUE(abrir(7, "PD"));
    const QString base = documentoGuardado("Base");
    const QString pago = documentoGuardado("Pago");
    // The application makes pago depend on base. Deleting base would leave it pointing to nothing,
    // so base is the one loaded and refused.
    tr().execute("insert into aplicaciones (id_aplicacion, idf_documento_aplicacion, "
                 "idf_documento_aplicado, cxx, valor) values ('apl-prueba', ?, ?, '1', 10)",
                 {pago, base});
    tr().commit();
    w->wf_cargar_documento(base);
    dialogs.answer("No se puede borrar");
    w->triggerEvent("ue_eliminar");
    rt::test::processPosted();
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {base}),
              1);
}

// --- navigation -----------------------------------------------------------------------------------

TEST_F(Ventana, NavegacionPorNumeroDeAsientoYSusExtremos) {
    // A type without documents in July: the list holds only the three made here.
    ASSERT_TRUE(abrir(7, "PCA"));
    // Any other document of this type in July would shift the positions that the steps below rely
    // on.
    ASSERT_EQ(contar("select count(*) from documentos_contables where idf_periodo_mensual = ? "
                     "and idf_documento = ?",
                     {periodo(7), tipo("PCA")}),
              0);
    const QString a = documentoGuardado("A");
    const QString b = documentoGuardado("B");
    const QString c = documentoGuardado("C");
    // Next on an empty window: the list's second document.
    w->triggerEvent("ue_documento_proximo");
    rt::test::processPosted();
    // The key is trimmed before comparing, since the stored value may be padded with blanks.
    EXPECT_EQ(w->dw_1->getItem(1, "id_documento_contable").toString().trimmed(), b);
    w->triggerEvent("ue_documento_proximo");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_1->getItem(1, "id_documento_contable").toString().trimmed(), c);
    w->triggerEvent("ue_documento_proximo");
    rt::test::processPosted();
    // On the last document the step changes nothing, and the same holds below for going back from
    // the first.
    EXPECT_EQ(w->dw_1->getItem(1, "id_documento_contable").toString().trimmed(), c);
    w->wf_cargar_documento(a);
    w->triggerEvent("ue_documento_anterior");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_1->getItem(1, "id_documento_contable").toString().trimmed(), a);
    // A changed document asks first; No stays.
    w->dw_1->setItem(1, "descripcion", rt::Value("cambio"));
    // Registered just before the step: a changed document is asked about in the option window, and
    // option 2 is the refusal.
    opcion(2);
    w->triggerEvent("ue_documento_proximo");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_1->getItem(1, "id_documento_contable").toString().trimmed(), a);
    // A new document is never left by navigation.
    w->wf_cargar_documento(a);
    // The new document is compared by its own key, which it has from the start although it is not
    // yet stored.
    w->triggerEvent("ue_nuevo");
    const QString nuevo = w->dw_1->getItem(1, "id_documento_contable").toString();
    w->triggerEvent("ue_documento_anterior");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_1->getItem(1, "id_documento_contable").toString(), nuevo);
}

} // namespace

namespace {

// PgUp/PgDn ask about every change the closing question counts: a deleted journal line and an
// edited or deleted application are lost with the step as well.
struct CambioCase {
    const char* name;
    // The change is kept as a function because it needs the loaded window, which does not exist
    // when the table of cases is built.
    std::function<void(w_documentos_contables*)> cambiar;
    bool pregunta;
};

class NavegarConCambios : public Ventana, public ::testing::WithParamInterface<CambioCase> {};

TEST_P(NavegarConCambios, PreguntaComoAlCerrar) {
    ASSERT_TRUE(abrir(7, "PCA"));
    const QString a = documentoGuardado("A", 2, 1);
    const QString b = documentoGuardado("B", 2, 1);
    w->wf_cargar_documento(a);
    rt::test::processPosted();
    // The application edited or deleted by two of the cases must be there, or their change would
    // do nothing.
    ASSERT_EQ(w->dw_cxx_1->rowCount(), 1);
    GetParam().cambiar(w);
    // The window's own count of changes is checked apart from the key, so a failure shows whether
    // the counting or the asking is wrong.
    EXPECT_EQ(w->wf_filas_modificadas(), GetParam().pregunta);
    QStringList preguntas;
    // The responder stays in place for any number of openings, so a question asked twice shows up
    // as two entries and does not hang the test.
    responses.always("w_mas_o_menos", [&preguntas](rt::Window* v) {
        preguntas << "?";
        static_cast<w_mas_o_menos*>(v)->wf_elegir_opcion("2");
        rt::close(v);
    });
    QWidget* campo = w->dw_1->widget();
    w->dw_1->setFocus();
    rt::test::keyClick(campo, rt::vk::PageDown);
    rt::test::processPosted();
    EXPECT_EQ(preguntas.size(), GetParam().pregunta ? 1 : 0);
    // Answered No the document stays; with nothing to lose the step is made.
    EXPECT_EQ(w->dw_1->getItem(1, "id_documento_contable").toString().trimmed(),
              GetParam().pregunta ? a : b);
}

// Each case changes one thing: a journal line, an application or the header. The case without
// changes makes the step to the next document and asks nothing.
INSTANTIATE_TEST_SUITE_P(
    Cambios, NavegarConCambios,
    ::testing::Values(
        CambioCase{"sin_cambios", [](w_documentos_contables*) {}, false},
        CambioCase{"linea_borrada", [](w_documentos_contables* v) { v->dw_2->deleteRow(1); },
                   true},
        CambioCase{"aplicacion_editada",
                   [](w_documentos_contables* v) {
                       v->dw_cxx_1->setItem(1, "valor", rt::Value(rt::Decimal(60)));
                   },
                   true},
        CambioCase{"aplicacion_borrada",
                   [](w_documentos_contables* v) { v->dw_cxx_1->deleteRow(1); }, true},
        CambioCase{"encabezado_editado",
                   [](w_documentos_contables* v) {
                       v->dw_1->setItem(1, "descripcion", rt::Value("otra"));
                   },
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// F12 on a stored document, pressed in the header's field: while the printout is not part of
// the program the user reads so once; no error box, and no sheet opens.
TEST_F(Ventana, F12SinImpresionLoDiceUnaVez) {
    ASSERT_TRUE(abrir(7, "PD"));
    w->wf_cargar_documento(documentoGuardado("Impresa"));
    rt::test::processPosted();
    QWidget* ventana = w->widget()->window();
    ventana->show();
    ventana->activateWindow();
    w->dw_1->setFocus();
    w->dw_1->setColumn("descripcion");
    rt::test::processPosted();
    // The frame may not exist in the test, and then 0 stands for its sheets both before and after.
    const int hojas = gw_frame ? int(gw_frame->sheets().size()) : 0;
    dialogs.answer("todavía no está disponible");
    // The key goes to the open cell when there is one, as with a real user, else to the list
    // itself.
    QWidget* foco = w->dw_1->editWidget() ? w->dw_1->editWidget() : w->dw_1->widget();
    QTest::keyClick(foco, Qt::Key_F12);
    rt::test::processPosted();
    EXPECT_EQ(dialogs.count("todavía no está disponible"), 1);
    EXPECT_FALSE(dialogs.wasShown("Error de ejecución"));
    // The global for the printout's window must stay empty, which shows that it was not opened
    // behind the notice.
    EXPECT_FALSE(gw_impresion_documento);
    EXPECT_EQ(gw_frame ? int(gw_frame->sheets().size()) : 0, hojas);
    // The alternative printout's button says the same.
    dialogs.answer("todavía no está disponible");
    // The button is pressed by its number. The count covers the whole test, so the second notice
    // brings it to 2.
    w->uo_botones->uf_pulsar_boton(9);
    rt::test::processPosted();
    EXPECT_EQ(dialogs.count("todavía no está disponible"), 2);
}

} // namespace

namespace {

// A key that opens a chooser, pressed where the user types: the chooser opens once (its
// release, lost while the chooser held the keyboard, makes no later key open it again) and the
// cursor is back in the field or cell it left, taking what is typed next.
struct SelectorCase {
    const char* name;
    bool enDiario;
    const char* columna;
    Qt::Key tecla;
    const char* selector;
};

class TeclaConSelector : public Ventana, public ::testing::WithParamInterface<SelectorCase> {};

TEST_P(TeclaConSelector, AbreUnaVezYElCursorVuelve) {
    const SelectorCase& c = GetParam();
    ASSERT_TRUE(abrir(7, "PD"));
    nuevoDocumento();
    ASSERT_GE(agregarLinea("610103001", "10.00", nullptr), 1);
    QWidget* ventana = w->widget()->window();
    ventana->show();
    // The cell can hold the focus only in a shown and active window, and the checks on focusWidget
    // below depend on it.
    ventana->activateWindow();
    rt::DataWindow* dw = c.enDiario ? w->dw_2 : w->dw_1;
    dw->setFocus();
    rt::test::processPosted();
    dw->setRow(1);
    dw->setColumn(c.columna);
    rt::test::processPosted();
    // These checks come before the key, so a cell that could not be opened is not mistaken for a
    // key that did nothing.
    ASSERT_EQ(dw->getColumnName(), c.columna);
    QWidget* celda = dw->editWidget();
    ASSERT_NE(celda, nullptr);
    ASSERT_TRUE(celda->isVisible());
    celda->setFocus();
    // It answers any number of openings with no choice, so an unwanted second one is recorded in
    // the list and caught below.
    responses.always(c.selector, [](rt::Window* v) { rt::closeWithReturn(v, rt::Value("")); });
    // Opening the window already used the type chooser, the same one that F9 opens, so only the
    // entries after this point are compared.
    const qsizetype antes = responses.opened().size();
    const auto abiertos = [&] { return responses.opened().mid(antes); };
    // The press alone: the platform drops the release while the chooser has the keyboard.
    QKeyEvent presion(QEvent::KeyPress, c.tecla, Qt::NoModifier);
    // Sent directly to the cell and handled before the call returns, so the chooser has opened and
    // closed by the time the queue is drained.
    QApplication::sendEvent(celda, &presion);
    rt::test::processPosted();
    EXPECT_EQ(abiertos(), QStringList{c.selector});
    EXPECT_EQ(dw->getColumnName(), c.columna);
    EXPECT_EQ(dw->getRow(), 1);
    ASSERT_NE(ventana->focusWidget(), nullptr);
    // The edit widget is asked for again and not taken from celda, since the list may have made a
    // new one while the chooser was open.
    EXPECT_EQ(ventana->focusWidget(), dw->editWidget());
    // The field is emptied first, so the text read at the end is just the two digits typed.
    dw->setText("");
    QTest::keyClicks(ventana->focusWidget(), "25");
    rt::test::processPosted();
    // The digits are the first keys after the lost release; if the list still held the old key as
    // pressed, they would open the chooser again.
    EXPECT_EQ(abiertos(), QStringList{c.selector});
    EXPECT_EQ(dw->getText(), "25");
}

// F9 opens the type chooser from either list. F2 depends on the column: cuenta in the journal
// opens the account chooser and nit in the header its own.
INSTANTIATE_TEST_SUITE_P(
    Teclas, TeclaConSelector,
    ::testing::Values(
        SelectorCase{"F9Diario", true, "debe", Qt::Key_F9, "w_seleccion_tipo_de_documento"},
        SelectorCase{"F9Encabezado", false, "descripcion", Qt::Key_F9,
                     "w_seleccion_tipo_de_documento"},
        SelectorCase{"F2CuentaDelDiario", true, "cuenta", Qt::Key_F2, "w_seleccion_cuenta"},
        SelectorCase{"F2NitDelEncabezado", false, "nit", Qt::Key_F2, "w_seleccion_nit"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
