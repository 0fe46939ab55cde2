/*
 * Prepares the process, the globals and the input that report tests need, and opens the windows
 * they examine. Class registration happens once per process, while the globals, key state and zoom
 * are set again before each test. Form answers are stored as a handler that runs later, when the
 * form appears, so they must be queued before the posted work is processed. Modifier keys are
 * simulated through application events and cleared at teardown. Read counts come from a separate
 * connection.
 */
#include "tests/reports/reportes_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include "companion/core/globals.h"
#include "dialogs/wp_basica.h"
#include "libs/companion_core/register_classes.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/torvenpcv2/register_classes.h"
#include "libs/tvqwr02/register_classes.h"
#include "runtime/db/dsn.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/dataobject.h"
#include "runtime/sys/key_state.h"
#include "runtime/sys/registry.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/keys.h"
#include "tests/support/rutas.h"

namespace reportes_test {

void Reportes::SetUpTestSuite() {
    // The test framework calls this for each suite built on the fixture. The function-local static
    // makes the registrations and the search path run only the first time.
    static const bool registrado = [] {
        companion_core::register_classes();
        torvenpcv2::register_classes();
        companion_ui::register_classes();
        tvqwr02::register_classes();
        rt::DataObjectLibrary::addSearchPath(test_support::testDataDir() +
                                             QStringLiteral("/reports/dataobjects"));
        return true;
    }();
    (void)registrado;
    DemoBooks::SetUpTestSuite();
}

void Reportes::SetUp() {
    DemoBooks::SetUp();
    // The directory is static because a local one would be deleted when SetUp returns, leaving the
    // registry store pointing at a missing path. All tests in the process share it.
    static QTemporaryDir registro;
    rt::Registry::setStorePath(registro.filePath(QStringLiteral("registro.ini")));
    gs_usuario = QStringLiteral("contador");
    gs_nombre_empresa = QStringLiteral("Comercial Demostración");
    gs_razon_social = QStringLiteral("Comercial Demostración, Sociedad Anónima");
    gs_nit_empresa = QStringLiteral("5829417-1");
    gs_nombre_cuenta_nueva = QStringLiteral("Cuenta agregada");
    rt::KeyState::instance().clear();
    // The zoom is a static member shared by the report windows, so a value left by one test would
    // carry over to the next.
    w_torvenalpc_reporte::si_zoom = 0;
}

void Reportes::TearDown() {
    soltar();
    DemoBooks::TearDown();
}

// A class that is unknown or of another type records a failure and gives null, so callers that may
// pass such a name must check before using the window.
w_torvenalpc_reporte* Reportes::abrir(const QString& clase) {
    auto* w = dynamic_cast<w_torvenalpc_reporte*>(rt::ClassRegistry::create(clase));
    EXPECT_NE(w, nullptr) << qPrintable(clase);
    if (!w)
        return nullptr;
    rt::open(w);
    return w;
}

w_torvenalpc_reporte* Reportes::conFilas(const QString& objeto, long filas) {
    w_torvenalpc_reporte* w = abrir();
    // Work posted by the opening runs before the data object is replaced, so it does not act later
    // on the fixture's rows.
    rt::test::processPosted();
    EXPECT_EQ(w->dw_1->setDataObject(objeto), 1) << qPrintable(objeto);
    w->wf_vista_previa();
    for (long i = 1; i <= filas; ++i) {
        // Row 0 means append, and the new row's number is returned. With filas = 2, column 1 holds
        // "fila 1" and then "fila 2".
        const long r = w->dw_1->insertRow(0);
        w->dw_1->setItem(r, 1, rt::Value(QStringLiteral("fila %1").arg(i)));
    }
    return w;
}

void Reportes::aceptarForma(const std::map<QString, rt::Value>& valores) {
    // The map is captured by value because the handler runs after this call has returned. A failed
    // ASSERT leaves the handler before the accept click, so a form with a refused value is not
    // accepted.
    responses.on("wp_basica", [valores](rt::Window* w) {
        auto* f = dynamic_cast<wp_basica*>(w);
        ASSERT_NE(f, nullptr);
        for (const auto& [col, v] : valores)
            ASSERT_EQ(f->dw_1->setItem(1, col, v), 1) << qPrintable(col);
        f->pb_aceptar_clicked();
    });
}

void Reportes::sostener(Qt::KeyboardModifiers teclas) {
    soltar();
    // Presses sent to a bare object: only the application-wide key tracking sees them.
    static QObject receptor;
    rt::KeyState::instance();
    // Each press carries the modifiers held so far, itself included. For Shift and Control, the
    // first event has Shift alone and the second has Shift and Control.
    Qt::KeyboardModifiers acumuladas = Qt::NoModifier;
    const std::pair<Qt::KeyboardModifier, Qt::Key> mods[] = {
        {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control},
        {Qt::AltModifier, Qt::Key_Alt}};
    for (const auto& [flag, key] : mods) {
        if (!teclas.testFlag(flag))
            continue;
        acumuladas |= flag;
        QKeyEvent e(QEvent::KeyPress, key, acumuladas);
        QApplication::sendEvent(&receptor, &e);
    }
    sostenidas_ = teclas;
}

// Clears the tracked state directly and sends no key release events.
void Reportes::soltar() {
    rt::KeyState::instance().clear();
    sostenidas_ = Qt::NoModifier;
}

QString Reportes::periodo(int mes) {
    return scalar("select pm.id_periodo_mensual from periodos_mensuales pm join "
                  "periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                  "where pa.idf_empresa = ? and pa.ano = '2024' and pm.correlativo = ?",
                  {rt::Value(empresa()), rt::Value(mes)})
        .toString();
}

// Seen from a second connection: the monitoring tables give a transaction one snapshot, and the
// test's own transaction must neither commit nor end.
long long Reportes::registrosLeidos(const QString& tabla) {
    const QString archivo = scalar("select mon$database_name from mon$database").toString();
    // The connection number is read here, on the test's own connection, because the second one
    // would report itself.
    const rt::Value yo = scalar("select current_connection from rdb$database");
    rt::ConnectParams p;
    p.database = archivo;
    p.user = QStringLiteral("SYSDBA");
    rt::Transaction vigia;
    if (!vigia.connect(p))
        return -1;
    rt::Value leidos;
    // The attachment's statistics lead to its row for the table, and that row to the sequential
    // and indexed read counters, which are added. The counters are cumulative, so callers subtract
    // two readings: 140 before and 190 after means 50 records read. A table without statistics
    // gives 0, which keeps -1 for failures.
    vigia.selectInto(
        QStringLiteral("select coalesce(sum(r.mon$record_seq_reads + r.mon$record_idx_reads), 0) "
                       "from mon$table_stats s join mon$record_stats r on r.mon$stat_id = "
                       "s.mon$record_stat_id join mon$attachments a on a.mon$stat_id = "
                       "s.mon$stat_id where a.mon$attachment_id = ? and s.mon$table_name = ?"),
        {yo, rt::Value(tabla)}, {&leidos});
    vigia.disconnect();
    return leidos.isNull() ? -1 : leidos.toLongLong();
}

} // namespace reportes_test
