// The annual closing of 2024 (January-June stored, the rest from the lines) and a CSV import of
// 10,000 documents / 30,000 lines and its deletion, on the large books' first company, to which
// a closing type and a profit account are added. Goals: closing <= 1 s, import <= 3 s,
// deletion <= 1 s; the closing balances and the import leaves the month's movement as written.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <tuple>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bench/gen/libros_grandes.h"
#include "companion/core/globals.h"
#include "companion/core/importacion_csv.h"
#include "companion/ui/w_cierre_anual.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/test/scripted_dialogs.h"

namespace {

// Owns the connection shared by the preparation, the measured operations and the checks; main
// resets it before the temporary directory is removed.
std::unique_ptr<rt::Transaction> g_t;

// Reads one value for the preparation and the checks. A failed query yields an empty Value instead
// of an error, and the commit ends the transaction in both cases, so no read stays open during a
// later measurement.
rt::Value escalar(const QString& sql, const QList<rt::Value>& params = {}) {
    rt::Value v;
    if (g_t->selectInto(sql, params, {&v}) != 0)
        v = rt::Value();
    g_t->commit();
    return v;
}

// Uses the steady clock, so a change of the system time during a run cannot distort the result.
double segundos(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    QTemporaryDir dir;
    g_t = librosComoConexionPrincipal(dir.path(), QStringLiteral("cierres.fdb"), &error);
    if (!g_t) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    companion_ui::register_classes();
    tvqwin01::register_classes();
    rt::test::ScriptedDialogs cajas;
    cajas.allow(QString());
    // The company's key as a query parameter; the statements below use it so that everything stays
    // within one company.
    const rt::Value e(gs_id_empresa);

    g_t->execute(QStringLiteral("insert into documentos (id_documento, idf_empresa, abreviatura, "
                                " nombre, solo_cierre_y_apertura) values "
                                " ('BENCHCIERRE', ?, 'PCA', 'Partida de cierre', 'S')"),
                 {e});
    // Takes the first detail account ('D') of classification 3 in account order. The key is passed
    // twice, once for the subquery that finds the account and once for the company to update.
    g_t->execute(QStringLiteral("update empresas set idf_cuenta_utilidad = (select first 1 "
                                " id_cuenta_contable from cuentas_contables where idf_empresa = ? "
                                " and clasificacion = 3 and uso_de_la_cuenta = 'D' "
                                " order by cuenta) where id_empresa = ?"),
                 {e, e});
    // The type and the account are committed before the closing starts, so their cost stays out of
    // the measured time.
    g_t->commit();

    // wf_generar takes the key of the annual period and not the year itself, so 2024 is looked up
    // first.
    const QString ano = escalar(QStringLiteral("select id_periodo_anual from periodos_anuales "
                                               "where idf_empresa = ? and ano = '2024'"),
                                {e})
                            .toString();
    // The window object is used without being opened: wf_generar is called on it directly, and the
    // key of the closing document is read from its is_id_documento afterwards.
    w_cierre_anual cierre;
    auto t0 = std::chrono::steady_clock::now();
    const int rc = cierre.wf_generar(ano);
    const double tiempoCierre = segundos(t0);
    // Debits minus credits of the closing document; zero means that it balances. The report prints
    // the difference as it is, without failing on another value.
    const QString diferencia =
        escalar(QStringLiteral("select sum(debe) - sum(haber) from detalles_de_diario "
                               "where idf_documento_contable = ?"),
                {cierre.is_id_documento})
            .toString();
    const long lineasCierre =
        long(escalar(QStringLiteral("select count(*) from detalles_de_diario "
                                    "where idf_documento_contable = ?"),
                     {cierre.is_id_documento})
                 .toLongLong());

    // 10,000 documents of three lines in August 2024.
    QStringList cuentas;
    {
        // The block ends the statement's life before the import begins. The three accounts found
        // here are used by index below, so the company must have at least three detail accounts.
        rt::Statement st(*g_t);
        st.prepare(QStringLiteral("select first 3 cuenta from cuentas_contables "
                                  "where idf_empresa = ? and uso_de_la_cuenta = 'D' "
                                  "order by cuenta"));
        st.open({e});
        std::vector<rt::Value> f;
        // fetch returns 0 for as long as it delivers a row, so the loop ends at the last one.
        while (st.fetch(f) == 0)
            cuentas << f[0].toString();
        st.close();
        g_t->commit();
    }
    const QString ruta = dir.filePath(QStringLiteral("diez_mil.csv"));
    {
        // The inner block matters: leaving it destroys the QFile, which flushes and closes it, so
        // the import reads a complete file.
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write("tipo;fecha;serie;numero;nit;nombre;descripcion;cuenta;debe;haber;texto\n");
        // Chooses a type that is not reserved for closing and opening, which leaves out the one
        // added above; trimmed() removes padding that would otherwise end up in the CSV field.
        const QString tipo = escalar(QStringLiteral("select first 1 abreviatura from documentos "
                                                    "where idf_empresa = ? and "
                                                    "solo_cierre_y_apertura = 'N' "
                                                    "order by abreviatura"),
                                     {e})
                                 .toString()
                                 .trimmed();
        for (int d = 1; d <= 10000; ++d) {
            // The first seven columns, with NIT and name empty. The day is 1 + d % 28, so it stays
            // between 01 and 28: document 27 falls on 28/08/2024, document 28 on 01/08/2024.
            const QString cab = QStringLiteral("%1;%2/08/2024;B;%3;;;Documento %3;")
                                    .arg(tipo)
                                    .arg(1 + d % 28, 2, 10, QLatin1Char('0'))
                                    .arg(d);
            // The three lines repeat the same heading, so they belong to one document, and they
            // balance: 100.00 on the debit side against 60.00 + 40.00 on the credit side.
            f.write((cab + cuentas[0] + QStringLiteral(";100.00;;a\n")).toUtf8());
            f.write((cab + cuentas[1] + QStringLiteral(";;60.00;b\n")).toUtf8());
            f.write((cab + cuentas[2] + QStringLiteral(";;40.00;c\n")).toUtf8());
        }
    }
    // The counters are read before and after the import and subtracted, so the report shows the
    // import's own input and output and not that of the closing.
    const EntradaSalida antesDeImportar = entradaSalida(*g_t);
    // std::clock counts the processor time of this process; beside the elapsed time it shows how
    // much of the import was spent waiting.
    std::clock_t cpu0 = std::clock();
    t0 = std::chrono::steady_clock::now();
    const ImportacionCsv im = f_leer_importacion_csv(ruta, gs_id_empresa, g_t.get());
    const double tiempoLectura = segundos(t0);
    QString origen;
    // The && keeps a file with faults from being stored at all. When the import is stored,
    // `origen` receives the key by which its documents are counted and later deleted.
    const bool guardado =
        im.errores.isEmpty() && f_guardar_importacion_csv(im, gs_id_empresa, QStringLiteral("admin"),
                                                          g_t.get(), &error, &origen);
    // t0 was not restarted after reading, so this is the whole import and includes tiempoLectura.
    const double tiempoImportacion = segundos(t0);
    const double cpuImportacion = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    if (!guardado)
        std::printf("import not stored: %s\n", qPrintable(error));
    // Taken before the count below, so that the check's own reads are not charged to the import.
    const EntradaSalida esImportacion = entradaSalida(*g_t) - antesDeImportar;
    const long importados =
        long(escalar(QStringLiteral("select count(*) from documentos_contables "
                                    "where idf_origen_de_documento = ?"),
                     {origen})
                 .toLongLong());
    // A new starting point after the count, for the same reason: the deletion is measured by
    // itself.
    const EntradaSalida antesDeEliminar = entradaSalida(*g_t);
    cpu0 = std::clock();
    t0 = std::chrono::steady_clock::now();
    const bool eliminado = f_eliminar_importacion_csv(origen, gs_id_empresa, g_t.get(), &error);
    const double tiempoEliminacion = segundos(t0);
    const double cpuEliminacion = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    const EntradaSalida esEliminacion = entradaSalida(*g_t) - antesDeEliminar;

    std::printf("annual closing 2024: %.3f s (goal <= 1 s); result %d, %ld lines, debe - haber "
                "%s\n",
                tiempoCierre, rc, lineasCierre, qPrintable(diferencia));
    std::printf("CSV import, 10,000 documents / 30,000 lines: %.3f s (goal <= 3 s), of which "
                "reading and checking %.3f s; %s, %ld documents stored%s%s\n",
                tiempoImportacion, tiempoLectura, guardado ? "stored" : "NOT stored", importados,
                im.errores.isEmpty() ? "" : "; first fault: ",
                im.errores.isEmpty() ? "" : qPrintable(im.errores.first()));
    std::printf("its deletion: %.3f s (goal <= 1 s); %s %s\n", tiempoEliminacion,
                eliminado ? "deleted" : "NOT deleted", eliminado ? "" : qPrintable(error));
    // Prints the same line for both operations; the tuples keep each name with its own counters
    // and processor time.
    for (const auto& [que, es, cpu] : {std::tuple{"import", esImportacion, cpuImportacion},
                                       std::tuple{"deletion", esEliminacion, cpuEliminacion}})
        std::printf("  %s: %.3f s of processor; %lld page writes (each synchronous), %lld page "
                    "reads, %lld fetches, %lld marks\n",
                    que, cpu, es.escrituras, es.lecturas, es.accesos, es.marcas);
    // Closes the connection before the temporary directory that holds the books is removed.
    g_t.reset();
    return 0;
}
