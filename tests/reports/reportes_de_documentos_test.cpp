/*
 * Opens report windows by class name and checks their rows, titles, menus and dialogs against
 * tables of expected values and against queries run directly on the demo books. A test registers
 * its answers to the parameter form first, then opens a window or fires "ue_recuperar" on one
 * already open, since the answer runs while the form is on screen. The current day, the selected
 * company and the message parameter are globals that the windows read, so they have to be set
 * before the opening. The parameterised suites hold the differences between windows or cases in a
 * table; the single tests follow one window through several steps.
 */
#include <gtest/gtest.h>

#include <map>

#include "companion/core/funciones_de_reportes.h"
#include "companion/core/globals.h"
#include "companion/ui/f_mostrar_documento_contable.h"
#include "dialogs/wp_basica.h"
#include "reports/definidos/ganchos_de_reportes.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/core/datetime.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/message.h"
#include "tests/reports/reportes_support.h"

// The document reports: the variants every window is made of, the values they keep between
// runs, and what each report shows on the demo books.
namespace {

using reportes_test::Reportes;
using rt::Value;

// The entry sheet, as the report library sees it: it keeps the id it was opened with.
class w_entrada_de_prueba : public rt::Window {
public:
    // The handler is attached in the constructor so that it is in place when "open" fires. It
    // copies the global message parameter at that moment, before another opening can overwrite it.
    w_entrada_de_prueba() {
        on("open", [](const rt::Args&) {
            abierto() = rt::message().stringParm;
            return rt::Value();
        });
    }
    // One string shared by all instances, which outlives the window. A test has to clear or preset
    // it before the opening it checks, or an id left by an earlier one could satisfy the
    // comparison.
    static QString& abierto() {
        static QString s;
        return s;
    }
};

// Fixture for the window tests. abrirCon() opens a report, forma() prepares the answer to its
// form, and documentoDeModo() finds or prepares a document to choose there.
class Documentos : public Reportes {
protected:
    // Some tests fix the day, for example at 17/03/2025. Passing a null date here keeps that day
    // from carrying over into the next test.
    void TearDown() override {
        rt::setToday(QDate());
        Reportes::TearDown();
    }
    // Opens the class with that open parameter (null: none) and runs what the open posted.
    wr_reporte_definido* abrirCon(const QString& clase, const QString& parametro = QString()) {
        // Assigned even when there is no parameter: the message is global, so an id from the
        // previous opening would otherwise reach this window. It must come before abrir(), because
        // the open event reads it.
        rt::message().stringParm = parametro;
        // The cast gives null when the class is not a defined report, so callers that could meet
        // that case assert on the result before using it.
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        return w;
    }
    // The next form: what it offers lands in `ofrecido`, `valores` are typed, then it is
    // accepted or cancelled.
    void forma(std::map<QString, Value>* ofrecido, const std::map<QString, Value>& valores = {},
               bool aceptar = true) {
        // The handler runs later, when the form opens, so the values and the accept flag are
        // captured by copy; a reference to the default argument would dangle by then. Only the
        // pointer to `ofrecido` is copied, so the caller's map has to outlive the opening.
        responses.on("wp_basica", [=](rt::Window* v) {
            auto* f = dynamic_cast<wp_basica*>(v);
            // A fatal assertion in here leaves only this lambda; the test that registered it goes
            // on.
            ASSERT_NE(f, nullptr);
            // The keys of the map choose the columns to read. This happens before anything is
            // typed, so the map ends up with what the form proposed and not with the test's own
            // values.
            if (ofrecido)
                for (auto& [col, valor] : *ofrecido)
                    valor = f->dw_1->getItem(1, col);
            // Values are typed even when the form will be cancelled, which lets a test show that
            // cancelling discards them.
            for (const auto& [col, valor] : valores)
                ASSERT_EQ(f->dw_1->setItem(1, col, valor), 1) << qPrintable(col);
            if (aceptar)
                f->pb_aceptar_clicked();
            // Serves the cancel case and also an accept that left the form open, so the form does
            // not stay up waiting.
            if (v->isOpen())
                f->pb_cancelar_clicked();
        });
    }
    // A stored document of the company whose type has that receivable/payable mode; the type
    // of some document takes the mode when the demo books have none.
    QString documentoDeModo(const QString& modo) {
        // Ordering by id makes repeated calls with the same mode return the same document, as long
        // as the modes have not changed between them.
        const QString sql = QStringLiteral(
            "select first 1 dc.id_documento_contable from documentos_contables dc join documentos "
            "d on d.id_documento = dc.idf_documento where dc.idf_empresa = ? and d.base_cxx = ? "
            "order by dc.id_documento_contable");
        Value id = scalar(sql, {Value(empresa()), Value(modo)});
        // Only a type with mode 'XX' that already has documents is changed, so the second query
        // can find one. The check is an EXPECT because a fatal assertion cannot be used in a
        // function that returns a value. If there was no such type the id comes back empty, which
        // the caller has to test for.
        if (id.isNull()) {
            EXPECT_EQ(tr().execute("update documentos set base_cxx = ? where id_documento = (select "
                                   "first 1 d.id_documento from documentos d where d.idf_empresa "
                                   "= ? and exists (select 1 from documentos_contables dc where "
                                   "dc.idf_documento = d.id_documento) and d.base_cxx = 'XX')",
                                   {Value(modo), Value(empresa())}),
                      0)
                << qPrintable(tr().sqlErrText());
            id = scalar(sql, {Value(empresa()), Value(modo)});
        }
        return id.toString().trimmed();
    }
    // A null date gets a text of its own, so that an emptied field can be compared with the
    // strings of the expectation tables like a real date.
    static QString fecha(const Value& v) {
        return v.isNull() ? QStringLiteral("(nulo)") : v.toDate().toString("dd/MM/yyyy");
    }
};

// --- the variants of each window ----------------------------------------------------------------

struct Variante {
    const char* clase;
    bool conId;     // keeps the open's text and retrieves with it, no form
    bool mascara;   // cuenta shows the company's edit mask
    bool segundo;   // dw_2 bound to the transaction
    bool drilldown; // a double click shows the row's document
};

// WithParamInterface is added to the fixture instead of deriving from TestWithParam, because
// Documentos already brings the gtest Test base and a second one would be ambiguous.
class VariantesDeVentana : public Documentos, public ::testing::WithParamInterface<Variante> {};

// Opens the class twice and compares it with its row: whether a form came up, which parameter was
// kept, how dw_2 is bound, the menu, the account mask and the answer of the drill-down.
TEST_P(VariantesDeVentana, EachWindowIsItsRowOfTheTable) {
    const Variante& v = GetParam();
    // Windows that take an id and the quick guide open without a form. The others ask on opening,
    // so a cancelling answer has to be registered beforehand.
    if (!v.conId && QString(v.clase) != "wr_tpc_cheatsheet")
        forma(nullptr, {}, false);
    // An id with blanks around it is kept exactly as it came.
    wr_reporte_definido* w = abrirCon(v.clase, v.conId ? QStringLiteral(" 77 ") : QString());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->className(), v.clase);
    EXPECT_EQ(responses.opened().contains("wp_basica"),
              !v.conId && QString(v.clase) != "wr_tpc_cheatsheet");
    // A window that asks by form must leave the parameter null, not an empty string, even though
    // both look alike once converted to text.
    if (v.conId)
        EXPECT_EQ(w->is_parametro().toString(), " 77 ");
    else
        EXPECT_TRUE(w->is_parametro().isNull());
    EXPECT_EQ(w->dw_2->store().transObject() != nullptr, v.segundo);
    // Its own report menu.
    ASSERT_NE(w->menu(), nullptr);
    EXPECT_EQ(w->menu()->className(), "m_torvenalpc_reporte");
    if (!v.conId && QString(v.clase) != "wr_tpc_cheatsheet")
        forma(nullptr, {}, false);
    // The second window of the same class is there for the menu check: a menu object shared by the
    // class would make both pointers equal.
    wr_reporte_definido* otra = abrirCon(v.clase, v.conId ? QStringLiteral("78") : QString());
    EXPECT_NE(otra->menu(), w->menu());

    // Zero rows is a valid result here; only a negative count means that the retrieval failed.
    ASSERT_GE(w->wf_recuperar(nullptr), 0);
    EXPECT_EQ(w->definicion().mascara_de_cuenta, v.mascara);
    // A listing without account codes has nothing to mask.
    if (w->dw_1->describe("cuenta.name") != "!") {
        const QString mascara = w->dw_1->describe("cuenta.editmask.mask");
        if (v.mascara)
            EXPECT_EQ(mascara, gs_mascara_cuenta);
        else
            EXPECT_NE(mascara, gs_mascara_cuenta);
    }
    // No current row: a drill-down says so and shows nothing.
    EXPECT_EQ(w->dw_1->getRow(), 0);
    // Without a current row, a window that has a drill-down answers -1, while one that has none
    // answers 1. Neither of them may raise a message.
    EXPECT_EQ(w->wf_drilldown(), v.drilldown ? -1 : 1);
    EXPECT_EQ(w->definicion().drilldown == "id_documento_contable", v.drilldown);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The columns follow the field order of Variante. For example, wr_detalle_integracion_saldo asks
// by form, masks its accounts and binds dw_2 but has no drill-down, so its wf_drilldown() is
// expected to give 1. The class name doubles as the test name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Documentos, VariantesDeVentana,
    ::testing::Values(
        Variante{"wr_detalle_contable_de_un_tipo_de_documento", false, true, true, true},
        Variante{"wr_detalle_integracion_saldo", false, true, true, false},
        Variante{"wr_detalles_aplicados", true, true, false, false},
        Variante{"wr_documentos_aplicados", true, true, false, true},
        Variante{"wr_documentos_a_los_que_aplica", true, true, false, true},
        Variante{"wr_documentos_contables_relacionados", false, true, false, true},
        Variante{"wr_doctos_un_tipo_fallas_correlativo", false, false, false, true},
        Variante{"wr_doctos_vrs_cuentas_contables", false, true, true, false},
        Variante{"wr_documento_contable", true, true, false, false},
        Variante{"wr_documento_contable_con_aplicados", true, true, false, false},
        Variante{"wr_documento_contable_formato2", true, true, false, false},
        Variante{"wr_asientos_periodo_formato2", false, true, false, false},
        Variante{"wr_documentos_agrupados_tipo", false, false, false, true},
        Variante{"wr_documentos_de_peq_contribuyentes", false, false, false, true},
        Variante{"wr_tpc_cheatsheet", false, false, false, false}),
    [](const ::testing::TestParamInfo<Variante>& i) { return std::string(i.param.clase); });

// In DataWindow syntax a quote ends a string and a tilde escapes the next character, so a mask
// pasted in unescaped would be cut short or altered. Reading it back has to give the same text.
// The rows do not matter, so the id need not belong to a document.
TEST_F(Documentos, AQuoteInTheAccountMaskStaysPartOfTheMask) {
    gs_mascara_cuenta = "#'#.##~";
    wr_reporte_definido* w = abrirCon("wr_documento_contable", "1");
    EXPECT_EQ(w->dw_1->describe("cuenta.editmask.mask"), gs_mascara_cuenta);
}

TEST_F(Documentos, AnIdWindowOpenedWithNothingShowsAnEmptyReportAndNoMessage) {
    for (const char* clase : {"wr_documento_contable", "wr_documentos_aplicados",
                              "wr_detalles_aplicados", "wr_documento_contable_formato2"}) {
        // With no second argument the parameter is a null string. It has to stay null and lead to
        // zero rows, without falling back to the form.
        wr_reporte_definido* w = abrirCon(clase);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->is_parametro().isNull()) << clase;
        EXPECT_EQ(w->dw_1->rowCount(), 0) << clase;
    }
    EXPECT_TRUE(responses.opened().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// --- remembered values --------------------------------------------------------------------------

struct Recuerdo {
    const char* nombre;
    Value inicio;        // the start accepted last
    const char* ofrece;  // the start offered next ("(nulo)": none)
    // Tells whether the end was reset along with the start: today's date if it was, the accepted
    // 31/08/2024 if not.
    const char* termina; // the end offered next
};

class FechasRecordadas : public Documentos, public ::testing::WithParamInterface<Recuerdo> {};

// The detail of one type on 17/03/2025: a start before 2000 brings the month's first day and
// today back; 01/01/2000 and an emptied start are offered as they were.
TEST_P(FechasRecordadas, AStartBefore2000GetsTheDefaults) {
    // With the day fixed, the defaults are known dates: 01/03/2025 for the start of the month and
    // 17/03/2025 for today.
    rt::setToday(QDate(2025, 3, 17));
    const Recuerdo& c = GetParam();
    // The accepted end is the same in all three cases and is itself after 2000, so only the start
    // can cause a reset.
    forma(nullptr, {{"fecha_inicio", c.inicio}, {"fecha_final", Value(QDate(2024, 8, 31))}});
    // The first window is closed before the second opens, so the values offered next must have
    // been kept outside the window object.
    rt::close(abrirCon("wr_detalle_contable_de_un_tipo_de_documento"));
    std::map<QString, Value> ofrecido = {{"fecha_inicio", {}}, {"fecha_final", {}}};
    forma(&ofrecido, {}, false);
    abrirCon("wr_detalle_contable_de_un_tipo_de_documento");
    EXPECT_EQ(fecha(ofrecido["fecha_inicio"]), c.ofrece);
    EXPECT_EQ(fecha(ofrecido["fecha_final"]), c.termina);
}

// The first two cases sit on either side of the limit: 31/12/1999 brings both defaults back,
// 01/01/2000 is kept together with its end. A null start does not count as an early date, so it is
// offered as null and the end stays.
INSTANTIATE_TEST_SUITE_P(
    Documentos, FechasRecordadas,
    ::testing::Values(Recuerdo{"antes_de_2000", Value(QDate(1999, 12, 31)), "01/03/2025",
                               "17/03/2025"},
                      Recuerdo{"en_2000", Value(QDate(2000, 1, 1)), "01/01/2000", "31/08/2024"},
                      Recuerdo{"vacio", Value::null(Value::Type::Date), "(nulo)", "31/08/2024"}),
    [](const ::testing::TestParamInfo<Recuerdo>& i) { return std::string(i.param.nombre); });

TEST_F(Documentos, TheTypeIsKeptByTheClassWhileTheSameCompanyIsSelected) {
    // The highest id is taken. The last check below relies on the form not proposing this type by
    // itself.
    const QString tipo =
        scalar("select first 1 id_documento from documentos where idf_empresa = ? order by 1 desc",
               {Value(empresa())})
            .toString()
            .trimmed();
    forma(nullptr, {{"documento", Value(tipo)}});
    rt::close(abrirCon("wr_detalle_contable_de_un_tipo_de_documento"));
    std::map<QString, Value> ofrecido = {{"documento", {}}};
    forma(&ofrecido, {}, false);
    // This second form is cancelled, and that must not disturb the remembered type.
    rt::close(abrirCon("wr_detalle_contable_de_un_tipo_de_documento"));
    EXPECT_EQ(ofrecido["documento"].toString().trimmed(), tipo);

    // Another company's type would list that company's documents: it is not offered.
    const QString empresaAnterior = gs_id_empresa;
    // The company is switched just for this opening and put back before the check, so that nothing
    // afterwards runs against a company that has no data.
    gs_id_empresa = "otra";
    // The map still holds the type from the previous form. The handler has to overwrite it for the
    // final check to pass, so a form that never came up would be noticed.
    forma(&ofrecido, {}, false);
    abrirCon("wr_detalle_contable_de_un_tipo_de_documento");
    gs_id_empresa = empresaAnterior;
    EXPECT_NE(ofrecido["documento"].toString().trimmed(), tipo);
}

TEST_F(Documentos, MovementsKeepAccountsPerWindowAndTheFolioIsOneEveryTime) {
    // An account the form never proposes by itself.
    const QString cuenta = scalar("select first 1 skip 3 cuenta from cuentas_contables where "
                                  "idf_empresa = ? order by cuenta",
                                  {Value(empresa())})
                               .toString()
                               .trimmed();
    std::map<QString, Value> primero = {{"cuenta_inicial", {}}, {"folio", {}}};
    // A folio of 25 is accepted here so that the next form can show that this one value is not
    // remembered.
    forma(&primero, {{"cuenta_inicial", Value(cuenta)},
                     {"cuenta_final", Value(cuenta)},
                     {"periodo_inicio", Value(periodo(2))},
                     {"periodo_final", Value(periodo(3))},
                     {"folio", Value(25)}});
    wr_reporte_definido* w = abrirCon("wr_detalle_integracion_saldo");
    EXPECT_EQ(primero["folio"].toLongLong(), 1);

    std::map<QString, Value> segundo = {{"cuenta_inicial", {}}, {"periodo_inicio", {}},
                                        {"folio", {}}};
    forma(&segundo, {}, false);
    // Asks again from the window that is still open. The account and the first period come back as
    // accepted, but the folio is 1 again and not 25.
    w->dw_1->triggerEvent("ue_recuperar");
    EXPECT_EQ(segundo["cuenta_inicial"].toString().trimmed(), cuenta);
    EXPECT_EQ(segundo["periodo_inicio"].toString().trimmed(), periodo(2));
    EXPECT_EQ(segundo["folio"].toLongLong(), 1);

    std::map<QString, Value> nueva = {{"cuenta_inicial", {}}};
    // A new window of the same class, opened while the first still exists, must not offer its
    // account. These values belong to the window, unlike the type and dates of
    // wr_detalle_contable_de_un_tipo_de_documento, which survive its closing.
    forma(&nueva, {}, false);
    abrirCon("wr_detalle_integracion_saldo");
    EXPECT_NE(nueva["cuenta_inicial"].toString().trimmed(), cuenta);
}

TEST_F(Documentos, CancelKeepsTheRowsAndASecondAcceptReplacesThem) {
    // Counts the company's documents straight from the table. "between" includes both end dates,
    // so the report has to include them too.
    auto cuantos = [&](const QDate& a, const QDate& b) {
        return scalar("select count(*) from documentos_contables where idf_empresa = ? and fecha "
                      "between ? and ?",
                      {Value(empresa()), Value(a), Value(b)})
            .toLongLong();
    };
    forma(nullptr, {{"fecha_inicio", Value(QDate(2024, 1, 1))},
                    {"fecha_final", Value(QDate(2024, 12, 31))}});
    wr_reporte_definido* w = abrirCon("wr_documentos_agrupados_tipo");
    const long anio = w->dw_1->rowCount();
    EXPECT_EQ(anio, cuantos(QDate(2024, 1, 1), QDate(2024, 12, 31)));
    // Without rows to begin with, the comparison after the cancel would be 0 against 0 and prove
    // nothing.
    ASSERT_GT(anio, 0);

    std::map<QString, Value> ofrecido = {{"fecha_inicio", {}}};
    // The start is read before 1 July is typed, so it has to be the accepted 01/01/2024. The typed
    // date is then dropped with the cancel, and the row count stays that of the whole year.
    forma(&ofrecido, {{"fecha_inicio", Value(QDate(2024, 7, 1))}}, false);
    w->dw_1->triggerEvent("ue_recuperar");
    EXPECT_EQ(w->dw_1->rowCount(), anio);
    EXPECT_EQ(fecha(ofrecido["fecha_inicio"]), "01/01/2024");

    // July lies inside the year already shown. If the second retrieval added to the rows instead
    // of replacing them, the count would be the year's plus July's.
    forma(nullptr, {{"fecha_inicio", Value(QDate(2024, 7, 1))},
                    {"fecha_final", Value(QDate(2024, 7, 31))}});
    w->dw_1->triggerEvent("ue_recuperar");
    EXPECT_EQ(w->dw_1->rowCount(), cuantos(QDate(2024, 7, 1), QDate(2024, 7, 31)));
    // The small-taxpayer listing keeps dates of its own.
    std::map<QString, Value> otra = {{"fecha_inicio", {}}};
    // The dates accepted above belong to another window class, so 01/07/2024 must not turn up in
    // this one.
    forma(&otra, {}, false);
    abrirCon("wr_documentos_de_peq_contribuyentes");
    EXPECT_NE(fecha(otra["fecha_inicio"]), "01/07/2024");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(Documentos, GapsReportResetsItsTypeWithOldDatesAndKeepsItPerWindow) {
    // Fixing the day makes the defaults exact. This report goes back to the first day of the year,
    // 01/01/2025, where the detail of one type goes back to the first day of the month.
    rt::setToday(QDate(2025, 3, 17));
    const QString tipo =
        scalar("select first 1 id_documento from documentos where idf_empresa = ? order by 1 desc",
               {Value(empresa())})
            .toString()
            .trimmed();
    // The start in 1999 is what triggers the reset. It takes the type along with it, so the type
    // accepted here must not be offered again.
    forma(nullptr, {{"fecha_inicio", Value(QDate(1999, 1, 1))}, {"documento", Value(tipo)}});
    wr_reporte_definido* w = abrirCon("wr_doctos_un_tipo_fallas_correlativo");
    std::map<QString, Value> ofrecido = {{"fecha_inicio", {}}, {"fecha_final", {}},
                                         {"documento", {}}};
    forma(&ofrecido, {}, false);
    // The window stays open between the two forms, so the reset is seen on a second retrieval and
    // not on a new opening.
    w->dw_1->triggerEvent("ue_recuperar");
    EXPECT_EQ(fecha(ofrecido["fecha_inicio"]), "01/01/2025");
    EXPECT_EQ(fecha(ofrecido["fecha_final"]), "17/03/2025");
    EXPECT_NE(ofrecido["documento"].toString().trimmed(), tipo);
}

// --- gaps in correlative numbers ----------------------------------------------------------------

struct Correlativo {
    const char* nombre;
    QStringList numeros; // "" a document without number
    // "_" and "·" keep the table readable, but both rows hold a null number, so the test turns "_"
    // into "·" before comparing.
    const char* marcado; // the rows after the pass, "·" a marker, "_" no number
};

// Needs neither the books nor a window: the hook works on any store, so the suite derives from
// TestWithParam directly.
class SaltosDeCorrelativo : public ::testing::TestWithParam<Correlativo> {};

TEST_P(SaltosDeCorrelativo, AMarkerAboveEachBreakAtMostOnePerPair) {
    rt::DataStore ds;
    // An external store has no query behind it, so the test supplies the rows itself. The column
    // is text, which allows leading zeros and values such as "A-2".
    ASSERT_EQ(ds.create("style: external\nbands: {detail: 80}\ncolumns:\n  - {name: numero, type: "
                        "char(20), x: 0, y: 0, width: 300, height: 64}\n"),
              1);
    for (const QString& n : GetParam().numeros) {
        // Row 0 means append, and the call returns the new row's number. For an empty entry
        // nothing is set, which leaves the number null.
        const long r = ds.insertRow(0);
        if (!n.isEmpty())
            ds.setItem(r, "numero", Value(n));
    }
    // Hooks are looked up by name and the result is a pointer, so an unknown name has to be caught
    // here before it is dereferenced.
    const GanchoDeReporte* marcar = f_gancho_de_reporte("f_marcar_saltos_de_correlativo");
    ASSERT_NE(marcar, nullptr);
    QString error;
    // The hook receives the name of the number column as its argument and inserts the markers into
    // the store itself. A negative result means failure, with the reason in `error`.
    ASSERT_GE((*marcar)(ds, {"numero"}, &error), 0) << qPrintable(error);
    QStringList filas;
    for (long r = 1; r <= ds.rowCount(); ++r) {
        const Value n = ds.getItem(r, "numero");
        const bool marcador = r > ds.rowCount() - 0 || n.isNull();
        filas << (marcador ? QStringLiteral("·") : n.toString());
    }
    // A document without number and a marker both have none: tell them apart by position.
    QString esperado = GetParam().marcado;
    // Position alone tells the two kinds of null row apart. "1 _ 5" becomes "1 · 5", three rows; a
    // marker wrongly added beside the document without number would give "1 · · 5" and fail.
    EXPECT_EQ(filas.join(' '), esperado.replace('_', QStringLiteral("·")));
}

// A pair breaks when the second number is not the first plus one. 5 to 9 gets a single marker and
// not three, and a repeat (4, 4) or a step back (10, 7) gets one too. Numbers compare by value, so
// 0099 to 100 is no break. A pair with a missing or non-numeric member is not judged, and one row
// or none has no pair at all.
INSTANTIATE_TEST_SUITE_P(
    Documentos, SaltosDeCorrelativo,
    ::testing::Values(Correlativo{"falta_el_4", {"1", "2", "3", "5"}, "1 2 3 · 5"},
                      Correlativo{"de_dos_en_dos", {"1", "3", "5", "7"}, "1 · 3 · 5 · 7"},
                      Correlativo{"un_salto_grande", {"5", "9"}, "5 · 9"},
                      Correlativo{"repetido", {"4", "4"}, "4 · 4"},
                      Correlativo{"hacia_atras", {"10", "7"}, "10 · 7"},
                      Correlativo{"ceros_a_la_izquierda", {"0099", "100"}, "0099 100"},
                      Correlativo{"sin_numero", {"1", "", "5"}, "1 _ 5"},
                      Correlativo{"no_es_un_numero", {"1", "A-2", "7"}, "1 A-2 7"},
                      Correlativo{"una_fila", {"8"}, "8"},
                      Correlativo{"ninguna", {}, ""}),
    [](const ::testing::TestParamInfo<Correlativo>& i) { return std::string(i.param.nombre); });

TEST_F(Documentos, GapsOfTheYearsSalesOnTheDemoBooks) {
    // Picks, among the types with that value of forma_que_afecta_iva, the one with the most
    // documents, so there is a long run of numbers to look through.
    const QString tipo =
        scalar("select first 1 d.id_documento from documentos d join documentos_contables dc on "
               "dc.idf_documento = d.id_documento where d.idf_empresa = ? and "
               "d.forma_que_afecta_iva = '1' group by d.id_documento order by count(*) desc",
               {Value(empresa())})
            .toString()
            .trimmed();
    ASSERT_FALSE(tipo.isEmpty());
    forma(nullptr, {{"fecha_inicio", Value(QDate(2024, 1, 1))},
                    {"fecha_final", Value(QDate(2024, 12, 31))},
                    {"documento", Value(tipo)}});
    wr_reporte_definido* w = abrirCon("wr_doctos_un_tipo_fallas_correlativo");
    // The same type and year are counted directly in the table, to separate the real documents
    // from the markers in the listing.
    const long documentos = scalar("select count(*) from documentos_contables where idf_documento "
                                   "= ? and fecha between '2024-01-01' and '2024-12-31'",
                                   {Value(tipo)})
                                .toLongLong();
    ASSERT_GT(documentos, 0);
    long marcas = 0;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        // A null id identifies a marker here: a document without a number would still have its id.
        if (!w->dw_1->getItem(r, "id_documento_contable").isNull())
            continue;
        ++marcas;
        // Never two markers in a row, never one first; a double click on one shows nothing.
        ASSERT_GT(r, 1);
        EXPECT_FALSE(w->dw_1->getItem(r - 1, "id_documento_contable").isNull());
        // Now there is a current row, but no document in it. The drill-down answers 1, unlike the
        // -1 it gives when no row is current.
        w->dw_1->setRow(r);
        EXPECT_EQ(w->wf_drilldown(), 1);
    }
    // The total confirms that marking neither dropped nor repeated a document: 100 documents with
    // 4 breaks, for instance, must give 104 rows.
    EXPECT_EQ(w->dw_1->rowCount(), documentos + marcas);
    EXPECT_TRUE(rt::openWindows().size() >= 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// --- printouts ----------------------------------------------------------------------------------

struct Titulo {
    const char* nombre;
    // Written to the document before it is printed. A null stands for a field left empty in the
    // books.
    Value serie, numero, descripcion;
    const char* parte;       // between the brackets
    const char* entreParens; // inside the parentheses
};

class TitulosDeImpresion : public Documentos, public ::testing::WithParamInterface<Titulo> {};

TEST_P(TitulosDeImpresion, DocumentAbbreviationNumberMonthAndDescription) {
    const Titulo& t = GetParam();
    // The document must have journal lines, because the printouts are asserted to have rows
    // further down.
    const QString id = scalar("select first 1 dc.id_documento_contable from documentos_contables "
                              "dc join periodos_mensuales pm on pm.id_periodo_mensual = "
                              "dc.idf_periodo_mensual where dc.idf_empresa = ? and "
                              "pm.periodo_abierto = 'S' and exists (select 1 from "
                              "detalles_de_diario dd where dd.idf_documento_contable = "
                              "dc.id_documento_contable) order by 1",
                              {Value(empresa())})
                           .toString()
                           .trimmed();
    // The values travel as parameters, so the quote in "A'1" and the nulls need no special
    // treatment in the statement.
    ASSERT_EQ(tr().execute("update documentos_contables set serie = ?, numero = ?, descripcion = ? "
                           "where id_documento_contable = ?",
                           {t.serie, t.numero, t.descripcion, Value(id)}),
              0)
        << qPrintable(tr().sqlErrText());
    // The abbreviation and the month come from the view, so the expected title does not depend on
    // which document the demo books supplied.
    const QString abreviatura =
        scalar("select documentos_abreviatura from v_documentos_contables where "
               "id_documento_contable = ?",
               {Value(id)})
            .toString()
            .trimmed();
    const QString mes = scalar("select nombre_mes from v_documentos_contables where "
                               "id_documento_contable = ?",
                               {Value(id)})
                            .toString()
                            .trimmed();
    // With series B, number 77 and description Pago, the title is "Documento ", the abbreviation,
    // "[B-77] ", the month and " (Pago)". Passing the four texts in one arg() call replaces them
    // in a single pass, so a percent sign inside a description would not be taken for a
    // placeholder.
    const QString esperado =
        QString("Documento %1[%2] %3 (%4)").arg(abreviatura, t.parte, mes, t.entreParens);
    for (const char* clase : {"wr_documento_contable", "wr_documento_contable_con_aplicados"}) {
        wr_reporte_definido* w = abrirCon(clase, id);
        ASSERT_GT(w->dw_1->rowCount(), 0) << clase;
        EXPECT_EQ(w->title(), esperado) << clase;
        // Retrieving again reads the same document without asking.
        w->dw_1->triggerEvent("ue_recuperar");
        EXPECT_EQ(w->title(), esperado) << clase;
    }
    // The second format prints the same document but keeps its fixed title, whatever the series,
    // number or description.
    wr_reporte_definido* formato2 = abrirCon("wr_documento_contable_formato2", id);
    EXPECT_GT(formato2->dw_1->rowCount(), 0);
    EXPECT_EQ(formato2->title(), "Documento contable, formato 2");
    EXPECT_TRUE(responses.opened().isEmpty());
}

// The hyphen appears only when there is a series: "B-77" against "77". With neither series nor
// number the brackets say "Sin número". A null description leaves the parentheses in place and
// empty, and quotes and accents have to come through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Documentos, TitulosDeImpresion,
    ::testing::Values(Titulo{"serie_y_numero", Value("B"), Value("77"), Value("Pago"), "B-77",
                             "Pago"},
                      Titulo{"sin_serie_ni_numero", Value::null(Value::Type::String),
                             Value::null(Value::Type::String), Value("D"), "Sin número", "D"},
                      Titulo{"solo_numero", Value::null(Value::Type::String), Value("77"),
                             Value("D"), "77", "D"},
                      Titulo{"sin_descripcion", Value("A"), Value("125"),
                             Value::null(Value::Type::String), "A-125", ""},
                      Titulo{"comillas_y_tildes", Value("A'1"), Value("9"),
                             Value("Pago «único» de José's"), "A'1-9", "Pago «único» de José's"}),
    [](const ::testing::TestParamInfo<Titulo>& i) { return std::string(i.param.nombre); });

TEST_F(Documentos, AnotherCompanysDocumentPrintsNothingAndKeepsTheTitle) {
    const QString id = scalar("select first 1 id_documento_contable from documentos_contables "
                              "where idf_empresa = ?",
                              {Value(empresa())})
                           .toString()
                           .trimmed();
    // The retrieval runs inside abrirCon(), so the other company has to be selected before it and
    // the real one restored only after it returns.
    gs_id_empresa = "otra";
    wr_reporte_definido* w = abrirCon("wr_documento_contable", id);
    gs_id_empresa = empresa();
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    // No row was read, so there is nothing to build a title from and the window keeps the one it
    // started with.
    EXPECT_EQ(w->title(), "Documento contable");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// --- applied and related documents --------------------------------------------------------------

struct Modo {
    const char* nombre;
    // When set, the window first shows a document of this mode and then changes to one of mode
    // `modo`.
    const char* antes; // mode of a document chosen first ("" none)
    const char* modo;
    const char* lista; // the listing shown
};

class ModosRelacionados : public Documentos, public ::testing::WithParamInterface<Modo> {};

TEST_P(ModosRelacionados, TheDocumentsModeChoosesTheListing) {
    const Modo& m = GetParam();
    std::vector<QString> ids;
    // Goes through the earlier mode first and skips it when empty, so `ids` has one or two
    // entries: ids[0] is chosen on opening and ids.back() is the document shown at the end.
    for (const char* modo : {m.antes, m.modo})
        if (*modo)
            ids.push_back(documentoDeModo(modo));
    // documentoDeModo() returns an empty text when it found no document, and an empty id would
    // make the later counts meaningless.
    for (const QString& id : ids)
        ASSERT_FALSE(id.isEmpty());
    forma(nullptr, {{"documento_contable", Value(ids[0])}});
    wr_reporte_definido* w = abrirCon("wr_documentos_contables_relacionados");
    if (ids.size() > 1) {
        std::map<QString, Value> ofrecido = {{"documento_contable", {}}};
        // The second form offers the id accepted in the first.
        responses.on("wp_basica", [&](rt::Window* v) {
            auto* f = dynamic_cast<wp_basica*>(v);
            ofrecido["documento_contable"] = f->dw_1->getItem(1, "documento_contable");
            f->dw_1->setItem(1, "documento_contable", Value(ids[1]));
            f->pb_aceptar_clicked();
        });
        w->dw_1->triggerEvent("ue_recuperar");
        EXPECT_EQ(ofrecido["documento_contable"].toString().trimmed(), ids[0]);
    }
    // The window keeps the class it was opened with; activa() tells which listing it is using at
    // the moment.
    EXPECT_EQ(w->activa().clase, m.lista);
    const QString id = ids.back();
    // Finds the column of "aplicaciones" that holds the chosen document. In the list of documents
    // it applies to, it is the applying side; in the list of documents applied to it, it is the
    // applied side. The general listing has no single side, so the count below accepts either.
    const QString lado = QString(m.lista) == "wr_documentos_a_los_que_aplica"
                             ? "idf_documento_aplicacion"
                             : QString(m.lista) == "wr_documentos_aplicados"
                                   ? "idf_documento_aplicado"
                                   : "";
    const long esperadas =
        lado.isEmpty()
            ? scalar("select count(*) from aplicaciones where idf_documento_aplicacion = ? or "
                     "idf_documento_aplicado = ?",
                     {Value(id), Value(id)})
                  .toLongLong()
            : scalar(QString("select count(*) from aplicaciones where %1 = ?").arg(lado),
                     {Value(id)})
                  .toLongLong();
    EXPECT_EQ(w->dw_1->rowCount(), esperadas);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Modes ending in B list what was applied to the document, and those ending in A list what it
// applies to. XX has no side of its own: as a first choice it shows the general listing, but after
// a CB document the previous listing stays. In that last case the rows must still be those of the
// XX document.
INSTANTIATE_TEST_SUITE_P(
    Documentos, ModosRelacionados,
    ::testing::Values(Modo{"PB", "", "PB", "wr_documentos_aplicados"},
                      Modo{"CB", "", "CB", "wr_documentos_aplicados"},
                      Modo{"PA", "", "PA", "wr_documentos_a_los_que_aplica"},
                      Modo{"CA", "", "CA", "wr_documentos_a_los_que_aplica"},
                      Modo{"XX_primero", "", "XX", "wr_documentos_contables_relacionados"},
                      Modo{"XX_despues_de_B", "CB", "XX", "wr_documentos_aplicados"}),
    [](const ::testing::TestParamInfo<Modo>& i) { return std::string(i.param.nombre); });

TEST_F(Documentos, AnInvoicePaidByAReceiptListsTheReceiptAndOpensIt) {
    // Starting from the applied side of an existing application guarantees that the listing has at
    // least one row.
    const Value base = scalar(
        "select first 1 a.idf_documento_aplicado from aplicaciones a join documentos_contables dc "
        "on dc.id_documento_contable = a.idf_documento_aplicado where dc.idf_empresa = ? order "
        "by 1",
        {Value(empresa())});
    ASSERT_FALSE(base.isNull());
    const QString id = base.toString().trimmed();
    wr_reporte_definido* w = abrirCon("wr_documentos_aplicados", id);
    ASSERT_GT(w->dw_1->rowCount(), 0);
    const QString recibo = w->dw_1->getItem(1, "id_documento_contable").toString().trimmed();
    // The listed receipt and the invoice must be joined by exactly one application, on the right
    // sides; swapping the two ids would find a different relation or none.
    EXPECT_EQ(scalar("select count(*) from aplicaciones where idf_documento_aplicado = ? and "
                     "idf_documento_aplicacion = ?",
                     {Value(id), Value(recibo)})
                  .toLongLong(),
              1);
    // Registered under the name of the real entry window, so that the drill-down opens this class,
    // which notes the id it receives.
    rt::registerClass<w_entrada_de_prueba>("w_documentos_contables");
    w_entrada_de_prueba::abierto().clear();
    // A document of a closed month would open as a printout and not in the entry sheet, so the
    // receipt's month is opened first.
    ASSERT_EQ(tr().execute("update periodos_mensuales set periodo_abierto = 'S' where "
                           "id_periodo_mensual = (select idf_periodo_mensual from "
                           "documentos_contables where id_documento_contable = ?)",
                           {Value(recibo)}),
              0);
    // The arguments are the pointer's x and y and then the row, here the first one. The entry
    // window comes up through a posted event, so its id can be checked only after processPosted().
    w->dw_1->triggerEvent("doubleclicked", {Value(0), Value(0), Value(1)});
    rt::test::processPosted();
    EXPECT_EQ(w_entrada_de_prueba::abierto(), recibo);
}

// --- showing a document -------------------------------------------------------------------------

struct Mostrar {
    const char* nombre;
    const char* estado; // the month's periodo_abierto ("" : the id is not the company's)
    const char* clase;  // what opens ("" nothing)
    bool mensaje;
};

class MostrarDocumento : public Documentos, public ::testing::WithParamInterface<Mostrar> {};

TEST_P(MostrarDocumento, EntryWhileTheMonthIsOpenElseThePrintout) {
    const Mostrar& m = GetParam();
    rt::registerClass<w_entrada_de_prueba>("w_documentos_contables");
    // A text that is no document's id, so an entry window that never opened cannot pass for one
    // that did.
    w_entrada_de_prueba::abierto() = "(nada)";
    QString id = scalar("select first 1 id_documento_contable from documentos_contables where "
                        "idf_empresa = ? order by 1",
                        {Value(empresa())})
                     .toString()
                     .trimmed();
    // With a state, the document's own month is set to it. Without one, the id is replaced by one
    // that is not in the table, and no month is touched.
    if (*m.estado)
        ASSERT_EQ(tr().execute("update periodos_mensuales set periodo_abierto = ? where "
                               "id_periodo_mensual = (select idf_periodo_mensual from "
                               "documentos_contables where id_documento_contable = ?)",
                               {Value(QString(m.estado)), Value(id)}),
                  0)
            << qPrintable(tr().sqlErrText());
    else
        id = "no-existe";
    // The answer has to be ready before the call, because the message box is raised and answered
    // while the function is running.
    if (m.mensaje)
        dialogs.answer("Documento contable", 1);
    const int antes = rt::openWindows().size();
    // The leading blank must be removed on the way: both windows are expected to receive the bare
    // id, whereas a report opened directly keeps the blanks it was given.
    f_mostrar_documento_contable(QString(" ") + id);
    rt::test::processPosted();
    const QString clase = m.clase;
    if (clase == "w_documentos_contables") {
        EXPECT_EQ(w_entrada_de_prueba::abierto(), id);
    } else if (clase == "wr_documento_contable") {
        // The newest window is the last in the list. The cast and the class name confirm that it
        // is the printout and not a window opened earlier.
        auto* w = dynamic_cast<wr_reporte_definido*>(rt::openWindows().last());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->className(), "wr_documento_contable");
        EXPECT_EQ(w->is_parametro().toString(), id);
        EXPECT_GT(w->dw_1->rowCount(), 0);
    } else {
        // For an unknown document the message is the only effect; the number of open windows stays
        // as it was.
        EXPECT_EQ(rt::openWindows().size(), antes);
    }
    EXPECT_EQ(dialogs.shown().size(), m.mensaje ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, MostrarDocumento,
    ::testing::Values(Mostrar{"mes_abierto", "S", "w_documentos_contables", false},
                      Mostrar{"mes_cerrado", "N", "wr_documento_contable", false},
                      Mostrar{"de_otra_empresa", "", "", true}),
    [](const ::testing::TestParamInfo<Mostrar>& i) { return std::string(i.param.nombre); });

// An id made only of blanks counts as empty. Both return -1 silently, while an id that is filled
// in but unknown does raise a message.
TEST_F(Documentos, AnEmptyIdShowsNothing) {
    const int antes = rt::openWindows().size();
    EXPECT_EQ(f_mostrar_documento_contable(""), -1);
    EXPECT_EQ(f_mostrar_documento_contable("   "), -1);
    EXPECT_EQ(rt::openWindows().size(), antes);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// --- movements with openings --------------------------------------------------------------------

// Each "Saldo anterior" of July 2024 is June's stored balance, which is the sum of the lines of
// January to June; a debit balance shows in Debe, a credit balance in Haber.
TEST_F(Documentos, JulysOpeningsAreJunesStoredBalancesOnTheirSide) {
    // The range starts in July, so the openings must sum up everything before it, and July to
    // September supply the movements.
    forma(nullptr,
          {{"periodo_inicio", Value(periodo(7))}, {"periodo_final", Value(periodo(9))}});
    wr_reporte_definido* w = abrirCon("wr_detalle_integracion_saldo");
    ASSERT_GT(w->dw_1->rowCount(), 0);
    // Two independent sources for the same figure: the stored June balances and the sum of the
    // journal lines. Each is read in a block of its own, so the first cursor is gone before the
    // second opens.
    std::map<QString, rt::Decimal> guardados, lineas;
    {
        rt::Cursor c(tr(), "select c.cuenta, s.saldo from saldos_mensuales s join "
                           "cuentas_contables c on c.id_cuenta_contable = s.idf_cuenta_contable "
                           "where s.idf_periodo_mensual = ?");
        ASSERT_EQ(c.open({Value(periodo(6))}), 0);
        std::vector<Value> f;
        while (c.fetch(f) == 0)
            guardados[f[0].toString().trimmed()] = f[1].toDecimal();
    }
    {
        // Debit minus credit, so a positive sum is a debit balance and a negative one a credit
        // balance.
        rt::Cursor c(tr(), "select c.cuenta, sum(dd.debe - dd.haber) from detalles_de_diario dd "
                           "join documentos_contables dc on dc.id_documento_contable = "
                           "dd.idf_documento_contable join cuentas_contables c on "
                           "c.id_cuenta_contable = dd.idf_cuenta_contable join v_periodos_mensuales "
                           "p on p.id_periodo_mensual = dc.idf_periodo_mensual where "
                           "dc.idf_empresa = ? and p.ano = '2024' and p.correlativo <= 6 group by "
                           "c.cuenta");
        ASSERT_EQ(c.open({Value(empresa())}), 0);
        std::vector<Value> f;
        while (c.fetch(f) == 0)
            lineas[f[0].toString().trimmed()] = f[1].toDecimal();
    }
    int aperturas = 0, deudoras = 0, acreedoras = 0;
    QString cuentaAnterior;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        const QString cuenta = w->dw_1->getItem(r, "cuenta").toString().trimmed();
        // Both conditions are needed: a document line could carry the same description, but it
        // would also have a document id.
        const bool apertura = w->dw_1->getItem(r, "descripcion").toString() == "Saldo anterior" &&
                              w->dw_1->getItem(r, "id_documento_contable").isNull();
        if (!apertura) {
            cuentaAnterior = cuenta;
            continue;
        }
        // The opening comes first in its account.
        EXPECT_NE(cuenta, cuentaAnterior);
        cuentaAnterior = cuenta;
        ++aperturas;
        const rt::Decimal debe = w->dw_1->getItem(r, "debe").toDecimal();
        const rt::Decimal haber = w->dw_1->getItem(r, "haber").toDecimal();
        // A balance goes on one side only; the other must be zero.
        EXPECT_TRUE(debe.sign() == 0 || haber.sign() == 0) << qPrintable(cuenta);
        deudoras += debe.sign() > 0;
        acreedoras += haber.sign() > 0;
        // Brings both sides back to one signed figure: an opening with 150 in Haber and nothing in
        // Debe becomes -150, the sign the two queries use.
        const rt::Decimal saldo = *debe.sub(haber);
        EXPECT_EQ(saldo.toString(), lineas[cuenta].toString()) << qPrintable(cuenta);
        // An account may have lines but no stored balance for June, so this comparison is made
        // only where there is one.
        if (guardados.count(cuenta))
            EXPECT_EQ(saldo.toString(), guardados[cuenta].toString()) << qPrintable(cuenta);
        // Although the figure is June's, the opening row belongs to the first month asked for: its
        // period, date and month name are July's.
        EXPECT_EQ(w->dw_1->getItem(r, "idf_periodo_mensual").toString().trimmed(), periodo(7));
        EXPECT_EQ(w->dw_1->getItem(r, "fecha").toDate(), f_fecha_mes_iva(periodo(7)));
        EXPECT_EQ(w->dw_1->getItem(r, "nombre_del_mes").toString().trimmed(),
                  f_nombre_del_mes(periodo(7)));
    }
    EXPECT_GT(aperturas, 0);
    // Each side must occur at least once, or the rule about Debe and Haber would have been checked
    // for one kind of balance only.
    EXPECT_GT(deudoras, 0);
    EXPECT_GT(acreedoras, 0);
    // Retrieving again shows each opening once.
    forma(nullptr, {});
    // The form is accepted unchanged, so the same range is read again. Openings left over from the
    // first pass would make the count higher than before.
    w->dw_1->triggerEvent("ue_recuperar");
    int otraVez = 0;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        otraVez += w->dw_1->getItem(r, "id_documento_contable").isNull();
    EXPECT_EQ(otraVez, aperturas);
}

// --- companion functions ------------------------------------------------------------------------

TEST_F(Documentos, PeriodNumbersAreTheViewsAndUnknownPeriodsGiveNull) {
    EXPECT_EQ(f_numero_de_periodo(periodo(7)).toLongLong(),
              scalar("select numero_de_periodo from v_periodos_mensuales where "
                     "id_periodo_mensual = ?",
                     {Value(periodo(7))})
                  .toLongLong());
    // The number is the year followed by two digits for the period, so period 13 of 2024 gives
    // 202413.
    EXPECT_EQ(f_numero_de_periodo(periodo(13)).toLongLong(), 202413);
    // An unknown or null period gives null and not zero, so it cannot be mistaken for a number
    // that sorts before all real periods.
    EXPECT_TRUE(f_numero_de_periodo("no-existe").isNull());
    EXPECT_TRUE(f_numero_de_periodo(QString()).isNull());
    EXPECT_EQ(f_fecha_mes_iva(periodo(7)), QDate(2024, 7, 1));
    // A known period returns its own id as the cut-off, and an unknown one returns an empty text.
    EXPECT_EQ(f_corte_de_saldo(periodo(7)), periodo(7));
    EXPECT_EQ(f_corte_de_saldo("no-existe"), "");
    // Each # becomes @ and the dots keep their places.
    EXPECT_EQ(f_formato_de_mascara("#.#.##.##.###"), "@.@.@@.@@.@@@");
    // Blanks, the hyphen and leading zeros are dropped and letters are raised, so that two
    // spellings of one number compare equal: " 0123456-k " gives "123456K".
    EXPECT_EQ(f_nit_comparable(" 0123456-k "), "123456K");
    QString nit, segundo, razon, largo;
    EXPECT_EQ(f_datos_de_empresa(empresa(), nit, segundo, razon, largo), 1);
    EXPECT_EQ(nit, scalar("select nit from empresas where id_empresa = ?", {Value(empresa())})
                       .toString()
                       .trimmed());
    EXPECT_FALSE(razon.isEmpty());
    // `nit` still holds the value from the successful call, so this also checks that a failed
    // lookup empties its output instead of leaving the previous company's data there.
    EXPECT_EQ(f_datos_de_empresa("no-existe", nit, segundo, razon, largo), -1);
    EXPECT_TRUE(nit.isEmpty());
    EXPECT_EQ(f_modo_cxx_de_documento("no-existe"), "");
}

TEST_F(Documentos, TheQuickGuideFillsWithNoCompanySelected) {
    // The guide must not depend on a company. The global is restored right after the opening, by
    // which time the rows have already been read.
    gs_id_empresa.clear();
    wr_reporte_definido* w = abrirCon("wr_tpc_cheatsheet");
    gs_id_empresa = empresa();
    ASSERT_GT(w->dw_1->rowCount(), 10);
    QStringList teclas;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        teclas << w->dw_1->getItem(r, "tecla").toString();
    for (const char* t : {"F2", "F3", "F12", "Ctrl+1"})
        EXPECT_TRUE(teclas.contains(t)) << t;
    const long filas = w->dw_1->rowCount();
    // Retrieving again must leave the same number of rows, not a second copy of the keys below the
    // first.
    w->dw_1->triggerEvent("ue_recuperar");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_1->rowCount(), filas);
    // Even with a current row the guide has no document to show, so the drill-down answers 1 and
    // opens nothing.
    w->dw_1->setRow(1);
    EXPECT_EQ(w->wf_drilldown(), 1);
    EXPECT_TRUE(responses.opened().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
