#include <gtest/gtest.h>

#include <QDate>

#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/message.h"
#include "runtime/ui/window.h"
#include "tests/reports/reportes_support.h"

namespace {

using reportes_test::Reportes;
using rt::Value;

// Balances of customers and suppliers at a date, their ageing and the open documents behind
// them, checked against the ledger accounts and against sums made here from the documents.
class SaldosCxx : public Reportes {
protected:
    wr_reporte_definido* abrirCon(const QString& clase, const QString& tipo,
                                  const std::map<QString, Value>& valores) {
        aceptarForma(valores);
        rt::message().stringParm = tipo;
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        return w;
    }
    wr_reporte_definido* alCorte(const QString& clase, const QString& tipo, const QDate& fecha,
                                 const QString& nit = {}) {
        std::map<QString, Value> v{{"fecha_final", Value(fecha)}, {"cxx", Value(1)}};
        if (!nit.isNull())
            v["nit"] = Value(nit);
        return abrirCon(clase, tipo, v);
    }
    static double suma(rt::DataWindow* dw, const char* columna, const QString& filtroNit = {}) {
        double s = 0;
        for (long r = 1; r <= dw->rowCount(); ++r) {
            if (!filtroNit.isEmpty() && dw->getItem(r, "nit").toString().trimmed() != filtroNit)
                continue;
            s += dw->getItem(r, columna).isNull() ? 0 : dw->getItem(r, columna).toDouble();
        }
        return s;
    }
    // The ledger balance of an account code at the end of a day, from the journal lines.
    static double mayor(const QString& cuenta, const QDate& fecha) {
        return scalar("select coalesce(sum(dd.cantidad), 0) from detalles_de_diario dd "
                      "join documentos_contables dc on dc.id_documento_contable = "
                      "dd.idf_documento_contable join cuentas_contables c on "
                      "c.id_cuenta_contable = dd.idf_cuenta_contable where c.idf_empresa = ? "
                      "and c.cuenta = ? and dc.estado_del_documento = '1' and dc.fecha <= ?",
                      {Value(empresa()), Value(cuenta), Value(fecha)})
            .toDouble();
    }
    static void ejecutar(const QString& sql, const QList<Value>& p) {
        tr().execute(sql, p);
        ASSERT_EQ(tr().sqlCode(), 0) << qPrintable(sql) << qPrintable(tr().sqlErrText());
    }
    // A document of the demo company in December 2024 (an open month), dated as given.
    static QString documento(const QString& abreviatura, const QDate& fecha, double valor,
                             const QString& nit, const QString& moneda = "GTQ",
                             const QString& estado = "1") {
        static int n = 0;
        const QString id = QStringLiteral("FX-%1").arg(++n);
        ejecutar("insert into documentos_contables (id_documento_contable, idf_documento, "
                 "idf_periodo_mensual, fecha, serie, numero, nit_cxx, idf_moneda, valor, "
                 "estado_del_documento) select ?, id_documento, ?, ?, 'FX', ?, ?, ?, ?, ? from "
                 "documentos where idf_empresa = ? and abreviatura = ?",
                 {Value(id), Value(periodo(12)), Value(fecha), Value(QString::number(n)),
                  Value(nit), Value(moneda), Value(rt::Decimal::fromDouble(valor)),
                  Value(estado), Value(empresa()), Value(abreviatura)});
        return id;
    }
    static void aplicar(const QString& pago, const QString& base, double cantidad) {
        static int n = 0;
        ejecutar("insert into aplicaciones (id_aplicacion, idf_documento_aplicacion, "
                 "idf_documento_aplicado, cxx, cantidad_aplicacion) values (?, ?, ?, '1', ?)",
                 {Value(QStringLiteral("FXA-%1").arg(++n)), Value(pago), Value(base),
                  Value(rt::Decimal::fromDouble(cantidad))});
    }
    // A type of the demo company that is no base document (a payment).
    static QString tipoDePago() {
        return scalar("select first 1 abreviatura from documentos where idf_empresa = ? and "
                      "base_cxx not in ('CB', 'PB') and abreviatura <> 'FV' order by abreviatura",
                      {Value(empresa())})
            .toString();
    }
};

// On the demo books every receivable and payable reaches its ledger account only through base
// documents and applications: customers' balances are 110201001's, suppliers' the negated
// 210101001's, at every month end; the ageing, the detail by document and the consolidated
// balances give the same totals.
TEST_F(SaldosCxx, BalancesAgreeWithTheLedgerAndWithEachOther) {
    struct Lado {
        const char* tipo;
        const char* cuenta;
        double signo;
    };
    for (const Lado& l : {Lado{"C", "110201001", 1}, Lado{"P", "210101001", -1}}) {
        for (const QDate& fecha : {QDate(2024, 1, 31), QDate(2024, 6, 30), QDate(2024, 9, 30),
                                   QDate(2024, 12, 31)}) {
            SCOPED_TRACE(qPrintable(QString(l.tipo) + " " + fecha.toString("dd/MM/yyyy")));
            auto* c = alCorte("wr_saldos_cxx_consolidado", l.tipo, fecha);
            ASSERT_NE(c, nullptr);
            const double total = suma(c->dw_1, "saldo");
            EXPECT_NEAR(total, l.signo * mayor(l.cuenta, fecha), 0.001);
            EXPECT_NEAR(suma(c->dw_1, "cargos") - suma(c->dw_1, "abonos"), total, 0.001);
            auto* bas = alCorte("wr_bas_cxx", l.tipo, fecha);
            EXPECT_EQ(bas->dw_1->rowCount(), c->dw_1->rowCount());
            for (long r = 1; r <= bas->dw_1->rowCount(); ++r) {
                double tramos = 0;
                for (const char* t :
                     {"de_0_a_30", "de_31_a_60", "de_61_a_90", "de_91_a_120", "mas_de_120"})
                    tramos += bas->dw_1->getItem(r, t).toDouble();
                EXPECT_NEAR(tramos, bas->dw_1->getItem(r, "saldo").toDouble(), 0.001);
            }
            EXPECT_NEAR(suma(bas->dw_1, "saldo"), total, 0.001);
            auto* todos = alCorte("wr_saldos_de_proveedores", l.tipo, fecha);
            EXPECT_NEAR(suma(todos->dw_1, "saldo"), total, 0.001);
            EXPECT_NEAR(suma(todos->dw_1, "valor") - suma(todos->dw_1, "aplicado"), total, 0.001);
            rt::close(c);
            rt::close(bas);
            rt::close(todos);
        }
    }
}

// The matrices share the balances: the sum of their cells is the consolidated total, and the
// one-NIT matrix's lines are that NIT's open documents with what was applied to them.
TEST_F(SaldosCxx, MatricesAddUpToTheConsolidatedBalances) {
    for (const char* tipo : {"C", "P"}) {
        const QDate fecha(2024, 10, 31);
        SCOPED_TRACE(tipo);
        auto* c = alCorte("wr_saldos_cxx_consolidado", tipo, fecha);
        const double total = suma(c->dw_1, "saldo");
        EXPECT_NE(total, 0);
        struct Matriz {
            const char* clase;
            const char* valor;
        };
        for (const Matriz& m : {Matriz{"wr_cxx_saldos_por_tipo_docto", "saldo"},
                                Matriz{"wr_cxx_saldos_periodo_vs_tipo_docto", "saldo"},
                                Matriz{"wr_matriz_saldos_aplicados_todos", "importe"}}) {
            auto* w = alCorte(m.clase, tipo, fecha);
            ASSERT_NE(w, nullptr);
            EXPECT_NEAR(suma(w->dw_1, m.valor), total, 0.001) << m.clase;
            rt::close(w);
        }
        // One NIT since the year's start: its lines are its documents of the year.
        const QString nit = c->dw_1->getItem(1, "nit").toString().trimmed();
        aceptarForma({{"fecha_inicio", Value(QDate(2000, 1, 1))},
                      {"fecha_final", Value(fecha)},
                      {"nit", Value(nit.toLower())},
                      {"cxx", Value(1)}});
        rt::message().stringParm = tipo;
        auto* uno = dynamic_cast<wr_reporte_definido*>(abrir("wr_matriz_saldos_aplicados"));
        rt::test::processPosted();
        EXPECT_NEAR(suma(uno->dw_1, "importe"), suma(c->dw_1, "saldo", nit), 0.001);
        rt::close(c);
    }
}

// The ledger by document agrees per NIT with the ledger by NIT; a reversed range is empty. The
// application detail of one NIT carries its base documents of the range and every application
// made to them, whatever its date.
TEST_F(SaldosCxx, LedgerByDocumentAndApplicationDetail) {
    const std::map<QString, Value> rango{{"periodo_inicio", Value(periodo(3))},
                                         {"periodo_final", Value(periodo(8))},
                                         {"ceros", Value("S")},
                                         {"cxx", Value(1)}};
    auto* porNit = abrirCon("wr_auxiliar_cxx", "C", rango);
    auto* porDoc = abrirCon("wr_auxiliar_cxx_detallado", "C", rango);
    ASSERT_GT(porNit->dw_1->rowCount(), 1);
    EXPECT_EQ(porDoc->title(), "Auxiliar de CxC por documento");
    for (long r = 1; r <= porNit->dw_1->rowCount(); ++r) {
        const QString nit = porNit->dw_1->getItem(r, "nit").toString().trimmed();
        for (const char* col : {"saldo_anterior", "cargos", "abonos", "saldo"})
            EXPECT_NEAR(suma(porDoc->dw_1, col, nit), porNit->dw_1->getItem(r, col).toDouble(),
                        0.001)
                << qPrintable(nit) << " " << col;
    }
    // Operations by document type: the same charges and payments, grouped otherwise.
    auto* porTipo = abrirCon("wr_auxiliar_cxx_tipo_documento", "C", rango);
    EXPECT_EQ(porTipo->title(), "Operaciones de CxC por tipo de documento");
    for (const char* col : {"cargos", "abonos"})
        EXPECT_NEAR(suma(porTipo->dw_1, col), suma(porNit->dw_1, col), 0.001) << col;
    auto* alReves = abrirCon("wr_auxiliar_cxx_detallado", "P",
                             {{"periodo_inicio", Value(periodo(8))},
                              {"periodo_final", Value(periodo(3))},
                              {"cxx", Value(1)}});
    EXPECT_EQ(alReves->dw_1->rowCount(), 0);

    const QString nit = porNit->dw_1->getItem(1, "nit").toString().trimmed();
    auto* detalle = abrirCon("wr_detalle_aplicacion_documentos", "C",
                             {{"periodo_inicio", Value(periodo(3))},
                              {"periodo_final", Value(periodo(8))},
                              {"nit", Value(nit)},
                              {"cxx", Value(1)}});
    ASSERT_GT(detalle->dw_1->rowCount(), 0);
    const QString bases =
        "from documentos_contables b join documentos t on t.id_documento = b.idf_documento "
        "join periodos_mensuales pm on pm.id_periodo_mensual = b.idf_periodo_mensual "
        "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
        "where b.idf_empresa = ? and t.base_cxx = 'CB' and b.nit_cxx = ? "
        "and b.estado_del_documento = '1' and pa.ano = '2024' and pm.correlativo between 3 and 8";
    const double valor =
        scalar("select coalesce(sum(b.valor), 0) " + bases, {Value(empresa()), Value(nit)})
            .toDouble();
    const double aplicado =
        scalar("select coalesce(sum(a.cantidad_aplicacion), 0) from aplicaciones a "
               "join documentos_contables m on m.id_documento_contable = "
               "a.idf_documento_aplicacion where a.cxx = '1' and m.estado_del_documento = '1' "
               "and a.idf_documento_aplicado in (select b.id_documento_contable " +
                   bases + ")",
               {Value(empresa()), Value(nit)})
            .toDouble();
    EXPECT_NE(valor, 0);
    EXPECT_NEAR(suma(detalle->dw_1, "valor"), valor, 0.001);
    EXPECT_NEAR(suma(detalle->dw_1, "aplicado"), aplicado, 0.001);
    EXPECT_NEAR(suma(detalle->dw_1, "saldo"), valor - aplicado, 0.001);
}

// A customer of our own: invoices at the ageing boundaries, one partly paid, one paid only
// after the cut-off, one dated after it, one voided and one in dollars.
TEST_F(SaldosCxx, AgeingBracketsAndWhatTheCutOffLeavesOut) {
    const QString nit = QStringLiteral("FIXT01");
    const QDate corte(2024, 12, 31);
    QString masViejo, elDeHoy;
    const QList<std::pair<int, double>> facturas = {{0, 1},    {30, 2},   {31, 4},
                                                    {60, 8},   {61, 16},  {90, 32},
                                                    {91, 64},  {120, 128}, {121, 256}};
    for (const auto& [dias, valor] : facturas) {
        const QString id = documento("FV", corte.addDays(-dias), valor, nit);
        if (dias == 121)
            masViejo = id;
        if (dias == 0)
            elDeHoy = id;
    }
    const QString pago = tipoDePago();
    ASSERT_FALSE(pago.isEmpty());
    aplicar(documento(pago, QDate(2024, 12, 15), 100, nit), masViejo, 100);
    aplicar(documento(pago, QDate(2025, 1, 5), 1, nit), elDeHoy, 1); // after the cut-off
    documento("FV", QDate(2025, 1, 2), 512, nit);                   // after the cut-off
    documento("FV", QDate(2024, 12, 20), 1024, nit, "GTQ", "2");    // voided
    documento("FV", QDate(2024, 12, 10), 70, nit, "USD");

    auto* bas = alCorte("wr_bas_cxx", "c", corte);
    EXPECT_EQ(bas->title(), "Balance de antigüedad de saldos de CxC");
    long gtq = 0, usd = 0;
    for (long r = 1; r <= bas->dw_1->rowCount(); ++r) {
        if (bas->dw_1->getItem(r, "nit").toString().trimmed() != nit)
            continue;
        (bas->dw_1->getItem(r, "idf_moneda").toString() == "USD" ? usd : gtq) = r;
    }
    ASSERT_GT(gtq, 0);
    ASSERT_GT(usd, 0);
    struct Tramo {
        const char* columna;
        double gtq, usd;
    };
    for (const Tramo& t : {Tramo{"de_0_a_30", 3, 70}, Tramo{"de_31_a_60", 12, 0},
                           Tramo{"de_61_a_90", 48, 0}, Tramo{"de_91_a_120", 192, 0},
                           Tramo{"mas_de_120", 156, 0}, Tramo{"saldo", 411, 70}}) {
        EXPECT_DOUBLE_EQ(bas->dw_1->getItem(gtq, t.columna).toDouble(), t.gtq) << t.columna;
        EXPECT_DOUBLE_EQ(bas->dw_1->getItem(usd, t.columna).toDouble(), t.usd) << t.columna;
    }

    // The same customer's open documents: its value, what was applied, days and balance.
    auto* uno = alCorte("wr_saldos_cxx_docto_un_nit", "C", corte, " fixt01 ");
    ASSERT_EQ(uno->dw_1->rowCount(), 10);
    EXPECT_EQ(uno->title(), "Saldos de un cliente. Detallado por documento");
    double gtqSaldo = 0;
    for (long r = 1; r <= uno->dw_1->rowCount(); ++r) {
        const double valor = uno->dw_1->getItem(r, "valor").toDouble();
        const int dias = uno->dw_1->getItem(r, "dias").toInt();
        EXPECT_EQ(QDate(uno->dw_1->getItem(r, "fecha_documento").toDate()).daysTo(corte), dias);
        EXPECT_DOUBLE_EQ(uno->dw_1->getItem(r, "aplicado").toDouble(), valor == 256 ? 100 : 0);
        if (uno->dw_1->getItem(r, "idf_moneda").toString() == "GTQ")
            gtqSaldo += uno->dw_1->getItem(r, "saldo").toDouble();
    }
    EXPECT_DOUBLE_EQ(gtqSaldo, 411);

    // The consolidated balance and the all-customer detail carry the same figures.
    auto* c = alCorte("wr_saldos_cxx_consolidado", "C", corte);
    auto* todos = alCorte("wr_saldos_de_proveedores", "C", corte);
    EXPECT_DOUBLE_EQ(suma(c->dw_1, "saldo", nit), 481);
    EXPECT_DOUBLE_EQ(suma(todos->dw_1, "saldo", nit), 481);
    EXPECT_NEAR(suma(c->dw_1, "saldo"), suma(bas->dw_1, "saldo"), 0.001);
    // A day after the payment that came late, the first invoice is settled.
    auto* despues = alCorte("wr_saldos_cxx_docto_un_nit", "C", QDate(2025, 1, 5), nit);
    EXPECT_EQ(despues->dw_1->rowCount(), 10); // the one paid left, the one of January came
}

// Each base document's charge and payments at a day are the movements view's rows of that
// document summed, on the demo books and on documents at the edges: paid by a voided document,
// voided itself and paid, dated after the day and paid before it, paid after the day, paid 0.00,
// a payment applied to a payment, and base documents of the second list.
TEST_F(SaldosCxx, PerDocumentFiguresAreTheMovementsViewsSums) {
    const QString nit = QStringLiteral("FIXT02");
    ejecutar("update documentos set base_cx2 = 'CB' where idf_empresa = ? and abreviatura = 'FV'",
             {Value(empresa())});
    const QString pago = tipoDePago();
    const QString b1 = documento("FV", QDate(2024, 12, 1), 100, nit);
    const QString anulada = documento("FV", QDate(2024, 12, 5), 200, nit, "GTQ", "2");
    const QString despues = documento("FV", QDate(2025, 1, 3), 400, nit);
    const QString anuladaEnCero = documento("FV", QDate(2024, 12, 2), 300, nit, "GTQ", "2");
    const QString p1 = documento(pago, QDate(2024, 12, 10), 30, nit);
    const QString p2 = documento(pago, QDate(2024, 12, 6), 50, nit);
    aplicar(p1, b1, 30);
    aplicar(p2, anulada, 50);
    aplicar(documento(pago, QDate(2024, 12, 7), 20, nit, "GTQ", "2"), b1, 20);
    aplicar(documento(pago, QDate(2024, 12, 20), 10, nit), despues, 10);
    aplicar(documento(pago, QDate(2025, 1, 4), 5, nit), b1, 5);
    aplicar(p1, anuladaEnCero, 0);
    aplicar(p1, p2, 3);
    const QString lista2 = documento("FV", QDate(2024, 11, 15), 700, nit);
    ejecutar("update documentos_contables set nit2_cxx = nit_cxx, nit_cxx = null where "
             "id_documento_contable = ?",
             {Value(lista2)});
    ejecutar("insert into aplicaciones (id_aplicacion, idf_documento_aplicacion, "
             "idf_documento_aplicado, cxx, cantidad_aplicacion) values ('FXA2-1', ?, ?, '2', 70)",
             {Value(p1), Value(lista2)});

    // Per document: "nit|currency|charge|payments".
    auto filas = [](const QString& sql, const QList<Value>& p) {
        std::map<std::string, std::string> m;
        rt::Cursor c(tr(), sql);
        EXPECT_EQ(c.open(p), 0) << qPrintable(tr().sqlErrText());
        std::vector<Value> f;
        while (c.fetch(f) == 0)
            m[f[0].toString().trimmed().toStdString()] =
                QStringList{f[1].toString().trimmed(), f[2].toString().trimmed(), f[3].toString(),
                            f[4].toString()}
                    .join('|')
                    .toStdString();
        c.close();
        return m;
    };
    // The documents whose figures differ, each as "id: procedure / view".
    auto diferencias = [](const std::map<std::string, std::string>& a,
                          const std::map<std::string, std::string>& b) {
        std::vector<std::string> d;
        for (const auto& [id, v] : a)
            if (!b.count(id) || b.at(id) != v)
                d.push_back(id + ": " + v + " / " + (b.count(id) ? b.at(id) : "-"));
        for (const auto& [id, v] : b)
            if (!a.count(id))
                d.push_back(id + ": - / " + v);
        return d;
    };
    EXPECT_EQ(diferencias({{"1", "a"}}, {{"1", "b"}, {"2", "c"}}),
              (std::vector<std::string>{"1: a / b", "2: - / c"}));
    long conPagos = 0;
    for (const char* tipo : {"C", "P"})
        for (int cxx : {1, 2})
            for (const QDate& dia : {QDate(2024, 6, 30), QDate(2024, 12, 31), QDate(2025, 1, 31)})
                for (const Value& n : {Value::null(Value::Type::String),
                                       Value(QStringLiteral(" fixt02")), Value("")}) {
                    SCOPED_TRACE(QStringLiteral("%1 %2 %3 [%4]")
                                     .arg(tipo)
                                     .arg(cxx)
                                     .arg(dia.toString(Qt::ISODate), n.toString())
                                     .toStdString());
                    const QList<Value> p{Value(empresa()), Value(tipo), Value(cxx), Value(dia), n};
                    const auto documentos = filas(
                        "select id_documento_contable, nit_cxx, idf_moneda, cargo, abono from "
                        "sp_cargos_y_abonos_cxx(?, ?, ?, ?, ?)",
                        p);
                    EXPECT_EQ(
                        diferencias(
                            documentos,
                            filas("select id_documento_contable, nit, idf_moneda, sum(cargo), "
                                  "sum(abono) from v_movimientos_cxx where idf_empresa = ? "
                                  "and lado = ? and cxx = cast(? as char(1)) and fecha <= ? "
                                  "and (cast(? as varchar(30)) is null or nit = "
                                  "f_nit_para_comparar(?)) group by 1, 2, 3",
                                  p + QList<Value>{n})),
                        std::vector<std::string>{});
                    for (const auto& [id, figuras] : documentos)
                        conPagos += !figuras.ends_with("|0.00");
                }
    EXPECT_GT(conPagos, 0);
    // The fixture's own figures at the year's end, list 1: the voided base document keeps its
    // payment, the one dated after the day its payment before it, the one paid 0.00 shows.
    const auto alFinal =
        filas("select id_documento_contable, nit_cxx, idf_moneda, cargo, abono from "
              "sp_cargos_y_abonos_cxx(?, 'C', 1, '2024-12-31', 'FIXT02')",
              {Value(empresa())});
    EXPECT_EQ(alFinal, (std::map<std::string, std::string>{
                           {b1.toStdString(), "FIXT02|GTQ|100.00|30.00"},
                           {anulada.toStdString(), "FIXT02|GTQ|0.00|50.00"},
                           {despues.toStdString(), "FIXT02|GTQ|0.00|10.00"},
                           {anuladaEnCero.toStdString(), "FIXT02|GTQ|0.00|0.00"}}));
}

// The company's balances walk its base documents of the side and what was applied to them, not
// its receipts; one counterpart's go through the NIT index to its own documents.
TEST_F(SaldosCxx, PerDocumentFiguresReadOnlyTheBaseDocuments) {
    const Value bases = scalar("select count(*) from documentos_contables b join documentos t on "
                               "t.id_documento = b.idf_documento where b.idf_empresa = ? and "
                               "t.base_cxx = 'CB'",
                               {Value(empresa())});
    const Value pagos = scalar("select count(*) from aplicaciones a join documentos_contables b "
                               "on b.id_documento_contable = a.idf_documento_aplicado join "
                               "documentos t on t.id_documento = b.idf_documento where "
                               "b.idf_empresa = ? and t.base_cxx = 'CB' and a.cxx = '1'",
                               {Value(empresa())});
    const Value todos = scalar("select count(*) from documentos_contables where idf_empresa = ?",
                               {Value(empresa())});
    ASSERT_GT(pagos.toLongLong(), 0);
    ASSERT_GT(todos.toLongLong(), 2 * (bases.toLongLong() + pagos.toLongLong()));
    const auto leidos = [&](const Value& nit) {
        const long long antes = registrosLeidos(QStringLiteral("DOCUMENTOS_CONTABLES"));
        scalar("select count(*) from sp_cargos_y_abonos_cxx(?, 'C', 1, '2024-12-31', ?)",
               {Value(empresa()), nit});
        return registrosLeidos(QStringLiteral("DOCUMENTOS_CONTABLES")) - antes;
    };
    const Value todosLosNits = Value::null(Value::Type::String);
    EXPECT_GT(leidos(todosLosNits), 0);
    EXPECT_LE(leidos(todosLosNits), bases.toLongLong() + pagos.toLongLong());
    const QString nit = scalar("select first 1 nit_cxx from documentos_contables b join "
                               "documentos t on t.id_documento = b.idf_documento where "
                               "b.idf_empresa = ? and t.base_cxx = 'CB' group by 1 order by "
                               "count(*) desc",
                               {Value(empresa())})
                            .toString();
    const Value deUno = scalar(
        "select count(*) + (select count(*) from aplicaciones a join documentos_contables b on "
        "b.id_documento_contable = a.idf_documento_aplicado join documentos t on t.id_documento "
        "= b.idf_documento where b.idf_empresa = ? and b.nit_cxx = ? and t.base_cxx = 'CB' and "
        "a.cxx = '1') from documentos_contables b join documentos t on t.id_documento = "
        "b.idf_documento where b.idf_empresa = ? and b.nit_cxx = ? and t.base_cxx = 'CB'",
        {Value(empresa()), Value(nit), Value(empresa()), Value(nit)});
    EXPECT_GT(leidos(Value(nit)), 0);
    EXPECT_LE(leidos(Value(nit)), deUno.toLongLong());
}

// No NIT, an unknown one or one with an apostrophe: an empty report, no box.
TEST_F(SaldosCxx, OneNitReportWithNoOrUnknownNitIsEmpty) {
    for (const QString& nit : {QString(""), QString("NOEXISTE"), QString("O'BRIEN")}) {
        auto* w = alCorte("wr_saldos_cxx_docto_un_nit", "P", QDate(2024, 12, 31), nit);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->dw_1->rowCount(), 0) << qPrintable(nit);
        EXPECT_EQ(w->title(), "Saldos de un proveedor. Detallado por documento");
        rt::close(w);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The kind the window found when it opened: "c" is customers, anything else suppliers, and a
// later kind in the message changes neither title nor retrieval of a window already open.
TEST_F(SaldosCxx, EachWindowKeepsTheKindItOpenedWith) {
    auto* c = alCorte("wr_saldos_cxx_consolidado", "c", QDate(2024, 12, 31));
    for (const char* otro : {"", "X", "p"}) {
        auto* p = alCorte("wr_saldos_cxx_consolidado", otro, QDate(2024, 12, 31));
        EXPECT_EQ(p->title(), "Saldos totales por proveedor") << otro;
        rt::close(p);
    }
    EXPECT_EQ(c->title(), "Saldos totales por cliente");
    rt::message().stringParm = QStringLiteral("P");
    const double antes = suma(c->dw_1, "saldo");
    aceptarForma({{"fecha_final", Value(QDate(2024, 12, 31))}, {"cxx", Value(1)}});
    c->dw_1->triggerEvent(QStringLiteral("ue_recuperar"));
    rt::test::processPosted();
    EXPECT_EQ(c->tipo(), "C");
    EXPECT_NEAR(suma(c->dw_1, "saldo"), antes, 0.001);
}

} // namespace
