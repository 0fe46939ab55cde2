/*
 * Prepares what the dashboard tests share: the demo books, an open frame published in gw_frame,
 * and a w_dashboard1 that reports its retrievals. SetUp comes first, then the test calls abrir(),
 * whose hook feeds two records. The names go to registro, which recuperados() empties as it reads,
 * while llamadas keeps names with arguments for argumentos() until the test ends. The remaining
 * helpers query the database for expected values or imitate a user's edit of a flag.
 */
#include "tests/dashboard/tablero_support.h"

#include "companion/core/globals.h"
#include "libs/tvqwin02/register_classes.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"
#include "shell/n_torvenalpc_sheetmanager.h"
#include "shell/w_torvenalpc_frame_base.h"

namespace tablero_test {

namespace {

// The program's frame as the dashboard's drill-down reaches it.
class w_marco_tablero : public w_torvenalpc_frame_base {
public:
    w_marco_tablero() {
        setClassName("w_marco_tablero");
        inv_sheetmanager = new n_torvenalpc_sheetmanager(this);
    }
};

// Stands for the printout while its report is not in this build: it keeps its parameter.
class wr_documento_contable_de_prueba : public rt::Window {
public:
    wr_documento_contable_de_prueba() {
        setClassName("wr_documento_contable");
        on("open", [this](const rt::Args&) {
            setTag(rt::message().stringParm);
            return rt::Value();
        });
    }
};

} // namespace

void Tablero::SetUp() {
    DemoBooksTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be checked here before the database is used.
    if (HasFatalFailure())
        return;
    // The static initializer runs once per process, however many tests use the fixture. The
    // substitute printout is registered last, and only if its name is still free.
    static const bool registered = [] {
        tvqwin02::register_classes();
        rt::registerClass<w_marco_tablero>("w_marco_tablero");
        if (!rt::ClassRegistry::contains("wr_documento_contable"))
            rt::registerClass<wr_documento_contable_de_prueba>("wr_documento_contable");
        return true;
    }();
    (void)registered;
    gs_formato_cuenta =
        scalar("select formato_cuenta from empresas where id_empresa = ?", {demo}).toString();
    ASSERT_EQ(rt::open(marcoVar, "w_marco_tablero"), 1);
    marco = dynamic_cast<w_torvenalpc_frame_base*>(marcoVar.data());
    gw_frame = marco.data();
}

void Tablero::TearDown() {
    DemoBooksTest::TearDown();
    gw_frame = nullptr;
}

w_dashboard1* Tablero::abrir() {
    w = new w_dashboard1();
    // The hook is set before the window opens, so the retrievals made during opening are recorded
    // too.
    w->alRecuperar = [this](const QString& control, const QList<rt::Value>& args) {
        registro << control;
        llamadas.append({control, args});
    };
    if (rt::open(static_cast<rt::Window*>(w.data())) != 1)
        return nullptr;
    variable = w.data();
    rt::test::processPosted();
    return w;
}

QStringList Tablero::recuperados() {
    QStringList r = registro;
    registro.clear();
    return r;
}

QList<rt::Value> Tablero::argumentos(const QString& control) const {
    // Searched from the newest entry back. A control that was never retrieved gives an empty list,
    // so a test must be sure of a retrieval before indexing the result.
    for (auto it = llamadas.crbegin(); it != llamadas.crend(); ++it)
        if (it->first == control)
            return it->second;
    return {};
}

QString Tablero::periodo(int correlativo) {
    return scalar("select pm.id_periodo_mensual from periodos_mensuales pm "
                  "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                  "where pa.idf_empresa = ? and pa.ano = '2024' and pm.correlativo = ?",
                  {demo, correlativo})
        .toString()
        .trimmed();
}

void Tablero::marcar(rt::DataWindow* dw, long fila, const QString& valor) {
    dw->setItem(fila, QStringLiteral("incluir"), rt::Value(valor));
    dw->triggerEvent(QStringLiteral("itemchanged"),
                     {rt::Value(int(fila)), rt::Value("incluir"), rt::Value(valor)});
}

rt::Value Tablero::sumaDecimal(const QString& sql, const QList<rt::Value>& params) {
    return scalar(sql, params);
}

} // namespace tablero_test
