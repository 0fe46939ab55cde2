// The annual closing entry on the demo books: its 2024 closing regenerated, the question before
// a replacement, and each refusal.

#include <gtest/gtest.h>

#include <QPointer>

#include "companion/core/globals.h"
#include "companion/ui/w_cierre_anual.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/test/drivers.h"
#include "tests/companion_ui/masters_support.h"

namespace {

// Part of the question asked before an existing closing is replaced; `dialogs.answer` takes it
// together with the button to press, 1 to replace and 2 to keep.
const char* kReemplazar = "¿Desea reemplazarla?";

// Looks up the keys of year 2024 and of its period 13, opens `w_cierre_anual` and leaves it in
// `w`. The tests either click its button or call `wf_generar` with a year key, then read the
// database to see what was written.
class CierreAnual : public masters_support::DemoBooksTest {
protected:
    void SetUp() override {
        DemoBooksTest::SetUp();
        ano = scalar("select id_periodo_anual from periodos_anuales "
                     "where idf_empresa = ? and ano = '2024'",
                     {demo})
                  .toString();
        // Period 13 is the one after December that holds the closing entry. The assertion below
        // stops the test here if it is missing, because with an empty key the later queries would
        // match no rows and could compare two empty results as equal.
        p13 = scalar("select id_periodo_mensual from periodos_mensuales "
                     "where idf_periodo_anual = ? and correlativo = 13",
                     {ano})
                  .toString();
        ASSERT_FALSE(p13.isEmpty());
        rt::WindowPtr var;
        ASSERT_EQ(rt::open(var, "w_cierre_anual"), 1);
        w = static_cast<w_cierre_anual*>(var.data());
        // Lets events posted while the window opened run before a test body uses it.
        rt::test::processPosted();
    }
    // `w` is a QPointer, so it reads null if a test already destroyed the window. The window is
    // closed before the base class takes down what it stands on.
    void TearDown() override {
        if (w)
            rt::close(w.data());
        DemoBooksTest::TearDown();
    }
    // Runs one statement and commits it. The ASSERT macros return from this helper, not from the
    // calling test, so a failed statement is reported but the test body goes on.
    void sql(const QString& texto, const QList<rt::Value>& p = {}) {
        ASSERT_EQ(tr().execute(texto, p), 0) << qPrintable(tr().sqlErrText());
        ASSERT_TRUE(tr().commit());
    }
    // The lines of period 13 (the closing entry alone in the demo): "code debe haber" per line, sorted.
    QStringList lineasDelCierre() {
        // Amounts are rounded to two decimals and the lines sorted, so two entries compare equal
        // whatever the order in which their rows were written or fetched.
        QStringList r;
        rt::Statement st(tr());
        EXPECT_TRUE(st.prepare("select c.cuenta, dd.debe, dd.haber from detalles_de_diario dd "
                               "join documentos_contables dc "
                               "  on dc.id_documento_contable = dd.idf_documento_contable "
                               "join cuentas_contables c "
                               "  on c.id_cuenta_contable = dd.idf_cuenta_contable "
                               "where dc.idf_periodo_mensual = ?"));
        EXPECT_EQ(st.open({p13}), 0);
        std::vector<rt::Value> f;
        while (st.fetch(f) == 0)
            r << f[0].toString() + " " + f[1].toDecimal().round(2).toString() + " " +
                     f[2].toDecimal().round(2).toString();
        st.close();
        tr().commit();
        r.sort();
        return r;
    }
    // Counts the documents in period 13 whose type is marked for closing and opening. A
    // replacement must leave this at 1: 2 would mean the old entry stayed beside the new one, 0
    // that it was lost.
    long long cierres() {
        return scalar("select count(*) from documentos_contables dc "
                      "join documentos d on d.id_documento = dc.idf_documento "
                      "where dc.idf_periodo_mensual = ? and d.solo_cierre_y_apertura = 'S'",
                      {p13})
            .toLongLong();
    }
    QString ano, p13;
    QPointer<w_cierre_anual> w;
};

} // namespace

TEST_F(CierreAnual, RegeneradoIgualAlEnviadoYDejaEnCeroLasCuentasDeResultados) {
    const QStringList enviado = lineasDelCierre();
    // Keeps the comparison further down from passing on two empty lists.
    ASSERT_GT(enviado.size(), 5);
    ASSERT_EQ(w->ddlb_ano->findData(ano), 0); // the newest year first
    // With the entry gone there is nothing to replace, so the success message is the one dialog
    // queued for the click.
    sql("delete from documentos_contables where idf_periodo_mensual = ?", {p13});
    dialogs.answer("Se generó la partida de cierre del año 2024");
    w->cb_generar->click();
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    EXPECT_EQ(lineasDelCierre(), enviado);
    // Independent sums over the lines: every class 4-6 account at zero through period 13, the
    // entry balanced to the cent and numbered in its period.
    EXPECT_EQ(scalar("select count(*) from (select dd.idf_cuenta_contable from detalles_de_diario dd "
                     "join documentos_contables dc "
                     "  on dc.id_documento_contable = dd.idf_documento_contable "
                     "join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
                     "where dc.idf_empresa = ? and c.clasificacion in (4, 5, 6) "
                     "group by dd.idf_cuenta_contable having sum(dd.cantidad) <> 0)",
                     {demo})
                  .toLongLong(),
              0);
    // `rt::Decimal()` is zero, so debits and credits must agree exactly. `is_id_documento` holds
    // the key of the entry just generated.
    EXPECT_EQ(scalar("select sum(debe) - sum(haber) from detalles_de_diario "
                     "where idf_documento_contable = ?",
                     {w->is_id_documento})
                  .toDecimal(),
              rt::Decimal());
    EXPECT_EQ(scalar("select secuencia from documentos_contables where id_documento_contable = ?",
                     {w->is_id_documento})
                  .toLongLong(),
              scalar("select sq_doctos_en_periodo from periodos_mensuales "
                     "where id_periodo_mensual = ?",
                     {p13})
                  .toLongLong());
}

TEST_F(CierreAnual, UnaSegundaVezPreguntaNoConservaYSiReemplaza) {
    const QStringList enviado = lineasDelCierre();
    // No order is needed for "first 1", since the closing is the single document of period 13 in
    // the demo.
    const QString original =
        scalar("select first 1 dc.id_documento_contable from documentos_contables dc "
               "where dc.idf_periodo_mensual = ?",
               {p13})
            .toString();
    dialogs.answer(kReemplazar, 2);
    // Answering 2 makes `wf_generar` return 0, apart from 1 for a closing written and -1 for a
    // refusal. The check on the old key shows the document itself stayed, not an equal copy under
    // a new key.
    EXPECT_EQ(w->wf_generar(ano), 0);
    EXPECT_EQ(cierres(), 1);
    EXPECT_EQ(scalar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {original})
                  .toLongLong(),
              1);
    // The closing being replaced is left out of the sums: the new one is the same entry.
    dialogs.answer(kReemplazar, 1).answer("Se generó");
    EXPECT_EQ(w->wf_generar(ano), 1);
    EXPECT_EQ(cierres(), 1);
    EXPECT_NE(w->is_id_documento, original);
    // If the old closing had counted in the sums, the accounts of classes 4 to 6 would already
    // stand at zero and no lines would come out for them.
    EXPECT_EQ(lineasDelCierre(), enviado);
}

struct Rechazo {
    // Also the suffix of the gtest name, so it may hold only letters and digits. The test body
    // compares it with "NadaQueCerrar" to build an extra year, so renaming that case means
    // changing both places.
    const char* nombre;
    const char* preparar; // one statement; ? is the demo company or period 13 as noted
    bool con_periodo;     // the parameter is period 13 (else the company)
    const char* mensaje;
};

class RechazosDelCierre : public CierreAnual, public ::testing::WithParamInterface<Rechazo> {};

TEST_P(RechazosDelCierre, DiceLaRazonYNoEscribeNada) {
    const Rechazo& c = GetParam();
    // Read before the case's statement runs, so the later comparison covers everything done since.
    const QStringList antes = lineasDelCierre();
    sql(c.preparar, {c.con_periodo ? p13 : demo});
    QString ano_ = ano;
    // Year 2031 gets just a first month and a period 13, the place where a closing would go. With
    // no documents in it, having nothing to close is the reason left for the refusal.
    if (QString(c.nombre) == "NadaQueCerrar") {
        // A year without movements of its own.
        sql("insert into periodos_anuales (id_periodo_anual, idf_empresa, ano) "
            "values ('Y2031', ?, '2031')",
            {demo});
        sql("insert into periodos_mensuales (id_periodo_mensual, idf_periodo_anual, correlativo, "
            "mes) values ('M2031-01', 'Y2031', 1, '2031-01-01')");
        sql("insert into periodos_mensuales (id_periodo_mensual, idf_periodo_anual, correlativo, "
            "mes) values ('M2031-13', 'Y2031', 13, '2031-12-31')");
        ano_ = "Y2031";
    }
    // For the 2024 cases the shipped closing still exists, yet the refusal is the one dialog
    // queued: it has to come before the question about replacing.
    dialogs.answer(c.mensaje);
    EXPECT_EQ(w->wf_generar(ano_), -1);
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    EXPECT_EQ(lineasDelCierre(), antes);
    // Covers the year made for "NadaQueCerrar". In the other cases that period does not exist and
    // the count is zero anyway, while `lineasDelCierre` covers 2024.
    EXPECT_EQ(scalar("select count(*) from documentos_contables where idf_periodo_mensual = "
                     "'M2031-13'")
                  .toLongLong(),
              0);
}

// Each statement takes away one thing the closing needs. The one for "NadaQueCerrar" sets the name
// to itself and changes nothing; it is there because the test body runs one statement with one
// parameter for every case.
INSTANTIATE_TEST_SUITE_P(
    Cierre, RechazosDelCierre,
    ::testing::Values(
        Rechazo{"PeriodoCerrado",
                "update periodos_mensuales set periodo_abierto = 'N' where id_periodo_mensual = ?",
                true, "El periodo 13/2024 está cerrado"},
        Rechazo{"SinCuentaDeUtilidad",
                "update empresas set idf_cuenta_utilidad = null where id_empresa = ?", false,
                "no tiene definida la cuenta de utilidad"},
        Rechazo{"SinTipoDeCierre",
                "update documentos set solo_cierre_y_apertura = 'N' where idf_empresa = ?", false,
                "no tiene un tipo de documento de cierre y apertura"},
        Rechazo{"NadaQueCerrar",
                "update empresas set nombre = nombre where id_empresa = ?", false,
                "No hay saldos de ingresos, costos o gastos que cerrar en el año 2031"}),
    [](const auto& info) { return std::string(info.param.nombre); });
