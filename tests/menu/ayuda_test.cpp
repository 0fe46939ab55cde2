/*
 * Runs the Help and Window menus, the support corrections and the help pages against a throwaway
 * copy of a demo accounting database. The base fixture builds the database, connects the program
 * to it and fills the global company and user. Derived fixtures then damage the data in a known
 * way. A test queues answers for the message boxes, calls the menu function, and compares the box
 * titles in order, the rows read back and the state of the transaction. Answers have to be queued
 * before the call, and changes to a month's documents have to be made before that month is closed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "companion/core/globals.h"
#include "companion/core/temas_de_ayuda.h"
#include "connection/w_restaurar_q1m_q2m.h"
#include "runtime/sys/help.h"
#include "libs/companion_core/register_classes.h"
#include "libs/torvenpcv2/register_classes.h"
#include "menu/correcciones_automatizadas.h"
#include "menu/f_derechos_en_menu.h"
#include "menu/m_help.h"
#include "menu/m_torvenalpc_frame.h"
#include "menu/m_window.h"
#include "menu/rutinas_de_soporte.h"
#include "menu/w_contrasena_de_perfil.h"
#include "menu/w_correccion_de_cuentas_ajenas.h"
#include "runtime/sys/profile_file.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/clipboard.h"
#include "runtime/sys/key_state.h"
#include "runtime/sys/registry.h"
#include "runtime/sys/shell.h"
#include "runtime/test/drivers.h"
#include "runtime/test/ui_test.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message.h"
#include "tests/support/bases_preparadas.h"
#include "tests/support/conexion_de_prueba.h"

namespace {

// A bare response window under the class name of the period picker. Code that opens the picker by
// name gets this one, and the handler set in responderMes closes it with a month id, so no real
// picker has to be worked.
class w_mes_de_prueba : public rt::Window {
public:
    w_mes_de_prueba() : rt::Window(rt::WindowType::Response) {
        setClassName(QStringLiteral("w_seleccion_de_periodo"));
    }
};

// Lists one level only: a submenu contributes its own caption, not its items. Separators are
// included and show up as "-", so the expected lists fix their places too.
QStringList textos(rt::MenuItem* menu) {
    QStringList t;
    for (rt::MenuItem* i : menu->items())
        t << i->text();
    return t;
}

// Base of the database tests. Each test gets its own database and settings file, so corrections
// that rewrite whole tables can't affect the next test.
class Ayuda : public rt::test::UiTest {
protected:
    void SetUp() override {
        // SetUp runs before each test, but the class registry outlives them, so the static
        // initializer makes the registration happen once per process.
        static const bool registrado = [] {
            companion_core::register_classes();
            torvenpcv2::register_classes();
            // A picker that the two libraries have already registered is left in place; the test
            // window only fills the gap.
            if (!rt::ClassRegistry::contains(QStringLiteral("w_seleccion_de_periodo")))
                rt::registerClass<w_mes_de_prueba>("w_seleccion_de_periodo");
            return true;
        }();
        (void)registrado;
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its directory or database.
        ASSERT_TRUE(dir.isValid());
        // Settings written by a test land in its own temporary directory. TearDown sets the path
        // back to an empty string.
        rt::Registry::setStorePath(dir.filePath("registro.ini"));
        db = std::make_unique<rt::test::TempDatabase>(test_support::librosDeDemostracion());
        ASSERT_TRUE(db->isValid()) << qPrintable(db->error());
        conexion = test_support::conectarPrograma(db);
        // The company is found by its tax number and its id is kept, since the queries and the
        // program's globals work with the id.
        empresa = valor("select id_empresa from empresas where nit = '5829417-1'").toString();
        gs_id_empresa = empresa;
        gs_usuario = QStringLiteral("admin");
    }
    // Takes things down in the reverse order of their use: the program lets go of the connection,
    // the connection manager goes, and the database is dropped last. The globals are cleared
    // because they outlive the fixture.
    void TearDown() override {
        rt::test::UiTest::TearDown();
        test_support::desconectarPrograma();
        conexion.reset();
        db.reset();
        rt::Registry::setStorePath(QString());
        gs_id_empresa.clear();
        gs_usuario.clear();
    }
    rt::Transaction& tr() { return db->transaction(); }
    // Reads one value from a one-column select. The commit leaves no transaction open after the
    // read, but it also makes permanent whatever was pending on the same transaction, so don't
    // call it between writes that belong together.
    rt::Value valor(const QString& sql, const QList<rt::Value>& p = {}) {
        rt::Value v;
        tr().selectInto(sql, p, {&v});
        tr().commit();
        return v;
    }
    void ejecutar(const QString& sql, const QList<rt::Value>& p = {}) {
        tr().execute(sql, p);
        // Only negative codes count as failures; 100, no row touched, passes. An ASSERT inside a
        // helper leaves just the helper, so after a failed statement the calling test is marked as
        // failed but keeps running.
        ASSERT_GE(tr().sqlCode(), 0) << qPrintable(sql) << qPrintable(tr().sqlErrText());
        ASSERT_TRUE(tr().commit());
    }
    // The titles of the boxes shown, in order.
    QStringList cajas() const {
        // The record grows until dialogs.clear(), so a test that calls several functions compares
        // the boxes of them all in one list.
        QStringList t;
        for (const auto& b : dialogs.shown())
            t << b.title;
        return t;
    }
    // A period of the demo year by its number.
    QString periodo(int correlativo) {
        // Finds the month by its number within the year 2024 of the test company. For example,
        // periodo(8) is the month that the refusal message names as 08/2024.
        return valor(
                   "select pm.id_periodo_mensual from periodos_mensuales pm join periodos_anuales "
                   "pa on pa.id_periodo_anual = pm.idf_periodo_anual where pa.idf_empresa = ? "
                   "and pa.ano = '2024' and pm.correlativo = ?",
                   {empresa, correlativo})
            .toString();
    }
    // Do this last when preparing data: once the month is closed, writes to its documents are
    // refused.
    void cerrarMes(const QString& p) {
        ejecutar("update periodos_mensuales set periodo_abierto = 'N' where id_periodo_mensual = ?",
                 {p});
    }

    // Members are destroyed from the bottom up, so the connection goes before the database and the
    // directory goes last, even when TearDown has not reset them.
    QTemporaryDir dir;
    std::unique_ptr<rt::test::TempDatabase> db;
    std::unique_ptr<n_administrador_de_conexiones> conexion;
    QString empresa;
};

// --- the trees -----------------------------------------------------------------------------

TEST_F(Ayuda, ArbolesDeVentanaYAyuda) {
    m_torvenalpc_frame m;
    // Text before the tab or the end is the caption, and "&" marks the access key, so a change of
    // either breaks these comparisons.
    EXPECT_EQ(textos(m.m_window), (QStringList{"Mosaico &Vertical", "Mosaico &Horizontal", "&Capas",
                                               "&Cascada", "-", "Arreglar &Iconos"}));
    // With no document window open, the commands of this menu start disabled and only the
    // separator is enabled.
    for (rt::MenuItem* i : m.m_window->items())
        EXPECT_EQ(i->enabled(), i->isSeparator()) << qPrintable(i->text());
    // Having a company open is not enough for Cascade; it stays off after the company-bound items
    // are enabled.
    m.mf_habilitar_por_empresa(&m, true);
    EXPECT_FALSE(m.m_window->m_cascade->enabled());

    EXPECT_EQ(
        textos(m.m_help),
        (QStringList{"&Indice de la ayuda\tF1", "Consulta rápida de teclas\tCtrl+T", "-",
                     "Mostrar o quitar ventana de Mensajes\tCtrl+M", "-", "Enlaces recomendados",
                     "-", "Opciones especiales para el departamento de soporte", "Comandos SQL",
                     "Mejora de rendimiento", "-", "Reportes descontinuados", "-",
                     "Verificar si hay nuevas versiones", "-", "&Acerca..."}));
    // 112 is the virtual key code of F1. The two Ctrl shortcuts are the letter's code plus 256: M
    // is 77, giving 333, and T is 84, giving 340. They must agree with the key names shown after
    // the tab in the captions.
    EXPECT_EQ(m.m_help->m_helpindex->shortcut(), 112);
    EXPECT_EQ(m.m_help->m_mensajes->shortcut(), 333);
    EXPECT_EQ(m.m_help->m_consultarápidadeteclas->shortcut(), 340);
    EXPECT_EQ(textos(m.m_help->m_soporte),
              (QStringList{"ID de la empresa", "Generador de script de orden",
                           "Generar contraseña para perfil de conexiones",
                           "Exportar los datos de una empresa a Excel con encabezados en un "
                           "archivo .ZIP",
                           "Correcciones automatizadas", "Eliminaciones automatizadas",
                           "Restaurar de archivo Q1M o Q2M"}));
    // The count includes separators, since items() returns them as well.
    EXPECT_EQ(m.m_help->m_correccionesautomatizadas->items().size(), 15);
    EXPECT_FALSE(m.m_help->m_eliminardocumentosdelaempresa->enabled());

    // The drop-down holds seven buttons in two columns; the store and the PIN stay hidden.
    EXPECT_EQ(m.m_help->m_enlacesrecomendados->dropDownButtons().size(), 7);
    EXPECT_EQ(m.m_help->m_enlacesrecomendados->columns(), 2);
    EXPECT_FALSE(m.m_help->m_tengounpindesoporte->enabled());
    EXPECT_FALSE(m.m_help->m_compras->visible());

    // Without a company the company-bound corrections go off, the rest stay.
    m.mf_habilitar_por_empresa(&m, false);
    EXPECT_FALSE(m.m_help->m_correccióndelordendeperiodos->enabled());
    EXPECT_FALSE(m.m_help->m_correccióndevaloresnullenlacantidaddedetallescontables->enabled());
    // This one works across companies, so it doesn't depend on one being open.
    EXPECT_TRUE(m.m_help->m_correccióndelordendeperiodosdetodaslasempresas->enabled());
    EXPECT_TRUE(m.m_help->m_iddelaempresa->enabled());
}

// Commands that rewrite every company's data follow the rule of "Comandos SQL".
TEST_F(Ayuda, SoporteSoloParaAdminONivel9) {
    // "Update or insert ... matching" makes the preparation independent of whether the demo data
    // already has the row. In the loop below it overwrites the level 5 row with level 9 instead of
    // adding a second one.
    ejecutar("update or insert into usuarios (id_usuario, nombre) values ('ana', 'ana') "
             "matching (id_usuario)");
    for (const char* nivel : {"5", "9"}) {
        ejecutar("update or insert into derechos_usuarios (idf_empresa, idf_usuario, nivel) "
                 "values (?, 'ana', ?) matching (idf_empresa, idf_usuario)",
                 {empresa, QString::fromLatin1(nivel)});
        // The menu is built again for each level, so items turned off for level 5 can't carry over
        // into the check for level 9.
        m_torvenalpc_frame m;
        f_derechos_en_menu(&m, empresa, QStringLiteral("ana"));
        const bool nueve = QLatin1String(nivel) == QLatin1String("9");
        SCOPED_TRACE(nivel);
        EXPECT_EQ(m.m_help->m_sql->enabled(), nueve);
        EXPECT_EQ(m.m_help->m_correccionesautomatizadas->isChoosable(), nueve);
        EXPECT_EQ(m.m_help->m_restaurarunbackupq1moq2m->isChoosable(), nueve);
        EXPECT_EQ(m.m_help->m_eliminacionesautomatizadas->enabled(), nueve);
        // The company id is the support command open to both levels.
        EXPECT_TRUE(m.m_help->m_iddelaempresa->isChoosable());
    }
}

// --- support tools -------------------------------------------------------------------------

struct Id {
    // One case of the clipboard test. The name becomes part of the googletest name, so it may hold
    // only letters, digits and underscores; caja tells whether a message box is expected.
    const char* nombre;
    QString id;
    QString portapapeles;
    bool caja;
};

// Joins the database fixture with googletest's parameter interface, so each row of the table runs
// as a separate test with its own SetUp.
class IdDeEmpresa : public Ayuda, public ::testing::WithParamInterface<Id> {};

TEST_P(IdDeEmpresa, AlPortapapelesSinEscapar) {
    const Id& c = GetParam();
    // Known content is put in first, so the comparison shows that the function replaced it,
    // including in the null case, where nothing of "antes" may remain.
    rt::setClipboardText(QStringLiteral("antes"));
    gs_id_empresa = c.id;
    if (c.caja)
        dialogs.answer("id");
    f_menu_id_de_empresa();
    EXPECT_EQ(rt::clipboardText(), c.portapapeles);
    if (c.caja)
        EXPECT_EQ(dialogs.last()->text, QStringLiteral("empresas.id_empresa=") + c.portapapeles);
    else
        EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The id is wrapped in single quotes and otherwise left as it is: 00'1 becomes '00'1', with the
// inner quote not doubled. A null id shows no box.
INSTANTIATE_TEST_SUITE_P(
    Soporte, IdDeEmpresa,
    ::testing::Values(Id{"Nulo", QString(), QString(""), false},
                      Id{"Vacio", QString(""), QString("''"), true},
                      Id{"ConComilla", QString("00'1"), QString("'00'1'"), true},
                      Id{"Normal", QString("000000000042"), QString("'000000000042'"), true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The script written before a column moved puts it back where it was.
TEST_F(Ayuda, ScriptDeOrdenDevuelveLasPosiciones) {
    const QString script = f_script_de_orden();
    EXPECT_TRUE(script.contains("ALTER TABLE monedas ALTER id_moneda POSITION 1;\r\n"));
    EXPECT_TRUE(script.endsWith("\r\n"));
    // Firebird's own tables have names starting with rdb$ and must not appear in the script.
    EXPECT_FALSE(script.contains("rdb$"));
    // RDB$FIELD_POSITION counts from 0 while POSITION in ALTER TABLE counts from 1. That does no
    // harm here, because the value is compared only with an earlier reading of itself.
    const QString posicion = "select rdb$field_position from rdb$relation_fields where "
                             "rdb$relation_name = 'MONEDAS' and rdb$field_name = 'PLURAL'";
    const long antes = long(valor(posicion).toInt());
    ASSERT_EQ(tr().executeImmediate("ALTER TABLE monedas ALTER plural POSITION 1"), 0)
        << qPrintable(tr().sqlErrText());
    // Firebird applies schema changes at commit, so the new position can be read only after it.
    tr().commit();
    // Proves that the column really moved; otherwise the replay below would pass without having
    // restored anything.
    ASSERT_NE(long(valor(posicion).toInt()), antes);
    // The lines are replayed in script order, because moving one column shifts the others and the
    // final layout comes from the whole sequence.
    for (const QString& linea : script.split("\r\n", Qt::SkipEmptyParts)) {
        if (!linea.startsWith("ALTER TABLE monedas "))
            continue;
        // Drops the closing semicolon, which separates statements in a script but is not part of
        // the statement given to the database.
        ASSERT_EQ(tr().executeImmediate(linea.chopped(1)), 0) << qPrintable(tr().sqlErrText());
    }
    tr().commit();
    EXPECT_EQ(long(valor(posicion).toInt()), antes);

    // The script is generated again after the replay. Being equal to the first one, it also shows
    // that the positions of the listed columns are back where they were.
    dialogs.answer("Texto");
    f_menu_script_de_orden();
    EXPECT_EQ(rt::clipboardText(), script);
    EXPECT_EQ(dialogs.last()->text, script);
}

// --- corrections ---------------------------------------------------------------------------

// A small taxpayer's purchase in the month, with withholdings that must go.
class IvaPequenos : public Ayuda {
protected:
    // The base SetUp has to come first, since periodo() needs the open database and the company
    // id.
    void SetUp() override {
        Ayuda::SetUp();
        mes = periodo(8);
        // Takes a document whose form affects the tax and that has a NIT. Ordering by id makes the
        // choice repeatable among several candidates.
        documento = valor("select first 1 id_documento_contable from documentos_contables where "
                          "idf_periodo_mensual = ? and forma_que_afecta_iva between '1' and '8' "
                          "and nit is not null order by id_documento_contable",
                          {mes})
                        .toString();
        ASSERT_FALSE(documento.isEmpty());
        const QString nit =
            valor("select nit from documentos_contables where id_documento_contable = ?",
                  {documento})
                .toString();
        ejecutar("update or insert into nits (nit, nombre, pequeno_contribuyente) values (?, "
                 "'Pequeño', 'S') matching (nit)",
                 {nit});
        ejecutar("update nits set pequeno_contribuyente = 'S' where nit = ?", {nit});
        // The three amounts are 12, 5 and 3, so suma() gives 20 while the document is untouched
        // and 0 once the correction has run.
        ejecutar("update documentos_contables set xml_iva = 12, retencion_iva = 5, "
                 "retencion_isr = 3 where id_documento_contable = ?",
                 {documento});
    }
    double suma() {
        return valor("select xml_iva + retencion_iva + retencion_isr from documentos_contables "
                     "where id_documento_contable = ?",
                     {documento})
            .toDouble();
    }
    void responderMes(const QString& m) {
        // The month is captured by value because the handler runs later, when the correction opens
        // the picker. The message parameter is read before the window closes, while it still holds
        // what the caller passed.
        responses.on("w_seleccion_de_periodo", [m, this](rt::Window* w) {
            parametro = rt::message().stringParm;
            rt::closeWithReturn(w, rt::Value(m));
        });
    }
    // parametro keeps what the picker received, so the test can check that it was opened for the
    // right company.
    QString mes, documento, parametro;
};

TEST_F(IvaPequenos, NoOMesVacioNoCambianNada) {
    // Two ways out: answering 2 stops at the warning, while answering 1 goes on to the picker,
    // which returns no month. Neither may show a second box or change the amounts.
    dialogs.answer("Delicado", 2);
    f_corregir_iva_pequenos();
    dialogs.answer("Delicado", 1);
    responderMes("");
    f_corregir_iva_pequenos();
    EXPECT_EQ(cajas(), (QStringList{"Delicado", "Delicado"}));
    EXPECT_EQ(suma(), 20.0);
}

TEST_F(IvaPequenos, PoneACeroYConfirma) {
    dialogs.answer("Delicado", 1).answer("Éxito");
    responderMes(mes);
    f_corregir_iva_pequenos();
    // The picker must be given the company id, so that it can offer that company's months.
    EXPECT_EQ(parametro, empresa);
    EXPECT_EQ(cajas(), (QStringList{"Delicado", "Éxito"}));
    EXPECT_EQ(suma(), 0.0);
    // Nothing left to reset (100) is a success too.
    dialogs.clear();
    // The first run has already set the amounts to zero, so this second run finds no row to change
    // and must still report success.
    dialogs.answer("Delicado", 1).answer("Éxito");
    responderMes(mes);
    f_corregir_iva_pequenos();
    EXPECT_EQ(cajas(), (QStringList{"Delicado", "Éxito"}));
}

// A closed month refuses the write: the program's words, a rollback and no "Éxito".
TEST_F(IvaPequenos, MesCerradoSeRechazaEnEspanol) {
    // The fixture has already written the amounts, so the month can be closed now; the refusal
    // then hits the correction and not the preparation.
    cerrarMes(mes);
    dialogs.answer("Delicado", 1).answer("Error");
    responderMes(mes);
    f_corregir_iva_pequenos();
    EXPECT_EQ(cajas(), (QStringList{"Delicado", "Error"}));
    EXPECT_TRUE(dialogs.last()->text.startsWith("El período 08/2024 está cerrado."))
        << qPrintable(dialogs.last()->text);
    // Checked before suma(), whose commit would end a transaction left open and hide the missing
    // rollback.
    EXPECT_FALSE(tr().inTransaction());
    EXPECT_EQ(suma(), 20.0);
}

TEST_F(Ayuda, CantidadesNullQuedanComoDebeMenosHaber) {
    // The first call is refused and the second accepted, so the list shows one box followed by
    // two.
    dialogs.answer("Delicado", 2);
    f_corregir_cantidades_null();
    dialogs.answer("Delicado", 1).answer("Proceso terminado");
    f_corregir_cantidades_null();
    EXPECT_EQ(cajas(), (QStringList{"Delicado", "Delicado", "Proceso terminado"}));
    // "Is distinct from" counts a null quantity as a mismatch, where "<>" would skip it. The count
    // covers the whole table: a line with debit 100 and a null credit must hold 100.
    EXPECT_EQ(valor("select count(*) from detalles_de_diario where cantidad is distinct from "
                    "coalesce(debe, 0) - coalesce(haber, 0)")
                  .toInt(),
              0);
}

// Months 1 and 2 of the demo year swapped, as a faulty import leaves them.
class OrdenDePeriodos : public Ayuda {
protected:
    void SetUp() override {
        Ayuda::SetUp();
        enero = periodo(1);
        febrero = periodo(2);
        // The context variable lasts as long as the transaction, so it and the updates must share
        // one. That is why the query goes through selectInto directly: valor() would commit and
        // drop the variable before the updates.
        tr().selectInto("select rdb$set_context('USER_TRANSACTION', 'TVQ_ORDEN_DE_PERIODOS', '1') "
                        "from rdb$database",
                        {}, {});
        // January is parked at 101 so that no two months of the year have the same number at any
        // step: 101 and 2, then 101 and 1, then 2 and 1.
        for (const auto& [p, n] : {std::pair{enero, 101}, {febrero, 1}, {enero, 2}})
            tr().execute(
                "update periodos_mensuales set correlativo = ? where id_periodo_mensual = ?",
                {n, p});
        ASSERT_EQ(tr().sqlCode(), 0) << qPrintable(tr().sqlErrText());
        ASSERT_TRUE(tr().commit());
    }
    // Commits through valor(), so it reads stored numbers and leaves no transaction behind.
    int numero(const QString& p) {
        return int(
            valor("select correlativo from periodos_mensuales where id_periodo_mensual = ?", {p})
                .toInt());
    }
    QString enero, febrero;
};

TEST_F(OrdenDePeriodos, RespuestasYResultado) {
    struct Caso {
        // aviso answers the first warning and revertir the question after the change: 1 undoes it,
        // 2 keeps it, and 0 means that the question is never reached. eneroQueda is January's
        // number afterwards, 2 while still swapped and 1 once corrected.
        const char* nombre;
        int aviso, revertir;
        QStringList cajas;
        int eneroQueda;
    };
    // The order matters: the first three cases leave the swap in place for the next one, and only
    // the last repairs it.
    const Caso casos[] = {
        {"No al aviso", 2, 0, {"Alerta"}, 2},
        {"Cancelar al aviso", 3, 0, {"Alerta"}, 2},
        {"Revierte", 1, 1, {"Alerta", "Alerta del sistema", "Confirmación del sistema"}, 2},
        {"Confirma", 1, 2, {"Alerta", "Alerta del sistema", "Confirmación del sistema"}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogs.clear();
        dialogs.answer("Alerta", c.aviso);
        // The second answer is queued only when the first one lets the process go on.
        if (c.revertir)
            dialogs.answer("Alerta del sistema", c.revertir).answer("Confirmación del sistema");
        f_corregir_orden_de_periodos(false);
        EXPECT_EQ(cajas(), c.cajas);
        EXPECT_EQ(numero(enero), c.eneroQueda);
        EXPECT_FALSE(tr().inTransaction());
    }
    // January took 1 back, so February must be 2 again, and period 13 must have kept its number
    // through the renumbering.
    EXPECT_EQ(numero(febrero), 2);
    EXPECT_EQ(numero(periodo(13)), 13);
    EXPECT_EQ(dialogs.last()->text, "Los cambios fueron hechos");
}

// Rows locked by another station: the database's text, the rollback, nothing half done.
TEST_F(OrdenDePeriodos, FilaBloqueadaSeRevierteEntera) {
    // A second connection updates February without committing. Setting the name to itself changes
    // no data but holds the row lock that the correction runs into.
    rt::Transaction otra;
    ASSERT_TRUE(otra.connect(db->params()));
    otra.execute("update periodos_mensuales set nombre = nombre where id_periodo_mensual = ?",
                 {febrero});
    ASSERT_EQ(otra.sqlCode(), 0);
    dialogs.answer("Alerta", 1).answer("Alerta del sistema", 2).answer("Error");
    // The user confirms the change, yet the locked row ends it in an error box instead of the
    // confirmation.
    f_corregir_orden_de_periodos(false);
    EXPECT_EQ(cajas(), (QStringList{"Alerta", "Alerta del sistema", "Error"}));
    // Gives the row back before the numbers are read and the database is dropped.
    otra.rollback();
    // January still has 2 and February 1, the swapped state from the fixture, so no part of the
    // renumbering was kept.
    EXPECT_EQ(numero(enero), 2);
    EXPECT_EQ(numero(febrero), 1);
}

TEST_F(OrdenDePeriodos, TodasLasEmpresasPideLasTresTeclas) {
    // Only serves to receive the simulated key events.
    QWidget foco;
    foco.show();
    // The key state is shared by the whole process, so keys left down by an earlier test would
    // spoil the count.
    rt::KeyState::instance().clear();
    const QList<int> teclas = f_teclas_de_soporte();
    Qt::KeyboardModifiers modificadores;
    // Each pass first tries the correction with that many keys held, then presses the next one.
    // Passes 0, 1 and 2 get the refusal; in pass 3 the three keys are down and the process runs to
    // its confirmation.
    for (int sostenidas = 0; sostenidas <= 3; ++sostenidas) {
        SCOPED_TRACE(sostenidas);
        dialogs.clear();
        if (sostenidas < 3)
            dialogs.answer("Alerta");
        else
            dialogs.answer("Alerta", 1)
                .answer("Alerta del sistema", 2)
                .answer("Confirmación del sistema");
        f_corregir_orden_de_periodos(true);
        EXPECT_EQ(dialogs.shown().first().text.startsWith("Opcion solo ejecutable"),
                  sostenidas < 3);
        if (sostenidas < 3) {
            const int t = teclas[sostenidas];
            // Qt events carry the modifiers apart from the key, so those pressed so far are
            // accumulated and sent along with the next key.
            if (t == rt::vk::Control)
                modificadores |= Qt::ControlModifier;
            else if (t == rt::vk::Shift)
                modificadores |= Qt::ShiftModifier;
            rt::test::keyPress(&foco, t, modificadores);
        }
    }
    // Releasing the keys and clearing the state keeps later tests from seeing them as held.
    for (int t : teclas)
        rt::test::keyRelease(&foco, t);
    rt::KeyState::instance().clear();
    EXPECT_EQ(numero(enero), 1);
}

TEST_F(Ayuda, AplicacionesNullSoloConElSegundoSi) {
    // Picks an application whose document is in an open month, since a closed month would refuse
    // the write.
    const QString apl =
        valor("select first 1 a.id_aplicacion from aplicaciones a join documentos_contables d on "
              "d.id_documento_contable = a.idf_documento_aplicacion join periodos_mensuales pm on "
              "pm.id_periodo_mensual = d.idf_periodo_mensual where pm.periodo_abierto = 'S' "
              "order by a.id_aplicacion")
            .toString();
    ASSERT_FALSE(apl.isEmpty());
    // With a null rate the corrected value is expected to be 100, the quantity itself.
    ejecutar("update aplicaciones set cantidad_aplicacion = 100, tasa_de_cambio = null, "
             "valor = null where id_aplicacion = ?",
             {apl});
    // Null is read as -1, which keeps "not corrected" apart from a value of zero.
    const QString leer = "select coalesce(valor, -1) from aplicaciones where id_aplicacion = ?";
    // The accepting answer, 1, comes last because it fills in the value; after it, the two
    // refusals could no longer be told from a change. Both boxes have the same title, and the
    // answers are used in the order queued.
    for (int segunda : {2, 3, 1}) {
        SCOPED_TRACE(segunda);
        dialogs.clear();
        dialogs.answer("Confirme", 1).answer("Confirme", segunda);
        f_corregir_aplicaciones_null();
        EXPECT_EQ(cajas(), (QStringList{"Confirme", "Confirme"}));
        EXPECT_EQ(valor(leer, {apl}).toDouble(), segunda == 1 ? 100.0 : -1.0);
    }
    // Refusing the first question must end the process without asking the second.
    dialogs.clear();
    dialogs.answer("Confirme", 2);
    f_corregir_aplicaciones_null();
    EXPECT_EQ(cajas(), QStringList{"Confirme"});
}

// A document type and a document on a branch of another company take their own company's
// branch of the same code; a closed month's document keeps its branch.
TEST_F(Ayuda, SucursalesDeOtraEmpresa) {
    ejecutar("insert into empresas (id_empresa, nombre, nit, formato_cuenta) values "
             "('OTRA00000001', 'Otra', '1-1', '#.#')");
    // The foreign branch has code 02, like one of the test company's own. That shared code is what
    // the correction uses to find the replacement.
    ejecutar("insert into sucursales (id_sucursal, idf_empresa, sucursal, nombre) values "
             "('SUCOTRA00001', 'OTRA00000001', '02', 'Ajena')");
    const QString propia =
        valor("select id_sucursal from sucursales where idf_empresa = ? and sucursal = '02'",
              {empresa})
            .toString();
    const QString tipo =
        valor("select first 1 id_documento from documentos where idf_empresa = ?", {empresa})
            .toString();
    ejecutar("update documentos set idf_sucursal = 'SUCOTRA00001' where id_documento = ?", {tipo});
    const QString abierto = valor("select first 1 id_documento_contable from documentos_contables "
                                  "where idf_periodo_mensual = ?",
                                  {periodo(9)})
                                .toString();
    const QString cerrado = valor("select first 1 id_documento_contable from documentos_contables "
                                  "where idf_periodo_mensual = ?",
                                  {periodo(10)})
                                .toString();
    // Both documents get the foreign branch while their months are still open; month 10 is closed
    // only afterwards, as its documents can't be changed later.
    for (const QString& d : {abierto, cerrado})
        ejecutar("update documentos_contables set idf_sucursal = 'SUCOTRA00001' where "
                 "id_documento_contable = ?",
                 {d});
    cerrarMes(periodo(10));

    // Three calls: one refused, one accepted with false and one accepted with true. The last one
    // ends with the message about the accounting documents.
    dialogs.answer("Confirme", 2);
    f_corregir_sucursales(false);
    dialogs.answer("Confirme", 1).answer("Mensaje del sistema");
    f_corregir_sucursales(false);
    dialogs.answer("Confirme", 1).answer("Mensaje del sistema");
    f_corregir_sucursales(true);
    EXPECT_EQ(cajas(), (QStringList{"Confirme", "Confirme", "Mensaje del sistema", "Confirme",
                                    "Mensaje del sistema"}));
    EXPECT_EQ(dialogs.last()->text, "Actualización de tabla 'Documentos Contables' efectuada");
    EXPECT_EQ(
        valor("select idf_sucursal from documentos where id_documento = ?", {tipo}).toString(),
        propia);
    const QString leer = "select idf_sucursal from documentos_contables where "
                         "id_documento_contable = ?";
    EXPECT_EQ(valor(leer, {abierto}).toString(), propia);
    // The document of the closed month must still point to the foreign branch, even though the
    // correction reported success.
    EXPECT_EQ(valor(leer, {cerrado}).toString(), "SUCOTRA00001");
}

TEST_F(Ayuda, NuevoAnoAlcanzaElContadorDelMes) {
    const QString p = periodo(6);
    // Puts the counter behind the documents already numbered in the month, so the correction has
    // something to catch up with.
    ejecutar("update periodos_mensuales set sq_doctos_en_periodo = 0 where id_periodo_mensual = ?",
             {p});
    const QString leer =
        "select sq_doctos_en_periodo from periodos_mensuales where id_periodo_mensual = ?";
    dialogs.answer("Confirme", 2);
    f_corregir_nuevo_ano();
    EXPECT_EQ(valor(leer, {p}).toInt(), 0);
    dialogs.answer("Confirme", 1);
    f_corregir_nuevo_ano();
    // The counter must equal the highest sequence in use, so the next document gets a free number.
    EXPECT_EQ(
        valor(leer, {p}).toInt(),
        valor("select max(secuencia) from documentos_contables where idf_periodo_mensual = ?", {p})
            .toInt());
    EXPECT_EQ(cajas(), (QStringList{"Confirme", "Confirme"}));
}

// A NIT with a CR whose clean form exists merges into it; a CR-only NIT and LF go too.
TEST_F(Ayuda, NitsConCrSeLimpianYSeFunden) {
    const QString doc = valor("select first 1 id_documento_contable from documentos_contables "
                              "where idf_periodo_mensual = ? and nit is not null",
                              {periodo(7)})
                            .toString();
    const QString nit =
        valor("select nit from documentos_contables where id_documento_contable = ?", {doc})
            .toString();
    // Three dirty rows: one whose clean form already exists, and two that both come down to 777,
    // so cleaning has to merge rows as well as rename them.
    ejecutar("insert into nits (nit, nombre) values (?, 'Sucio')", {nit + "\r"});
    ejecutar("insert into nits (nit, nombre) values ('777\r\n', 'Solo sucio')");
    ejecutar("insert into nits (nit, nombre) values ('777\r', 'Gemelo')");
    // The document points to the dirty NIT and has a lone CR in its second field, so the
    // references must be corrected along with the catalogue.
    ejecutar("update documentos_contables set nit = ?, nit_cxx = ? where id_documento_contable = ?",
             {nit + "\r", QString("\r"), doc});
    dialogs.answer("Alerta", 2);
    f_menu_corregir_nits_con_cr();
    // After the refusal the three rows still contain a CR.
    EXPECT_EQ(valor("select count(*) from nits where nit containing ascii_char(13)").toInt(), 3);
    dialogs.answer("Alerta", 1);
    f_menu_corregir_nits_con_cr();
    EXPECT_EQ(valor("select count(*) from nits where nit containing ascii_char(13) or nit "
                    "containing ascii_char(10)")
                  .toInt(),
              0);
    // The two dirty forms of 777 end up as a single row.
    EXPECT_EQ(valor("select count(*) from nits where nit = '777'").toInt(), 1);
    // Joins both fields in one reading. In SQL a null would make the whole result null, so this
    // also proves that the second field was emptied and not set to null.
    EXPECT_EQ(valor("select nit || '|' || nit_cxx from documentos_contables where "
                    "id_documento_contable = ?",
                    {doc})
                  .toString(),
              nit + "|");
    EXPECT_EQ(cajas(), (QStringList{"Alerta", "Alerta"}));
}

// Lines and type defaults on another company's account take the own account of the same code;
// a closed month's line and a code the company lacks are listed and left.
TEST_F(Ayuda, CuentasDeOtrasEmpresas) {
    ejecutar("insert into empresas (id_empresa, nombre, nit, formato_cuenta) values "
             "('OTRA00000001', 'Otra', '1-1', '#.#')");
    const QString tipoDeCuenta = valor("select first 1 idf_tipo_de_cuenta from cuentas_contables "
                                       "where idf_empresa = ? and uso_de_la_cuenta = 'D'",
                                       {empresa})
                                     .toString();
    // The smallest detail account code of the test company; the foreign account created below
    // shares it.
    const QString codigo = valor("select first 1 cuenta from cuentas_contables where idf_empresa "
                                 "= ? and uso_de_la_cuenta = 'D' order by cuenta",
                                 {empresa})
                               .toString();
    const QString propia = valor("select id_cuenta_contable from cuentas_contables where "
                                 "idf_empresa = ? and cuenta = ?",
                                 {empresa, codigo})
                               .toString();
    // Two foreign accounts: one with a code that the company also has, and 99999999, which stands
    // for a code it lacks.
    for (const auto& [id, cuenta] :
         {std::pair<QString, QString>{"AJENA0000001", codigo}, {"AJENA0000002", "99999999"}})
        ejecutar("insert into cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, "
                 "nombre_de_la_cuenta, nivel_de_la_cuenta, uso_de_la_cuenta, idf_tipo_de_cuenta) "
                 "values (?, 'OTRA00000001', ?, 'Ajena', 1, 'D', ?)",
                 {id, cuenta, tipoDeCuenta});
    // Takes the line with the lowest id in the month, so the choice is repeatable.
    auto linea = [this](int mes) {
        return valor("select first 1 d.id_detalle_de_diario from detalles_de_diario d join "
                     "documentos_contables dc on dc.id_documento_contable = "
                     "d.idf_documento_contable where dc.idf_periodo_mensual = ? order by 1",
                     {periodo(mes)})
            .toString();
    };
    // One line for each outcome: month 9 is corrected, month 10 has no account with the same code,
    // and month 11 gets closed.
    const QString abierta = linea(9), sinIgual = linea(10), cerrada = linea(11);
    ejecutar("update detalles_de_diario set idf_cuenta_contable = 'AJENA0000001' where "
             "id_detalle_de_diario in (?, ?)",
             {abierta, cerrada});
    ejecutar("update detalles_de_diario set idf_cuenta_contable = 'AJENA0000002' where "
             "id_detalle_de_diario = ?",
             {sinIgual});
    const QString tipo =
        valor("select first 1 id_documento from documentos where idf_empresa = ?", {empresa})
            .toString();
    ejecutar(
        "update documentos set idf_cuenta_contable_iva = 'AJENA0000001' where id_documento = ?",
        {tipo});
    cerrarMes(periodo(11));
    // Moving a line to another account must not alter its amounts, so the difference of debits and
    // credits has to stay the same.
    const double totalAntes =
        valor("select sum(debe) - sum(haber) from detalles_de_diario").toDouble();

    rt::WindowPtr ventana;
    // The window is created by its registered name, and the cast below relies on that name
    // belonging to this class. The list is already filled when open returns.
    ASSERT_EQ(rt::open(ventana, "w_correccion_de_cuentas_ajenas"), 1);
    auto* w = static_cast<w_correccion_de_cuentas_ajenas*>(ventana.data());
    const QString lista = w->mle_lista->toPlainText();
    // The two corrections are the line of month 9 and the document type's tax account; the other
    // two lines are listed with the reason they stay.
    EXPECT_EQ(lista.count("Se corrige"), 2) << qPrintable(lista);
    EXPECT_EQ(lista.count("Queda: el mes está cerrado"), 1);
    EXPECT_EQ(lista.count("Queda: la empresa no tiene"), 1);
    dialogs.answer("Confirme", 1).answer("Mensaje del sistema");
    w->cb_corregir->click();
    const QString leer = "select idf_cuenta_contable from detalles_de_diario where "
                         "id_detalle_de_diario = ?";
    EXPECT_EQ(valor(leer, {abierta}).toString(), propia);
    EXPECT_EQ(valor(leer, {cerrada}).toString(), "AJENA0000001");
    EXPECT_EQ(valor(leer, {sinIgual}).toString(), "AJENA0000002");
    EXPECT_EQ(valor("select idf_cuenta_contable_iva from documentos where id_documento = ?", {tipo})
                  .toString(),
              propia);
    EXPECT_EQ(valor("select sum(debe) - sum(haber) from detalles_de_diario").toDouble(),
              totalAntes);
    // With the work done, the button goes off so that the same list can't be applied twice.
    EXPECT_FALSE(w->cb_corregir->isEnabled());
    rt::close(w);
}

// Typed twice, kept encrypted in the profile, read back by the connection manager.
TEST_F(Ayuda, ContrasenaDePerfil) {
    gs_archivo_perfiles = dir.filePath("perfiles.ini");
    // The profile file lists its section names separated by semicolons. Each section has a display
    // name and the path of its database.
    rt::setProfileString(gs_archivo_perfiles, "Perfiles", "Listado", "uno;dos");
    rt::setProfileString(gs_archivo_perfiles, "dos", "Nombre", "Servidor");
    rt::setProfileString(gs_archivo_perfiles, "dos", "Database", db->path());
    gs_perfil = "dos";
    rt::WindowPtr ventana;
    ASSERT_EQ(rt::open(ventana, "w_contrasena_de_perfil"), 1);
    auto* w = static_cast<w_contrasena_de_perfil*>(ventana.data());
    // The window starts on the current profile and shows its display name, not the section name.
    EXPECT_EQ(w->ddlb_perfil->currentText(), "Servidor");
    // A result of 1 means saved and 0 refused. The password has a quote and a semicolon,
    // characters that could break a connection string, and the second case differs from it only in
    // the part from the semicolon on.
    const struct {
        const char* clave;
        const char* confirmacion;
        int resultado;
        const char* caja;
    } casos[] = {
        {"", "", 0, "no puede quedar vacía"},
        {"s3cr'et;x", "s3cr'et", 0, "no coinciden"},
        {"s3cr'et;x", "s3cr'et;x", 1, "Se guardó"},
    };
    for (const auto& c : casos) {
        w->sle_clave->setText(QString::fromUtf8(c.clave));
        w->sle_confirmacion->setText(QString::fromUtf8(c.confirmacion));
        // The answer is chosen by a piece of the box's text here, which tells the three outcomes
        // apart.
        dialogs.answer(QString::fromUtf8(c.caja));
        EXPECT_EQ(w->wf_guardar(), c.resultado) << c.caja;
    }
    const QString guardada = rt::profileString(gs_archivo_perfiles, "dos", "Password", "");
    // The prefix marks the stored form, and the readable beginning of the password must not appear
    // in the file.
    EXPECT_TRUE(guardada.startsWith("v1:"));
    EXPECT_FALSE(guardada.contains("s3cr"));
    // Saving for one profile must leave the other without a password.
    EXPECT_TRUE(rt::profileString(gs_archivo_perfiles, "uno", "Password", "").isEmpty());
    rt::close(w);

    n_administrador_de_conexiones manager;
    // The connection string carries no password, so the one found in the transaction can only come
    // from the profile.
    manager.of_conectar_dbparm(QStringLiteral("ConnectString='Dbname=%1'").arg(db->path()));
    ASSERT_NE(manager.of_transaccion(), nullptr);
    EXPECT_EQ(manager.of_transaccion()->logPass(), "s3cr'et;x");
    manager.of_desconectar();
    // A password this station cannot open is said, not sent.
    rt::setProfileString(gs_archivo_perfiles, "dos", "Password", "v1:AAAA");
    n_administrador_de_conexiones otro;
    EXPECT_EQ(otro.of_conectar_dbparm(QStringLiteral("ConnectString='Dbname=%1'").arg(db->path())),
              -1);
    EXPECT_TRUE(otro.of_ultimo_mensaje().contains("no se puede leer"));
    // TearDown doesn't reset these two globals, so the test does it.
    gs_perfil.clear();
    gs_archivo_perfiles.clear();
}

// --- performance, version, links ---------------------------------------------------------

TEST_F(Ayuda, MejoraDeRendimientoRecalculaEstadisticas) {
    // Reads the stored selectivity of the primary key index. Firebird doesn't refresh it on
    // insert, so it stays stale until the statistics are recalculated.
    const QString indice = "select i.rdb$statistics from rdb$indices i join "
                           "rdb$relation_constraints c on c.rdb$index_name = i.rdb$index_name "
                           "where c.rdb$relation_name = 'NITS' and c.rdb$constraint_type = "
                           "'PRIMARY KEY'";
    // Three hundred new keys make the stored figure differ from the real one; without them the
    // recalculation might give the same number.
    for (int i = 0; i < 300; ++i)
        tr().execute("insert into nits (nit, nombre) values (?, 'n')",
                     {QStringLiteral("9%1-K").arg(i)});
    ASSERT_TRUE(tr().commit());
    const double antes = valor(indice).toDouble();
    dialogs.answer("Mensaje", 2);
    f_menu_mejora_de_rendimiento();
    // Refusing must leave the old figure exactly as it was, so comparing doubles for equality is
    // right here.
    EXPECT_EQ(valor(indice).toDouble(), antes);
    dialogs.answer("Mensaje", 1).answer("Mejora de rendimiento");
    f_menu_mejora_de_rendimiento();
    EXPECT_NE(valor(indice).toDouble(), antes);
    EXPECT_EQ(dialogs.shown()[0].text,
              "La mejora de rendimiento revisa los índices de la base de datos\r\npara tratar de "
              "crear un mejor plan de ejecución.\r\n\r\nSi lo anterior le suena a idioma chino, "
              "es probable que no la necesite\r\n¿Desea ejecutarla?");
}

TEST_F(Ayuda, DireccionesDeLosEnlaces) {
    EXPECT_EQ(f_direccion_de_enlace("m_portalsat"), "https://portal.sat.gob.gt/");
    EXPECT_EQ(f_direccion_de_enlace("m_declaraguate"), "https://declaraguate.sat.gob.gt");
    EXPECT_EQ(f_direccion_de_enlace("m_sitiooficialdetorvenal"),
              "http://torvenpc.example.com/?utm_source=Programas&utm_medium=TorvenPC");
    EXPECT_EQ(f_direccion_de_enlace("m_tengounpindesoporte"),
              "http://torvenpc.example.com/soporte/pin/");
    // Hosts and the edition word are settings; a host with a path in it is not taken.
    rt::registrySet(gs_registro_base + "\\Enlaces", "SitioDelFabricante", "quirsel.example.org");
    rt::registrySet(gs_registro_base + "\\Enlaces", "Edicion", "Pro");
    rt::registrySet(gs_registro_base + "\\Enlaces", "Foro", "malo.example/x?y");
    EXPECT_EQ(f_direccion_de_enlace("m_sitiooficialdetorvenalquirsel"),
              "http://quirsel.example.org/?utm_source=Programas&utm_medium=Pro");
    // The setting with a path and a query in it is ignored and the built-in host is used.
    EXPECT_EQ(f_direccion_de_enlace("m_forodeusuariosdetorvenal"),
              "http://foro.torvenpc.example.com");

    QStringList abiertas;
    // Addresses are recorded instead of reaching the browser. The previous opener is kept and put
    // back, because the lambda refers to a local list that ends with the test.
    const rt::ShellOpener antes = rt::setShellOpener([&abiertas](const QUrl& u) {
        abiertas << u.toString();
        return true;
    });
    m_torvenalpc_frame m;
    // The hidden store command is chosen as well, yet only the second address is recorded: a
    // command that isn't visible opens nothing.
    m.m_help->m_compras->choose();
    m.m_help->m_portalsat->choose();
    rt::setShellOpener(antes);
    EXPECT_EQ(abiertas, QStringList{"https://portal.sat.gob.gt/"});
}

// A one-shot web server on 127.0.0.1 that answers the given body, or nothing at all.
class Servidor {
public:
    // With calla set, the connection is accepted but never answered, so the caller has to give up
    // by itself.
    explicit Servidor(const QByteArray& cuerpo, bool calla = false) {
        // No port is given, so the system picks a free one, and direccion() reads it afterwards.
        server.listen(QHostAddress::LocalHost);
        // The server lives in the test's own thread, so it replies only while the checked function
        // lets Qt process events.
        QObject::connect(&server, &QTcpServer::newConnection, [this, cuerpo, calla] {
            QTcpSocket* s = server.nextPendingConnection();
            if (calla)
                return;
            // Answers on the first data to arrive, without looking at what was asked. Using the
            // socket as context ties the handler to its lifetime.
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, cuerpo] {
                s->readAll();
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                         QByteArray::number(cuerpo.size()) + "\r\nConnection: close\r\n\r\n" +
                         cuerpo);
                s->disconnectFromHost();
            });
        });
    }
    QString direccion() const {
        return QStringLiteral("http://127.0.0.1:%1/version.txt").arg(server.serverPort());
    }
    QTcpServer server;
};

TEST_F(Ayuda, VerificarVersiones) {
    // Version and address are globals, so the test saves or clears them to leave the next one
    // unaffected.
    const QString version = gs_version;
    gs_version = QStringLiteral("2.9.1");
    struct Caso {
        const char* nombre;
        QByteArray cuerpo;
        bool calla;
        int resultado;
        const char* caja;
    };
    // 2.10.0 counts as newer than 2.9.1, so the parts are compared as numbers; as text, "2.10"
    // would sort before "2.9". The result is 1 for a newer version, 0 for the same one, and -1
    // when the answer can't be read or doesn't come.
    const Caso casos[] = {
        {"Nueva", "2.10.0\n", false, 1, "Alerta"},
        {"Igual", "2.9.1\n", false, 0, "Nuevas versiones"},
        {"Basura", "<html>hola</html>", false, -1, "Nuevas versiones"},
        {"Silencio", "", true, -1, "Nuevas versiones"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Servidor s(c.cuerpo, c.calla);
        gs_direccion_version = s.direccion();
        dialogs.clear();
        // Answering 2 declines the offer in the "Alerta" case, and the function still returns 1:
        // the result tells what was found, not what the user chose.
        dialogs.answer(c.caja, 2);
        EXPECT_EQ(f_verificar_nuevas_versiones(gs_parametro_de_version), c.resultado);
        EXPECT_EQ(cajas(), QStringList{c.caja});
    }
    gs_direccion_version.clear();
    gs_version = version;
}

TEST_F(Ayuda, ComandosSqlPreguntaPrimero) {
    dialogs.answer("Confirmación", 2);
    f_menu_comandos_sql();
    // No is the default button, so pressing Enter by habit doesn't open the console.
    EXPECT_EQ(dialogs.last()->defaultButton, 2);
    // Until the console is part of the program, Yes opens nothing: the runtime says the class
    // is missing.
    dialogs.answer("Confirmación", 1).answer("«w_sql_commander»");
    f_menu_comandos_sql();
    EXPECT_EQ(cajas(), (QStringList{"Confirmación", "Confirmación", "Error de ejecución"}));
}

// Only what may be a database backup goes on to gbak; archives and texts are refused first.
TEST(RestaurarQ1mQ2m, RechazaLoQueNoEsUnBackup) {
    // Needs no database fixture, because the check is a static function that looks only at the
    // file.
    QTemporaryDir dir;
    // The file object ends with the lambda, which closes the file and writes out its data before
    // the path is used.
    auto escribir = [&dir](const QString& nombre, const QByteArray& datos) {
        QFile f(dir.filePath(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        return dir.filePath(nombre);
    };
    // These bytes are accepted under both extensions, in upper or lower case. The same bytes with
    // a ZIP signature in front, or under another extension, are refused, so each rejection has a
    // single cause.
    QByteArray binario(512, '\0');
    binario[0] = 1;
    const struct {
        QString ruta;
        const char* motivo; // nullptr: accepted
    } casos[] = {
        {escribir("bueno.Q1M", binario), nullptr},
        {escribir("bueno.q2m", binario), nullptr},
        {escribir("comprimido.q1m", QByteArray("PK\x03\x04") + binario), "comprimido (ZIP)"},
        {escribir("texto.q2m", QByteArray(600, 'a')), "de texto"},
        {escribir("corto.q1m", "x"), "vacío o incompleto"},
        {escribir("respaldo.fbk", binario), "extensión"},
        {dir.filePath("no_existe.q1m"), "No pude leer"},
    };
    for (const auto& c : casos) {
        // An empty reason means accepted; otherwise the text says why, and each case looks for its
        // own wording.
        const QString motivo = w_restaurar_q1m_q2m::wf_motivo_de_rechazo(c.ruta);
        if (c.motivo)
            EXPECT_TRUE(motivo.contains(QString::fromUtf8(c.motivo))) << qPrintable(motivo);
        else
            EXPECT_TRUE(motivo.isEmpty()) << qPrintable(c.ruta) << qPrintable(motivo);
    }
}

// Every topic a class uses has its page; every link of every page stays in the help folder or
// is a web address; a topic without a page shows the index.
TEST(PaginasDeAyuda, TemasYEnlaces) {
    for (const TemaDeAyuda& t : f_temas_de_ayuda()) {
        const QString pagina = rt::helpPage(gs_archivo_ayuda, rt::HelpKind::Topic, t.tema);
        EXPECT_TRUE(pagina.endsWith(QStringLiteral("topic_%1.html").arg(t.tema))) << t.clase;
    }
    // Topic 0 means "none given" and falls back to the topic of the class, while any other number,
    // such as 7, is used as it is.
    EXPECT_EQ(f_tema_de_ayuda("w_documentos_contables", 0),
              f_tema_de_ayuda("w_documentos_contables"));
    EXPECT_EQ(f_tema_de_ayuda("w_documentos_contables", 7), 7);
    EXPECT_TRUE(rt::helpPage(gs_archivo_ayuda, rt::HelpKind::Topic, 99999).endsWith("index.html"));
    // A path that climbs out of the folder gives the same page as the program's own help file, so
    // the caller's directories have no effect.
    EXPECT_EQ(rt::helpPage("../../etc/TorvenPCv2.chm"), rt::helpPage(gs_archivo_ayuda));

    const QDir dir(QFileInfo(rt::helpPage(gs_archivo_ayuda)).absolutePath());
    // Captures what stands between double quotes after href or src; a link written with single
    // quotes would not be checked.
    const QRegularExpression enlace(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
    int paginas = 0;
    for (const QString& nombre : dir.entryList({"*.html"})) {
        QFile f(dir.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        EXPECT_FALSE(texto.contains("<script", Qt::CaseInsensitive)) << qPrintable(nombre);
        for (auto it = enlace.globalMatch(texto); it.hasNext();) {
            const QString destino = it.next().captured(1);
            // Web addresses are only recognised, not visited, so the test doesn't depend on a
            // network.
            if (destino.startsWith("http://") || destino.startsWith("https://"))
                continue;
            EXPECT_TRUE(rt::isHelpFile(dir.filePath(destino)))
                << qPrintable(nombre) << " -> " << qPrintable(destino);
        }
        ++paginas;
    }
    // Guards against an empty or wrong folder, where the loop would check nothing and the test
    // would still pass.
    EXPECT_GT(paginas, 1);
    // The counterpart of the link check: a path leading out of the help folder must be turned
    // down, or the check above would prove little.
    EXPECT_FALSE(rt::isHelpFile(dir.filePath("../../CMakeLists.txt")));
}

} // namespace
