/*
 * Runs the bank account report windows on the demo books and checks what they show against sums
 * taken from the ledger tables by SQL. The fixture supplies the account's key, the ledger sum and
 * a helper that queues the parameter form's answers before it opens a window; the tests then read
 * the window's dw_1 row by row. The form gets the company's GTQ bank account while the SQL side is
 * fixed to ledger account 110102001, so the comparisons hold only as long as the two belong
 * together in the data. The reconciliation test also rewrites reconciliation periods, and has to
 * do so before it opens its window.
 */
#include <gtest/gtest.h>

#include <map>

#include <QDate>

#include "dialogs/wp_basica.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "tests/reports/reportes_support.h"

// The movement layouts of a bank account on the demo books: each opens at the balance of its
// ledger account the day before, runs through the account's lines and closes at its balance.
namespace {

using reportes_test::Reportes;
using rt::Decimal;
using rt::Value;

class ReportesDeBancos : public Reportes {
protected:
    // The query has no order, so the key is well defined only while the company has a single GTQ
    // account.
    static QString cuenta() {
        return scalar("select id_cuentabancaria from cuentas_bancarias where idf_empresa = ? "
                      "and idf_moneda = 'GTQ'",
                      {Value(empresa())})
            .toString()
            .trimmed();
    }
    // The ledger account's lines of active documents dated from `desde` to `hasta`.
    static Decimal lineas(const QDate& desde, const QDate& hasta) {
        // The amounts are signed, deposits raising the sum and withdrawals lowering it. Coalesce
        // turns a range without lines into zero instead of null. Both ends of the range count, so
        // a balance before some date has to be asked for up to the previous day.
        return scalar("select coalesce(sum(dd.cantidad), 0) from detalles_de_diario dd join "
                      "documentos_contables dc on dc.id_documento_contable = "
                      "dd.idf_documento_contable join cuentas_contables c on "
                      "c.id_cuenta_contable = dd.idf_cuenta_contable where dc.idf_empresa = ? "
                      "and c.cuenta = '110102001' and dc.estado_del_documento = '1' and "
                      "dc.fecha between ? and ?",
                      {Value(empresa()), Value(desde), Value(hasta)})
            .toDecimal();
    }
    // The form's answers are registered first because opening the window is what brings up the
    // form. Posted events are run before returning, so the caller reads the window after them. A
    // wrong class is recorded by EXPECT_NE without stopping the test, so null can reach the
    // caller.
    wr_reporte_definido* abrirCon(const QString& clase, const std::map<QString, Value>& v) {
        aceptarForma(v);
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        EXPECT_NE(w, nullptr) << qPrintable(clase);
        return w;
    }
    // Rows are numbered from 1 and rowCount itself is a valid row. The opening row is summed too,
    // which matters to the callers' comparisons.
    static Decimal suma(wr_reporte_definido* w, const char* columna) {
        Decimal s;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            s = *s.add(w->dw_1->getItem(r, columna).toDecimal());
        return s;
    }
};

// The parameter is the window's class name, so one test body holds the four layouts to the same
// columns and the same row rules.
class MovimientoDeCuenta : public ReportesDeBancos,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(MovimientoDeCuenta, OpensAndClosesAtTheLedgerAccountsBalance) {
    // The start falls inside a month, so the opening balance has to include the lines of 1 to 9
    // February and cannot be a month-end figure.
    const QDate inicio(2024, 2, 10), fin(2024, 7, 31);
    wr_reporte_definido* w = abrirCon(GetParam(), {{"cuentabancaria", Value(cuenta())},
                                                   {"fecha_inicio", Value(inicio)},
                                                   {"fecha_final", Value(fin)}});
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->dw_1->rowCount(), 10);
    // The day before the start is 9 February: lines of the 10th belong to the period and not to
    // the opening, so none is counted twice. Counting from 1 January gives the whole balance only
    // if the books hold nothing earlier.
    const Decimal apertura = lineas(QDate(2024, 1, 1), inicio.addDays(-1));
    const Decimal cierre = lineas(QDate(2024, 1, 1), fin);
    EXPECT_EQ(w->dw_1->getItem(1, "saldo").toDecimal().toString(), apertura.toString());
    // Row 1 is the opening balance and belongs to no document, which is why the loop over dates
    // and types starts at row 2.
    EXPECT_TRUE(w->dw_1->getItem(1, "id_documento_contable").isNull());
    EXPECT_EQ(w->dw_1->getItem(w->dw_1->rowCount(), "saldo").toDecimal().toString(),
              cierre.toString());
    // The opening row must add nothing to either column: if its balance were shown as a deposit,
    // this difference would exceed the period's lines by that balance.
    EXPECT_EQ(suma(w, "depositos").sub(suma(w, "retiros"))->toString(),
              lineas(inicio, fin).toString());
    // Here the opening row does count. An opening of 100 with movements of 50 and -30 must add up
    // to the closing 120. The expression's result comes back as text, so both sides go through
    // parse and toString before they are compared.
    EXPECT_EQ(Decimal::parse(w->dw_1->describe("evaluate('sum(movimiento for all)', 1)"))
                  ->toString(),
              Decimal::parse(cierre.toString())->toString());
    for (long r = 2; r <= w->dw_1->rowCount(); ++r) {
        const QDate f = w->dw_1->getItem(r, "fecha").toDate();
        EXPECT_TRUE(f >= inicio && f <= fin) << r;
        EXPECT_FALSE(w->dw_1->getItem(r, "tipo").toString().trimmed().isEmpty()) << r;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Bancos, MovimientoDeCuenta,
                         ::testing::Values("wr_cuentabancaria_portrait",
                                           "wr_mov_cuentabancaria_periodo",
                                           "wr_mov_cuentabancaria_land_modif",
                                           "wr_mov_cuentabancaria_2_cols"));

// No account chosen, or dates reversed: the form refuses them and nothing is retrieved.
TEST_F(ReportesDeBancos, TheFormRefusesAMissingAccountAndReversedDates) {
    // The message serves twice: it is handed to the dialog double before the form runs, and it
    // labels a failed row count.
    struct Caso {
        Value cuenta;
        QDate inicio, fin;
        const char* mensaje;
    };
    // Each case breaks one rule and keeps the other: the first has dates in order but a null
    // account, the second a real account with a start of 1 March and an end of 1 February.
    for (const Caso& c : {Caso{Value::null(Value::Type::String), QDate(2024, 2, 1),
                               QDate(2024, 2, 29), "Falta"},
                          Caso{Value(cuenta()), QDate(2024, 3, 1), QDate(2024, 2, 1),
                               "Fecha inicial"}}) {
        dialogs.answer(c.mensaje);
        // The case is captured by value, so the handler keeps its own copy whenever it is called.
        // It has to be registered before the report is opened.
        responses.on("wp_basica", [c](rt::Window* v) {
            auto* f = dynamic_cast<wp_basica*>(v);
            ASSERT_NE(f, nullptr);
            f->dw_1->setItem(1, "cuentabancaria", c.cuenta);
            f->dw_1->setItem(1, "fecha_inicio", Value(c.inicio));
            f->dw_1->setItem(1, "fecha_final", Value(c.fin));
            f->pb_aceptar_clicked();
            // A refused form can still be open at this point; cancelling it keeps the handler from
            // leaving it behind.
            if (v->isOpen())
                f->pb_cancelar_clicked();
        });
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir("wr_cuentabancaria_portrait"));
        rt::test::processPosted();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->dw_1->rowCount(), 0) << c.mensaje;
    }
}

// The reconciliation at April's end after January to April were reconciled in their own
// month, but for a March cheque reconciled in May and an April cheque and receipt not yet:
// book + cheques - deposits = bank, the bank being the lines of the documents reconciled by
// April; each item with its days; in May the March cheque is gone.
TEST_F(ReportesDeBancos, TheReconciliationBridgesBooksAndBank) {
    // The two numbered marks are filled in as SQL text, the period to set and an extra condition,
    // while the company stays a bound parameter. The exists clause limits the update to documents
    // with a line on the bank's ledger account.
    const QString sql =
        "update documentos_contables dc set dc.idf_periodo_conciliacion = %1 where "
        "dc.idf_empresa = ? and %2 and exists (select 1 from detalles_de_diario d join "
        "cuentas_contables c on c.id_cuenta_contable = d.idf_cuenta_contable where "
        "d.idf_documento_contable = dc.id_documento_contable and c.cuenta = '110102001')";
    // Every document up to 30 April gets its own month as its reconciliation month. This has to
    // come before the three exceptions are marked, or it would overwrite them.
    ASSERT_EQ(tr().execute(QString(sql).arg("dc.idf_periodo_mensual",
                                            "dc.fecha <= '2024-04-30'"),
                           {Value(empresa())}),
              0)
        << qPrintable(tr().sqlErrText());
    const auto documento = [&](const char* tipo, int mes, const char* numero) {
        return scalar("select dc.id_documento_contable from documentos_contables dc join "
                      "documentos t on t.id_documento = dc.idf_documento where dc.idf_empresa = "
                      "? and t.abreviatura = ? and dc.idf_periodo_mensual = ? and dc.numero = ?",
                      {Value(empresa()), Value(tipo), Value(periodo(mes)), Value(numero)})
            .toString()
            .trimmed();
    };
    const QString chequeMarzo = documento("CH", 3, "301"), chequeAbril = documento("CH", 4, "402"),
                  reciboAbril = documento("RC", 4, "403");
    ASSERT_FALSE(chequeMarzo.isEmpty() || chequeAbril.isEmpty() || reciboAbril.isEmpty());
    // ASSERT_EQ leaves only the lambda, so a failed update fails the test but the lines after the
    // call still run.
    const auto marcar = [&](const QString& id, const Value& mes) {
        ASSERT_EQ(tr().execute("update documentos_contables set idf_periodo_conciliacion = ? "
                               "where id_documento_contable = ?",
                               {mes, Value(id)}),
                  0);
    };
    // Two ways of being pending at the end of April: a later period, as with the March cheque, and
    // no period at all.
    marcar(chequeMarzo, Value(periodo(5)));
    marcar(chequeAbril, Value::null(Value::Type::String));
    marcar(reciboAbril, Value::null(Value::Type::String));

    const QDate finDeAbril(2024, 4, 30);
    const Decimal libros = lineas(QDate(2024, 1, 1), finDeAbril);
    // The inner join drops documents with a null period, and the limit of 202404 drops the cheque
    // marked with May. Of the documents up to April, the sum thus leaves out the three pending
    // ones.
    const Decimal banco =
        scalar("select sum(d.cantidad) from detalles_de_diario d join documentos_contables dc "
               "on dc.id_documento_contable = d.idf_documento_contable join cuentas_contables c "
               "on c.id_cuenta_contable = d.idf_cuenta_contable join v_periodos_mensuales p on "
               "p.id_periodo_mensual = dc.idf_periodo_conciliacion where dc.idf_empresa = ? and "
               "c.cuenta = '110102001' and dc.estado_del_documento = '1' and "
               "p.numero_de_periodo <= 202404",
               {Value(empresa())})
            .toDecimal();
    wr_reporte_definido* w = abrirCon(
        "wr_reconciliacion", {{"cuentabancaria", Value(cuenta())}, {"periodo_inicio", Value(periodo(4))}});
    ASSERT_NE(w, nullptr);
    // One row for the book balance and one for each of the three pending documents.
    ASSERT_EQ(w->dw_1->rowCount(), 4);
    EXPECT_EQ(w->dw_1->getItem(1, "seccion").toLongLong(), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "importe").toDecimal().toString(), libros.toString());
    // Amounts come as positive figures and the section gives their direction: 2 goes to the
    // cheques, and any other row after the first is taken as a deposit.
    Decimal cheques, depositos;
    QStringList pendientes;
    for (long r = 2; r <= w->dw_1->rowCount(); ++r) {
        const Decimal importe = w->dw_1->getItem(r, "importe").toDecimal();
        EXPECT_GT(importe, Decimal());
        (w->dw_1->getItem(r, "seccion").toLongLong() == 2 ? cheques : depositos) =
            *(w->dw_1->getItem(r, "seccion").toLongLong() == 2 ? cheques : depositos).add(importe);
        pendientes << w->dw_1->getItem(r, "id_documento_contable").toString().trimmed();
        // A document dated 28 April has 2 days and one dated 30 April has 0.
        EXPECT_EQ(w->dw_1->getItem(r, "dias").toLongLong(),
                  w->dw_1->getItem(r, "fecha").toDate().daysTo(finDeAbril));
    }
    // Both lists are sorted, so the order of the report's rows is not part of this check.
    pendientes.sort();
    QStringList esperados{chequeMarzo, chequeAbril, reciboAbril};
    esperados.sort();
    EXPECT_EQ(pendientes, esperados);
    // With books of 1000, pending cheques of 200 and a pending deposit of 150, the bank must stand
    // at 1050.
    EXPECT_EQ(libros.add(cheques)->sub(depositos)->toString(), banco.toString());
    // The same bridge worked out by the report's own expression, where section 1 is the book
    // balance. Both sides are written with two decimals, so a different number of trailing zeros
    // does not matter.
    const QString e = w->dw_1->describe("evaluate('sum(if(seccion = 1, importe, 0) for all) + "
                                        "sum(if(seccion = 2, importe, 0) for all) - "
                                        "sum(if(seccion = 3, importe, 0) for all)', 1)");
    EXPECT_EQ(Decimal::parse(e)->format("0.00"), banco.format("0.00"));

    wr_reporte_definido* mayo = abrirCon(
        "wr_reconciliacion", {{"cuentabancaria", Value(cuenta())}, {"periodo_inicio", Value(periodo(5))}});
    for (long r = 2; r <= mayo->dw_1->rowCount(); ++r)
        EXPECT_NE(mayo->dw_1->getItem(r, "id_documento_contable").toString().trimmed(), chequeMarzo);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The bank documents against their accounts: each document's row adds up to zero, the bank's
// own column is the account's movement of the dates, and every document of the statement is a
// row.
TEST_F(ReportesDeBancos, TheBookingMatrixRowsBalance) {
    const QDate inicio(2024, 3, 5), fin(2024, 4, 30);
    const std::map<QString, Value> v = {{"cuentabancaria", Value(cuenta())},
                                        {"fecha_inicio", Value(inicio)},
                                        {"fecha_final", Value(fin)}};
    wr_reporte_definido* w = abrirCon("wr_movimiento_bancario_contabilidad", v);
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->dw_1->rowCount(), 0);
    // A document takes one row for each account it touches, so its rows are added up under its
    // number: -500 on the bank and 500 on another account give 0. A document seen for the first
    // time starts from a default Decimal.
    std::map<QString, Decimal> filas;
    Decimal banco;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        const QString doc = w->dw_1->getItem(r, "documento").toString().trimmed();
        const Decimal neto = w->dw_1->getItem(r, "neto").toDecimal();
        filas[doc] = *filas[doc].add(neto);
        if (w->dw_1->getItem(r, "cuenta").toString().trimmed() == "110102001")
            banco = *banco.add(neto);
    }
    for (const auto& [doc, total] : filas)
        EXPECT_TRUE(total.isZero()) << qPrintable(doc) << " " << qPrintable(total.toString());
    EXPECT_EQ(banco.toString(), lineas(inicio, fin).toString());
    // The statement is opened with the same parameters and has one row per document plus the
    // opening row, hence the minus one.
    wr_reporte_definido* e = abrirCon("wr_cuentabancaria_portrait", v);
    EXPECT_EQ(static_cast<long>(filas.size()), e->dw_1->rowCount() - 1);
}

} // namespace
