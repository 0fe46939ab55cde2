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
    static QString cuenta() {
        return scalar("select id_cuentabancaria from cuentas_bancarias where idf_empresa = ? "
                      "and idf_moneda = 'GTQ'",
                      {Value(empresa())})
            .toString()
            .trimmed();
    }
    // The ledger account's lines of active documents dated from `desde` to `hasta`.
    static Decimal lineas(const QDate& desde, const QDate& hasta) {
        return scalar("select coalesce(sum(dd.cantidad), 0) from detalles_de_diario dd join "
                      "documentos_contables dc on dc.id_documento_contable = "
                      "dd.idf_documento_contable join cuentas_contables c on "
                      "c.id_cuenta_contable = dd.idf_cuenta_contable where dc.idf_empresa = ? "
                      "and c.cuenta = '110102001' and dc.estado_del_documento = '1' and "
                      "dc.fecha between ? and ?",
                      {Value(empresa()), Value(desde), Value(hasta)})
            .toDecimal();
    }
    wr_reporte_definido* abrirCon(const QString& clase, const std::map<QString, Value>& v) {
        aceptarForma(v);
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        EXPECT_NE(w, nullptr) << qPrintable(clase);
        return w;
    }
    static Decimal suma(wr_reporte_definido* w, const char* columna) {
        Decimal s;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            s = *s.add(w->dw_1->getItem(r, columna).toDecimal());
        return s;
    }
};

class MovimientoDeCuenta : public ReportesDeBancos,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(MovimientoDeCuenta, OpensAndClosesAtTheLedgerAccountsBalance) {
    const QDate inicio(2024, 2, 10), fin(2024, 7, 31);
    wr_reporte_definido* w = abrirCon(GetParam(), {{"cuentabancaria", Value(cuenta())},
                                                   {"fecha_inicio", Value(inicio)},
                                                   {"fecha_final", Value(fin)}});
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->dw_1->rowCount(), 10);
    const Decimal apertura = lineas(QDate(2024, 1, 1), inicio.addDays(-1));
    const Decimal cierre = lineas(QDate(2024, 1, 1), fin);
    EXPECT_EQ(w->dw_1->getItem(1, "saldo").toDecimal().toString(), apertura.toString());
    EXPECT_TRUE(w->dw_1->getItem(1, "id_documento_contable").isNull());
    EXPECT_EQ(w->dw_1->getItem(w->dw_1->rowCount(), "saldo").toDecimal().toString(),
              cierre.toString());
    EXPECT_EQ(suma(w, "depositos").sub(suma(w, "retiros"))->toString(),
              lineas(inicio, fin).toString());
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
    struct Caso {
        Value cuenta;
        QDate inicio, fin;
        const char* mensaje;
    };
    for (const Caso& c : {Caso{Value::null(Value::Type::String), QDate(2024, 2, 1),
                               QDate(2024, 2, 29), "Falta"},
                          Caso{Value(cuenta()), QDate(2024, 3, 1), QDate(2024, 2, 1),
                               "Fecha inicial"}}) {
        dialogs.answer(c.mensaje);
        responses.on("wp_basica", [c](rt::Window* v) {
            auto* f = dynamic_cast<wp_basica*>(v);
            ASSERT_NE(f, nullptr);
            f->dw_1->setItem(1, "cuentabancaria", c.cuenta);
            f->dw_1->setItem(1, "fecha_inicio", Value(c.inicio));
            f->dw_1->setItem(1, "fecha_final", Value(c.fin));
            f->pb_aceptar_clicked();
            if (v->isOpen())
                f->pb_cancelar_clicked();
        });
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir("wr_cuentabancaria_portrait"));
        rt::test::processPosted();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->dw_1->rowCount(), 0) << c.mensaje;
    }
}

} // namespace
