// Documents copied from the demo company into a second company with the same chart.

#include <gtest/gtest.h>

#include <map>

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "companion/core/globals.h"
#include "companion/core/importacion_de_empresa.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "tests/companion_ui/masters_support.h"

namespace {

// Passed as both ends of the range, so the copy covers one month. The queries below spell that
// month as 202407 (2024 * 100 + 7), so the two have to change together.
const QDate kJulio(2024, 7, 1);

// Adds a company E2 beside the demo company, with the same account format, document types,
// branches and periods but one account short. The tests start from a copy that has to fail on that
// account, and E2 starts with no accounting documents, so whatever is counted there came from the
// import.
class OtraEmpresa : public masters_support::DemoBooksTest {
protected:
    // The base set-up has to run first because the queries here use the demo company's key and the
    // open connection.
    void SetUp() override {
        DemoBooksTest::SetUp();
        // The account the first July line uses is the one the copy lacks.
        faltante = scalar("select first 1 c.cuenta from detalles_de_diario dd "
                          "join documentos_contables dc "
                          "  on dc.id_documento_contable = dd.idf_documento_contable "
                          "join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
                          "join sp_periodos_de_empresa(?) p "
                          "  on p.id_periodo_mensual = dc.idf_periodo_mensual "
                          "where p.numero_de_periodo = 202407 order by dd.id_detalle_de_diario",
                          {demo})
                       .toString();
        // No code here means the demo company has no journal line in July, and the tests would
        // have nothing to copy.
        ASSERT_FALSE(faltante.isEmpty());
        sql("insert into empresas (id_empresa, nombre, nit, formato_cuenta) "
            "select 'E2', 'Copia', '1-1', formato_cuenta from empresas where id_empresa = ?",
            {demo});
        // The 'X' prefix gives each row a key of its own while the account code stays the same, so
        // the two charts can be matched by code but not by key. The last condition leaves the one
        // account out.
        sql("insert into cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, "
            " nombre_de_la_cuenta, nivel_de_la_cuenta, uso_de_la_cuenta, clasificacion) "
            "select 'X' || id_cuenta_contable, 'E2', cuenta, nombre_de_la_cuenta, "
            " nivel_de_la_cuenta, uso_de_la_cuenta, clasificacion from cuentas_contables "
            "where idf_empresa = ? and cuenta <> ?",
            {demo, faltante});
        sql("insert into documentos (id_documento, idf_empresa, abreviatura, nombre) "
            "select 'X' || id_documento, 'E2', abreviatura, nombre from documentos "
            "where idf_empresa = ?",
            {demo});
        sql("insert into sucursales (id_sucursal, idf_empresa, sucursal, nombre, establecimiento) "
            "select 'X' || id_sucursal, 'E2', sucursal, nombre, establecimiento from sucursales "
            "where idf_empresa = ?",
            {demo});
        sql("insert into periodos_anuales (id_periodo_anual, idf_empresa, ano) "
            "select 'X' || id_periodo_anual, 'E2', ano from periodos_anuales where idf_empresa = ?",
            {demo});
        // Each month points to its year by the same 'X' prefix, so 'X' || idf_periodo_anual is a
        // key the previous insert has just written. The years have to go in first.
        sql("insert into periodos_mensuales (id_periodo_mensual, idf_periodo_anual, correlativo, "
            " mes) select 'X' || pm.id_periodo_mensual, 'X' || pm.idf_periodo_anual, "
            " pm.correlativo, pm.mes from periodos_mensuales pm "
            "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
            "where pa.idf_empresa = ?",
            {demo});
    }
    // Runs and commits one statement. A failed ASSERT leaves only this helper, not its caller: the
    // failure is recorded, but the set-up or test that called it goes on to its next line.
    void sql(const QString& texto, const QList<rt::Value>& p = {}) {
        ASSERT_EQ(tr().execute(texto, p), 0) << qPrintable(tr().sqlErrText());
        ASSERT_TRUE(tr().commit());
    }
    // July's movement per account code of a company.
    std::map<QString, QString> julio(const QString& empresa) {
        std::map<QString, QString> r;
        rt::Statement st(tr());
        // The month is found by its number because each company has its own period keys. That key
        // then serves as both first and last period of the balances, and accounts without movement
        // are dropped.
        EXPECT_TRUE(st.prepare("select c.cuenta, s.debe, s.haber "
                               "from sp_periodos_de_empresa(?) p "
                               "cross join sp_saldos_de_cuentas(?, p.id_periodo_mensual, "
                               "  p.id_periodo_mensual, 'N') s "
                               "join cuentas_contables c "
                               "  on c.id_cuenta_contable = s.idf_cuenta_contable "
                               "where p.numero_de_periodo = 202407 "
                               "  and (s.debe <> 0 or s.haber <> 0)"));
        EXPECT_EQ(st.open({empresa, empresa}), 0);
        std::vector<rt::Value> f;
        // The map is keyed by account code since the keys differ between companies; debit and
        // credit are joined into one text, so a single map comparison covers both amounts.
        while (st.fetch(f) == 0)
            r[f[0].toString()] = f[1].toDecimal().toString() + " " + f[2].toDecimal().toString();
        st.close();
        tr().commit();
        return r;
    }
    long long documentosDeE2() {
        return scalar("select count(*) from documentos_contables where idf_empresa = 'E2'")
            .toLongLong();
    }
    // Code of the account E2 lacks; SetUp picks it and the first test uses it again to add the
    // account.
    QString faltante;
};

} // namespace

// The first import must fail and write nothing; once the account is added, the same call must
// succeed and give E2 the same July movement as the source.
TEST_F(OtraEmpresa, LaCuentaQueFaltaSeNombraYLuegoJulioSeCopiaIgual) {
    CopiaDeEmpresa r;
    EXPECT_EQ(f_importar_de_otra_empresa(demo, "E2", "admin", kJulio, kJulio, {}, &tr(), &r), -1);
    // The whole list is compared, so the account must be named exactly once and nothing else may
    // be reported.
    EXPECT_EQ(r.faltantes, QStringList{"Cuenta " + faltante});
    EXPECT_EQ(documentosDeE2(), 0);

    // Same insert as in SetUp with = in place of <>, which completes the chart.
    sql("insert into cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, "
        " nombre_de_la_cuenta, nivel_de_la_cuenta, uso_de_la_cuenta, clasificacion) "
        "select 'X' || id_cuenta_contable, 'E2', cuenta, nombre_de_la_cuenta, "
        " nivel_de_la_cuenta, uso_de_la_cuenta, clasificacion from cuentas_contables "
        "where idf_empresa = ? and cuenta = ?",
        {demo, faltante});
    CopiaDeEmpresa bien;
    ASSERT_EQ(f_importar_de_otra_empresa(demo, "E2", "admin", kJulio, kJulio, {}, &tr(), &bien), 1)
        << qPrintable(bien.error);
    const auto original = julio(demo);
    // Two empty maps would compare equal, so the source must have movement for the next check to
    // mean something.
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(julio("E2"), original);
    EXPECT_EQ(documentosDeE2(), bien.documentos);
    // The inner join drops a document whose origin is absent or belongs to the demo company, so
    // the count matches only if the copied documents point to origins of E2.
    EXPECT_EQ(scalar("select count(*) from documentos_contables dc "
                     "join origenes_de_documentos o "
                     "  on o.id_origen_de_documento = dc.idf_origen_de_documento "
                     "where dc.idf_empresa = 'E2' and o.idf_empresa = 'E2'")
                  .toLongLong(),
              bien.documentos);
}

// The account left out by SetUp is still missing here, so success shows that only the accounts of
// the requested types are demanded.
TEST_F(OtraEmpresa, SoloLosTiposPedidos) {
    CopiaDeEmpresa r;
    // Depreciation entries use only accounts the copy has.
    ASSERT_EQ(f_importar_de_otra_empresa(demo, "E2", "admin", kJulio, kJulio, {"dep"}, &tr(), &r),
              1)
        << qPrintable(r.error + r.faltantes.join(','));
    // The type was asked for as "dep" and the source documents are counted under 'DEP', so the
    // import has to match abbreviations whatever their case.
    EXPECT_EQ(r.documentos,
              scalar("select count(*) from documentos_contables dc "
                     "join documentos d on d.id_documento = dc.idf_documento "
                     "join sp_periodos_de_empresa(?) p "
                     "  on p.id_periodo_mensual = dc.idf_periodo_mensual "
                     "where p.numero_de_periodo = 202407 and d.abreviatura = 'DEP'",
                     {demo})
                  .toLongLong());
}

// One refused import. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct RechazoCopia {
    const char* nombre;
    const char* preparar; // run before, "" none
    // The table is built before any fixture exists, when the demo company's key is not yet known;
    // the word "demo" is swapped for it inside the test.
    const char* origen;   // "demo" or a key
    const char* usuario;
    const char* mensaje;
};

// E2 lacks an account in these cases too, so each refusal must reach the error text in spite of
// that.
class RechazosDeCopia : public OtraEmpresa, public ::testing::WithParamInterface<RechazoCopia> {};

TEST_P(RechazosDeCopia, NadaSeEscribe) {
    const RechazoCopia& c = GetParam();
    // Looks at the first character only: an empty string ends there and nothing is run.
    if (*c.preparar)
        sql(c.preparar);
    const QString origen = QString(c.origen) == "demo" ? demo : QString(c.origen);
    CopiaDeEmpresa r;
    EXPECT_EQ(f_importar_de_otra_empresa(origen, "E2", c.usuario, kJulio, kJulio, {}, &tr(), &r),
              -1);
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.mensaje))) << qPrintable(r.error);
    EXPECT_EQ(documentosDeE2(), 0);
}

// The first row names E2 as source and destination. The second breaks the format equality SetUp
// established, and the third changes only the user.
INSTANTIATE_TEST_SUITE_P(
    Copia, RechazosDeCopia,
    ::testing::Values(
        RechazoCopia{"MismaEmpresa", "", "E2", "admin", "es la misma empresa"},
        RechazoCopia{"OtroFormato", "update empresas set formato_cuenta = '#.#.#' "
                                    "where id_empresa = 'E2'",
                     "demo", "admin", "otro formato de cuentas"},
        RechazoCopia{"SinAcceso", "", "demo", "ana", "No tiene acceso a la empresa de origen"}),
    [](const auto& info) { return std::string(info.param.nombre); });
