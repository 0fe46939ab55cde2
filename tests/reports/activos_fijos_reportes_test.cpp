/*
 * Checks the fixed-asset reports against the database they are drawn from: each test opens a
 * report window with its parameters supplied beforehand, then compares rows and column totals with
 * journal sums, with a second retrieval or with worked amounts. The fixture builds on the shared
 * Reportes support for opening windows and for the company, period and transaction in use.
 * Parameters go in before the window opens, and posted events run before dw_1 is read. Amounts are
 * read as doubles, so the sums checked against the books allow a small tolerance.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "tests/reports/reportes_support.h"

namespace {

using reportes_test::Reportes;
using rt::Value;

class ActivosFijos : public Reportes {
protected:
    // The parameters are handed over before the window opens and posted events are run before
    // returning, so a caller can read dw_1 at once. The result is null when the class opened is
    // not a wr_reporte_definido.
    wr_reporte_definido* abrirCon(const QString& clase, const std::map<QString, Value>& v) {
        aceptarForma(v);
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        return w;
    }
    // Rows count from 1 up to and including rowCount(); an empty report sums to 0.
    static double suma(rt::DataWindow* dw, const char* columna) {
        double s = 0;
        for (long r = 1; r <= dw->rowCount(); ++r)
            s += dw->getItem(r, columna).toDouble();
        return s;
    }
    // Credits less debits of the accounts that hold the assets' accumulated depreciation, up to
    // the end of a day, from the journal lines.
    static double acumuladaEnLibros(const QDate& fecha) {
        // Debits are positive in cantidad, hence the minus sign. The "in" subquery takes an
        // account once however many assets share it, where a join would repeat its lines for each
        // asset. The company is bound twice, for the documents and for the assets, and coalesce
        // turns a sum over no lines into 0.
        return scalar("select coalesce(sum(-dd.cantidad), 0) from detalles_de_diario dd "
                      "join documentos_contables dc on dc.id_documento_contable = "
                      "dd.idf_documento_contable where dc.idf_empresa = ? and "
                      "dc.estado_del_documento = '1' and dc.fecha <= ? and "
                      "dd.idf_cuenta_contable in (select idf_cta_depacumulada from activos_fijos "
                      "where idf_empresa = ?)",
                      {Value(empresa()), Value(fecha), Value(empresa())})
            .toDouble();
    }
};

// A month's report is that month's depreciation entry, account by account, and the rows the
// entry is written from.
TEST_F(ActivosFijos, MonthlyReportIsTheDepreciationEntry) {
    // First, middle and last month of the year; the same total of 3600 is expected in each.
    for (int mes : {1, 7, 12}) {
        SCOPED_TRACE(mes);
        auto* w = abrirCon("wr_depreciaciones_af", {{"periodo_inicio", Value(periodo(mes))}});
        ASSERT_NE(w, nullptr);
        EXPECT_DOUBLE_EQ(suma(w->dw_1, "compute_depreciacion_este_mes"), 3600);
        rt::DataStore fuente;
        fuente.setDataObject(QStringLiteral("dwr_depreciaciones_periodo"));
        fuente.setTransObject(&tr());
        // The two results are compared by position below, so they must have as many rows, in the
        // same order. A different count stops the test before a row past the end is read.
        ASSERT_EQ(fuente.retrieve({Value(empresa()), Value(periodo(mes))}), w->dw_1->rowCount());
        for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
            const QString cuenta = w->dw_1->getItem(r, "idf_cta_depacumulada").toString();
            // This is the whole month's net credit on the account, so it can equal a single report
            // row only while the report has one row per account.
            const double enElAsiento =
                scalar("select coalesce(sum(dd.haber - dd.debe), 0) from detalles_de_diario dd "
                       "join documentos_contables dc on dc.id_documento_contable = "
                       "dd.idf_documento_contable join documentos t on t.id_documento = "
                       "dc.idf_documento where dc.idf_periodo_mensual = ? and "
                       "t.abreviatura = 'DEP' and dd.idf_cuenta_contable = ? and "
                       "dc.estado_del_documento = '1'",
                       {Value(periodo(mes)), Value(cuenta)})
                    .toDouble();
            EXPECT_DOUBLE_EQ(w->dw_1->getItem(r, "compute_depreciacion_este_mes").toDouble(),
                             enElAsiento);
            EXPECT_DOUBLE_EQ(w->dw_1->getItem(r, "compute_depreciacion_este_mes").toDouble(),
                             fuente.getItem(r, "compute_depreciacion_este_mes").toDouble());
        }
        rt::close(w);
    }
}

// The register's accumulated depreciation at every month end is what the books hold on the
// accumulated-depreciation accounts.
TEST_F(ActivosFijos, AccumulatedDepreciationAgreesWithTheBooks) {
    for (int mes = 1; mes <= 12; ++mes) {
        // The first of the next month less one day copes with month lengths and the year end:
        // February gives 1 March less a day, 29/02/2024, and December gives 31/12/2024.
        const QDate fin = QDate(2024, mes, 1).addMonths(1).addDays(-1);
        SCOPED_TRACE(qPrintable(fin.toString("dd/MM/yyyy")));
        auto* w = abrirCon("wr_activos_fijos", {{"fecha_final", Value(fin)}});
        // With no rows, the book-value check below would compare zero with zero and prove nothing.
        ASSERT_GT(w->dw_1->rowCount(), 0);
        EXPECT_NEAR(suma(w->dw_1, "depreciacion_acumulada"), acumuladaEnLibros(fin), 0.001);
        EXPECT_NEAR(suma(w->dw_1, "valor_en_libros"),
                    suma(w->dw_1, "valor_de_adquisicion") -
                        suma(w->dw_1, "depreciacion_acumulada"),
                    0.001);
        rt::close(w);
    }
}

// A residual above the cost is shown as stored and depreciates nothing; an asset retired in
// March stops there; one past its life holds its whole depreciable value.
TEST_F(ActivosFijos, ResidualAboveCostRetiredAndFullyDepreciatedAssets) {
    // The new assets borrow an account that the company's assets already use, for both the
    // accumulated depreciation and the expense.
    const QString cuenta = scalar("select first 1 idf_cta_depacumulada from activos_fijos where "
                                  "idf_empresa = ?",
                                  {Value(empresa())})
                               .toString();
    struct Caso {
        const char* codigo;
        int valor, residual, vida;
        QDate inicio, baja;
        double acumulada;
        const char* observacion;
    };
    // ZZ-BAJA depreciates 1200 / 12 = 100 a month, and January to March make 300, the month of
    // retirement counting in full. ZZ-VIEJO depreciates (1000 - 100) / 10 = 90 a month and stops
    // at 900 after ten months. ZZ-RES would have 100 - 150 = -50 to depreciate, which must give 0
    // and not a negative amount.
    const QList<Caso> casos = {
        {"ZZ-RES", 100, 150, 12, QDate(2024, 1, 1), QDate(), 0, "Residual mayor que el costo"},
        {"ZZ-BAJA", 1200, 0, 12, QDate(2024, 1, 1), QDate(2024, 3, 15), 300, ""},
        {"ZZ-VIEJO", 1000, 100, 10, QDate(2020, 1, 1), QDate(), 900, ""},
    };
    for (const Caso& c : casos) {
        // An invalid baja is stored as a null date, which stands for an asset still in use.
        tr().execute("insert into activos_fijos (id_activo_fijo, idf_empresa, codigo_de_activo, "
                     "nombre, fecha_de_adquisicion, valor_de_adquisicion, valor_residual, "
                     "vida_util_meses, fecha_de_baja, idf_cta_depacumulada, idf_cta_gasto) "
                     "values (?, ?, ?, 'Prueba', ?, ?, ?, ?, ?, ?, ?)",
                     {Value(QString(c.codigo)), Value(empresa()), Value(QString(c.codigo)),
                      Value(c.inicio), Value(c.valor), Value(c.residual), Value(c.vida),
                      c.baja.isValid() ? Value(c.baja) : Value::null(Value::Type::Date),
                      Value(cuenta), Value(cuenta)});
        ASSERT_EQ(tr().sqlCode(), 0) << qPrintable(tr().sqlErrText());
    }
    // Opened after the inserts so that its rows include them. The closing date lies after the
    // retirement in March and after the end of ZZ-VIEJO's life.
    auto* w = abrirCon("wr_activos_fijos", {{"fecha_final", Value(QDate(2024, 6, 30))}});
    for (const Caso& c : casos) {
        // Rows start at 1, so 0 can mean that the asset was not found.
        long fila = 0;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            if (w->dw_1->getItem(r, "codigo_de_activo").toString().trimmed() == c.codigo)
                fila = r;
        ASSERT_GT(fila, 0) << c.codigo;
        EXPECT_DOUBLE_EQ(w->dw_1->getItem(fila, "depreciacion_acumulada").toDouble(), c.acumulada)
            << c.codigo;
        EXPECT_EQ(w->dw_1->getItem(fila, "observacion").toString().trimmed(), c.observacion);
        EXPECT_DOUBLE_EQ(w->dw_1->getItem(fila, "valor_residual").toDouble(), c.residual);
    }
}

} // namespace
