// The document window where users wait on it: saving a new document (20 lines and 2
// application rows; 1000 lines and 100 rows), the save against a bare transaction of the same
// rows and one commit (apart, and in turns so both meet the same disk), PgDn to the next
// document in the fullest period, and opening the window up to the empty document. Goals:
// 20 ms, 250 ms, ratio 1.3, 50 ms and 100 ms; the page writes of one save are counted. The
// header's checks as the user waits on them: each of the three duplicate-number statements
// (5 ms), one total typed into a purchase invoice up to its lines written (20 ms) and one NIT
// typed with 100,000 NITs registered (10 ms). In the journal, Enter on the last debe (new line
// shown) and F5, on 1,000 lines against 10 (10 ms, ratio 2). The large books of bench/gen are
// read from <build>/bench_cache and copied, so the saves never change the cached file.

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/gen/libros_grandes.h"
#include "companion/core/demo_database.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "connection/n_administrador_de_conexiones.h"
#include "documents/w_documentos_contables.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "libs/tvqwin02/register_classes.h"
#include "runtime/core/decimal.h"
#include "runtime/db/connection.h"
#include "runtime/db/embedded_root.h"
#include "runtime/db/migrations.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"
#include "runtime/ui/keys.h"

namespace {

// Drives the real document window through its events and prints mean times against their goals.
// main connects to the copied books, chooses the company, period, types, accounts and documents to
// work with, adds the NITs, commits, and only then runs the benchmarks. Each benchmark opens the
// window through abrir, does its untimed preparation, times the event with a clock of its own and
// leaves the mean in e. That struct is the shared state: main fills its ids before the run and
// reads its figures afterwards.
struct Entorno {
    QString periodo;      // an open period of the company
    QString tipoRecibo;   // RC: list 1 applies
    QString periodoLleno; // the fullest open period and type, for PgDn
    QString tipoLleno;
    // Used only in the printed report, to show how full the period behind the PgDn figure is.
    long documentosLleno = 0;
    QString tipoCompra;   // FCO, given accounts for its automatic lines
    // One of the NITs that main inserts, so a lookup of it finds a row.
    QString nitRegistrado;
    // Ids handed out in rotation, by index modulo the size of the list. Neither this list nor
    // aplicables may be empty, and main stops before the benchmarks if one is.
    QStringList cuentas;
    QStringList aplicables;
    // Mean milliseconds per round, each written by the benchmark that measures it. A 0 in the
    // report means that no round was counted.
    double ms20 = 0, ms1000 = 0, msDesnuda = 0, msSiguiente = 0, msAbrir = 0;
    double msPorTipo = 0, msPorForma = 0, msPorNit = 0, msValor = 0, msNit = 0;
    double msEnter10 = 0, msEnter1000 = 0, msF5_10 = 0, msF5_1000 = 0;
    // Kept apart from ms20 and msDesnuda because these two come from alternating rounds of a
    // single benchmark.
    double msGuardadoAlternado = 0, msDesnudaAlternada = 0;
    // Differences between two readings of a running counter, each covering one document.
    long long escrituras = 0, escriturasDesnuda = 0;
} e;

// Points to the handlers that live in main. It must be set before the benchmarks run, since abrir
// uses it without a test.
rt::test::ResponseHandlers* respuestas = nullptr;

// Opens the window on the given period and type and runs what the opening posted. Answers null if
// the window is missing or of another class, and the callers test for that.
w_documentos_contables* abrir(const QString& periodo, const QString& tipo) {
    // Registered again on every call, because the benchmarks ask for different periods and types.
    // Each lambda holds its own copy of the id, so it does not depend on the caller's string.
    respuestas->on("w_seleccion_periodo_de_trabajo",
                   [periodo](rt::Window* v) { rt::closeWithReturn(v, rt::Value(periodo)); });
    respuestas->on("w_seleccion_tipo_de_documento",
                   [tipo](rt::Window* v) { rt::closeWithReturn(v, rt::Value(tipo)); });
    rt::WindowPtr var;
    rt::message().stringParm = QString();
    rt::open(var, QStringLiteral("w_documentos_contables"));
    rt::test::processPosted();
    return dynamic_cast<w_documentos_contables*>(var.data());
}

// A new balanced document of n lines and m application rows, ready to save.
void preparar(w_documentos_contables* w, int lineas, int aplicaciones) {
    // The event starts a new document, and its posted work is run before the fields are written,
    // so that late work does not land on top of them.
    w->triggerEvent(QStringLiteral("ue_nuevo"));
    rt::test::processPosted();
    w->dw_1->setItem(1, QStringLiteral("descripcion"), rt::Value(QStringLiteral("Bench")));
    const rt::Decimal monto(10);
    // The header total equals the sum of the application rows written below, 10 each: 2 rows give
    // 20 and 100 rows give 1000.
    w->dw_1->setItem(1, QStringLiteral("valor"), rt::Value(rt::Decimal(10 * aplicaciones)));
    for (int i = 0; i < lineas; ++i) {
        // The event answers the number of the row it added, and the values below go to that row.
        const long f = w->dw_2->triggerEvent(QStringLiteral("ue_agregar_fila")).toInt();
        w->dw_2->setItem(f, QStringLiteral("cuenta_contable"),
                         rt::Value(e.cuentas[i % e.cuentas.size()]));
        // Even indexes are debits of 10 and odd ones credits of 10, so 20 lines give 100 on each
        // side. The document balances only when lineas is even. The quantity follows the side,
        // positive for a debit and negative for a credit.
        const bool debe = i % 2 == 0;
        w->dw_2->setItem(f, QStringLiteral("debe"), rt::Value(debe ? monto : rt::Decimal()));
        w->dw_2->setItem(f, QStringLiteral("haber"), rt::Value(debe ? rt::Decimal() : monto));
        w->dw_2->setItem(f, QStringLiteral("cantidad"), rt::Value(debe ? monto : -monto));
    }
    for (int i = 0; i < aplicaciones; ++i) {
        const long f = w->dw_cxx_1->triggerEvent(QStringLiteral("ue_agregar_fila")).toInt();
        // With fewer documents than rows the ids start over, so the same document can be applied
        // more than once.
        w->dw_cxx_1->setItem(f, QStringLiteral("idf_documento_aplicado"),
                             rt::Value(e.aplicables[i % e.aplicables.size()]));
        w->dw_cxx_1->setItem(f, QStringLiteral("cantidad_aplicacion"), rt::Value(rt::Decimal(10)));
        w->dw_cxx_1->setItem(f, QStringLiteral("valor"), rt::Value(rt::Decimal(10)));
    }
}

void guardar(benchmark::State& state, int lineas, int aplicaciones, double* salida) {
    // One window serves all the rounds; preparar starts a new document in it each time, so opening
    // the window is not part of the figure.
    w_documentos_contables* w = abrir(e.periodo, e.tipoRecibo);
    if (!w) {
        state.SkipWithError("no se abrió la ventana");
        return;
    }
    double total = 0;
    long veces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        preparar(w, lineas, aplicaciones);
        state.ResumeTiming();
        // Two clocks run here: the framework's for its own table, and this one for the printed
        // mean, which leaves out the cost of pausing and resuming.
        QElapsedTimer reloj;
        reloj.start();
        w->triggerEvent(QStringLiteral("ue_salvar"));
        total += reloj.nsecsElapsed() / 1e6;
        ++veces;
        state.PauseTiming();
        // A completed save leaves the header row marked as not modified. Without this test a
        // refused save would return early and pass for a very fast one.
        if (w->dw_1->getItemStatus(1, 0) != rt::ItemStatus::NotModified)
            state.SkipWithError("el documento no se guardó");
        state.ResumeTiming();
    }
    *salida = veces ? total / veces : 0;
    rt::test::closeAllWindows();
}

// The same 20 lines and 2 applications as TransaccionDesnuda writes; the printed ratio depends on
// the two staying equal.
void BM_Guardar20(benchmark::State& s) { guardar(s, 20, 2, &e.ms20); }
void BM_Guardar1000(benchmark::State& s) { guardar(s, 1000, 100, &e.ms1000); }

// Page writes of this connection so far (a new monitoring snapshot after each commit).
long long escriturasDePagina(rt::Transaction* t) {
    // Firebird fixes the monitoring tables at their first read in a transaction, so the commit
    // before the query is what makes the numbers current. It also commits whatever the caller had
    // pending on t.
    t->commit();
    rt::Value v;
    // The counter grows for as long as the connection lasts, so one reading alone says little;
    // callers subtract an earlier reading from a later one.
    t->selectInto(QStringLiteral("select io.mon$page_writes from mon$io_stats io join "
                                 "mon$attachments a on a.mon$stat_id = io.mon$stat_id "
                                 "where a.mon$attachment_id = current_connection"),
                  {}, {&v});
    t->commit();
    return v.toLongLong();
}

// The same rows the 20-line save writes (the header, its 20 lines and 2 application rows; the
// lines' triggers add the movement rows) through prepared statements alone, then one commit:
// what the database costs without the window's work.
class TransaccionDesnuda {
public:
    // Keeps the pointer without owning it and ties the three statements to that transaction, which
    // must outlive this object.
    explicit TransaccionDesnuda(rt::Transaction* t) : t_(t), cab_(*t), lin_(*t), apl_(*t) {}
    // Must succeed before correr is called. The chain stops at the first statement that cannot be
    // prepared and answers false. The statements are then reused for every document, so preparing
    // them is not in the measured time.
    bool preparar() {
        // The fixed valor of 20 matches the two application rows of 10, as in the document that
        // the window saves.
        return cab_.prepare(QStringLiteral(
                   "insert into documentos_contables (id_documento_contable, idf_documento, "
                   "idf_periodo_mensual, fecha, secuencia, descripcion, valor) "
                   "values (?, ?, ?, current_date, ?, 'Bench', 20)")) &&
               lin_.prepare(QStringLiteral(
                   "insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
                   "idf_cuenta_contable, debe, haber, cantidad, marca_de_tiempo) "
                   "values (?, ?, ?, ?, ?, ?, ?)")) &&
               apl_.prepare(QStringLiteral(
                   "insert into aplicaciones (id_aplicacion, idf_documento_aplicacion, "
                   "idf_documento_aplicado, cxx, cantidad_aplicacion, tasa_de_cambio, valor) "
                   "values (?, ?, ?, '1', 10, 1, 10)"));
    }
    // One document, committed; its time in ms, or a negative value when it failed.
    double correr() {
        // Three statements fill one document in parent-first order: the header, then the lines and
        // applications that carry its key.
        const rt::Decimal monto(10);
        QElapsedTimer reloj;
        reloj.start();
        // New keys are requested inside the measured time, one for the header, one per line and
        // one per application, 23 in all for a document.
        const QString doc = f_nueva_llave(t_);
        // The sequence number moves on with every call, 900000, 900001 and so on, so the documents
        // inserted here do not share one. A negative result marks a failure.
        bool bien = cab_.execute({doc, e.tipoRecibo, e.periodo, 900000 + veces_}) >= 0;
        for (int i = 0; i < 20 && bien; ++i) {
            const bool debe = i % 2 == 0;
            bien = lin_.execute({f_nueva_llave(t_), doc, e.cuentas[i % e.cuentas.size()],
                                 debe ? monto : rt::Decimal(), debe ? rt::Decimal() : monto,
                                 debe ? monto : -monto,
                                 QStringLiteral("240701093000%1").arg(i, 5, 10, QChar('0'))}) >= 0;
        }
        for (int i = 0; i < 2 && bien; ++i)
            bien =
                apl_.execute({f_nueva_llave(t_), doc, e.aplicables[i % e.aplicables.size()]}) >= 0;
        // The commit is skipped after a failed insert. The caller then gets -1 and has to roll
        // back what was already written.
        bien = bien && t_->commit();
        ++veces_;
        return bien ? reloj.nsecsElapsed() / 1e6 : -1;
    }

private:
    rt::Transaction* t_;
    rt::Statement cab_, lin_, apl_;
    // Shared by all objects of the class, because two benchmarks each create their own and the
    // second must continue the numbering of the first.
    static inline long veces_ = 0;
};

void BM_TransaccionDesnuda(benchmark::State& state) {
    w_documentos_contables* w = abrir(e.periodo, e.tipoRecibo);
    if (!w) {
        state.SkipWithError("no se abrió la ventana");
        return;
    }
    // The window's own transaction object, so the bare inserts go through the same connection as
    // the save they are compared with.
    rt::Transaction* t = w->transaccion();
    TransaccionDesnuda desnuda(t);
    if (!desnuda.preparar()) {
        state.SkipWithError("no se prepararon las inserciones");
        return;
    }
    double total = 0;
    long veces = 0;
    // Baseline taken once the statements are prepared, so page writes made before this point are
    // not charged to the first document.
    const long long antes = escriturasDePagina(t);
    for (auto _ : state) {
        const double ms = desnuda.correr();
        if (ms < 0) {
            state.SkipWithError(qPrintable(t->sqlErrText()));
            t->rollback();
            break;
        }
        total += ms;
        ++veces;
        // Only the first round is counted, which gives the writes of one document. The reading
        // comes after correr has stopped its clock, so it does not enter the mean.
        if (veces == 1)
            e.escriturasDesnuda = escriturasDePagina(t) - antes;
    }
    e.msDesnuda = veces ? total / veces : 0;
    rt::test::closeAllWindows();
}

// The save and the bare transaction in turns, so both meet the same disk: on a shared machine
// its speed changes from one second to the next, and each synchronous page write waits on it.
void BM_GuardarYDesnudaAlternadas(benchmark::State& state) {
    w_documentos_contables* w = abrir(e.periodo, e.tipoRecibo);
    if (!w) {
        state.SkipWithError("no se abrió la ventana");
        return;
    }
    // Created once for all the rounds, so the statements stay prepared while saves and bare
    // inserts take turns.
    TransaccionDesnuda desnuda(w->transaccion());
    if (!desnuda.preparar()) {
        state.SkipWithError("no se prepararon las inserciones");
        return;
    }
    double guardado = 0, sola = 0;
    long veces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        preparar(w, 20, 2);
        state.ResumeTiming();
        // The framework's time covers both halves of a round together, so the save needs this
        // clock and the bare transaction returns its own time.
        QElapsedTimer reloj;
        reloj.start();
        w->triggerEvent(QStringLiteral("ue_salvar"));
        guardado += reloj.nsecsElapsed() / 1e6;
        state.PauseTiming();
        if (w->dw_1->getItemStatus(1, 0) != rt::ItemStatus::NotModified)
            state.SkipWithError("el documento no se guardó");
        state.ResumeTiming();
        const double ms = desnuda.correr();
        if (ms < 0) {
            state.SkipWithError(qPrintable(w->transaccion()->sqlErrText()));
            w->transaccion()->rollback();
            break;
        }
        sola += ms;
        ++veces;
    }
    // main divides these two means, so a slow spell of the disk tends to weigh on both sides of
    // the ratio.
    e.msGuardadoAlternado = veces ? guardado / veces : 0;
    e.msDesnudaAlternada = veces ? sola / veces : 0;
    rt::test::closeAllWindows();
}

// Synchronous page writes of one 20-line save, its commit included.
void BM_EscriturasDeUnGuardado(benchmark::State& state) {
    w_documentos_contables* w = abrir(e.periodo, e.tipoRecibo);
    if (!w) {
        state.SkipWithError("no se abrió la ventana");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        preparar(w, 20, 2);
        // The reading commits first, so writes left over from preparing the document fall before
        // the baseline.
        const long long antes = escriturasDePagina(w->transaccion());
        state.ResumeTiming();
        w->triggerEvent(QStringLiteral("ue_salvar"));
        state.PauseTiming();
        // Each round overwrites the last difference, which is why this benchmark is registered
        // with one iteration.
        e.escrituras = escriturasDePagina(w->transaccion()) - antes;
        state.ResumeTiming();
    }
    rt::test::closeAllWindows();
}

void BM_Siguiente(benchmark::State& state) {
    // Uses the fullest period and type; the timed step needs at least two documents there.
    w_documentos_contables* w = abrir(e.periodoLleno, e.tipoLleno);
    if (!w) {
        state.SkipWithError("no se abrió la ventana");
        return;
    }
    double total = 0;
    long veces = 0;
    for (auto _ : state) {
        // Half-way down the list, so every step has a next document.
        state.PauseTiming();
        // Clearing and stepping once bring the window to the same document in every round; the
        // timed step is the one that follows.
        w->triggerEvent(QStringLiteral("ue_limpiar"));
        w->triggerEvent(QStringLiteral("ue_documento_proximo"));
        rt::test::processPosted();
        state.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        w->triggerEvent(QStringLiteral("ue_documento_proximo"));
        // Work the event posts is part of what the user waits for, so it is run before the clock
        // is read.
        rt::test::processPosted();
        total += reloj.nsecsElapsed() / 1e6;
        ++veces;
    }
    e.msSiguiente = veces ? total / veces : 0;
    rt::test::closeAllWindows();
}

void BM_AbrirVentana(benchmark::State& state) {
    double total = 0;
    long veces = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        // The time covers creating the window, the two scripted selections and the start of the
        // empty document. Closing it again is left out, and no window is carried over to the next
        // round.
        w_documentos_contables* w = abrir(e.periodo, e.tipoRecibo);
        if (w)
            w->triggerEvent(QStringLiteral("ue_nuevo"));
        total += reloj.nsecsElapsed() / 1e6;
        ++veces;
        state.PauseTiming();
        rt::test::closeAllWindows();
        state.ResumeTiming();
    }
    e.msAbrir = veces ? total / veces : 0;
}

// One duplicate-number check with the window's IVA form forced to `forma`.
void verificar(benchmark::State& state, const char* forma, double* salida) {
    w_documentos_contables* w = abrir(e.periodo, e.tipoCompra);
    if (!w) {
        state.SkipWithError("no se abrió la ventana");
        return;
    }
    w->triggerEvent(QStringLiteral("ue_nuevo"));
    rt::test::processPosted();
    // Written after ue_nuevo and its posted work, so that nothing they set replaces the forced
    // form.
    w->is_forma_iva = QString::fromLatin1(forma);
    w->dw_1->setItem(1, QStringLiteral("serie"), rt::Value(QStringLiteral("A")));
    // Series and NIT are filled in once; from here on only the number changes between rounds.
    w->dw_1->setItem(1, QStringLiteral("nit"), rt::Value(e.nitRegistrado));
    double total = 0;
    long veces = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        // The number moves up each round, from 100000 to 100049 in 50 iterations, so no check
        // repeats the text of an earlier one. DoNotOptimize keeps the unused answer from being
        // discarded.
        benchmark::DoNotOptimize(w->wf_verificar_serie_numero(QString::number(100000 + veces)));
        total += reloj.nsecsElapsed() / 1e6;
        ++veces;
    }
    *salida = veces ? total / veces : 0;
    rt::test::closeAllWindows();
}

// The form chooses which duplicate check runs: "0" goes by document type, "1" by IVA form and "6"
// by NIT.
void BM_VerificarPorTipo(benchmark::State& s) { verificar(s, "0", &e.msPorTipo); }
void BM_VerificarPorForma(benchmark::State& s) { verificar(s, "1", &e.msPorForma); }
void BM_VerificarPorNit(benchmark::State& s) { verificar(s, "6", &e.msPorNit); }

// Types `texto` into the header column of a new purchase invoice and answers how long the
// header took to accept it.
double escribir(w_documentos_contables* w, const QString& columna, const QString& texto) {
    w->dw_1->setRow(1);
    w->dw_1->setColumn(columna);
    // This only places the text in the edit; the column takes it at acceptText, which is the part
    // being timed.
    w->dw_1->setText(texto);
    QElapsedTimer reloj;
    reloj.start();
    w->dw_1->acceptText();
    const double ms = reloj.nsecsElapsed() / 1e6;
    // Posted work is run after the clock stops, so it is not in the figure and does not spill into
    // the next edit.
    rt::test::processPosted();
    return ms;
}

void BM_Valor(benchmark::State& state) {
    w_documentos_contables* w = abrir(e.periodo, e.tipoCompra);
    if (!w) {
        state.SkipWithError("no se abrió la ventana");
        return;
    }
    w->triggerEvent(QStringLiteral("ue_nuevo"));
    rt::test::processPosted();
    // The NIT is in place before the first total is typed, as it would be on an invoice filled in
    // order.
    w->dw_1->setItem(1, QStringLiteral("nit"), rt::Value(e.nitRegistrado));
    double total = 0;
    long veces = 0;
    for (auto _ : state) {
        // The total grows by one each round, 1120, 1121 and so on, so every edit is a real change.
        total += escribir(w, QStringLiteral("valor"), QString::number(1120 + veces));
        ++veces;
    }
    // Tested once after the rounds: with no line in the journal, the times would describe an edit
    // that did none of the work to be measured.
    if (w->dw_2->rowCount() < 1)
        state.SkipWithError("el total no escribió líneas");
    e.msValor = veces ? total / veces : 0;
    rt::test::closeAllWindows();
}

void BM_Nit(benchmark::State& state) {
    w_documentos_contables* w = abrir(e.periodo, e.tipoCompra);
    if (!w) {
        state.SkipWithError("no se abrió la ventana");
        return;
    }
    w->triggerEvent(QStringLiteral("ue_nuevo"));
    rt::test::processPosted();
    double total = 0;
    long veces = 0;
    for (auto _ : state) {
        // Two registered NITs in turn, so every edit changes the text.
        total += escribir(w, QStringLiteral("nit"),
                          veces % 2 ? e.nitRegistrado : QStringLiteral("BN77777"));
        ++veces;
    }
    e.msNit = veces ? total / veces : 0;
    rt::test::closeAllWindows();
}

// On a journal of n lines: Enter on the last line's debe up to the new line shown, then F5 on
// the new line's debe (the balancing amount written and worked out).
void enterYF5(benchmark::State& state, int lineas, double* enter, double* f5) {
    w_documentos_contables* w = abrir(e.periodo, e.tipoRecibo);
    if (!w) {
        state.SkipWithError("no se abrió la ventana");
        return;
    }
    // With no applications the header total is 0 and the journal is the only part that varies
    // between the two sizes.
    preparar(w, lineas, 0);
    rt::test::processPosted();
    w->dw_2->setFocus();
    double te = 0, tf = 0;
    long veces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The row count is also the number of the last line, because rows are numbered from 1. It
        // is used again below to check that Enter added a line and to restore the row.
        const long ultima = w->dw_2->rowCount();
        w->dw_2->setRow(ultima);
        w->dw_2->setColumn(QStringLiteral("debe"));
        // The amount is left as pending text, so the Enter that follows also has to accept it.
        w->dw_2->setText(QStringLiteral("10"));
        // The key goes to the open editor if there is one and to the window's own widget
        // otherwise, where a real key press would arrive.
        QWidget* destino = w->dw_2->editWidget() ? w->dw_2->editWidget() : w->dw_2->widget();
        state.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        rt::test::keyClick(destino, rt::vk::Enter);
        rt::test::processPosted();
        te += reloj.nsecsElapsed() / 1e6;
        state.PauseTiming();
        // Exactly one new line is expected; otherwise the time would belong to an Enter that did
        // something else.
        if (w->dw_2->rowCount() != ultima + 1)
            state.SkipWithError("Enter no agregó la línea");
        w->dw_2->setColumn(QStringLiteral("debe"));
        // Looked up again because moving to another line or column can change which editor is
        // open.
        destino = w->dw_2->editWidget() ? w->dw_2->editWidget() : w->dw_2->widget();
        state.ResumeTiming();
        reloj.restart();
        // Function key codes are consecutive, so F1 + 4 is F5.
        rt::test::keyClick(destino, rt::vk::F1 + 4);
        rt::test::processPosted();
        tf += reloj.nsecsElapsed() / 1e6;
        state.PauseTiming();
        // Back to n lines, the last one on the debit side as before.
        w->dw_2->deleteRow(w->dw_2->rowCount());
        // Puts back the 10 typed at the start of the round, whatever F5 changed on the lines, so
        // the next round finds the same amount there.
        w->dw_2->setItem(ultima, QStringLiteral("debe"), rt::Value(rt::Decimal(10)));
        ++veces;
        state.ResumeTiming();
    }
    *enter = veces ? te / veces : 0;
    *f5 = veces ? tf / veces : 0;
    rt::test::closeAllWindows();
}

// The same steps on 10 and on 1000 lines; main divides the two means to show how the cost grows
// with the length of the journal.
void BM_EnterF5_10(benchmark::State& s) { enterYF5(s, 10, &e.msEnter10, &e.msF5_10); }
void BM_EnterF5_1000(benchmark::State& s) { enterYF5(s, 1000, &e.msEnter1000, &e.msF5_1000); }

int fallo(const QString& texto) {
    std::fprintf(stderr, "bench_documentos: %s\n", qPrintable(texto));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is created, which is when Qt chooses its platform; with
    // offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Takes the benchmark options out of the command line before the slow preparation starts.
    benchmark::Initialize(&argc, argv);
    QString error;
    if (!rt::prepareEmbeddedRoot(&error))
        return fallo(QStringLiteral("no se pudo preparar el motor Firebird: ") + error);
    // Declared before the manager, so the directory and the copy in it are removed after the
    // manager is gone.
    QTemporaryDir dir;
    const QString copia = copiaDeLibrosGrandes(dir.path(), QStringLiteral("libros.fdb"), &error);
    if (copia.isEmpty())
        return fallo(QStringLiteral("no se prepararon los libros: ") + error);

    // The window is opened by class name, so the classes it needs are registered before the first
    // open.
    companion_ui::register_classes();
    tvqwin01::register_classes();
    tvqwin02::register_classes();
    n_administrador_de_conexiones manager;
    if (manager.of_conectar_dbparm(
            QStringLiteral("ConnectString='Dbname=%1;UID=SYSDBA'").arg(copia)) != 1)
        return fallo(manager.of_ultimo_mensaje());
    gnv_conexion = &manager;
    ConexionPrincipal c;
    // The lambda refers to the local manager, so it has to be replaced before main returns; the
    // end of main does that.
    c.transaccion = [&manager] { return manager.of_transaccion(); };
    f_asignar_conexion_principal(c);
    rt::Transaction& t = *manager.of_transaccion();
    gs_usuario = QStringLiteral("admin");
    rt::Value v;
    // Takes the company with the lowest id; the queries below are limited to it.
    t.selectInto(QStringLiteral("select first 1 id_empresa from empresas order by id_empresa"), {},
                 {&v});
    gs_id_empresa = v.toString().trimmed();
    // The fullest open period and type, an open period and the receipt type.
    rt::Value p, d, n;
    // Counts documents per open month and type and keeps the largest group, so period and type
    // belong together.
    t.selectInto(QStringLiteral(
                     "select first 1 dc.idf_periodo_mensual, dc.idf_documento, count(*) "
                     "from documentos_contables dc "
                     "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
                     "where dc.idf_empresa = ? and pm.periodo_abierto = 'S' "
                     "group by 1, 2 order by 3 desc"),
                 {rt::Value(gs_id_empresa)}, {&p, &d, &n});
    e.periodoLleno = p.toString().trimmed();
    e.tipoLleno = d.toString().trimmed();
    e.documentosLleno = long(n.toLongLong());
    // The saves go into the same period as the PgDn test, so the documents they add share that
    // month.
    e.periodo = e.periodoLleno;
    t.selectInto(QStringLiteral("select id_documento from documentos where idf_empresa = ? and "
                                "abreviatura = 'RC'"),
                 {rt::Value(gs_id_empresa)}, {&d});
    e.tipoRecibo = d.toString().trimmed();
    t.selectInto(QStringLiteral("select id_documento from documentos where idf_empresa = ? and "
                                "abreviatura = 'FCO'"),
                 {rt::Value(gs_id_empresa)}, {&d});
    e.tipoCompra = d.toString().trimmed();
    // The purchase type takes three detail accounts for its own, IVA and ISR lines.
    t.execute(QStringLiteral(
                  "update documentos set signo_contable = -1, signo_isr = -1, "
                  "usa_valor = '2', usa_nit = '2', usa_serie = '2', usa_numero = '2', "
                  "idf_cuenta_contable_docto = (select first 1 skip 1 id_cuenta_contable "
                  "  from cuentas_contables where idf_empresa = ? and uso_de_la_cuenta = 'D' "
                  "  order by cuenta), "
                  "idf_cuenta_contable_iva = (select first 1 skip 2 id_cuenta_contable "
                  "  from cuentas_contables where idf_empresa = ? and uso_de_la_cuenta = 'D' "
                  "  order by cuenta), "
                  "idf_cuenta_contable_isr = (select first 1 skip 3 id_cuenta_contable "
                  "  from cuentas_contables where idf_empresa = ? and uso_de_la_cuenta = 'D' "
                  "  order by cuenta) "
                  "where id_documento = ?"),
              {rt::Value(gs_id_empresa), rt::Value(gs_id_empresa), rt::Value(gs_id_empresa),
               rt::Value(e.tipoCompra)});
    // 100,000 NITs in the register.
    t.execute(QStringLiteral(
        "execute block as declare i integer = 0; begin "
        "  while (i < 100000) do begin "
        "    insert into nits (nit, nombre) values ('BN' || :i, 'Contribuyente ' || :i); "
        "    i = i + 1; "
        "  end "
        "end"));
    e.nitRegistrado = QStringLiteral("BN54321");
    if (t.sqlCode() < 0)
        return fallo(QStringLiteral("no se registraron los NIT: ") + t.sqlErrText());
    {
        // A definition written in place reads the ids into a list: :e takes the value given to
        // retrieve, and both rows and columns count from 1.
        rt::DataStore ds;
        ds.create(QStringLiteral(
            "style: grid\nsql: \"select first 40 id_cuenta_contable from cuentas_contables "
            "where idf_empresa = :e and uso_de_la_cuenta = 'D'\"\narguments:\n  - {name: e, type: "
            "string}\ncolumns:\n  - {name: id_cuenta_contable, type: char(20)}\n"));
        ds.setTransObject(&t);
        ds.retrieve({rt::Value(gs_id_empresa)});
        for (long i = 1; i <= ds.rowCount(); ++i)
            e.cuentas << ds.getItem(i, 1).toString().trimmed();
        rt::DataStore ap;
        ap.create(QStringLiteral(
            "style: grid\nsql: \"select first 100 id_documento_contable from documentos_contables "
            "where idf_empresa = :e\"\narguments:\n  - {name: e, type: string}\ncolumns:\n"
            "  - {name: id_documento_contable, type: char(20)}\n"));
        ap.setTransObject(&t);
        ap.retrieve({rt::Value(gs_id_empresa)});
        for (long i = 1; i <= ap.rowCount(); ++i)
            e.aplicables << ap.getItem(i, 1).toString().trimmed();
    }
    // Committed before the benchmarks, so a rollback after a failed round cannot take the NITs or
    // the changes to the purchase type with it.
    t.commit();
    // An empty account or document list would make preparar divide by zero when it takes the index
    // modulo the size.
    if (e.cuentas.isEmpty() || e.aplicables.isEmpty() || e.tipoRecibo.isEmpty())
        return fallo(QStringLiteral("los libros no tienen cuentas, documentos o recibos"));

    rt::test::ScriptedDialogs cajas;
    // Lives until the end of main, so the pointer in respuestas stays valid through the run.
    rt::test::ResponseHandlers handlers;
    respuestas = &handlers;
    // The category question of the total takes its default.
    handlers.always(QStringLiteral("w_mas_o_menos"), [](rt::Window* v) { rt::close(v); });
    // The iteration counts are fixed, so the framework does not repeat the slow or data-changing
    // cases until its time estimate settles. Each name is what a filter option matches.
    benchmark::RegisterBenchmark("guardar_20_lineas", BM_Guardar20)->Iterations(30);
    benchmark::RegisterBenchmark("guardar_1000_lineas", BM_Guardar1000)->Iterations(5);
    benchmark::RegisterBenchmark("transaccion_desnuda_20_lineas", BM_TransaccionDesnuda)
        ->Iterations(30);
    benchmark::RegisterBenchmark("guardar_y_desnuda_alternadas", BM_GuardarYDesnudaAlternadas)
        ->Iterations(30);
    // Fewer rounds than the timed cases because this one counts writes rather than time.
    benchmark::RegisterBenchmark("escrituras_de_un_guardado", BM_EscriturasDeUnGuardado)
        ->Iterations(1);
    benchmark::RegisterBenchmark("documento_siguiente", BM_Siguiente)->Iterations(20);
    benchmark::RegisterBenchmark("abrir_ventana", BM_AbrirVentana)->Iterations(10);
    benchmark::RegisterBenchmark("verificar_numero_por_tipo", BM_VerificarPorTipo)->Iterations(50);
    benchmark::RegisterBenchmark("verificar_numero_por_forma", BM_VerificarPorForma)->Iterations(50);
    benchmark::RegisterBenchmark("verificar_numero_por_nit", BM_VerificarPorNit)->Iterations(50);
    benchmark::RegisterBenchmark("valor_compra", BM_Valor)->Iterations(30);
    benchmark::RegisterBenchmark("nit_100000", BM_Nit)->Iterations(30);
    benchmark::RegisterBenchmark("enter_y_f5_10_lineas", BM_EnterF5_10)->Iterations(30);
    benchmark::RegisterBenchmark("enter_y_f5_1000_lineas", BM_EnterF5_1000)->Iterations(30);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("periodo más lleno: %ld documentos\n", e.documentosLleno);
    std::printf("save 20 lines: %.2f ms              (goal <= 20)\n", e.ms20);
    std::printf("save 1000 lines: %.2f ms            (goal <= 250)\n", e.ms1000);
    // The ratio needs both benchmarks; when a filter leaves out the bare transaction it prints
    // 0.000 instead of dividing by zero. A save of 13 ms against 10 ms gives 1.300, right at the
    // goal.
    std::printf("bare transaction, same rows: %.2f ms; save ratio %.3f (goal <= 1.3)\n",
                e.msDesnuda, e.msDesnuda > 0 ? e.ms20 / e.msDesnuda : 0.0);
    std::printf("in turns: save %.2f ms, bare transaction %.2f ms; save ratio %.3f (goal <= 1.3)\n",
                e.msGuardadoAlternado, e.msDesnudaAlternada,
                e.msDesnudaAlternada > 0 ? e.msGuardadoAlternado / e.msDesnudaAlternada : 0.0);
    // These counts do not depend on how fast the disk is, so they help to explain a ratio that
    // varies between runs.
    std::printf("page writes of one 20-line save: %lld; of the bare transaction: %lld\n",
                e.escrituras, e.escriturasDesnuda);
    std::printf("next document: %.2f ms\n", e.msSiguiente);
    std::printf("open entry window: %.2f ms\n", e.msAbrir);
    std::printf("number check by type: %.2f ms      (goal <= 5)\n", e.msPorTipo);
    std::printf("number check by IVA form: %.2f ms  (goal <= 5)\n", e.msPorForma);
    std::printf("number check by NIT: %.2f ms       (goal <= 5)\n", e.msPorNit);
    std::printf("purchase total to lines: %.2f ms   (goal <= 20)\n", e.msValor);
    std::printf("NIT edit, 100,000 NITs: %.2f ms    (goal <= 10)\n", e.msNit);
    // For example, 4 ms on 10 lines and 6 ms on 1000 lines give a ratio of 1.50.
    std::printf("journal Enter, 10 lines: %.2f ms; 1000 lines: %.2f ms (goal <= 10, ratio <= 2: "
                "%.2f)\n",
                e.msEnter10, e.msEnter1000, e.msEnter10 > 0 ? e.msEnter1000 / e.msEnter10 : 0.0);
    std::printf("journal F5, 10 lines: %.2f ms; 1000 lines: %.2f ms (goal <= 10, ratio <= 2: "
                "%.2f)\n",
                e.msF5_10, e.msF5_1000, e.msF5_10 > 0 ? e.msF5_1000 / e.msF5_10 : 0.0);
    // The global pointer and the main connection are cleared before the disconnect, so neither
    // still leads to the local manager when it is destroyed.
    gnv_conexion = nullptr;
    f_asignar_conexion_principal(ConexionPrincipal{});
    manager.of_desconectar();
    return 0;
}
