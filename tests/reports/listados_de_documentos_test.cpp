/*
 * Runs report windows through their answer forms and compares the rows they end up with against
 * figures read by separate SQL statements. The fixture supplies both sides: correr answers the
 * form, opens the window and runs the posted events, and suma and documentos then read its rows,
 * while contar and scalar go to the tables. The account, bank account and document type put into
 * the forms are picked from the data by how often they occur, so the listings have something to
 * show. Amounts stay in exact decimals throughout. One test takes the opposite path and checks
 * that a rejected form leads to no retrieval.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "dialogs/wp_basica.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/core/decimal.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/ui/message.h"
#include "tests/reports/reportes_support.h"

// The document listings and the graphs on the demo books of 2024: every listing's rows and
// totals against an independent sum over the documents and their lines.
namespace {

using reportes_test::Reportes;
using rt::Value;

class Listados : public Reportes {
protected:
    void SetUp() override {
        Reportes::SetUp();
        // The call is on the class and not on a window, so what it clears is shared between
        // windows; without it a test could start from the answers of an earlier one.
        wr_reporte_definido::olvidarValoresDeClases();
    }
    // Opens the class and accepts its form with these values.
    wr_reporte_definido* correr(const QString& clase, const std::map<QString, Value>& valores) {
        // The answers must be registered before the window opens, because opening it is what
        // brings up the form.
        aceptarForma(valores);
        // The message object is global: a string left there by earlier code could otherwise reach
        // the window being opened.
        rt::message().stringParm.clear();
        // The cast gives null if the window was not created or is of another class, so callers
        // assert on the result before they use it.
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        // Runs the work that opening left in the queue, so that callers can read the rows as soon
        // as this returns.
        rt::test::processPosted();
        return w;
    }
    // Row numbers start at 1, hence the inclusive bound. A window without rows gives the default
    // Decimal, the same value contar gives for a null sum, so both sides agree on an empty
    // listing.
    static rt::Decimal suma(wr_reporte_definido* w, const QString& columna) {
        rt::Decimal s;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            s = *s.add(w->dw_1->getItem(r, columna).toDecimal());
        return s;
    }
    // Counts distinct documents and not rows, because a listing by lines repeats the document's
    // id: a document with three lines shown counts once, as in the statements that use
    // count(distinct ...).
    static long documentos(wr_reporte_definido* w) {
        QSet<QString> ids;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            ids.insert(w->dw_1->getItem(r, "id_documento_contable").toString());
        return ids.size();
    }
    // The independent reading: how many documents and what sum.
    std::pair<long, rt::Decimal> contar(const QString& sql, const QList<Value>& params) {
        // The statement must yield the count first and the sum second, since the values are filled
        // in column order. SQL's sum over no rows, or over nulls only, is null, which becomes a
        // zero Decimal below.
        Value n, s;
        EXPECT_EQ(tr().selectInto(sql, params, {&n, &s}), 0) << qPrintable(tr().sqlErrText());
        return {long(n.toLongLong()), s.isNull() ? rt::Decimal() : s.toDecimal()};
    }
    // The bank account belongs to the document type, not to the document, so the count goes
    // through documentos. Types without a bank account are left out, and a tie may fall on either
    // account.
    QString bancoConDocumentos() {
        return scalar("select first 1 t.idf_cuentabancaria from documentos t join "
                      "documentos_contables d on d.idf_documento = t.id_documento where "
                      "d.idf_empresa = ? and t.idf_cuentabancaria is not null group by "
                      "t.idf_cuentabancaria order by count(*) desc",
                      {Value(empresa())})
            .toString();
    }
    QString tipoMasUsado() {
        return scalar("select first 1 idf_documento from documentos_contables where idf_empresa "
                      "= ? group by idf_documento order by count(*) desc",
                      {Value(empresa())})
            .toString();
    }
    // Frequency is counted over lines, not documents. The code is trimmed because it goes into a
    // form field and into comparisons as plain text, where padding from the column is unwanted.
    QString cuentaMasUsada() {
        return scalar("select first 1 c.cuenta from detalles_de_diario d join cuentas_contables c "
                      "on c.id_cuenta_contable = d.idf_cuenta_contable where c.idf_empresa = ? "
                      "group by c.cuenta order by count(*) desc",
                      {Value(empresa())})
            .toString()
            .trimmed();
    }
};

// Both ends are inclusive and must stay equal to the dates written out in the statements below, or
// the window and its check would cover different ranges.
const Value kEnero(QDate(2024, 1, 1));
const Value kDiciembre(QDate(2024, 12, 31));

// Documents of the year, all of them or filtered, the voided ones at 0.00.
TEST_F(Listados, CadaListadoSumaLoQueSumanSusDocumentos) {
    const QString banco = bancoConDocumentos();
    const QString tipo = tipoMasUsado();
    const QString cuenta = cuentaMasUsada();
    ASSERT_FALSE(banco.isEmpty());
    ASSERT_FALSE(tipo.isEmpty());
    ASSERT_FALSE(cuenta.isEmpty());
    const Value e(empresa()), b(banco), t(tipo), c(cuenta);
    const Value p1(periodo(1)), p12(periodo(12));
    // Voided documents still count but add nothing: one of 100.00 in force and one voided of 50.00
    // give a count of 2 and a sum of 100.00. The text ends in a space after the alias v, which the
    // conditions appended to it rely on.
    const QString valor =
        "select count(*), sum(iif(v.estado_del_documento = '2', 0, v.valor_tv)) from "
        "v_documentos_contables v ";
    // Here a document has a row for each line, so it is counted with distinct while its debits are
    // all added: lines of 60.00 and 40.00 give one document and 100.00. The appended conditions
    // use the alias d.
    const QString lineas =
        "select count(distinct d.idf_documento_contable), sum(iif(d.estado_del_documento = '2', "
        "0, d.debe)) from v_detalles_contables d ";
    // One listing and its check: valores answers the form, sql and params make the independent
    // reading, with params in the order of the question marks, and columna is the window column
    // whose sum must match.
    struct Caso {
        const char* clase;
        std::map<QString, Value> valores;
        QString sql;
        QList<Value> params;
        const char* columna;
    };
    // Listings asked for by period are checked on numero_de_periodo and the others on fecha. The
    // two are not interchangeable, since a document is selected by the period it is booked in even
    // if its date lies in another month.
    const std::vector<Caso> casos = {
        {"wr_listado_de_documentos", {{"fecha_inicio", kEnero}, {"fecha_final", kDiciembre}},
         valor + "where v.idf_empresa = ? and v.fecha between '2024-01-01' and '2024-12-31'",
         {e}, "valor"},
        {"wr_listado_de_documentos_librado",
         {{"fecha_inicio", kEnero}, {"fecha_final", kDiciembre}},
         valor + "where v.idf_empresa = ? and v.fecha between '2024-01-01' and '2024-12-31'",
         {e}, "valor"},
        {"wr_listado_de_documentos_un_tipo",
         {{"documento", t}, {"fecha_inicio", kEnero}, {"fecha_final", kDiciembre}},
         valor + "where v.idf_empresa = ? and v.idf_documento = ? and v.fecha between "
                 "'2024-01-01' and '2024-12-31'",
         {e, t}, "valor"},
        {"wr_listado_doc_un_tipo_fechaop",
         {{"documento", t}, {"periodo_inicio", p1}, {"periodo_final", p12}},
         valor + "where v.idf_empresa = ? and v.idf_documento = ? and v.numero_de_periodo "
                 "between 202401 and 202412",
         {e, t}, "valor"},
        {"wr_listado_docs_ctabancaria_por_tipo",
         {{"cuentabancaria", b}, {"fecha_inicio", kEnero}, {"fecha_final", kDiciembre}},
         valor + "join documentos t on t.id_documento = v.idf_documento where v.idf_empresa = ? "
                 "and t.idf_cuentabancaria = ? and v.fecha between '2024-01-01' and "
                 "'2024-12-31'",
         {e, b}, "valor"},
        {"wr_listado_docs_ctabanc_tipo_librado",
         {{"cuentabancaria", b}, {"fecha_inicio", kEnero}, {"fecha_final", kDiciembre}},
         valor + "join documentos t on t.id_documento = v.idf_documento where v.idf_empresa = ? "
                 "and t.idf_cuentabancaria = ? and v.fecha between '2024-01-01' and "
                 "'2024-12-31'",
         {e, b}, "valor"},
        {"wr_detalle_contable_de_un_banco",
         {{"cuentabancaria", b}, {"fecha_inicio", kEnero}, {"fecha_final", kDiciembre}},
         lineas + "join documentos_contables dc on dc.id_documento_contable = "
                  "d.idf_documento_contable join documentos t on t.id_documento = "
                  "dc.idf_documento where d.idf_empresa = ? and t.idf_cuentabancaria = ? and "
                  "d.fecha between '2024-01-01' and '2024-12-31'",
         {e, b}, "debe"},
        {"wr_listado_un_periodo",
         {{"cuentabancaria", b}, {"periodo_inicio", p1}, {"periodo_final", p12}},
         lineas + "join documentos_contables dc on dc.id_documento_contable = "
                  "d.idf_documento_contable join documentos t on t.id_documento = "
                  "dc.idf_documento where d.idf_empresa = ? and t.idf_cuentabancaria = ? and "
                  "d.numero_de_periodo between 202401 and 202412",
         {e, b}, "debe"},
        {"wr_listado_doctos_cuenta_contable",
         {{"cuenta_inicial", c}, {"fecha_inicio", kEnero}, {"fecha_final", kDiciembre}},
         lineas + "where d.idf_empresa = ? and d.cuenta = ? and d.fecha between '2024-01-01' "
                  "and '2024-12-31'",
         {e, c}, "debe"},
        {"wr_listado_x_cuenta_contable_periodo",
         {{"cuenta_inicial", c}, {"periodo_inicio", p1}, {"periodo_final", p12}},
         lineas + "where d.idf_empresa = ? and d.cuenta = ? and d.numero_de_periodo between "
                  "202401 and 202412",
         {e, c}, "debe"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.clase);
        wr_reporte_definido* w = correr(QString::fromLatin1(k.clase), k.valores);
        ASSERT_NE(w, nullptr);
        const auto [n, s] = contar(k.sql, k.params);
        // An empty listing would agree with an empty reading and prove nothing, so each case must
        // find at least one document.
        ASSERT_GT(n, 0);
        EXPECT_EQ(documentos(w), n);
        EXPECT_EQ(suma(w, QString::fromLatin1(k.columna)).toString(), s.toString());
        rt::close(w);
    }
}

TEST_F(Listados, ElDocumentoAnuladoSaleComoAnuladoEnCero) {
    const Value anulado = scalar("select first 1 id_documento_contable from documentos_contables "
                                 "where idf_empresa = ? and estado_del_documento = '2'",
                                 {Value(empresa())});
    // The statement takes any voided document of the company, whatever its year, so the search
    // below also depends on its date falling within 2024.
    ASSERT_FALSE(anulado.isNull());
    wr_reporte_definido* w = correr("wr_listado_de_documentos",
                                    {{"fecha_inicio", kEnero}, {"fecha_final", kDiciembre}});
    ASSERT_NE(w, nullptr);
    // find gives the row number, or 0 when no row matches, which is why the assertion asks for
    // more than 0.
    const long r = w->dw_1->find(
        QStringLiteral("id_documento_contable = '%1'").arg(anulado.toString()), 1,
        w->dw_1->rowCount());
    ASSERT_GT(r, 0);
    EXPECT_EQ(w->dw_1->getItem(r, "descripcion").toString().trimmed(), "ANULADO");
    EXPECT_EQ(w->dw_1->getItem(r, "valor").toDecimal(), rt::Decimal())
        << qPrintable(w->dw_1->getItem(r, "valor").toDecimal().toString());
}

// The net of an account over the year is its movement in the trial balance of those months,
// and the subtotals of the periods add up to it.
TEST_F(Listados, ElNetoDeUnaCuentaEsSuMovimientoEnElBalanceDeSaldos) {
    const QString cuenta = cuentaMasUsada();
    wr_reporte_definido* w =
        correr("wr_listado_x_cuenta_contable_periodo", {{"cuenta_inicial", Value(cuenta)},
                                                        {"periodo_inicio", Value(periodo(1))},
                                                        {"periodo_final", Value(periodo(12))}});
    ASSERT_NE(w, nullptr);
    // Net means debit less credit on both sides: 500.00 of debits and 200.00 of credits give
    // 300.00, and an account with more credits gives a negative figure in both.
    const Value movimiento = scalar(
        "select s.debe - s.haber from sp_saldos_de_cuentas(?, ?, ?, 'N') s join "
        "cuentas_contables c on c.id_cuenta_contable = s.idf_cuenta_contable where c.cuenta = ?",
        {Value(empresa()), Value(periodo(1)), Value(periodo(12)), Value(cuenta)});
    EXPECT_EQ(suma(w, "neto").toString(), movimiento.toDecimal().toString());
}

// Withholdings and fuel set on a few July documents: each listing finds exactly those.
TEST_F(Listados, RetencionesYCombustiblesListanLosDocumentosQueLosLlevan) {
    // A result of 0 means the statement ran without error; it is not a row count. Three documents
    // marked here add 37.50 to retencion_isr and 21.75 to retencion_iva.
    ASSERT_EQ(tr().execute("update documentos_contables d set retencion_isr = 12.50, "
                           "retencion_iva = 7.25 where d.id_documento_contable in (select first "
                           "3 v.id_documento_contable from v_documentos_contables v where "
                           "v.idf_empresa = ? and v.lado = 'V' and v.forma_que_afecta_iva = "
                           "'1' and v.numero_de_periodo = 202407 and v.estado_del_documento = "
                           "'1' order by v.fecha)",
                           {Value(empresa())}),
              0)
        << qPrintable(tr().sqlErrText());
    // Each of these documents gets 10 × 4.70 = 47.00 and 20.5 × 1.30 = 26.65 from the two fuels
    // set here, 73.65 together. Using two of the four fuels checks that the listing adds across
    // columns.
    ASSERT_EQ(tr().execute("update documentos_contables d set galoness = 10, idps = 4.70, "
                           "galonesd = 20.5, idpd = 1.30 where d.id_documento_contable in "
                           "(select first 2 v.id_documento_contable from v_documentos_contables "
                           "v where v.idf_empresa = ? and v.lado = 'C' and v.numero_de_periodo "
                           "= 202407 order by v.fecha)",
                           {Value(empresa())}),
              0)
        << qPrintable(tr().sqlErrText());
    const std::map<QString, Value> julio = {{"fecha_inicio", Value(QDate(2024, 7, 1))},
                                            {"fecha_final", Value(QDate(2024, 7, 31))}};
    // The independent reading of July: documents carrying each figure, and its sum.
    const QString julioSql = " from v_documentos_contables v where v.idf_empresa = ? and v.fecha "
                             "between '2024-07-01' and '2024-07-31' and v.estado_del_documento "
                             "= '1' and ";
    // A single arg() fills both %1 marks, so "s" gives galoness times idps. Each product is
    // rounded before the fuels are added, and the order matters: 0.004 + 0.004 rounds to 0.01 as a
    // total but to 0.00 piece by piece. A missing factor counts as zero.
    const QString idp = "cast(round(coalesce(v.galones%1, 0) * coalesce(v.idp%1, 0), 2) as "
                        "numeric(18,2))";
    struct Caso {
        const char* clase;
        const char* columna;
        QString sql;
    };
    // The two isr listings share one reading, so they must show the same documents. In the fuel
    // condition a null quantity is neither equal to nor different from 0, so a document qualifies
    // only through a quantity that is filled in and not zero.
    const Caso casos[] = {
        {"wr_listado_facturas_por_isr", "isr",
         "select count(*), sum(v.retencion_isr)" + julioSql +
             "v.lado = 'V' and v.retencion_isr <> 0"},
        {"wr_listado_facturas_por_isr_con_nombre", "isr",
         "select count(*), sum(v.retencion_isr)" + julioSql +
             "v.lado = 'V' and v.retencion_isr <> 0"},
        {"wr_listado_facturas_reteniva_nombre", "retencion_iva",
         "select count(*), sum(v.retencion_iva)" + julioSql +
             "v.lado = 'V' and v.retencion_iva <> 0"},
        {"wr_listado_de_documentos_combustibles", "idp_total",
         "select count(*), sum(" + idp.arg("s") + " + " + idp.arg("r") + " + " + idp.arg("d") +
             " + " + idp.arg("o") + ")" + julioSql +
             "(v.galoness <> 0 or v.galonesr <> 0 or v.galonesd <> 0 or v.galoneso <> 0)"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.clase);
        const auto [n, total] = contar(k.sql, {Value(empresa())});
        // A floor and not an exact number, since documents that already carried the figure before
        // the updates count too.
        EXPECT_GE(n, 2);
        wr_reporte_definido* w = correr(QString::fromLatin1(k.clase), julio);
        ASSERT_NE(w, nullptr);
        // Rows are compared directly here, without removing repeated ids, so a listing that showed
        // a document twice would fail.
        EXPECT_EQ(w->dw_1->rowCount(), n);
        EXPECT_EQ(suma(w, QString::fromLatin1(k.columna)).toString(), total.toString());
        rt::close(w);
    }
}

// The graphs' bars are the trial balance's movement of that period at that level.
TEST_F(Listados, LasGraficasMuestranElMovimientoDelPeriodo) {
    const Value julio(periodo(7));
    const Value lineas = scalar(
        "select sum(d.debe - d.haber) from v_detalles_contables d where d.idf_empresa = ? and "
        "d.numero_de_periodo = 202407 and d.clasificacion in (5, 6)",
        {Value(empresa())});
    // The sum is null when the period has no such lines; stopping here keeps the graph from being
    // compared with nothing.
    ASSERT_FALSE(lineas.isNull());
    // Whatever the level, the bars must add up to the lines: a line that fell into two bars, for
    // instance an account and its parent, or into none would change the total.
    wr_reporte_definido* w =
        correr("wr_saldos_grafica_costosygastos", {{"periodo_inicio", julio}, {"nivel", Value(2)}});
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->dw_1->rowCount(), 0);
    EXPECT_EQ(suma(w, "movimiento").toString(), lineas.toDecimal().toString());
    rt::close(w);

    // The same reading narrowed to codes that start with 6, to match the cuenta_inicial given to
    // the form; the deeper level only splits the total into more bars.
    const Value gastos = scalar(
        "select sum(d.debe - d.haber) from v_detalles_contables d where d.idf_empresa = ? and "
        "d.numero_de_periodo = 202407 and d.cuenta starting with '6' and d.clasificacion in (5, "
        "6)",
        {Value(empresa())});
    w = correr("wr_saldos_grafica_gastos",
               {{"periodo_inicio", julio}, {"cuenta_inicial", Value("6")}, {"nivel", Value(3)}});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(suma(w, "movimiento").toString(), gastos.toDecimal().toString());
    rt::close(w);

    // One account month by month: the nets add to the range's movement, the last balance is
    // the range's closing balance.
    const QString cuenta = cuentaMasUsada();
    w = correr("wr_grafica_una_cuenta_periodo", {{"cuenta_inicial", Value(cuenta)},
                                                 {"periodo_inicio", Value(periodo(1))},
                                                 {"periodo_final", Value(periodo(12))}});
    ASSERT_NE(w, nullptr);
    rt::Decimal neto;
    rt::Decimal ultimo;
    // The window mixes two series. Nets are added up, while each balance overwrites the one
    // before, so ultimo is the closing balance only if the rows come in month order: nets of 100
    // and -30 give 70, and balances of 500 and 470 leave 470.
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        const QString serie = w->dw_1->getItem(r, "serie").toString().trimmed();
        const rt::Decimal v = w->dw_1->getItem(r, "valor").toDecimal();
        if (serie == "Neto del mes")
            neto = *neto.add(v);
        else
            ultimo = v;
    }
    rt::Decimal debe, haber, saldo;
    {
        // The values are filled in the order of the selected columns: debe, haber, saldo.
        Value d, h, s;
        ASSERT_EQ(tr().selectInto("select s.debe, s.haber, s.saldo from sp_saldos_de_cuentas(?, ?, "
                                  "?, 'N') s join cuentas_contables c on c.id_cuenta_contable = "
                                  "s.idf_cuenta_contable where c.cuenta = ?",
                                  {Value(empresa()), Value(periodo(1)), Value(periodo(12)),
                                   Value(cuenta)},
                                  {&d, &h, &s}),
                  0);
        debe = d.toDecimal();
        haber = h.toDecimal();
        saldo = s.toDecimal();
    }
    EXPECT_EQ(neto.toString(), debe.sub(haber)->toString());
    EXPECT_EQ(ultimo.toString(), saldo.toString());
}

// Bad input: nothing retrieved, a Spanish message naming the field.
TEST_F(Listados, UnaCuentaQueNoEstaEnElCatalogoNoRecupera) {
    dialogs.answer("no está en la nomenclatura");
    // Takes the place of aceptarForma, because here the form has to be refused. It must be
    // registered before abrir, which brings the form up.
    responses.on("wp_basica", [](rt::Window* v) {
        auto* f = dynamic_cast<wp_basica*>(v);
        ASSERT_NE(f, nullptr);
        f->dw_1->setItem(1, "cuenta_inicial", Value("999999999"));
        // The dates are valid, so the account is the only thing the form can object to.
        f->dw_1->setItem(1, "fecha_inicio", kEnero);
        f->dw_1->setItem(1, "fecha_final", kDiciembre);
        f->pb_aceptar_clicked();
        EXPECT_TRUE(v->isOpen()) << "the form stays open on the field";
        // Cancelling ends the form, which the refusal left open; the check avoids pressing a
        // button on a form that has already closed.
        if (v->isOpen())
            f->pb_cancelar_clicked();
    });
    auto* w = dynamic_cast<wr_reporte_definido*>(abrir("wr_listado_doctos_cuenta_contable"));
    rt::test::processPosted();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    // No rows could also come from a retrieval that found nothing; empty arguments show that none
    // was run.
    EXPECT_TRUE(w->dw_1->store().lastRetrieveArgs().empty());
    EXPECT_EQ(dialogs.count("no está en la nomenclatura"), 1);
}

} // namespace
