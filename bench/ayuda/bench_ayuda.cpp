// Speed of Ayuda's support tools on the large books (4 companies, 320k documents, ~1M lines):
// "Mejora de rendimiento" (every index's selectivity recomputed) <= 15 s; the NIT correction
// over every document <= 1 s, on books where some NITs of open months were saved with line
// breaks; the column-order script <= 0.1 s; F1 until the help index is painted <= 0.2 s. The
// correction's result is checked against independent counts before and after.

#include <chrono>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "bench/gen/libros_grandes.h"
#include "companion/core/globals.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/torvenpcv2/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "menu/rutinas_de_soporte.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/help.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"

namespace {

// Owns the connection that the counts and the preparation of the books work on. As a global it
// would outlive main's temporary directory, so main resets it before returning.
std::unique_ptr<rt::Transaction> g_t;

double segundos(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Returns -1 when the query fails, which cannot be mistaken for a count. The commit ends the read,
// so the next count starts in a new transaction and sees what has been committed since.
long contar(const QString& sql) {
    rt::Value v;
    if (g_t->selectInto(sql, {}, {&v}) != 0)
        return -1;
    g_t->commit();
    return long(v.toLongLong());
}

// One document in 500 of the open months gets a carriage return after its NIT, one in 1,000 a
// line feed before its NIT for the receivables, one in 2,000 of the closed months a line feed
// after its NIT (the guard told the whole books are being rewritten: a private copy); and one
// registered NIT a trailing line break.
bool ensuciarNits(QString* error) {
    // A USER_TRANSACTION variable lasts until the transaction ends, so it must be set in the same
    // transaction as the updates below; a commit in between would lose it.
    rt::Value puesto;
    if (g_t->selectInto(QStringLiteral("select rdb$set_context('USER_TRANSACTION', "
                                       "'TVQ_EMPRESA_ENTERA', '*') from rdb$database"),
                        {}, {&puesto}) != 0) {
        *error = g_t->sqlErrText();
        return false;
    }
    // The last six digits of the key decide which documents are changed, so every run picks the
    // same ones: mod 500 = 7 takes keys ending in 000007, 000507, 001007 and so on. The
    // closed-month update skips NITs that already contain a line feed, so a second round does not
    // append another.
    const char* sentencias[] = {
        "update documentos_contables d set d.nit = d.nit || ascii_char(10) where d.nit is not "
        "null and mod(cast(right(d.id_documento_contable, 6) as integer), 2000) = 3 and "
        "position(ascii_char(10) in d.nit) = 0 and exists (select 1 from periodos_mensuales pm "
        "where pm.id_periodo_mensual = d.idf_periodo_mensual and pm.periodo_abierto <> 'S')",
        "update documentos_contables d set d.nit = d.nit || ascii_char(13) where d.nit is not "
        "null and mod(cast(right(d.id_documento_contable, 6) as integer), 500) = 7 and exists "
        "(select 1 from periodos_mensuales pm where pm.id_periodo_mensual = "
        "d.idf_periodo_mensual and pm.periodo_abierto = 'S')",
        "update documentos_contables d set d.nit_cxx = ascii_char(10) || d.nit_cxx where "
        "d.nit_cxx is not null and mod(cast(right(d.id_documento_contable, 6) as integer), "
        "1000) = 11 and exists (select 1 from periodos_mensuales pm where "
        "pm.id_periodo_mensual = d.idf_periodo_mensual and pm.periodo_abierto = 'S')",
        "update nits set nit = nit || ascii_char(13) || ascii_char(10) where nit = (select "
        "min(nit) from nits)"};
    for (const char* s : sentencias) {
        if (g_t->execute(QString::fromLatin1(s)) < 0) {
            *error = g_t->sqlErrText();
            // The four updates stand or fall together: the first failure undoes the earlier ones
            // and reaches the caller through `error`.
            g_t->rollback();
            return false;
        }
    }
    return g_t->commit();
}

// The parentheses around the conditions matter, because main appends a further "and" to this text;
// without them it would bind to the last "or" alone. A null NIT column does not match, so it does
// not make a document count.
const char* kSucios = "select count(*) from documentos_contables where (nit containing "
                      "ascii_char(13) or nit containing ascii_char(10) or nit_cxx containing "
                      "ascii_char(13) or nit_cxx containing ascii_char(10) or nit2_cxx "
                      "containing ascii_char(13) or nit2_cxx containing ascii_char(10))";

} // namespace

int main(int argc, char** argv) {
    // A platform given in the environment is kept, so the run can also be watched on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    QTemporaryDir dir;
    // A null result means that the books could not be prepared, with the reason in `error`.
    g_t = librosComoConexionPrincipal(dir.path(), QStringLiteral("ayuda.fdb"), &error);
    if (!g_t) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    torvenpcv2::register_classes();
    companion_ui::register_classes();
    tvqwin01::register_classes();
    rt::test::ScriptedDialogs cajas;
    cajas.allow(QString());

    // Keeps the fastest and slowest run of one tool. The starting values of 1e9 and 0 give way to
    // the first measurement: runs of 0.8 s and 1.1 s end as 0.800-1.100.
    struct Figura {
        const char* nombre;
        double meta;
        double mejor = 1e9, peor = 0;
        void medir(double s) {
            mejor = std::min(mejor, s);
            peor = std::max(peor, s);
        }
    };
    Figura rendimiento{"Mejora de rendimiento", 15.0}, nits{"NIT correction", 1.0},
        orden{"order script", 0.1}, indice{"F1: help index painted", 0.2};

    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        const auto t0 = std::chrono::steady_clock::now();
        const int r = f_mejorar_rendimiento(gs_parametro_de_rendimiento);
        // The time is recorded before the result is looked at, so a failed run also enters the
        // figures; the message printed below is what tells it apart.
        rendimiento.medir(segundos(t0));
        if (r != 1)
            std::printf("Mejora de rendimiento failed: %s\n", cajas.last() ? qPrintable(cajas.last()->text) : "");
    }

    // Declared outside the loop so that the report can use them; they hold the counts of the last
    // round.
    long sucios = 0, nitsAntes = 0, cerrados = 0;
    const long documentos = contar(QStringLiteral("select count(*) from documentos_contables"));
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        // The correction removes line breaks, so each round puts them in again, outside the
        // measured time; otherwise the second round would have less to correct.
        if (!ensuciarNits(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // These counts are taken between spoiling and correcting, and before the clock starts, so
        // the report can set them against the state afterwards.
        sucios = contar(QString::fromLatin1(kSucios));
        nitsAntes = contar(QStringLiteral("select count(*) from nits"));
        // Narrows the same count to documents whose month is not open, reusing the text of
        // kSucios.
        cerrados = contar(QString::fromLatin1(kSucios) +
                          QStringLiteral(" and not exists (select 1 from periodos_mensuales pm "
                                         "where pm.id_periodo_mensual = idf_periodo_mensual and "
                                         "pm.periodo_abierto = 'S')"));
        const auto t0 = std::chrono::steady_clock::now();
        const int r = f_corregir_nits_con_cr();
        nits.medir(segundos(t0));
        if (r != 1)
            std::printf("NIT correction failed: %s\n", cajas.last() ? qPrintable(cajas.last()->text) : "");
    }
    {
        // The statement is prepared and not run, since the plan is known once it is prepared. The
        // table needs the alias d for the condition that f_documento_con_saltos supplies, and
        // simplified() puts the plan on one line.
        rt::Statement st(*g_t);
        st.prepare(QStringLiteral("select count(*) from documentos_contables d where ") +
                   f_documento_con_saltos());
        std::printf("NIT correction's plan: %s\n", qPrintable(st.plan().simplified()));
        g_t->commit();
    }
    // The counts "after" are taken here, as the arguments are evaluated, so nothing may change the
    // documents or the NITs between the last correction and this line.
    std::printf("NIT correction: %ld documents of %ld had line breaks, %ld of them in closed "
                "months; %ld after; %ld NITs registered before, %ld after\n",
                sucios, documentos, cerrados, contar(QString::fromLatin1(kSucios)), nitsAntes,
                contar(QStringLiteral("select count(*) from nits")));

    long lineas = 0;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        const auto t0 = std::chrono::steady_clock::now();
        // Counting the line ends is part of the measured time; it also gives the number of lines
        // that is printed beside the number of columns.
        lineas = f_script_de_orden().count(QStringLiteral("\r\n"));
        orden.medir(segundos(t0));
    }
    // System tables and views are left out, the latter by requiring an empty view definition, so
    // the number covers the columns of user tables.
    std::printf("order script: %ld lines, %ld columns in the user tables\n", lineas,
                contar(QStringLiteral("select count(*) from rdb$relation_fields f join "
                                      "rdb$relations r on r.rdb$relation_name = "
                                      "f.rdb$relation_name where coalesce(r.rdb$system_flag, "
                                      "0) = 0 and r.rdb$view_blr is null")));

    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        const auto t0 = std::chrono::steady_clock::now();
        rt::showHelp(gs_archivo_ayuda, rt::HelpKind::Index);
        QTextBrowser* visor = nullptr;
        // showHelp's call gives no window to work with here, so the viewer is looked up as the
        // visible top-level text browser.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QTextBrowser*>(w); b && b->isVisible())
                visor = b;
        if (visor)
            (void)visor->grab();
        indice.medir(segundos(t0));
        // Closed after the measurement, so that the next round has to show the viewer again; the
        // pending events are run before that round starts.
        if (visor)
            visor->close();
        rt::test::processPosted();
        QApplication::processEvents();
    }

    std::printf("Machine shared with other builds: best and worst of the runs.\n");
    for (const Figura* f : {&rendimiento, &nits, &orden, &indice})
        std::printf("%s: %.3f-%.3f s (goal <= %g s)\n", f->nombre, f->mejor, f->peor, f->meta);
    // Disconnects while the temporary directory with the books still exists, as it is removed when
    // main returns.
    g_t.reset();
    return 0;
}
