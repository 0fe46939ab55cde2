/*
 * Opens each discontinued report next to its current counterpart and checks that both give the
 * same figures. A table of cases pairs the two classes with the kind each finds in the message,
 * one shared set of form values and the expressions to be summed on either side. For each case the
 * fixture queues the form's answer, sets the kind, opens the window and lets the posted work run,
 * then compares row counts and sums. Data is prepared with direct updates before the first window
 * opens.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <QDate>

#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/message.h"
#include "runtime/ui/window.h"
#include "tests/reports/reportes_support.h"

// The books kept in their first layouts show their current version's figures: the same rows
// and the same totals for the same month, year or day, whatever kind the menu left behind.
namespace {

using reportes_test::Reportes;
using rt::Value;

class ReportesDescontinuados : public Reportes {
protected:
    // The form's answer and the kind must both be in place before the window opens. abrir makes no
    // processPosted call itself, so the call here runs the posted work before dw_1 is read. The
    // result is null when the class is not a wr_reporte_definido.
    wr_reporte_definido* abrirCon(const QString& clase, const QString& tipo,
                                  const std::map<QString, Value>& valores) {
        aceptarForma(valores);
        rt::message().stringParm = tipo;
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        return w;
    }
    // The sum is evaluated by the DataWindow over all its rows and comes back as text, so callers
    // compare strings exactly, with no tolerance. An expression of several columns works too:
    // "exportaciones + exento" becomes sum(exportaciones + exento for all).
    static std::string suma(wr_reporte_definido* w, const QString& expresion) {
        return w->dw_1->describe(QStringLiteral("evaluate('sum(%1 for all)', 1)").arg(expresion))
            .toStdString();
    }
    // A failed ASSERT here returns only from this helper. The test is marked as failed but goes on
    // with its next statement.
    static void ejecutar(const QString& sql, const QList<Value>& p) {
        tr().execute(sql, p);
        ASSERT_EQ(tr().sqlCode(), 0) << qPrintable(sql) << qPrintable(tr().sqlErrText());
    }
    // The branch of the demo company with most July documents of the IVA forms.
    static QString sucursalConMovimiento() {
        return scalar("select first 1 dc.idf_sucursal from documentos_contables dc where "
                      "dc.idf_periodo_mensual = ? and dc.forma_que_afecta_iva between '1' and "
                      "'8' group by dc.idf_sucursal order by count(*) desc",
                      {Value(periodo(7))})
            .toString()
            .trimmed();
    }
};

// The cases fill this by position, so reordering the members would silently swap old and current
// values of the same type.
struct Version {
    QString viejo, actual;
    QString tipoViejo, tipoActual;                  // what the menu left in the open parameter
    std::map<QString, Value> valores;               // the form's values, the same for both
    std::vector<std::pair<QString, QString>> sumas; // old book's expression, current's
};

TEST_F(ReportesDescontinuados, EachOldBookAddsUpToItsCurrentVersion) {
    // Two filed forms in July and one in March, so the forms book has blocks to add.
    const QString ano = scalar("select idf_periodo_anual from periodos_mensuales where "
                               "id_periodo_mensual = ?",
                               {Value(periodo(7))})
                            .toString()
                            .trimmed();
    // The doubled apostrophe stores O'Brien, which puts a quote into the description. With the
    // March form below, the three amounts written come to 1520.35 + 210.10 + 99.99 = 1830.44.
    ejecutar("update periodos_mensuales set form_iva_fecha = '2024-08-10', form_iva_numero = "
             "'IVA-7', form_iva_valor = 1520.35, form_iva_descr = 'IVA de julio de O''Brien', "
             "form_isr1_fecha = '2024-08-10', form_isr1_valor = 210.10 where "
             "id_periodo_mensual = ?",
             {Value(periodo(7))});
    ejecutar("update periodos_mensuales set form_igss_numero = 'IG-3', form_igss_valor = 99.99 "
             "where id_periodo_mensual = ?",
             {Value(periodo(3))});
    const QString sucursal = sucursalConMovimiento();
    ASSERT_FALSE(sucursal.isEmpty());
    const std::map<QString, Value> julio{{"periodo_inicio", Value(periodo(7))},
                                         {"folio", Value(5)}};
    // The branch goes into a copy because aceptarForma fails on a column that the form refuses, so
    // only the branch reports are given it.
    std::map<QString, Value> julioSucursal = julio;
    julioSucursal["sucursal"] = Value(sucursal);
    const std::vector<std::pair<QString, QString>> pequeno{{"valor", "valor"},
                                                           {"ventas", "ventas"}};
    const std::map<QString, Value> corte{{"fecha_final", Value(QDate(2024, 10, 31))},
                                         {"cxx", Value(1)}};
    // In the debit book the old "exento" is matched with the sum of two current columns, so
    // exports of 30 and exempt sales of 20 must appear as 50 in the old layout.
    const std::vector<Version> casos{
        {"wr_iva_debito",
         "wr_iva_debito_v2",
         "",
         "",
         julio,
         {{"bienes", "bienes"},
          {"servicios", "servicios"},
          {"exento", "exportaciones + exento"},
          {"iva", "iva"},
          {"valor", "valor"}}},
        {"wr_iva_pequeno_contribuyente_v1", "wr_iva_pequeno_contribuyente_v4", "", "", julio,
         pequeno},
        {"wr_iva_pequeno_contribuyente_v2", "wr_iva_pequeno_contribuyente_v4", "C", "", julio,
         pequeno},
        {"wr_iva_pequeno_contribuyente_v3", "wr_iva_pequeno_contribuyente_v4", "", "", julio,
         pequeno},
        {"wr_iva_pequeno_contribuyente_suc_v1", "wr_iva_pequeno_contribuyente_suc_v4", "", "",
         julioSucursal, pequeno},
        {"wr_iva_pequeno_contribuyente_suc_v3", "wr_iva_pequeno_contribuyente_suc_v4", "P", "",
         julioSucursal, pequeno},
        {"wr_libro_de_formularios",
         "wr_libro_de_formularios_v2",
         "",
         "",
         {{"ano", Value(ano)}, {"folio", Value(1)}},
         {{"valor", "valor"}}},
        // A stale "C" (or garbage) never turns the supplier balances into customers'.
        {"wr_saldos_a_proveedores",
         "wr_saldos_cxx_consolidado",
         "C",
         "P",
         corte,
         {{"saldo", "saldo"}}},
        {"wr_saldos_a_clientes",
         "wr_saldos_cxx_consolidado",
         "x'; --",
         "C",
         corte,
         {{"saldo", "saldo"}}},
    };
    for (const Version& c : casos) {
        SCOPED_TRACE(qPrintable(c.viejo));
        // Both windows are open together. The kind is written again before each one opens, so the
        // old report finds its own stale value and not the one set for the current report.
        wr_reporte_definido* actual = abrirCon(c.actual, c.tipoActual, c.valores);
        wr_reporte_definido* viejo = abrirCon(c.viejo, c.tipoViejo, c.valores);
        ASSERT_NE(actual, nullptr);
        ASSERT_NE(viejo, nullptr);
        // At least two rows are required, so two empty reports cannot pass as equal.
        ASSERT_GT(actual->dw_1->rowCount(), 1);
        EXPECT_EQ(viejo->dw_1->rowCount(), actual->dw_1->rowCount());
        for (const auto& [deViejo, deActual] : c.sumas) {
            const std::string esperado = suma(actual, deActual);
            // An expression that cannot be evaluated could give "!" on both sides, and the
            // comparison below would then succeed without comparing any figure.
            EXPECT_FALSE(esperado.empty() || esperado == "!") << qPrintable(deActual);
            EXPECT_EQ(suma(viejo, deViejo), esperado) << qPrintable(deViejo);
        }
        EXPECT_TRUE(dialogs.shown().isEmpty());
        rt::close(viejo);
        rt::close(actual);
    }
}

} // namespace
