/*
 * Drives report windows through their parameter form and checks what the form offers, which
 * arguments reach the retrieval and which rows come back, the last against SQL counts over the
 * same tables. correr is the usual path: it answers wp_basica from a handler, opens a window or
 * posts ue_recuperar on an open one, drains the posted events and returns a Corrida. Accepted
 * values carry over from run to run, in the window or in its class, so the order of the runs
 * inside a test matters. A derived fixture swaps in account rows to exercise the roll-up and
 * opening balance events.
 */
#include <gtest/gtest.h>

#include <map>

#include "companion/core/globals.h"
#include "dialogs/wp_basica.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/core/datetime.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/sys/clipboard.h"
#include "tests/reports/reportes_support.h"

// The statistics of the documents operated, run the way the administrator runs them: what each
// form offers, what each retrieval receives, and counts checked against the books.
namespace {

using reportes_test::Reportes;
using rt::Value;

// A value as the tests compare it: dates dd/mm/yyyy, null "∅".
QString texto(const Value& v) {
    // Null is tested before the type, so a typed null date also gives "∅" instead of being
    // formatted. An empty string stays "", and the user matrix test relies on that difference.
    if (v.isNull())
        return QStringLiteral("∅");
    if (v.type() == Value::Type::Date || v.type() == Value::Type::DateTime)
        return rt::formatDate(v.toDate());
    return v.toString().trimmed();
}

// Typed nulls stand for a column the user has cleared. For text this is a different answer from an
// empty string, and the forms treat the two differently.
const Value kFechaNula = Value::null(Value::Type::Date);
const Value kTextoNulo = Value::null(Value::Type::String);

class Estadisticas : public Reportes {
protected:
    void SetUp() override {
        Reportes::SetUp();
        // Some report classes keep their dates beyond the life of a window, so without this call
        // one test's dates would be offered in the next.
        wr_reporte_definido::olvidarValoresDeClases();
        // The expected defaults are literal dates derived from this day, for example 01/03/2024 to
        // 15/03/2024 for the month so far.
        rt::setToday(QDate(2024, 3, 15));
    }
    void TearDown() override {
        // The day is set through a free function and outlives the fixture, so it is cleared here
        // before the base tears down.
        rt::setToday(QDate());
        Reportes::TearDown();
    }
    // What one run's form offered (by column) and what the retrieval then received.
    struct Corrida {
        // A column that was never recorded reads as an empty string through operator[], which
        // differs from the "∅" of a column offered as null.
        std::map<QString, QString> ofrecido;
        QStringList argumentos;
    };
    // Opens the class (or runs "Recuperar" again on `w`); the form records what it offers,
    // takes `valores` and is accepted, or cancelled.
    Corrida correr(wr_reporte_definido*& w, const QString& clase,
                   const std::map<QString, Value>& valores = {}, bool aceptar = true) {
        Corrida c;
        // The handler captures the locals of correr by reference, so the form has to be answered
        // before correr returns. A failed ASSERT inside it leaves only the lambda, with the form
        // neither accepted nor cancelled.
        responses.on("wp_basica", [&](rt::Window* f) {
            auto* forma = dynamic_cast<wp_basica*>(f);
            ASSERT_NE(forma, nullptr);
            for (const auto& p :
                 w ? w->definicion().parametros : std::vector<DefinicionDeReporte::Parametro>{})
                c.ofrecido[p.columna] = texto(forma->dw_1->getItem(1, p.columna));
            // While abrir is still running, w has not been assigned and the report's definition
            // cannot be reached through it, so a fixed list of columns is read instead of the
            // declared parameters.
            if (!w)
                for (const char* col :
                     {"fecha_inicio", "fecha_final", "usuario", "periodo_inicio", "periodo_final"})
                    c.ofrecido[col] = texto(forma->dw_1->getItem(1, col));
            // The values are written after the offer has been recorded, and on cancelled runs too,
            // which lets a test show that a cancelled entry is dropped.
            for (const auto& [col, v] : valores)
                ASSERT_EQ(forma->dw_1->setItem(1, col, v), 1) << qPrintable(col);
            if (aceptar)
                forma->pb_aceptar_clicked();
            else
                forma->pb_cancelar_clicked();
        });
        if (!w) {
            w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
            if (!w)
                return c;
        } else {
            // Posting only queues the event; the form opens and the retrieval runs when
            // processPosted drains the queue below.
            w->dw_1->postEvent("ue_recuperar");
        }
        rt::test::processPosted();
        // These are the arguments of the window's last retrieval. After a cancelled run they are
        // therefore those of the previous accepted run, or none if nothing was ever retrieved.
        for (const Value& a : w->dw_1->store().lastRetrieveArgs())
            c.argumentos << texto(a);
        return c;
    }
    // Rows are numbered from 1 to rowCount inclusive, as everywhere in a DataWindow; an empty
    // report sums to 0.
    static long suma(wr_reporte_definido* w, const QString& columna) {
        long n = 0;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            n += long(w->dw_1->getItem(r, columna).toLongLong());
        return n;
    }
};

// --- defaults and arguments ------------------------------------------------------------------

TEST_F(Estadisticas, DatesDefaultToTheMonthSoFarAndARememberedStartBefore2000IsReset) {
    wr_reporte_definido* w = nullptr;
    const QString clase = QStringLiteral("wr_estadisticas_documentos_por_usuario");
    Corrida c = correr(w, clase, {}, false); // cancelled: nothing retrieved
    ASSERT_NE(w, nullptr);
    // With today at 15 March, the start defaults to the first of the month and the end to today.
    EXPECT_EQ(c.ofrecido["fecha_inicio"], "01/03/2024");
    EXPECT_EQ(c.ofrecido["fecha_final"], "15/03/2024");
    EXPECT_TRUE(c.argumentos.isEmpty());
    // The defaults were stored: a later day offers them again.
    rt::setToday(QDate(2024, 4, 1));
    // The offer is still March although today is now 1 April and the first run was cancelled, so
    // defaults are stored when offered, not when accepted. The 1999 start is retrieved as entered;
    // the limit acts only on the next offer.
    c = correr(w, clase, {{"fecha_inicio", Value(QDate(1999, 12, 1))}});
    EXPECT_EQ(c.ofrecido["fecha_inicio"], "01/03/2024");
    EXPECT_EQ(c.argumentos, QStringList({"01/12/1999", "15/03/2024"}));
    // Before 2000: both back to the defaults, on the first of the month the same day.
    c = correr(w, clase, {{"fecha_inicio", Value(QDate(2000, 1, 1))}});
    // The remembered 01/12/1999 lies before 2000, so the end is replaced along with the start. On
    // 1 April the first of the month and today coincide, hence the same date twice.
    EXPECT_EQ(c.ofrecido["fecha_inicio"], "01/04/2024");
    EXPECT_EQ(c.ofrecido["fecha_final"], "01/04/2024");
    EXPECT_EQ(c.argumentos, QStringList({"01/01/2000", "01/04/2024"}));
    c = correr(w, clase, {{"fecha_inicio", kFechaNula}});
    // 1 January 2000 is the first day that survives: the limit is strictly "before 2000".
    EXPECT_EQ(c.ofrecido["fecha_inicio"], "01/01/2000");
    EXPECT_EQ(c.argumentos, QStringList({"∅", "01/04/2024"}));
    // An empty start is the user's: no defaults.
    c = correr(w, clase, {}, false);
    EXPECT_EQ(c.ofrecido["fecha_final"], "01/04/2024");
    // The run was cancelled, so these are the arguments of the run before it, with the null start
    // passed on as null.
    EXPECT_EQ(c.argumentos, QStringList({"∅", "01/04/2024"}));
    // A new window starts from the defaults again.
    wr_reporte_definido* otra = nullptr;
    c = correr(otra, clase, {}, false);
    EXPECT_EQ(c.ofrecido["fecha_inicio"], "01/04/2024");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(Estadisticas, AllCompanyDatesBelongToTheClassAndResetBefore1995) {
    const QString clase = QStringLiteral("wr_estadisticas_todas_las_empresa");
    wr_reporte_definido* a = nullptr;
    Corrida c = correr(a, clase, {{"fecha_inicio", Value(QDate(1994, 12, 31))}});
    // This class defaults to the start of the year, not of the month. The 1994 date entered now is
    // still retrieved as typed.
    EXPECT_EQ(c.ofrecido["fecha_inicio"], "01/01/2024");
    EXPECT_EQ(c.ofrecido["fecha_final"], "15/03/2024");
    EXPECT_EQ(c.argumentos, QStringList({"31/12/1994", "15/03/2024"}));
    // A second window of the class shares the pair: 1994 is stale for both dates.
    wr_reporte_definido* b = nullptr;
    c = correr(
        b, clase,
        {{"fecha_inicio", Value(QDate(1995, 1, 1))}, {"fecha_final", Value(QDate(2024, 3, 31))}});
    // The 31/12/1994 accepted in window a is what b finds remembered, and being before 1995 it
    // sends both dates back to the defaults. The end offered would be 15/03/2024 either way, so
    // the start is the telling check.
    EXPECT_EQ(c.ofrecido["fecha_inicio"], "01/01/2024");
    EXPECT_EQ(c.ofrecido["fecha_final"], "15/03/2024");
    // The first window's "Recuperar" offers what the second accepted; 1995 is kept.
    c = correr(a, clase, {}, false);
    EXPECT_EQ(c.ofrecido["fecha_inicio"], "01/01/1995");
    EXPECT_EQ(c.ofrecido["fecha_final"], "31/03/2024");
    // Closed and opened again: still the class's.
    rt::close(a);
    rt::close(b);
    wr_reporte_definido* d = nullptr;
    c = correr(d, clase, {}, false);
    EXPECT_EQ(c.ofrecido["fecha_inicio"], "01/01/1995");
}

TEST_F(Estadisticas, TheUserMatrixGetsTheUserFirstAndAnEmptyUserDefaultsToTheLoggedIn) {
    const QString clase = QStringLiteral("wr_empresas_usua_aplics_vrs_fechas");
    wr_reporte_definido* w = nullptr;
    Corrida c = correr(w, clase, {{"usuario", Value(QStringLiteral(""))}});
    // The user is offered as "contador" on the first run. Blanking it sends "" as the first
    // argument, ahead of the dates, without putting the default back.
    EXPECT_EQ(c.ofrecido["usuario"], "contador");
    EXPECT_EQ(c.argumentos, QStringList({"", "01/03/2024", "15/03/2024"}));
    c = correr(w, clase, {{"usuario", kTextoNulo}});
    // The remembered value is now "", which counts as not given, so the default returns. The null
    // entered in this run is kept as null and shows up in the next offer.
    EXPECT_EQ(c.ofrecido["usuario"], "contador");
    EXPECT_EQ(c.argumentos, QStringList({"∅", "01/03/2024", "15/03/2024"}));
    c = correr(w, clase, {{"usuario", Value(QStringLiteral("o'brien"))}});
    EXPECT_EQ(c.ofrecido["usuario"], "∅"); // a null user gets no default
    // The apostrophe has to reach the retrieval unchanged: the report comes back empty and no
    // message is shown, which a broken SQL literal would not allow.
    EXPECT_EQ(c.argumentos.value(0), "o'brien");
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

struct Periodos {
    const char* clase;
    bool vaciaElFinal; // an empty remembered start empties the remembered end
};

class RangoDePeriodos : public Estadisticas, public ::testing::WithParamInterface<Periodos> {};

TEST_P(RangoDePeriodos, BoundsAreThePeriodNumbersAndAnEmptyStartRuleDiffers) {
    const QString clase = QString::fromLatin1(GetParam().clase);
    wr_reporte_definido* w = nullptr;
    Corrida c = correr(
        w, clase, {{"periodo_inicio", Value(periodo(2))}, {"periodo_final", Value(periodo(4))}});
    ASSERT_NE(w, nullptr);
    // The form holds period ids while the retrieval receives year and month as one number: period
    // 2 becomes 202402 and period 4 becomes 202404. The company goes first and is not asked for.
    EXPECT_EQ(c.argumentos, QStringList({empresa(), "202402", "202404"}));
    const long filas = w->dw_1->rowCount();
    EXPECT_GT(filas, 0);
    // Inverted: retrieved as entered, an empty report and no message.
    c = correr(w, clase,
               {{"periodo_inicio", Value(periodo(5))}, {"periodo_final", Value(periodo(1))}});
    // The offer is what the previous run accepted, recorded before the inverted pair is typed in.
    EXPECT_EQ(c.ofrecido["periodo_inicio"], periodo(2));
    EXPECT_EQ(c.argumentos, QStringList({empresa(), "202405", "202401"}));
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    // An empty start, then the next form.
    c = correr(w, clase, {{"periodo_inicio", Value(QStringLiteral(""))}});
    // An empty string typed as the start reaches the retrieval as null. The end keeps the
    // remembered period 1, which the next run looks at.
    EXPECT_EQ(c.argumentos.value(1), "∅");
    c = correr(w, clase, {}, false);
    // Both sides are booleans. With vaciaElFinal true, the end must no longer be period 1; with
    // false, it must still be.
    EXPECT_EQ(c.ofrecido["periodo_final"] == periodo(1), !GetParam().vaciaElFinal)
        << qPrintable(c.ofrecido["periodo_final"]);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The class name becomes the test name. Test names must be unique and limited to letters, digits
// and underscores, which these class names satisfy.
INSTANTIATE_TEST_SUITE_P(Estadisticas, RangoDePeriodos,
                         ::testing::Values(Periodos{"wr_estadisticas_empresa", true},
                                           Periodos{"wr_estadisticas_x_tipo", false}),
                         [](const auto& i) { return std::string(i.param.clase); });

TEST_F(Estadisticas, CancelOnALaterRunKeepsTheRowsAndTheRememberedValues) {
    const QString clase = QStringLiteral("wr_documentos_operados_usuario_vrs_fecha");
    wr_reporte_definido* w = nullptr;
    correr(
        w, clase,
        {{"fecha_inicio", Value(QDate(2024, 1, 1))}, {"fecha_final", Value(QDate(2024, 1, 31))}});
    const long filas = w->dw_1->rowCount();
    EXPECT_GT(filas, 0);
    // June is typed in and then cancelled: the row count stays that of January, and the run after
    // it must offer January again.
    Corrida c = correr(w, clase, {{"fecha_inicio", Value(QDate(2024, 6, 1))}}, false);
    EXPECT_EQ(w->dw_1->rowCount(), filas);
    c = correr(w, clase, {}, false);
    EXPECT_EQ(c.ofrecido["fecha_inicio"], "01/01/2024");
    EXPECT_EQ(c.ofrecido["fecha_final"], "31/01/2024");
}

TEST_F(Estadisticas, TheLastPeriodListAsksNothingAndRetrievesOnEveryRun) {
    wr_reporte_definido* w = dynamic_cast<wr_reporte_definido*>(
        abrir(QStringLiteral("wr_todaslasempresas_ultimoperiodo")));
    ASSERT_NE(w, nullptr);
    rt::test::processPosted();
    // No response window may have opened, so the row below comes from a retrieval that needed no
    // form.
    EXPECT_TRUE(responses.opened().isEmpty());
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "empresa").toString(), "Comercial Demostración");
    // The expected name is read by correlativo 6 of 2024, so the test does not depend on how the
    // period is called.
    const Value junio = scalar("select pm.nombre from periodos_mensuales pm join periodos_anuales "
                               "pa on pa.id_periodo_anual = pm.idf_periodo_anual where "
                               "pa.idf_empresa = ? and pa.ano = '2024' and pm.correlativo = 6",
                               {Value(empresa())});
    EXPECT_EQ(w->dw_1->getItem(1, "ultimo_periodo_cerrado").toString(), junio.toString());
    // Closing July makes it the last one at the next "Recuperar".
    ASSERT_EQ(tr().execute("update periodos_mensuales set periodo_abierto = 'N' where "
                           "id_periodo_mensual = ?",
                           {Value(periodo(7))}),
              0)
        << qPrintable(tr().sqlErrText());
    w->dw_1->postEvent("ue_recuperar");
    rt::test::processPosted();
    EXPECT_NE(w->dw_1->getItem(1, "ultimo_periodo_cerrado").toString(), junio.toString());
    EXPECT_TRUE(responses.opened().isEmpty());
}

// --- counts against the books ----------------------------------------------------------------

TEST_F(Estadisticas, EachStatisticAgreesWithAnIndependentCount) {
    // The end is entered as 31 December, while the SQL counts use an open upper bound at 1
    // January. fecha_de_operacion carries a time of day, so both must include operations made late
    // on the last day.
    const std::map<QString, Value> ano = {{"fecha_inicio", Value(QDate(2024, 1, 1))},
                                          {"fecha_final", Value(QDate(2024, 12, 31))}};
    const long documentos =
        long(scalar("select count(*) from documentos_contables where fecha_de_operacion >= "
                    "'2024-01-01' and fecha_de_operacion < '2025-01-01'")
                 .toLongLong());
    const long aplicaciones =
        long(scalar("select count(*) from aplicaciones where fecha_de_operacion >= "
                    "'2024-01-01' and fecha_de_operacion < '2025-01-01'")
                 .toLongLong());
    // Minimum sizes make the later equalities meaningful; with empty tables they would all hold as
    // 0 = 0.
    ASSERT_GT(documentos, 100);
    ASSERT_GT(aplicaciones, 10);
    wr_reporte_definido* w = nullptr;
    correr(w, "wr_estadisticas_documentos_por_usuario", ano);
    EXPECT_EQ(suma(w, "documentos"), documentos);
    QStringList usuarios;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        if (!usuarios.contains(w->dw_1->getItem(r, "usuario").toString()))
            usuarios << w->dw_1->getItem(r, "usuario").toString();
    usuarios.sort();
    EXPECT_EQ(usuarios, QStringList({"admin", "auxiliar", "contador"}));
    wr_reporte_definido* f = nullptr;
    correr(f, "wr_documentos_operados_usuario_vrs_fecha", ano);
    EXPECT_EQ(suma(f, "documentos"), documentos);
    wr_reporte_definido* da = nullptr;
    correr(da, "wr_estadist_doctos_aplicaciones_usuario", ano);
    // This report mixes documents and applications in one column, so its total is the sum of the
    // two counts.
    EXPECT_EQ(suma(da, "cantidad"), documentos + aplicaciones);
    // One user's: documents and applications of "contador" only.
    wr_reporte_definido* u = nullptr;
    std::map<QString, Value> deContador = ano;
    deContador["usuario"] = Value(QStringLiteral("contador"));
    correr(u, "wr_empresas_usua_aplics_vrs_fechas", deContador);
    EXPECT_EQ(suma(u, "cantidad"),
              scalar("select (select count(*) from documentos_contables where usuario = "
                     "'contador' and fecha_de_operacion >= '2024-01-01' and fecha_de_operacion < "
                     "'2025-01-01') + (select count(*) from aplicaciones where usuario = "
                     "'contador' and fecha_de_operacion >= '2024-01-01' and fecha_de_operacion < "
                     "'2025-01-01') from rdb$database")
                  .toLongLong());
    // By period and by type over the year's thirteen periods.
    const std::map<QString, Value> periodos = {{"periodo_inicio", Value(periodo(1))},
                                               {"periodo_final", Value(periodo(13))}};
    // The period reports select by the period a document belongs to, not by the day it was
    // entered, so they need their own count through periodos_mensuales and periodos_anuales.
    const long delAno = long(scalar("select count(*) from documentos_contables dc join "
                                    "periodos_mensuales pm on pm.id_periodo_mensual = "
                                    "dc.idf_periodo_mensual join periodos_anuales pa on "
                                    "pa.id_periodo_anual = pm.idf_periodo_anual where pa.ano = "
                                    "'2024' and pa.idf_empresa = ?",
                                    {Value(empresa())})
                                 .toLongLong());
    wr_reporte_definido* p = nullptr;
    correr(p, "wr_estadisticas_empresa", periodos);
    EXPECT_EQ(p->dw_1->rowCount(), 13);
    EXPECT_EQ(suma(p, "documentos"), delAno);
    // The SQL side has no limit on the year. The two agree as long as all of the company's voided
    // documents lie in the thirteen periods of the report.
    EXPECT_EQ(suma(p, "anulados"),
              scalar("select count(*) from documentos_contables where estado_del_documento = '2' "
                     "and idf_empresa = ?",
                     {Value(empresa())})
                  .toLongLong());
    wr_reporte_definido* t = nullptr;
    correr(t, "wr_estadisticas_x_tipo", periodos);
    EXPECT_EQ(suma(t, "documentos"), delAno);
    // Each period's types add up to that period's count.
    for (long r = 1; r <= p->dw_1->rowCount(); ++r) {
        // The two reports are matched by period number rather than by row, since the report by
        // type can have several rows for one period.
        const long numero = long(p->dw_1->getItem(r, "numero_de_periodo").toLongLong());
        long tipos = 0;
        for (long s = 1; s <= t->dw_1->rowCount(); ++s)
            if (t->dw_1->getItem(s, "numero_de_periodo").toLongLong() == numero)
                tipos += long(t->dw_1->getItem(s, "documentos").toLongLong());
        EXPECT_EQ(tipos, p->dw_1->getItem(r, "documentos").toLongLong()) << numero;
    }
    wr_reporte_definido* todas = nullptr;
    correr(todas, "wr_estadisticas_todas_las_empresa", ano);
    // With a single company, thirteen periods give thirteen rows; the two-company test below gets
    // two rows for one month.
    EXPECT_EQ(todas->dw_1->rowCount(), 13);
    EXPECT_EQ(suma(todas, "documentos"), delAno);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A second company with three users' documents in March 2024 beside the demo company's.
TEST_F(Estadisticas, TwoCompaniesAndThreeUsersCountAsTheirRows) {
    // A failed ASSERT returns from the lambda only, so the test goes on after a rejected statement
    // and the error text shows which one it was.
    auto ejecutar = [this](const QString& sql, const QList<Value>& p = {}) {
        ASSERT_EQ(tr().execute(sql, p), 0) << qPrintable(tr().sqlErrText());
    };
    // The rows are inserted parents first, since each insert below names ids created by the ones
    // before it: company, year, month, document type, documents.
    ejecutar("insert into empresas (id_empresa, nombre, nit, formato_cuenta, idf_moneda) "
             "values ('F2', 'Segunda Empresa', '5829417-1', '#.##', 'GTQ')");
    ejecutar("insert into periodos_anuales (id_periodo_anual, idf_empresa, ano) values ('F2-24', "
             "'F2', '2024')");
    ejecutar("insert into periodos_mensuales (id_periodo_mensual, idf_periodo_anual, correlativo, "
             "mes, nombre) values ('F2-2403', 'F2-24', 3, '2024-03-01', 'Marzo F2')");
    ejecutar("insert into documentos (id_documento, idf_empresa, abreviatura, nombre) values "
             "('F2-PD', 'F2', 'PD', 'Partida')");
    const char* usuarios[] = {"admin", "contador", "contador", "auxiliar", "auxiliar", "auxiliar"};
    // Index i picks the user and the time: even ones fall on 5 March, odd ones on 6 March, at 9:00
    // plus i hours. The last, i = 5, is auxiliar's on 6 March at 14:00 and is the voided one. No
    // idf_empresa is given, yet the count below joins on it, so the expected rows depend on the
    // database filling it in.
    for (int i = 0; i < 6; ++i)
        ejecutar("insert into documentos_contables (id_documento_contable, idf_documento, "
                 "idf_periodo_mensual, fecha, fecha_de_operacion, usuario, estado_del_documento) "
                 "values (?, 'F2-PD', 'F2-2403', '2024-03-05', ?, ?, ?)",
                 {Value(QStringLiteral("F2-D%1").arg(i)),
                  Value(QDateTime(QDate(2024, 3, 5 + i % 2), QTime(9 + i, 0))),
                  Value(QString::fromLatin1(usuarios[i])), Value(i == 5 ? "2" : "1")});
    ASSERT_TRUE(tr().commit());
    wr_reporte_definido* w = nullptr;
    correr(
        w, "wr_estadisticas_documentos_por_usuario",
        {{"fecha_inicio", Value(QDate(2024, 3, 1))}, {"fecha_final", Value(QDate(2024, 3, 31))}});
    // Counts are added up because a company and user may be spread over several report rows. The
    // SQL side can assign, as its grouping yields one row for each pair.
    std::map<QString, long> porEmpresaYUsuario;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        porEmpresaYUsuario[w->dw_1->getItem(r, "empresa").toString() + "/" +
                           w->dw_1->getItem(r, "usuario").toString()] +=
            long(w->dw_1->getItem(r, "documentos").toLongLong());
    std::map<QString, long> contados;
    rt::Cursor c(tr(), "select e.nombre, dc.usuario, count(*) from documentos_contables dc join "
                       "empresas e on e.id_empresa = dc.idf_empresa where "
                       "dc.fecha_de_operacion >= '2024-03-01' and dc.fecha_de_operacion < "
                       "'2024-04-01' group by 1, 2");
    ASSERT_EQ(c.open(), 0);
    std::vector<Value> fila;
    while (c.fetch(fila) == 0)
        contados[fila[0].toString() + "/" + fila[1].toString()] = long(fila[2].toLongLong());
    // Comparing whole maps also catches pairs present on one side only. It has to come before the
    // lookup below, because operator[] would insert a missing key.
    EXPECT_EQ(porEmpresaYUsuario, contados);
    // The three include the voided document: this statistic counts it like the others.
    EXPECT_EQ(porEmpresaYUsuario["Segunda Empresa/auxiliar"], 3);
    // The all-company list shows it without a closed period.
    wr_reporte_definido* lista = dynamic_cast<wr_reporte_definido*>(
        abrir(QStringLiteral("wr_todaslasempresas_ultimoperiodo")));
    rt::test::processPosted();
    ASSERT_EQ(lista->dw_1->rowCount(), 2);
    EXPECT_EQ(lista->dw_1->getItem(2, "empresa").toString(), "Segunda Empresa");
    EXPECT_TRUE(lista->dw_1->getItem(2, "ultimo_periodo_cerrado").isNull());
    wr_reporte_definido* todas = nullptr;
    correr(
        todas, "wr_estadisticas_todas_las_empresa",
        {{"fecha_inicio", Value(QDate(2024, 3, 1))}, {"fecha_final", Value(QDate(2024, 3, 31))}});
    EXPECT_EQ(todas->dw_1->rowCount(), 2);
    // The voided count is selected by the month of the period, not by operation date, and covers
    // both companies.
    EXPECT_EQ(suma(todas, "anulados"),
              scalar("select count(*) from documentos_contables dc join periodos_mensuales pm on "
                     "pm.id_periodo_mensual = dc.idf_periodo_mensual where pm.mes between "
                     "'2024-03-01' and '2024-03-31' and dc.estado_del_documento = '2'")
                  .toLongLong());
}

// --- the carried roll-up and opening balances ------------------------------------------------

class FuncionesDeEstadisticas : public Estadisticas {
protected:
    // A statistics window whose dw_1 holds the account fixture with `filas`.
    wr_reporte_definido* ventana(const QString& clase = "wr_estadisticas_empresa") {
        // The last-period list asks nothing.
        if (clase != QLatin1String("wr_todaslasempresas_ultimoperiodo"))
            responses.on("wp_basica",
                         [](rt::Window* f) { dynamic_cast<wp_basica*>(f)->pb_cancelar_clicked(); });
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        // The form was cancelled, and the data object is replaced only after the posted work has
        // run, so nothing left over from opening acts on the fixture's rows.
        EXPECT_EQ(w->dw_1->setDataObject("d_prueba_saldos_estadisticas"), 1);
        return w;
    }
    // clasificacion comes last with a default, so the cases can leave it out of their braces.
    struct Fila {
        const char* cuenta;
        Value nivel, debe, haber, anterior;
        long clasificacion = 1;
    };
    static void poner(wr_reporte_definido* w, const std::vector<Fila>& filas) {
        for (const Fila& f : filas) {
            // insertRow(0) appends after the last row and returns its number, so the rows keep the
            // order in which the case lists them.
            const long r = w->dw_1->insertRow(0);
            w->dw_1->setItem(r, "cuenta", Value(QString::fromLatin1(f.cuenta)));
            w->dw_1->setItem(r, "nivel_de_la_cuenta", f.nivel);
            w->dw_1->setItem(r, "clasificacion", Value(int(f.clasificacion)));
            w->dw_1->setItem(r, "debe", f.debe);
            w->dw_1->setItem(r, "haber", f.haber);
            w->dw_1->setItem(r, "saldo_anterior", f.anterior);
        }
    }
    // One row reads "account level debit/credit/opening name". The fixture rows have no name and
    // print "∅", so a row named "Agregada" is one the roll-up created.
    static QString filas(wr_reporte_definido* w) {
        QStringList out;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            out << QStringLiteral("%1 %2 %3/%4/%5 %6")
                       .arg(texto(w->dw_1->getItem(r, "cuenta")),
                            texto(w->dw_1->getItem(r, "nivel_de_la_cuenta")),
                            texto(w->dw_1->getItem(r, "debe")), texto(w->dw_1->getItem(r, "haber")),
                            texto(w->dw_1->getItem(r, "saldo_anterior")),
                            texto(w->dw_1->getItem(r, "nombre_de_cuenta")));
        return out.join(QStringLiteral("; "));
    }
    static Value d(const char* v) {
        return Value(rt::Decimal::parse(QString::fromLatin1(v)).value());
    }
};

TEST_F(FuncionesDeEstadisticas, RollUpAddsDebitAndCreditEachOnItsOwn) {
    // The mask splits an account into groups of 1, 1 and 2 digits, so the three levels have 1, 2
    // and 4 digits: 1101 belongs to 11, which belongs to 1.
    gs_mascara_cuenta = QStringLiteral("#-#-##");
    gi_niveles_cuenta = 3;
    gs_nombre_cuenta_agregada = QStringLiteral("Agregada");
    const Value nulo = Value::null(Value::Type::Decimal);
    struct Caso {
        const char* nombre;
        std::vector<Fila> filas;
        Value nivel;
        const char* esperado;
    };
    // nivel is the highest level to build. In the first case debits give 100 + 50 = 150, credits
    // 40 with the null ignored, and openings 10 + 5 = 15; 11 is appended before 1. An account
    // already present is added to in place: 11 goes from 7/9 to 8/11, and 1 takes that total
    // without counting 1101 again. Level 3.7 acts as 3. A null nivel, one as deep as the format,
    // or an account deeper than the format adds nothing.
    const Caso casos[] = {
        {"ejemplo",
         {{"1101", d("3"), d("100"), d("40"), d("10")}, {"1102", d("3"), d("50"), nulo, d("5")}},
         Value(1),
         "1101 3.00 100.00/40.00/10.00 ∅; 1102 3.00 50.00/∅/5.00 ∅; "
         "11 2.00 150.00/40.00/15.00 Agregada; 1 1.00 150.00/40.00/15.00 Agregada"},
        {"superior_presente_y_nivel_fraccionario",
         {{"11", d("2"), d("7"), d("9"), nulo}, {"1101", d("3.7"), d("1"), d("2"), d("3")}},
         Value(1),
         "11 2.00 8.00/11.00/3.00 ∅; 1101 3.70 1.00/2.00/3.00 ∅; 1 1.00 8.00/11.00/3.00 Agregada"},
        {"importes_nulos_dan_cero",
         {{"1101", d("3"), nulo, nulo, nulo}},
         Value(2),
         "1101 3.00 ∅/∅/∅ ∅; 11 2.00 0.00/0.00/0.00 Agregada"},
        {"nivel_nulo_nada",
         {{"1101", d("3"), d("1"), d("1"), d("1")}},
         Value::null(Value::Type::Int16),
         "1101 3.00 1.00/1.00/1.00 ∅"},
        {"formato_no_mas_hondo",
         {{"1101", d("3"), d("1"), d("1"), d("1")}},
         Value(3),
         "1101 3.00 1.00/1.00/1.00 ∅"},
        {"nivel_mayor_que_el_formato",
         {{"110101", d("4"), d("1"), d("1"), d("1")}},
         Value(1),
         "110101 4.00 1.00/1.00/1.00 ∅"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new window for each case, because rows added by one case would be summed into the
        // next.
        wr_reporte_definido* w = ventana();
        poner(w, c.filas);
        // The event also returns 1 when there was nothing to build, so the result alone does not
        // tell whether rows were added.
        EXPECT_EQ(w->triggerEvent("wf_acumular_saldos", {c.nivel}).toLongLong(), 1);
        EXPECT_EQ(filas(w).toStdString(), c.esperado);
    }
    // The base's roll-up reaches it too; a window that does not carry it nets.
    wr_reporte_definido* w = ventana();
    poner(w, {{"1101", d("3"), d("100"), d("40"), d("10")}});
    w->wf_acumular_cuentas(2);
    // Row 2 is the added account 11. A credit of 40.00 shows that the carried roll-up ran, since
    // netting 100 against 40 would not leave it there.
    EXPECT_EQ(texto(w->dw_1->getItem(2, "haber")), "40.00");
    wr_reporte_definido* sin = ventana("wr_estadisticas_todas_las_empresa");
    EXPECT_FALSE(sin->hasEvent("wf_acumular_saldos"));
    EXPECT_FALSE(sin->hasEvent("wf_saldos_anteriores"));
    EXPECT_TRUE(ventana("wr_todaslasempresas_ultimoperiodo")->hasEvent("wf_acumular_saldos"));
    EXPECT_FALSE(ventana("wr_todaslasempresas_ultimoperiodo")->hasEvent("wf_saldos_anteriores"));
}

TEST_F(FuncionesDeEstadisticas, OpeningBalancesComeFromThePrecedingPeriod) {
    // A marker text, to tell a call that leaves the clipboard alone from one that writes to it.
    rt::setClipboardText(QStringLiteral("antes"));
    wr_reporte_definido* w = ventana();
    const Value nulo = Value::null(Value::Type::Decimal);
    // An account of the books present twice, and one nobody has.
    const QString caja = scalar("select first 1 c.cuenta from sp_saldos_de_cuentas(?, ?, ?, 'N') s "
                                "join cuentas_contables c on c.id_cuenta_contable = "
                                "s.idf_cuenta_contable where s.saldo <> 0 order by c.cuenta",
                                {Value(empresa()), Value(periodo(2)), Value(periodo(2))})
                             .toString()
                             .trimmed();
    ASSERT_FALSE(caja.isEmpty());
    // zzz goes in first, as row 1, with an opening balance of 5. It is in none of the books, so it
    // shows what happens to rows without a match.
    poner(w, {{"zzz", d("1"), nulo, nulo, d("5")}});
    const long r = w->dw_1->insertRow(0);
    w->dw_1->setItem(r, "cuenta", Value(caja));
    w->dw_1->setItem(r, "nombre_de_la_cuenta", Value(QStringLiteral("Mía")));
    // setSort only stores the criterion and moves no rows; the order checked at the end has to
    // come from the event.
    w->dw_1->setSort("cuenta A");
    struct Caso {
        const char* nombre;
        Value periodo;
        long resultado;
    };
    // A period that cannot be found gives -1, whereas the first period, which has none before it,
    // gives 1 and changes nothing.
    EXPECT_EQ(w->triggerEvent("wf_saldos_anteriores", {Value(QStringLiteral("nada"))}).toLongLong(),
              -1);
    EXPECT_EQ(w->triggerEvent("wf_saldos_anteriores", {Value(periodo(1))}).toLongLong(), 1);
    EXPECT_EQ(w->dw_1->rowCount(), 2); // the first period writes nothing
    EXPECT_EQ(rt::clipboardText(), "antes");
    EXPECT_EQ(w->triggerEvent("wf_saldos_anteriores", {Value(periodo(3))}).toLongLong(), 1);
    // The event leaves the id of the preceding period on the clipboard, which also shows that
    // period 3 was resolved to period 2.
    EXPECT_EQ(rt::clipboardText(), periodo(2));
    const long cuentas = long(scalar("select count(*) from sp_saldos_de_cuentas(?, ?, ?, 'N')",
                                     {Value(empresa()), Value(periodo(2)), Value(periodo(2))})
                                  .toLongLong());
    // The account already present is updated rather than added again, so the report holds the
    // accounts of the books plus zzz.
    EXPECT_EQ(w->dw_1->rowCount(), cuentas + 1);
    const long fila = w->dw_1->find("cuenta='" + caja + "'", 1, w->dw_1->rowCount());
    // find returns 0 when no row matches, and the reads below need a valid row number.
    ASSERT_GT(fila, 0);
    // The name typed by hand survives: on an existing row the opening balance is filled in and the
    // name is left as it was.
    EXPECT_EQ(w->dw_1->getItem(fila, "nombre_de_la_cuenta").toString(), "Mía");
    EXPECT_EQ(w->dw_1->getItem(fila, "saldo_anterior").toDecimal(),
              scalar("select s.saldo from sp_saldos_de_cuentas(?, ?, ?, 'N') s join "
                     "cuentas_contables c on c.id_cuenta_contable = s.idf_cuenta_contable "
                     "where c.cuenta = ?",
                     {Value(empresa()), Value(periodo(2)), Value(periodo(2)), Value(caja)})
                  .toDecimal());
    // Sorted: the unknown account last, untouched.
    EXPECT_EQ(w->dw_1->getItem(w->dw_1->rowCount(), "cuenta").toString(), "zzz");
    EXPECT_EQ(texto(w->dw_1->getItem(w->dw_1->rowCount(), "saldo_anterior")), "5.00");
    // A company without periods.
    gs_id_empresa = QStringLiteral("000000999999");
    EXPECT_EQ(w->triggerEvent("wf_saldos_anteriores", {Value(periodo(3))}).toLongLong(), -1);
}

} // namespace
