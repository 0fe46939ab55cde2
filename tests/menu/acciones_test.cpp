/*
 * Runs the application's menu inside a started frame, with a demo company in the database and
 * scripted answers to the dialogs, and checks which items are enabled, which windows they open and
 * how company data is imported, exported and emptied. A test first creates the database, then sets
 * the user's level where it matters, logs in, chooses the company and starts the frame, since the
 * rights depend on those values at start. Windows opened by the items come from small test classes
 * registered by name, which are then looked up among the open windows. Answers are queued before
 * the action that shows the box.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "companion/core/globals.h"
#include "companion/core/n_menu_por_seleccion.h"
#include "menu/f_derechos_en_menu.h"
#include "menu/m_definicion.h"
#include "menu/m_file.h"
#include "menu/m_help.h"
#include "menu/m_operacion.h"
#include "menu/m_procesos.h"
#include "menu/m_resultados.h"
#include "menu/m_torvenalpc_frame.h"
#include "menu/m_torvenalpc_sheet.h"
#include "menu/rutinas_de_datos.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/registry.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"
#include "shell/w_torvenalpc_basesheet.h"
#include "shell/w_torvenalpc_frame.h"
#include "tests/shell/shell_support.h"

namespace {

// A window of a class that comes with a later part of the program: it only says it opened,
// with the string parameter it found.
class w_de_prueba : public rt::Window {
public:
    // The class name is set by hand because one C++ class serves many registered names, and
    // abierta() finds a window by that name alone.
    explicit w_de_prueba(const QString& clase) {
        setClassName(clase);
        on(QStringLiteral("open"), [this](const rt::Args&) {
            parametro = rt::message().stringParm;
            return rt::Value();
        });
    }
    // Copied during the open event, because rt::message() is shared and a later open may overwrite
    // its string.
    QString parametro;
};

// Derives from the real base sheet so that it comes with a sheet menu, which the rights tests read
// through activeSheet()->menu(). It has no parametro, so Destinos skips the parameter check for
// sheets.
class w_hoja_de_prueba : public w_torvenalpc_basesheet {
public:
    explicit w_hoja_de_prueba(const QString& clase) { setClassName(clase); }
};

// An existing registration is left alone, so a real class takes precedence and repeated calls with
// one name do no harm. The factory captures clase by value because it runs long after this call
// has returned.
void registrarSiFalta(const QString& clase, bool hoja = false) {
    if (rt::ClassRegistry::contains(clase))
        return;
    if (hoja)
        rt::ClassRegistry::registerClass(clase, [clase] { return new w_hoja_de_prueba(clase); });
    else
        rt::ClassRegistry::registerClass(clase, [clase] { return new w_de_prueba(clase); });
}

// Returns the first open window with that class name, or nullptr if there is none. A test that
// opens the same class twice must close the first window before looking for the second.
rt::Window* abierta(const QString& clase) {
    for (rt::Window* w : rt::openWindows()) {
        if (w->className() == clase)
            return w;
    }
    return nullptr;
}

class MenuEnMarco : public ShellTest {
protected:
    // The usual start for tests that need no special level. The ASSERT here only leaves this
    // helper, not the calling test, so after a failed start menu is still null when the test goes
    // on.
    void arrancar(const QString& usuario = QStringLiteral("admin")) {
        makeDatabase();
        empresa = demoCompany();
        loginAs(usuario);
        chooseCompany(empresa);
        start();
        ASSERT_NE(frame(), nullptr);
        menu = frame()->menuFrame();
    }
    // Sets the user's level in empresa, creating the user if needed; the upserts let a test call
    // it again to change the level. A null valor deletes the user's access rows in every company,
    // not just in empresa. The change is committed before the menu code reads it.
    void nivel(const QString& usuario, const QString& valor) {
        rt::Transaction& t = db->transaction();
        t.execute("update or insert into usuarios (id_usuario, nombre) values (?, ?) "
                  "matching (id_usuario)",
                  {usuario, usuario});
        if (valor.isNull())
            t.execute("delete from derechos_usuarios where idf_usuario = ?", {usuario});
        else
            t.execute("update or insert into derechos_usuarios (idf_empresa, idf_usuario, nivel) "
                      "values (?, ?, ?) matching (idf_empresa, idf_usuario)",
                      {empresa, usuario, valor});
        ASSERT_EQ(t.sqlCode(), 0) << qPrintable(t.sqlErrText());
        ASSERT_TRUE(t.commit());
    }
    // For queries that yield one number. The commit ends the transaction the select ran in, so no
    // read stays open between the steps of a test.
    long contar(const QString& sql) {
        rt::Value n;
        db->transaction().selectInto(sql, {}, {&n});
        db->transaction().commit();
        return long(n.toInt());
    }
    // Id of the demo company. nivel() writes access rows for it, so it must be set before a level
    // is given.
    QString empresa;
    // Filled by arrancar() only. Tests that start the frame themselves, to set a level first, use
    // frame()->menuFrame() instead.
    m_torvenalpc_frame* menu = nullptr;
};

// --- rights ------------------------------------------------------------------------------

struct Derecho {
    // Becomes the suffix of the gtest name, so it must be unique in the list and hold only
    // letters, digits or underscores.
    const char* nombre;
    const char* usuario;
    const char* nivel; // nullptr: no level in the company
    bool seis;         // the six groups every restricted user loses
    bool exportar;     // export and emptying
    // Like the two flags above, true means the group is lost, not granted.
    bool catalogos;
};

class Derechos : public MenuEnMarco, public ::testing::WithParamInterface<Derecho> {};

// The enabled state of each group's items, read on one menu.
void revisar(m_torvenalpc_frame* m, const Derecho& c, const char* cual) {
    // revisar() runs three times in one test, and the trace tells which menu a failed line belongs
    // to.
    SCOPED_TRACE(cual);
    // Turns "lost" into the expected enabled state. Nivel1 is {true, false, false}, so seis
    // becomes false while exp and cat become true.
    const bool seis = !c.seis, exp = !c.exportar, cat = !c.catalogos;
    EXPECT_EQ(m->m_definicion->m_asignaciondederechos->enabled(), seis);
    EXPECT_EQ(m->m_definicion->m_usuarios->enabled(), seis);
    EXPECT_EQ(m->m_file->m_eliminarunatotalmenteunaempresa->enabled(), seis);
    EXPECT_EQ(m->m_help->m_sql->enabled(), seis);
    EXPECT_EQ(m->m_resultados->m_monitoreodeladministrador->enabled(), seis);
    EXPECT_EQ(m->m_file->m_backupexterno->enabled(), seis);
    // This item belongs to two groups and is on only if neither is lost. With level 4 the
    // catalogues stay on, yet this one is off because the six groups are lost.
    EXPECT_EQ(m->m_definicion->m_nomenclatura->enabled(), seis && cat);
    EXPECT_EQ(m->m_procesos->m_cambiardetalles->enabled(), seis);
    EXPECT_EQ(m->m_file->m_exportarlosdatosdeunaempresa->enabled(), exp);
    EXPECT_EQ(m->m_file->m_vaciadototaldelosdatos->enabled(), exp);
    EXPECT_EQ(m->m_definicion->m_monedas->enabled(), cat);
    EXPECT_EQ(m->m_definicion->m_cuentascontablesdeadministraciontributaria->enabled(), cat);
    EXPECT_EQ(m->m_definicion->m_crearyredefinirempresas->enabled(), cat);
    EXPECT_EQ(m->m_definicion->m_sucursalesenfuturasversiones->enabled(), cat);
    EXPECT_EQ(m->m_definicion->m_periodoscontables->enabled(), cat);
    EXPECT_EQ(m->m_definicion->m_tablasderetencionisr->enabled(), cat);
    // Never touched by the rights.
    EXPECT_TRUE(m->m_operacion->m_formularios->enabled());
    // These controls catch a change that switches off a whole menu instead of the listed items.
    EXPECT_TRUE(m->m_definicion->m_configuracion_af->enabled());
    EXPECT_TRUE(m->m_file->m_importarlosdatosdeunaempresa->enabled());
    EXPECT_TRUE(m->m_definicion->m_cuentasparaconciliacioncuadratica->enabled());
}

// Does the steps of arrancar() itself, because the level has to be written after the company
// exists and before the login. The same expectations are then checked on the frame's menu, on a
// sheet's menu and after a second pass of the rights.
TEST_P(Derechos, GruposApagadosEnMarcoYHoja) {
    const Derecho& c = GetParam();
    makeDatabase();
    empresa = demoCompany();
    const QString usuario = QString::fromLatin1(c.usuario);
    // A null level for another user becomes a null QString, which removes the access row. For
    // admin without a level nothing is written, and the rows of the demo data stand.
    if (usuario != "admin" || c.nivel)
        nivel(usuario, c.nivel ? QString::fromLatin1(c.nivel) : QString());
    loginAs(usuario);
    chooseCompany(empresa);
    start();
    ASSERT_NE(frame(), nullptr);
    revisar(frame()->menuFrame(), c, "menú del marco");

    registrarSiFalta("w_hoja_derechos", true);
    ASSERT_EQ(frame()->wf_abrir_ventana("w_hoja_derechos"), 1);
    // Lets posted work finish before the active sheet and its menu are read.
    rt::test::processPosted();
    // The sheet's menu is reached through the frame menu's type, which is what lets revisar() take
    // both. The class name below proves that it is the sheet's own menu and not the frame's.
    auto* hoja = dynamic_cast<m_torvenalpc_frame*>(frame()->activeSheet()->menu());
    ASSERT_NE(hoja, nullptr);
    EXPECT_EQ(hoja->className(), "m_torvenalpc_sheet");
    revisar(hoja, c, "menú de la hoja");
    // Applying the rights again changes nothing.
    f_derechos_en_menu(hoja, gs_id_empresa, gs_usuario);
    revisar(hoja, c, "otra vez");
}

// Admin is given level 5 and still loses nothing, so the user name outweighs the level. For ana, 9
// loses nothing, 3 and 4 lose the six groups and the export, 5 loses the catalogues as well, and 1
// loses only the six groups.
INSTANTIATE_TEST_SUITE_P(Menu, Derechos,
                         ::testing::Values(Derecho{"AdminNivel5", "admin", "5", false, false,
                                                   false},
                                           Derecho{"Nivel9", "ana", "9", false, false, false},
                                           Derecho{"Nivel3", "ana", "3", true, true, false},
                                           Derecho{"Nivel4", "ana", "4", true, true, false},
                                           Derecho{"Nivel5", "ana", "5", true, true, true},
                                           Derecho{"Nivel1", "ana", "1", true, false, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A user with no access row in the chosen company does not enter it: nothing of it is enabled,
// nor the groups every restricted user loses.
TEST_F(MenuEnMarco, SinNivelNoEntraEnLaEmpresa) {
    makeDatabase();
    empresa = demoCompany();
    // The null level removes the access row, while the chooser still hands back the company, so
    // the refusal has to come from the rights and not from an empty choice.
    nivel("ana", QString());
    loginAs("ana");
    chooseCompany(empresa);
    // Queued before start(), because the box comes up while the frame is starting.
    dialogs.answer("No tiene acceso a la empresa elegida");
    start();
    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(dialogs.wasShown("No tiene acceso a la empresa elegida"));
    // The id chosen a moment ago must be emptied too, or later code would go on working in the
    // refused company.
    EXPECT_TRUE(gs_id_empresa.isEmpty());
    m_torvenalpc_frame* m = frame()->menuFrame();
    EXPECT_FALSE(m->m_operacion->m_ingresodedocumentos->enabled());
    EXPECT_FALSE(m->m_definicion->m_asignaciondederechos->enabled());
    EXPECT_FALSE(m->m_definicion->m_usuarios->enabled());
    EXPECT_FALSE(m->m_help->m_sql->enabled());
    EXPECT_FALSE(m->m_procesos->m_cambiardetalles->enabled());
}

// A company change re-applies the rights to the sheets already open, and the tagged items of
// the frame follow the new level while the untagged ones keep their restriction.
TEST_F(MenuEnMarco, CambioDeEmpresaRestringeHojasAbiertas) {
    makeDatabase();
    empresa = demoCompany();
    // Level 9 first, so that the sheet opens with its catalogues on and the later loss can be
    // seen.
    nivel("ana", "9");
    loginAs("ana");
    chooseCompany(empresa);
    start();
    ASSERT_NE(frame(), nullptr);
    registrarSiFalta("w_hoja_derechos", true);
    ASSERT_EQ(frame()->wf_abrir_ventana("w_hoja_derechos"), 1);
    rt::test::processPosted();
    auto* hoja = dynamic_cast<m_torvenalpc_frame*>(frame()->activeSheet()->menu());
    ASSERT_NE(hoja, nullptr);
    EXPECT_TRUE(hoja->m_definicion->m_monedas->enabled());

    nivel("ana", "5");
    // The event asks for the company again, so a new choice is queued each time. Choosing the same
    // company is enough to have the new level read.
    chooseCompany(empresa);
    frame()->triggerEvent("ue_seleccionar_empresa");
    // The sheet was opened under level 9 and is not reopened, so its items can only go off if the
    // event reaches sheets that are already open.
    EXPECT_FALSE(hoja->m_definicion->m_monedas->enabled());
    EXPECT_FALSE(hoja->m_definicion->m_usuarios->enabled());
    EXPECT_FALSE(frame()->menuFrame()->m_definicion->m_monedas->enabled());

    nivel("ana", "9");
    chooseCompany(empresa);
    frame()->triggerEvent("ue_seleccionar_empresa");
    // Going from 5 back to 9 does not undo everything: m_sucursalesenfuturasversiones and
    // m_nomenclatura come back, while m_monedas and m_usuarios stay off from the pass at level 5.
    m_torvenalpc_frame* m = frame()->menuFrame();
    EXPECT_TRUE(m->m_definicion->m_sucursalesenfuturasversiones->enabled());
    EXPECT_TRUE(m->m_definicion->m_nomenclatura->enabled());
    EXPECT_FALSE(m->m_definicion->m_monedas->enabled());
    EXPECT_FALSE(m->m_definicion->m_usuarios->enabled());
}

// An access row removed while the user works: the next company action leaves the company,
// even a cancelled change, and neither the frame nor an open sheet keeps its items.
TEST_F(MenuEnMarco, SinAccesoLaEmpresaSeDejaEnLaSiguienteAccion) {
    makeDatabase();
    empresa = demoCompany();
    nivel("ana", "9");
    loginAs("ana");
    chooseCompany(empresa);
    start();
    ASSERT_NE(frame(), nullptr);
    ASSERT_EQ(gs_id_empresa, empresa);
    registrarSiFalta("w_hoja_derechos", true);
    ASSERT_EQ(frame()->wf_abrir_ventana("w_hoja_derechos"), 1);
    rt::test::processPosted();
    auto* hoja = dynamic_cast<m_torvenalpc_frame*>(frame()->activeSheet()->menu());
    ASSERT_NE(hoja, nullptr);
    // Proves that the item was on before the row is removed; without it the checks further down
    // could pass on a menu that was off from the start.
    ASSERT_TRUE(hoja->m_operacion->m_ingresodedocumentos->enabled());

    // Only the database changes here. gs_id_empresa still holds the company until the next company
    // action.
    nivel("ana", QString());
    // Applied while the company is still chosen, the rights leave nothing of it on.
    f_derechos_en_menu(hoja, empresa, gs_usuario);
    EXPECT_FALSE(hoja->m_operacion->m_ingresodedocumentos->enabled());
    EXPECT_FALSE(hoja->m_definicion->m_nomenclatura->enabled());
    EXPECT_FALSE(hoja->m_file->m_exportarlosdatosdeunaempresa->enabled());

    chooseCompany(QString()); // the change is cancelled
    // The box is expected although the chooser returns nothing: a cancelled change goes back to
    // the current company, whose access is then found missing.
    dialogs.answer("No tiene acceso a la empresa elegida");
    frame()->triggerEvent("ue_seleccionar_empresa");
    EXPECT_TRUE(dialogs.wasShown("No tiene acceso a la empresa elegida"));
    EXPECT_TRUE(gs_id_empresa.isEmpty());
    EXPECT_FALSE(frame()->menuFrame()->m_operacion->m_ingresodedocumentos->enabled());
    EXPECT_FALSE(hoja->m_operacion->m_ingresodedocumentos->enabled());
    EXPECT_FALSE(hoja->m_definicion->m_asignaciondederechos->enabled());
}

// Fault pinned: the selection menu must not run what a disabled parent keeps out of reach.
TEST_F(MenuEnMarco, MenuPorSeleccionNoOfreceLoDeUnPadreApagado) {
    arrancar();
    // Builds the selection menu afresh on each call, so the list shows the enabled state of that
    // moment. The texts are gathered from two levels, the groups and the items inside them.
    auto listado = [this] {
        n_menu_por_seleccion s;
        s.of_asignar_menu(menu);
        auto popup = s.of_construir_menu();
        QStringList t;
        for (rt::MenuItem* g : popup->items())
            for (rt::MenuItem* i : g->items())
                t << i->text();
        return t;
    };
    // Found here first, so its absence after the next call is due to that call and not to a
    // misspelt text.
    EXPECT_TRUE(listado().contains("Sacar backup externo"));
    // Switches the administration items off between the two listings; nothing else changes.
    menu->mf_habilitar_administracion(false);
    const QStringList t = listado();
    EXPECT_FALSE(t.contains("Sacar backup externo"));
    EXPECT_FALSE(t.contains("Listados y estadísticas de 'Comercial Demostración'"));
    EXPECT_FALSE(t.contains("Comandos SQL")); // SMVISIBLE=N
}

// --- what the items reach ------------------------------------------------------------------

struct Destino {
    const char* nombre;
    // Only the part after the slash is looked up; the top menu is there for the reader.
    const char* ruta; // top menu / item
    const char* clase;
    // Decides which test class is registered, and also whether the opened window must be among the
    // frame's sheets.
    bool hoja; // through the frame's wf_abrir_ventana
};

class Destinos : public MenuEnMarco, public ::testing::WithParamInterface<Destino> {};

// Registers the target class if needed, chooses the item and expects a window of exactly that
// class, as a sheet or as a plain window according to the table.
TEST_P(Destinos, AbreSuVentanaPorNombreDeClase) {
    const Destino& c = GetParam();
    const QString clase = QString::fromLatin1(c.clase);
    registrarSiFalta(clase, c.hoja);
    arrancar();
    // A known leftover value: if it is still there in the open event, the item passed no parameter
    // of its own.
    rt::message().stringParm = QStringLiteral("viejo");
    // section('/', 1) keeps what follows the first slash, so
    // "m_file/m_eliminarunatotalmenteunaempresa" gives "m_eliminarunatotalmenteunaempresa". The
    // path is read as UTF-8 because many names carry accents.
    rt::MenuItem* item = menu->find(QString::fromUtf8(c.ruta).section('/', 1));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->choose());
    // An item may post the opening instead of doing it inside choose(), so the queue is emptied
    // before the window is looked up.
    rt::test::processPosted();
    rt::Window* w = abierta(clase);
    ASSERT_NE(w, nullptr) << c.clase;
    EXPECT_EQ(frame()->sheets().contains(w), c.hoja);
    // The cast gives null for sheets and for real classes registered under the name; those are
    // checked for opening only.
    if (auto* p = dynamic_cast<w_de_prueba*>(w)) {
        // Only the customers window is handed an empty parameter; the others find it as it was.
        EXPECT_EQ(p->parametro, clase == "w_clientes_y_proveedores" ? "" : "viejo");
    }
}

// The paths use the items' class names, accents included, which differ from the C++ members:
// "m_definición" is the member m_definicion. A new item needs its own row here, with a plain
// nombre, since gtest names do not take accents or slashes.
INSTANTIATE_TEST_SUITE_P(
    Menu, Destinos,
    ::testing::Values(
        Destino{"Eliminar", "m_file/m_eliminarunatotalmenteunaempresa", "w_eliminar_empresa",
                false},
        Destino{"Clientes", "m_definición/m_clientesyproveedores", "w_clientes_y_proveedores",
                false},
        Destino{"Monedas", "m_definición/m_monedas", "w_monedas", false},
        Destino{"Puc", "m_definición/m_cuentascontablesdeadministracióntributaria",
                "w_cuentas_puc_sat", false},
        Destino{"Cuadraticas", "m_definición/m_cuentasparaconciliacióncuadrática",
                "w_cuentas_cuadraticas", false},
        Destino{"TablasIsr", "m_definición/m_tablasderetencionisr", "w_tablas_retencion_isr",
                false},
        Destino{"Empresas", "m_definición/m_crearyredefinirempresas", "w_empresas", false},
        Destino{"Sucursales", "m_definición/m_sucursalesenfuturasversiones", "w_sucursales", false},
        Destino{"Cuentas", "m_definición/m_nomenclatura", "w_cuentas_contables", false},
        Destino{"Bancarias", "m_definición/m_cuentasbancarias", "w_cuentas_bancarias", false},
        Destino{"Tipos", "m_definición/m_documentosquemanejalaempresa", "w_documentos", false},
        Destino{"Periodos", "m_definición/m_períodoscontables", "w_periodos_fiscales", false},
        Destino{"GruposAF", "m_definición/m_departamentosparaactivosfijos",
                "w_grupos_de_activos_fijos", false},
        Destino{"ActivosFijos", "m_definición/m_configuracion_af", "w_activos_fijos", false},
        Destino{"Usuarios", "m_definición/m_usuarios", "w_usuarios", false},
        Destino{"Derechos", "m_definición/m_asignacióndederechos", "w_asignacion_de_derechos",
                false},
        Destino{"Documentos", "m_operación/m_ingresodedocumentos", "w_documentos_contables", true},
        Destino{"Notas", "m_operación/m_ingresodenotasdecontabilidad",
                "w_documentos_contables_notas", true},
        Destino{"Formularios", "m_operación/m_formularios", "w_periodos_mensuales_formularios",
                true},
        Destino{"Integracion", "m_operación/m_integracióndesaldosdeunacuenta",
                "w_integracion_de_saldos", false},
        Destino{"Conciliaciones", "m_operación/m_conciliaciones", "w_reconciliacion", false},
        Destino{"Apuntes", "m_operación/m_notas", "w_notas", false},
        Destino{"CalculadoraFE", "m_operación/m_calculadoradefacturasespeciales",
                "w_calculadora_facturas_especiales", false},
        Destino{"CierreMensual", "m_cierres/m_cierremensualabrirocerrarunperíodomensual",
                "w_proceso_abrir_cerrar_periodos", false},
        Destino{"Renumerar", "m_procesos/m_renumerarlosdocumentosdeunperíodomensua",
                "w_proceso_renumerar_periodo_mensual", false},
        Destino{"CambiarCuenta", "m_procesos/m_cambiardetalles",
                "w_proceso_cambiar_cuenta_detalles", false},
        Destino{"CierreAnual", "m_cierres/m_cierreanual", "w_cierre_anual", false},
        Destino{"ImportarCsv", "m_procesos/m_importardocumentosnodisponible", "w_importar_csv",
                false},
        Destino{"EliminarCsv", "m_procesos/m_eliminardocumentosdeunaimportacióncsv",
                "w_eliminar_importacion_csv", false},
        Destino{"OtraEmpresa", "m_procesos/m_importardocumentosdeotraempresaconlamismaestructura",
                "w_importar_otra_empresa", false},
        Destino{"Origenes", "m_definición/m_origenesdedocumentos", "w_origenes_de_documentos",
                false},
        Destino{"ResultadosPrimerSemestre",
                "m_resultados/m_estadoderesultadosdetalladopormesconporcentajeprimersemestre",
                "wr_edr_acum_1semes_porcentajes", true},
        Destino{"ResultadosSegundoSemestre",
                "m_resultados/m_estadoderesultadosdetalladopormesconporcentajesegundosemestre",
                "wr_edr_acum_2semes_porcentajes", true},
        Destino{"UltimoPeriodo", "m_resultados/m_listadodeempresasactivasysuúltimoperiodocerrado",
                "wr_todaslasempresas_ultimoperiodo", true},
        Destino{"TodasLasEmpresas", "m_resultados/m_estadísticasdedocumentosoperadosporempresa",
                "wr_estadisticas_todas_las_empresa", true},
        Destino{"FechaVrsUsuario", "m_resultados/m_matrizdedocumentosoperadosfechavrsusuario",
                "wr_documentos_operados_usuario_vrs_fecha", true},
        Destino{"EmpresaFechaVrsUsuario", "m_resultados/m_documentosoperadosporusuario",
                "wr_estadisticas_documentos_por_usuario", true},
        Destino{"UnUsuario",
                "m_resultados/m_matrizdedocumentosoperadosyaplicacionesempresafechavrsusuario",
                "wr_empresas_usua_aplics_vrs_fechas", true},
        Destino{"DocumentosYAplicaciones",
                "m_resultados/m_documentosoperadosyaplicacionesporusuario",
                "wr_estadist_doctos_aplicaciones_usuario", true},
        Destino{"PorPeriodo", "m_resultados/m_estadísticadedocumentos", "wr_estadisticas_empresa",
                true},
        Destino{"PorTipo", "m_resultados/m_estadísticaportipodedocumento", "wr_estadisticas_x_tipo",
                true}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(MenuEnMarco, BackupRestauracionYBarrasAbrenSusVentanas) {
    registrarSiFalta("w_a_torvenalpc_toolbars");
    arrancar();
    // The two backup windows are checked only by the class name that the lookup gives for their
    // variables; neither is opened here.
    EXPECT_EQ(f_clase_de_variable("gw_backup_externo"), "w_backup_firebird");
    EXPECT_EQ(f_clase_de_variable("gw_restaurar_backup_externo"), "w_restore_firebird");
    ASSERT_TRUE(menu->m_file->m_toolbars->choose());
    // Looked up without processPosted(), so this item has to open its window within choose().
    rt::Window* w = abierta("w_a_torvenalpc_toolbars");
    ASSERT_NE(w, nullptr);
    // The toolbars window receives the frame through the shared message, which still holds it
    // after the opening.
    EXPECT_EQ(rt::message().powerObjectParm.object(), frame());
}

// The receivable, payable and bank items hand their kind to the window they open.
TEST_F(MenuEnMarco, CuentasPorCobrarPagarYBancosAbrenConSuTipo) {
    for (const char* c : {"wr_auxiliar_cxx", "wr_edc_cxx_periodo", "wr_edc_cxx_v2_2columnasv2",
                          "wr_estado_de_cuenta_bancos_portrait"})
        registrarSiFalta(c);
    arrancar();
    m_resultados* r = menu->m_resultados;
    struct Caso {
        rt::MenuItem* item;
        const char* clase;
        const char* tipo;
        // The expected shortcut is 512 plus the code of the letter: 'X' is 88, so the first case
        // expects 600.
        int tecla;
    };
    for (const Caso& c : {Caso{r->m_auxiliardecxc, "wr_auxiliar_cxx", "C", 512 + 'X'},
                          Caso{r->m_auxiliardecxp, "wr_auxiliar_cxx", "P", 512 + 'W'},
                          Caso{r->m_estadodecuentadecliente, "wr_edc_cxx_v2_2columnasv2", "C",
                               512 + 'Z'},
                          Caso{r->m_estadodecuentadeproveedor, "wr_edc_cxx_v2_2columnasv2", "P",
                               512 + 'Q'},
                          Caso{r->m_estadodeunacuentabancaria,
                               "wr_estado_de_cuenta_bancos_portrait", "X", 512 + 'H'}}) {
        SCOPED_TRACE(c.clase);
        // Set again before each case. The "C" and "P" items must overwrite it, while the bank case
        // expects "X" precisely because nothing has replaced it.
        rt::message().stringParm = QStringLiteral("X"); // stale: the bank item writes none
        EXPECT_EQ(c.item->shortcut(), c.tecla);
        EXPECT_EQ(c.item->tag(), "Empresa=S;SMPREFIJO=Reportes");
        ASSERT_TRUE(c.item->choose());
        rt::test::processPosted();
        auto* w = dynamic_cast<w_de_prueba*>(abierta(c.clase));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parametro, c.tipo);
        // Two of the classes appear twice in the list. Left open, the window that got "C" would be
        // found first and read again in the "P" case.
        rt::close(w);
    }
}

// A class that is not there yet: the item opens nothing and the runtime's script error box
// names the class, once.
TEST_F(MenuEnMarco, ClaseNoRegistradaLoDiceUnaVez) {
    arrancar();
    // Another test in the same process, such as the Apuntes case of Destinos, may have registered
    // this class already. The error box could not appear then, so the test is skipped and does not
    // fail.
    if (rt::ClassRegistry::contains("w_notas"))
        GTEST_SKIP() << "w_notas is registered";
    const int antes = rt::openWindows().size();
    dialogs.answer("«w_notas»");
    // choose() answers true even though no window opens: it tells that the item was run, not that
    // its action succeeded.
    EXPECT_TRUE(menu->m_operacion->m_notas->choose());
    rt::test::processPosted();
    EXPECT_EQ(rt::openWindows().size(), antes);
    // The count matters as much as the text, since an error reported at two levels would show the
    // box twice.
    EXPECT_EQ(dialogs.count("«w_notas»"), 1);
    EXPECT_EQ(dialogs.last()->title, "Error de ejecución");
}

TEST_F(MenuEnMarco, CambiarEmpresaSeleccionaDespuesDelClic) {
    arrancar();
    // Supplies the company for the chooser that this click opens, apart from the choice made for
    // the start.
    chooseCompany(empresa);
    // Taken as a base because the chooser may already have been opened during the start; only the
    // difference counts.
    const int antes = responses.opened().count("w_seleccion_empresa");
    ASSERT_TRUE(menu->m_operacion->m_cambiardeempresa->choose());
    EXPECT_EQ(responses.opened().count("w_seleccion_empresa"), antes); // posted, not yet
    rt::test::processPosted();
    EXPECT_EQ(responses.opened().count("w_seleccion_empresa"), antes + 1);
}

TEST_F(MenuEnMarco, SinEmpresaSoloQuedanLosDeSiempre) {
    arrancar();
    // This text in place of an id counts as no company, as the box queued next shows.
    chooseCompany("(NULL!ID)");
    dialogs.answer("No se ha seleccionado empresa");
    frame()->triggerEvent("ue_seleccionar_empresa");
    EXPECT_FALSE(menu->m_operacion->m_ingresodedocumentos->enabled());
    EXPECT_FALSE(menu->m_file->m_menuporseleccion->enabled());
    // On a disabled item choose() returns false and runs nothing, so this checks the state and the
    // refusal together.
    EXPECT_FALSE(menu->m_definicion->m_clientesyproveedores->choose());
    EXPECT_FALSE(menu->m_resultados->m_estadoderesultadosdetalladopormesconporcentajeprimersemestre
                     ->enabled());
    EXPECT_FALSE(menu->m_resultados->m_estadoderesultadosdetalladopormesconporcentajesegundosemestre
                     ->enabled());
    // Must stay on, or the user would have no menu item left for picking a company. m_monedas
    // stays as well, so it does not depend on the chosen company.
    EXPECT_TRUE(menu->m_operacion->m_cambiardeempresa->enabled());
    EXPECT_TRUE(menu->m_definicion->m_monedas->enabled());
}

// Without a company the all-company statistics stay, the current company's go.
TEST_F(MenuEnMarco, SinEmpresaLasEstadisticasDeTodasLasEmpresasQuedan) {
    arrancar();
    chooseCompany("(NULL!ID)");
    dialogs.answer("No se ha seleccionado empresa");
    frame()->triggerEvent("ue_seleccionar_empresa");
    // The parent and its children are checked separately, because an enabled child under a
    // disabled parent is still out of reach.
    rt::MenuItem* todas = menu->m_resultados->m_todaslasempresas;
    EXPECT_TRUE(menu->m_resultados->m_monitoreodeladministrador->enabled());
    EXPECT_TRUE(todas->enabled());
    // The exact number keeps the loop below from passing on an empty submenu, and makes a new or
    // lost statistic show up here.
    ASSERT_EQ(todas->items().size(), 8);
    for (rt::MenuItem* i : todas->items())
        EXPECT_TRUE(i->enabled()) << qPrintable(i->text());
    // The opposite case: both the submenu and each item in it must be off.
    EXPECT_FALSE(menu->m_empresaactual->enabled());
    for (rt::MenuItem* i : menu->m_empresaactual->items())
        EXPECT_FALSE(i->enabled()) << qPrintable(i->text());
}

TEST_F(MenuEnMarco, AbrirSalirYHojaActiva) {
    arrancar();
    // ue_open answers -1: the open command always explains itself.
    dialogs.answer("Menu Error");
    // Switched on by hand so that choose() reaches the command whatever state the start left the
    // item in.
    menu->m_file->m_open->setEnabled(true);
    EXPECT_TRUE(menu->m_file->m_open->choose());
    EXPECT_TRUE(dialogs.wasShown("No 'Open' logic defined."));
    // Close and print with no sheet: nothing, and no box.
    auto* hoja = new m_torvenalpc_sheet;
    // This menu is created without any window, so close and print find no sheet to act on. The
    // test owns it and deletes it below.
    EXPECT_TRUE(hoja->m_file->m_close->choose());
    EXPECT_TRUE(hoja->m_file->m_print->choose());
    EXPECT_FALSE(hoja->m_file->m_exit->choose());
    delete hoja;
    // Answer 2 declines the confirmation, so the item has run but the frame must still exist
    // afterwards.
    dialogs.answer("Por favor confirme", 2);
    EXPECT_TRUE(menu->m_file->m_exit->choose());
    EXPECT_NE(frame(), nullptr);
    EXPECT_TRUE(dialogs.wasShown("Por favor confirme"));
}

TEST_F(MenuEnMarco, ImpresoraYCalculadora) {
    arrancar();
    dialogs.answerPrint(0);
    EXPECT_TRUE(menu->m_file->m_printersetup->choose());
    // No answer left over means that the printer dialog really came up and used the one queued
    // above.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    // A calculator that cannot start is ignored.
    rt::registrySet(gs_registro_estacion, "Calculadora", "/no/existe/calculadora --x");
    // The command comes back whole, with its argument, even though no such program exists.
    EXPECT_EQ(f_comando_calculadora(), "/no/existe/calculadora --x");
    // True despite the failed start, and no answer is queued because no box is expected.
    EXPECT_TRUE(menu->m_file->m_calculadoradelsistema->choose());
}

// --- company data --------------------------------------------------------------------------

TEST_F(MenuEnMarco, ImportarPorExtensionDelArchivo) {
    registrarSiFalta("w_importar_empresa_tvz");
    registrarSiFalta("w_importar_empresa_tvq");
    arrancar();
    struct Caso {
        QString ruta;
        const char* clase;
    };
    // The folder name ends in .tvz while the file in it ends in .tvq. Only the ending of the file
    // may decide; a search for ".tvz" anywhere in the path would open the wrong window.
    const QString carpeta = dir.filePath("respaldo.tvz");
    for (const Caso& c : {Caso{carpeta + "/empresa.tvq", "w_importar_empresa_tvq"},
                          Caso{dir.filePath("EMPRESA.TVQ"), "w_importar_empresa_tvq"},
                          Caso{dir.filePath("empresa.tvz"), "w_importar_empresa_tvz"}}) {
        SCOPED_TRACE(qPrintable(c.ruta));
        dialogs.answerFile("Nombre del archivo", c.ruta);
        ASSERT_TRUE(menu->m_file->m_importarlosdatosdeunaempresa->choose());
        auto* w = dynamic_cast<w_de_prueba*>(abierta(c.clase));
        ASSERT_NE(w, nullptr);
        // The window receives the full path as it was chosen, not just the file name.
        EXPECT_EQ(w->parametro, c.ruta);
        // Two cases open the same class, and abierta() would otherwise return the window of the
        // first one, with the old path.
        rt::close(w);
    }
    dialogs.answerFile("Nombre del archivo", dir.filePath("empresa.txt"));
    dialogs.answer("Error");
    menu->m_file->m_importarlosdatosdeunaempresa->choose();
    EXPECT_TRUE(dialogs.wasShown("No pude identificar el formato del archivo"));
    // Leaving the file dialog ends the command without any box, so no other answer is queued.
    dialogs.answerFile("Nombre del archivo", QString(), 0);
    menu->m_file->m_importarlosdatosdeunaempresa->choose();
    // The loop closed its windows, so these two lines cover both the unknown extension and the
    // cancelled dialog.
    EXPECT_EQ(abierta("w_importar_empresa_tvz"), nullptr);
    EXPECT_EQ(abierta("w_importar_empresa_tvq"), nullptr);
}

TEST_F(MenuEnMarco, ExportarLaEmpresaDemoACsv) {
    arrancar();
    const QString destino = dir.filePath("exportado");
    QDir().mkpath(destino);
    // Plays the user in the company chooser: the window is closed at once with the demo company's
    // id as its return value.
    responses.on("w_seleccion_empresa",
                 [this](rt::Window* w) { rt::closeWithReturn(w, rt::Value(empresa)); });
    dialogs.answerFolder("Carpeta donde exportar los datos de la empresa", destino);
    dialogs.answer("Exportación");
    ASSERT_TRUE(menu->m_file->m_exportarlosdatosdeunaempresa->choose());
    EXPECT_EQ(rt::message().stringParm, empresa);
    const QStringList tablas = f_tablas_de_exportacion();
    ASSERT_TRUE(tablas.contains("cuentas_contables"));
    for (const QString& tabla : {QStringLiteral("empresas"), QStringLiteral("cuentas_contables"),
                                 QStringLiteral("documentos_contables")}) {
        // One file for each table, named after the company and the table, such as the id followed
        // by "_cuentas_contables.csv".
        QFile f(QDir(destino).filePath(empresa + "_" + tabla + ".csv"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
        // The companies table is filtered by its own key, the others by their reference to the
        // company.
        const QString llave = tabla == "empresas" ? "id_empresa" : "idf_empresa";
        const long filas =
            contar("select count(*) from " + tabla + " where " + llave + " = '" + empresa + "'");
        // Without rows the comparison below would hold for an empty file and prove nothing.
        EXPECT_GT(filas, 0);
        // Each row ends in CRLF and there is no heading line: 3 rows must give 3 line ends, where
        // a heading would make 4.
        EXPECT_EQ(f.readAll().count("\r\n"), filas) << qPrintable(tabla);
    }
}

TEST_F(MenuEnMarco, ExportarRechazos) {
    arrancar();
    // The user leaves the chooser: nothing more.
    responses.on("w_seleccion_empresa",
                 [](rt::Window* w) { rt::closeWithReturn(w, rt::Value("")); });
    menu->m_file->m_exportarlosdatosdeunaempresa->choose();
    // An empty company id ends the export before the folder is asked for.
    EXPECT_TRUE(dialogs.fileDialogs().isEmpty());

    // A folder the program may not write to.
    const QString cerrada = dir.filePath("cerrada");
    QDir().mkpath(cerrada);
    QFile::setPermissions(cerrada, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Some accounts, such as root, can write in spite of the permissions. There the refusal cannot
    // be provoked, so the block is skipped.
    if (!QFileInfo(cerrada).isWritable()) {
        responses.on("w_seleccion_empresa",
                     [this](rt::Window* w) { rt::closeWithReturn(w, rt::Value(empresa)); });
        dialogs.answerFolder("Carpeta donde exportar los datos de la empresa", cerrada);
        dialogs.answer("Error");
        menu->m_file->m_exportarlosdatosdeunaempresa->choose();
        EXPECT_TRUE(dialogs.wasShown("No puedo escribir en la carpeta"));
        // The folder must be refused before any file is started, so that no partial export is left
        // behind.
        EXPECT_TRUE(QDir(cerrada).isEmpty());
    }
    // Done whether or not the block above ran, so the folder does not stay locked for whatever
    // removes it later.
    QFile::setPermissions(cerrada,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A blank NIT anywhere refuses the export of any company.
    db->transaction().execute("insert into nits (nit, nombre) values ('   ', 'En blanco')");
    ASSERT_EQ(db->transaction().sqlCode(), 0) << qPrintable(db->transaction().sqlErrText());
    ASSERT_TRUE(db->transaction().commit());
    responses.on("w_seleccion_empresa",
                 [this](rt::Window* w) { rt::closeWithReturn(w, rt::Value(empresa)); });
    // Two boxes with the same title follow one another, the refusal and the pointer to the NIT
    // report, and each uses up one answer.
    dialogs.answer("Error").answer("Error");
    menu->m_file->m_exportarlosdatosdeunaempresa->choose();
    EXPECT_TRUE(dialogs.wasShown("No puedo exportar los datos de ninguna empresa si hay NITs"));
    EXPECT_TRUE(dialogs.wasShown("Consulte reporte de errores de NITs"));
    EXPECT_EQ(f_nits_en_blanco(), 1);
}

TEST_F(MenuEnMarco, VaciarPideDerechoYConfirmacion) {
    makeDatabase();
    empresa = demoCompany();
    nivel("ana", "3");
    loginAs("ana");
    chooseCompany(empresa);
    start();
    ASSERT_NE(frame(), nullptr);
    const QString titulo = "Vaciado de la base de datos";
    // Level 3 loses the item; the routine refuses by itself too.
    EXPECT_FALSE(frame()->menuFrame()->m_file->m_vaciadototaldelosdatos->choose());
    dialogs.answer(titulo);
    // Called directly, past the disabled item, to show that the routine checks the level itself.
    // It returns 0 when nothing was emptied.
    EXPECT_EQ(f_vaciar_base_de_datos(), 0);
    EXPECT_TRUE(dialogs.wasShown("No tiene derecho a vaciar la base de datos"));
    EXPECT_GT(contar("select count(*) from empresas"), 0);

    // Level 9 where the user works does not reach a company where the user is not 9.
    nivel("ana", "9");
    rt::Transaction& t = db->transaction();
    t.execute("insert into empresas (id_empresa, nombre, nit, formato_cuenta) "
              "values ('E2', 'Otra', '1234567-9', '#.##')");
    ASSERT_EQ(t.sqlCode(), 0) << qPrintable(t.sqlErrText());
    ASSERT_TRUE(t.commit());
    ASSERT_EQ(gs_usuario, "ana");
    dialogs.clear();
    dialogs.answer(titulo);
    EXPECT_EQ(f_vaciar_base_de_datos(), 0);
    EXPECT_TRUE(dialogs.wasShown("hace falta el nivel 9 en todas las empresas"));
    EXPECT_EQ(contar("select count(*) from empresas"), 2);
    // Now ana has level 9 in both companies, and the routine gets as far as its first
    // confirmation.
    t.execute("insert into derechos_usuarios (idf_empresa, idf_usuario, nivel) "
              "values ('E2', 'ana', '9')");
    ASSERT_TRUE(t.commit());
    // Answer 2 says no, so even a user with full rights changes nothing here.
    dialogs.answer(titulo, 2);
    EXPECT_EQ(f_vaciar_base_de_datos(), 0);
    EXPECT_TRUE(dialogs.wasShown("Se borrarán todas las empresas"));

    // Admin passes the check by name. Three runs then follow the two confirmations: a no at the
    // first, a yes and then a no, and at last two yeses; only the last may empty anything.
    gs_usuario = "admin";
    dialogs.answer(titulo, 2);
    EXPECT_EQ(f_vaciar_base_de_datos(), 0);
    dialogs.answer(titulo, 1).answer(titulo, 2);
    EXPECT_EQ(f_vaciar_base_de_datos(), 0);
    EXPECT_GT(contar("select count(*) from empresas"), 0);

    // The third answer closes the box shown after the work is done.
    dialogs.answer(titulo, 1).answer(titulo, 1).answer(titulo);
    EXPECT_EQ(f_vaciar_base_de_datos(), 1);
    EXPECT_EQ(contar("select count(*) from empresas"), 0);
    EXPECT_EQ(contar("select count(*) from documentos_contables"), 0);
    // The users must survive, or nobody could log in to the emptied database.
    EXPECT_GT(contar("select count(*) from usuarios"), 0);
}

} // namespace
