// Speed of the results dashboard on the large books' first company (2023 and 2024, ~250k
// journal lines): the window opened as Alt+1 opens it until its year-on-year graph is drawn
// (<= 1 s), a series chosen until the graph is drawn again (<= 0.5 s), the first visit of the
// monthly page (<= 0.5 s), the sales page with its list, first client's months, cross-year
// table, graph and lines (<= 1 s), the costs-and-expenses page (<= 1 s) and another client
// (<= 0.3 s); the purchases-by-supplier page is timed beside them. Every figure ends with the
// controls painted, and the sales page's retrievals are timed one by one; each data object's
// plan and its statement alone are printed, and the figures shown beside independent sums over
// the lines.

#include <chrono>
#include <cstdio>
#include <map>

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "bench/gen/libros_grandes.h"
#include "companion/core/globals.h"
#include "connection/n_administrador_de_conexiones.h"
#include "controls/picture_button.h"
#include "dashboard/w_dashboard1.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "libs/tvqwin02/register_classes.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/dataobject.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"

namespace {

// Owns the connection; the connection manager in main only borrows the pointer, so this must
// outlive its use there.
std::unique_ptr<rt::Transaction> g_t;

double segundos(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Reads one value. Any result other than 0 from selectInto gives an empty Value instead of
// whatever was left in v, and the commit keeps the read from holding a transaction open between
// measurements.
rt::Value escalar(const QString& sql, const QList<rt::Value>& p = {}) {
    rt::Value v;
    if (g_t->selectInto(sql, p, {&v}) != 0)
        v = rt::Value();
    g_t->commit();
    return v;
}

// What the user sees once the events have run: each control painted.
void pintar(std::initializer_list<rt::DataWindow*> controles) {
    rt::test::processPosted();
    // grab() renders the widget into a pixmap at once, even offscreen, so the painting falls
    // inside the caller's timing. The picture is discarded.
    for (rt::DataWindow* dw : controles)
        (void)dw->widget()->grab();
}

// Adds a column over rows 1 to rowCount(), in decimals so that cents stay exact. With a condition
// such as "ano_fiscal = 2024", rows for which it evaluates to false are left out; without one,
// each row counts.
QString suma(rt::DataWindow* dw, const QString& columna, const QString& condicion = {}) {
    rt::Decimal total;
    for (long r = 1; r <= dw->rowCount(); ++r) {
        if (!condicion.isEmpty() && !dw->store().evaluate(condicion, r)->toBool())
            continue;
        total = *total.add(dw->getItem(r, columna).toDecimal());
    }
    return total.toString();
}

// The lines of the company's periods 1-12 of a year on accounts of a class, as the pages read
// them.
QString lineas(const char* monto, const QString& condicion, int ano = 2024) {
    // The amount and the condition are spliced in as SQL text, so a condition may use the aliases
    // dd, dc, c, pm and pa, and a literal in it must arrive already quoted. Company and year are
    // bound. With no matching lines the coalesce gives 0.
    return escalar(QStringLiteral("select coalesce(sum(%1), 0) from detalles_de_diario dd "
                                  "join documentos_contables dc on dc.id_documento_contable = "
                                  "dd.idf_documento_contable join cuentas_contables c on "
                                  "c.id_cuenta_contable = dd.idf_cuenta_contable join "
                                  "periodos_mensuales pm on pm.id_periodo_mensual = "
                                  "dc.idf_periodo_mensual join periodos_anuales pa on "
                                  "pa.id_periodo_anual = pm.idf_periodo_anual where "
                                  "dc.idf_empresa = ? and pa.ano = ? and pm.correlativo "
                                  "between 1 and 12 and dc.estado_del_documento = '1' and %2")
                       .arg(QLatin1String(monto), condicion),
                   {rt::Value(gs_id_empresa), rt::Value(QString::number(ano))})
        .toDecimal()
        .toString();
}

// The data object's statement with the arguments of its last retrieval: its plan, and its
// rows fetched alone.
void plan(const QString& control, const QString& objeto, const QList<rt::Value>& args) {
    const auto d = rt::DataObjectLibrary::load(objeto);
    if (!d)
        return;
    QList<rt::Value> enOrden;
    QString sql = d->sql;
    static const QRegularExpression marca(QStringLiteral(":([a-z_0-9]+)"));
    // The statement names its arguments but the cursor binds by position, so a value is appended
    // for each appearance of a name, in the order of the text. With arguments (emp, ano) and a
    // text using :ano, :emp, :ano, the list becomes ano, emp, ano for three question marks. An
    // argument beyond the end of args is bound as an empty Value.
    for (auto it = marca.globalMatch(d->sql); it.hasNext();) {
        const QString nombre = it.next().captured(1);
        for (size_t i = 0; i < d->arguments.size(); ++i)
            if (d->arguments[i].name.compare(nombre, Qt::CaseInsensitive) == 0)
                enOrden << (int(i) < args.size() ? args[int(i)] : rt::Value());
    }
    sql.replace(marca, QStringLiteral("?"));
    rt::Statement st(*g_t);
    st.prepare(sql);
    // If the statement could not be prepared, the database's error text is printed in place of the
    // plan.
    std::printf("plan %s (%s): %s\n", qPrintable(control), qPrintable(objeto),
                st.isPrepared() ? qPrintable(st.plan().simplified())
                                : qPrintable(g_t->sqlErrText()));
    // Covers opening the cursor, fetching and closing, with no DataWindow, layout or painting. Set
    // against the page's figure, it shows how much of the time is the database's.
    const auto t0 = std::chrono::steady_clock::now();
    rt::Cursor c(*g_t, sql);
    c.open(enOrden);
    std::vector<rt::Value> fila;
    long n = 0;
    while (c.fetch(fila) == 0)
        ++n;
    c.close();
    std::printf("  the statement alone: %.3f s, %ld rows\n", segundos(t0), n);
    g_t->commit();
}

} // namespace

int main(int argc, char** argv) {
    // An explicit platform in the environment wins, so the bench can also run on a real screen. It
    // must be set before QApplication is built, which is when Qt picks the platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    QTemporaryDir dir;
    g_t = librosComoConexionPrincipal(dir.path(), QStringLiteral("tablero.fdb"), &error);
    if (!g_t) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The dashboard reads through the program's connection manager.
    n_administrador_de_conexiones conexion;
    conexion.itr_transaccion = g_t.get();
    conexion.ib_conectado = true;
    gnv_conexion = &conexion;
    gs_formato_cuenta = escalar(QStringLiteral("select formato_cuenta from empresas where "
                                               "id_empresa = ?"),
                                {rt::Value(gs_id_empresa)})
                            .toString();
    companion_ui::register_classes();
    tvqwin01::register_classes();
    tvqwin02::register_classes();
    rt::test::ScriptedDialogs cajas;
    cajas.allow(QString());

    struct Figura {
        const char* nombre;
        double meta;
        // The starting values make the first run replace both: runs of 0.8, 0.6 and 0.7 s end as
        // mejor 0.6 and peor 0.8.
        double mejor = 1e9, peor = 0;
    };
    // The entries are matched to the medir calls of a round by position alone. A step added,
    // removed or moved below needs the same change here, or times land under the wrong name or
    // past the end.
    std::vector<Figura> figuras = {{"Alt+1: year-on-year graph drawn", 1.0},
                                   {"a series chosen: graph drawn again", 0.5},
                                   {"first visit of the monthly page", 0.5},
                                   {"pb_ventas: list, months, cross-tab, graph, lines", 1.0},
                                   {"another client clicked", 0.3},
                                   {"pb_compras: costs and expenses by account", 1.0},
                                   {"pb_proveedor: purchases by supplier (no goal of its own)",
                                    1.0}};
    // Keyed by control name. A later retrieval overwrites an earlier one, so the plans use the
    // arguments of the last retrieval made in the three rounds.
    std::map<QString, QList<rt::Value>> ultimos;
    std::map<QString, QString> objetos;
    // When each retrieval of the sales page began, on the last run: where its second goes.
    std::vector<std::pair<QString, std::chrono::steady_clock::time_point>> marcas;
    QString reparto;
    QString cifras;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        size_t i = 0;
        // Times one step and moves on to the next entry of figuras; i starts again at 0 in each
        // round. Work that should not count is done between calls.
        auto medir = [&](auto&& accion) {
            const auto t0 = std::chrono::steady_clock::now();
            accion();
            const double s = segundos(t0);
            figuras[i].mejor = std::min(figuras[i].mejor, s);
            figuras[i].peor = std::max(figuras[i].peor, s);
            ++i;
        };
        w_dashboard1* w = nullptr;
        medir([&] {
            f_abrir_variable(QStringLiteral("gw_tablero_resultados"));
            w = dynamic_cast<w_dashboard1*>(gw_tablero_resultados.data());
            // The hook can only be set once the window exists, so retrievals made before
            // f_abrir_variable returns are not recorded; those still posted run inside pintar and
            // are. The captured maps and list are declared outside the loop and outlive the
            // window.
            w->alRecuperar = [&ultimos, &marcas](const QString& c, const QList<rt::Value>& a) {
                ultimos[c] = a;
                marcas.push_back({c, std::chrono::steady_clock::now()});
            };
            pintar({w->dw_grafica_interanual, w->dw_2});
        });
        if (vuelta == 0)
            std::printf("open: %ld years, %ld graph rows, empresa %s\n", w->dw_2->rowCount(),
                        w->dw_grafica_interanual->rowCount(), qPrintable(gs_id_empresa));
        medir([&] {
            w->rb_costos->click();
            pintar({w->dw_grafica_interanual});
        });
        medir([&] {
            w->tab_1->selectTab(2);
            pintar({w->dw_5, w->dw_8, w->dw_6});
        });
        medir([&] {
            // Drops the marks left by the earlier steps, so that the breakdown starts at this
            // click.
            marcas.clear();
            const auto t0 = std::chrono::steady_clock::now();
            w->pb_ventas->click();
            // Taken when click returns. A retrieval that was posted rather than run directly is
            // listed after this mark, because pintar runs the posted events.
            marcas.push_back({QStringLiteral("(events run)"), std::chrono::steady_clock::now()});
            pintar({w->dw_clientes, w->dw_detalle_mes_ventas, w->dw_cross_ventas_interanuales,
                    w->dw_grafica_venta_ano, w->dw_detalle_contable_ventas});
            marcas.push_back({QStringLiteral("(painted)"), std::chrono::steady_clock::now()});
            reparto = QStringLiteral("pb_ventas, seconds from the click:");
            // The numbers are start times counted from the click, not durations: a control at
            // 0.010 followed by a mark at 0.250 took about 0.240 s. The text is rebuilt in each
            // round, so the last one is printed.
            for (const auto& [control, t] : marcas)
                reparto += QStringLiteral(" %1 %2").arg(control).arg(
                    std::chrono::duration<double>(t - t0).count(), 0, 'f', 3);
        });
        medir([&] {
            // Row 2 is clicked because the page opens on the first client, and choosing that one
            // again would not show another client's data.
            w->dw_clientes->triggerEvent(QStringLiteral("clicked"),
                                         {rt::Value(0), rt::Value(0), rt::Value(2),
                                          rt::Value(QStringLiteral("nit"))});
            pintar({w->dw_clientes, w->dw_detalle_mes_ventas, w->dw_cross_ventas_interanuales,
                    w->dw_grafica_venta_ano, w->dw_detalle_contable_ventas});
        });
        if (vuelta == 0) {
            const QString nit = w->dw_clientes->getItem(2, QStringLiteral("nit")).toString();
            // The sales page picks its own year, so it is taken from the second argument of the
            // list's last retrieval and the independent sums use the same one.
            const int ano = int(ultimos[QStringLiteral("dw_clientes")].value(1).toLongLong());
            // Each pair should agree: a total from the controls and one straight from the lines.
            // Costs are debit minus credit and sales credit minus debit, so a normal line adds a
            // positive amount to either. The first arg call fills %1 to %7 together; the next two
            // fill %8 and then %9, which stands early in the text.
            cifras = QStringLiteral("2024 costs: graph %1, lines %2; %9 sales: clients' list "
                                    "%3, lines %4; client %5's months %6, lines %7; %8 clients")
                         .arg(suma(w->dw_grafica_interanual, QStringLiteral("monto"),
                                   QStringLiteral("ano_fiscal = 2024")),
                              lineas("dd.debe - dd.haber", QStringLiteral("c.clasificacion = 5")),
                              suma(w->dw_clientes, QStringLiteral("monto")),
                              lineas("dd.haber - dd.debe", QStringLiteral("c.clasificacion = 4"),
                                     ano),
                              nit, suma(w->dw_detalle_mes_ventas, QStringLiteral("monto")),
                              lineas("dd.haber - dd.debe",
                                     QStringLiteral("c.clasificacion = 4 and dc.nit = '%1'")
                                         .arg(QString(nit).replace("'", "''")),
                                     ano))
                         .arg(w->dw_clientes->rowCount())
                         .arg(ano);
        }
        // Leaving the page and running its posted events happens outside medir, so neither is
        // charged to the next page's figure.
        w->pb_regresar_3->click();
        rt::test::processPosted();
        medir([&] {
            w->pb_compras->click();
            pintar({w->dw_gastos, w->dw_detalle_mes_gastos, w->dw_crosstab_compara_anos,
                    w->dw_grafica_cuenta_ano, w->dw_detalle_contable});
        });
        w->pb_2->click();
        rt::test::processPosted();
        medir([&] {
            w->pb_proveedor->click();
            pintar({w->dw_proveedores, w->dw_detalle_mes_compras, w->dw_cross_compras_interanuales,
                    w->dw_grafica_compras_ano, w->dw_detalle_contable_compras});
        });
        if (vuelta == 0) {
            // Noted while the window is still open, since the plans are printed after it has been
            // closed. The names must equal those the hook receives, or the lookup finds no data
            // object for the control.
            for (rt::DataWindow* dw :
                 {w->dw_grafica_interanual, w->dw_2, w->dw_8, w->dw_5, w->dw_ia_numeros,
                  w->dw_6, w->dw_clientes, w->dw_detalle_mes_ventas,
                  w->dw_cross_ventas_interanuales, w->dw_grafica_venta_ano,
                  w->dw_detalle_contable_ventas, w->dw_gastos, w->dw_detalle_mes_gastos,
                  w->dw_crosstab_compara_anos, w->dw_grafica_cuenta_ano, w->dw_detalle_contable,
                  w->dw_proveedores, w->dw_detalle_mes_compras, w->dw_cross_compras_interanuales,
                  w->dw_grafica_compras_ano, w->dw_detalle_contable_compras})
                objetos[dw->objectName()] = dw->dataObject();
        }
        // Closing the window makes the next round open a new one, so the first visit of a page is
        // a first visit in each round.
        rt::close(w);
        rt::test::processPosted();
        g_t->commit();
    }
    // Runs after all the rounds, so these extra reads do not mix with the timed steps.
    for (const auto& [control, args] : ultimos)
        plan(control, objetos[control], args);
    std::printf("%s\n%s\n", qPrintable(cifras), qPrintable(reparto));
    std::printf("Machine shared with other builds: best and worst of 3 runs.\n");
    for (const Figura& f : figuras)
        std::printf("%s: %.3f-%.3f s (goal <= %g s)\n", f.nombre, f.mejor, f.peor, f.meta);
    // The manager is a local of main, so the global pointer must not outlive it.
    gnv_conexion = nullptr;
    // As a global, the connection would otherwise be destroyed after main's locals, when
    // QApplication and the temporary folder holding the database are already gone.
    g_t.reset();
    return 0;
}
