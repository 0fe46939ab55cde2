/*
 * Opens the IVA sales books for the demo company and checks their rows against sums taken straight
 * from the accounting tables, and one book against another. libro answers the parameter form,
 * opens the report window and hands it back; the tests then read the rows of its dw_1, mostly
 * through texto and suma. The form's answers have to be in place before the window is opened.
 * Expected figures come from queries, from other books of the same month or, where documents are
 * rewritten first, from fixed amounts. Sums are compared as text, so both sides must agree in
 * decimals as well as in value.
 */
#include <gtest/gtest.h>

#include <map>

#include "dialogs/wp_basica.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "tests/reports/reportes_support.h"

// The IVA sales books on the demo books: each line adds up, the month's IVA is what the month
// put on the IVA debit account, the voided invoice keeps its place at zero, the branches add up
// to the company and the summaries to the book.
namespace {

using reportes_test::Reportes;
using rt::Decimal;
using rt::Value;

class LibrosDeVentas : public Reportes {
protected:
    // A window of another class fails the EXPECT and comes back as null. EXPECT is used because
    // GoogleTest's ASSERT macros return without a value and do not compile in a function that
    // returns one; the stop on null is left to the caller.
    wr_reporte_definido* libro(const QString& clase, int mes, const char* suc = "") {
        std::map<QString, Value> valores = {{"periodo_inicio", Value(periodo(mes))},
                                            {"folio", Value(1)}};
        // An empty suc means the company's own book: the branch is then left out of the form's
        // values altogether instead of being sent empty.
        if (*suc)
            valores["sucursal"] = Value(sucursal(suc));
        aceptarForma(valores);
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        EXPECT_NE(w, nullptr) << qPrintable(clase);
        return w;
    }
    // Turns a branch code such as "01" into its key. The company is part of the filter, so the
    // same code in another company does not match.
    static QString sucursal(const char* codigo) {
        return scalar("select id_sucursal from sucursales where idf_empresa = ? and sucursal = ?",
                      {Value(empresa()), Value(codigo)})
            .toString()
            .trimmed();
    }
    // A null reads as "(nulo)", so it cannot pass for an empty text in a comparison, and a failed
    // check shows that the column was null. Other values lose the blanks at both ends.
    static QString texto(wr_reporte_definido* w, long fila, const char* columna) {
        const Value v = w->dw_1->getItem(fila, columna);
        return v.isNull() ? QStringLiteral("(nulo)") : v.toString().trimmed();
    }
    // Rows count from 1, so the loop includes rowCount() itself. The result of add is dereferenced
    // and assigned back to carry the running sum; with no rows the sum stays a default Decimal.
    static Decimal suma(wr_reporte_definido* w, const char* columna) {
        Decimal s;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            s = *s.add(w->dw_1->getItem(r, columna).toDecimal());
        return s;
    }
    // The month's net credit of the sales IVA account, summed from the journal lines.
    static QString ivaDeLaCuenta(int mes) {
        // haber minus debe, because sales credit this account and whatever reverses them debits
        // it: credits of 120.00 and a debit of 12.00 give 108.00, the figure the book's iva column
        // has to reach.
        return scalar("select sum(dd.haber - dd.debe) from detalles_de_diario dd join "
                      "documentos_contables dc on dc.id_documento_contable = "
                      "dd.idf_documento_contable join cuentas_contables c on "
                      "c.id_cuenta_contable = dd.idf_cuenta_contable where "
                      "dc.idf_periodo_mensual = ? and c.cuenta = '210201001'",
                      {Value(periodo(mes))})
            .toDecimal()
            .toString();
    }
};

// Every sales document of the month is a line, voided ones included at zero as "ANULADA";
// goods + services + exports + exempt + IVA is each line's total; the IVA is the account's.
TEST_F(LibrosDeVentas, TheMonthsIvaIsTheNetCreditOfTheIvaDebitAccount) {
    // The demo data has one voided document in March and none in July, and one NCV line in both
    // months, so the two runs cover the book with and without a voided line.
    for (int mes : {3, 7}) {
        SCOPED_TRACE(mes);
        wr_reporte_definido* w = libro("wr_iva_debito_v2", mes);
        ASSERT_NE(w, nullptr);
        // Counts without looking at estado_del_documento, so a voided document is expected to have
        // its line too.
        const Value documentos = scalar("select count(*) from documentos_contables where "
                                        "idf_periodo_mensual = ? and forma_que_afecta_iva in "
                                        "('1', '2', '3', '4')",
                                        {Value(periodo(mes))});
        // More than one document is required because a month without sales also prints one line;
        // with a count of 1 the row check could not tell the two apart.
        ASSERT_GT(documentos.toLongLong(), 1);
        ASSERT_EQ(w->dw_1->rowCount(), documentos.toLongLong());
        int anuladas = 0, notas = 0;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
            // Starts again at zero on each row, so an error in one line cannot be hidden by the
            // opposite error in another.
            Decimal partes;
            for (const char* c : {"bienes", "servicios", "exportaciones", "exento", "iva"})
                partes = *partes.add(w->dw_1->getItem(r, c).toDecimal());
            EXPECT_EQ(partes.toString(), w->dw_1->getItem(r, "valor").toDecimal().toString())
                << r;
            if (texto(w, r, "anulado") == "S") {
                ++anuladas;
                EXPECT_EQ(texto(w, r, "razon_social"), "ANULADA");
                EXPECT_EQ(w->dw_1->getItem(r, "valor").toDecimal().toString(), "0.00");
            }
            // NCV lines have to be below zero: that is what lets a plain sum of the column net
            // them against the invoices.
            if (texto(w, r, "tipo") == "NCV") {
                ++notas;
                EXPECT_LT(w->dw_1->getItem(r, "valor").toDecimal(), Decimal());
            }
        }
        EXPECT_EQ(anuladas, mes == 3 ? 1 : 0);
        EXPECT_EQ(notas, 1);
        EXPECT_EQ(suma(w, "iva").toString(), ivaDeLaCuenta(mes));
        // This sum takes only documents in state '1', while the book also lists the voided ones.
        // The two agree because a voided line adds 0.00.
        const Value total = scalar("select sum(valor_tv) from v_documentos_contables where "
                                   "idf_periodo_mensual = ? and estado_del_documento = '1' and "
                                   "forma_que_afecta_iva in ('1', '2', '3', '4')",
                                   {Value(periodo(mes))});
        EXPECT_EQ(suma(w, "valor").toString(), total.toDecimal().toString());
        // Has the DataWindow work out the aggregate itself, as a total on the report would, and
        // compares it with the sum made row by row.
        EXPECT_EQ(w->dw_1->describe("evaluate('sum(iva for all)', 1)"), suma(w, "iva").toString());
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The branches' books add up to the company's; the books by day and the daily summaries, of
// the company and of each branch, to their book.
TEST_F(LibrosDeVentas, BranchesAndSummariesAddUpToTheBook) {
    // March is used because it holds a voided document, so the count of voided ones per day is
    // compared with something other than zero.
    const int mes = 3;
    // This window is read again after the loop, so it has to outlive the ones opened there. The
    // name also hides the fixture's empresa() for the rest of this test.
    wr_reporte_definido* empresa = libro("wr_iva_debito_v2", mes);
    ASSERT_NE(empresa, nullptr);
    // One book with its version by day and its daily summary, which must all be run for the same
    // branch. An empty sucursal marks the company's set.
    struct Libro {
        const char* libro;
        const char* porDia;
        const char* resumen;
        const char* sucursal;
    };
    const Libro libros[] = {
        {"wr_iva_debito_v2", "wr_iva_debito_v2_por_dia", "wr_iva_debito_resumen_diario", ""},
        {"wr_iva_debito_v2_sucursal", "wr_iva_debito_v2_sucursal_por_dia",
         "wr_iva_debito_resumen_suc", "01"},
        {"wr_iva_debito_v2_sucursal", "wr_iva_debito_v2_sucursal_por_dia",
         "wr_iva_debito_resumen_suc", "02"},
        {"wr_iva_debito_v2_sucursal", "wr_iva_debito_v2_sucursal_por_dia",
         "wr_iva_debito_resumen_suc", "03"}};
    Decimal ivaSucursales, totalSucursales;
    long filasSucursales = 0;
    for (const Libro& l : libros) {
        SCOPED_TRACE(l.sucursal);
        wr_reporte_definido* w = libro(l.libro, mes, l.sucursal);
        // A branch without sales still prints one filler line. It counts as zero documents here;
        // otherwise it would add 1 to filasSucursales and differ from the document count of the
        // book by day.
        const bool vacio = w->dw_1->rowCount() == 1 && texto(w, 1, "razon_social") == "SIN MOVIMIENTO";
        const long filas = vacio ? 0 : w->dw_1->rowCount();
        // The company's own set is kept out of the branch totals; adding it would double the
        // amounts compared at the end.
        if (*l.sucursal) {
            ivaSucursales = *ivaSucursales.add(suma(w, "iva"));
            totalSucursales = *totalSucursales.add(suma(w, "valor"));
            filasSucursales += filas;
        }
        wr_reporte_definido* d = libro(l.porDia, mes, l.sucursal);
        wr_reporte_definido* r = libro(l.resumen, mes, l.sucursal);
        for (const char* c : {"iva", "valor"}) {
            EXPECT_EQ(suma(d, c).toString(), suma(w, c).toString()) << c;
            EXPECT_EQ(suma(r, c).toString(), suma(w, c).toString()) << c;
        }
        // These four columns are compared with the book by day alone. The summary is checked
        // through its base column, which joins them.
        for (const char* c : {"bienes", "servicios", "exportaciones", "exento"})
            EXPECT_EQ(suma(d, c).toString(), suma(w, c).toString()) << c;
        // The summary's base is the total less the tax: a valor of 1120.00 with an iva of 120.00
        // must show a base of 1000.00.
        EXPECT_EQ(suma(r, "base").toString(), suma(w, "valor").sub(suma(w, "iva"))->toString());
        long documentos = 0, anulados = 0, anuladas = 0;
        // A row by day stands for a run of documents, so the documents are counted by adding its
        // documentos column and not by counting rows. The two ends of the run compare as text, and
        // equal ends pass.
        for (long i = 1; i <= d->dw_1->rowCount(); ++i) {
            documentos += d->dw_1->getItem(i, "documentos").toLongLong();
            anulados += d->dw_1->getItem(i, "anulados").toLongLong();
            EXPECT_LE(texto(d, i, "del_numero"), texto(d, i, "al_numero"));
        }
        // The comparison adds 1 for a voided line and 0 for the others.
        for (long i = 1; i <= w->dw_1->rowCount(); ++i)
            anuladas += texto(w, i, "anulado") == "S";
        EXPECT_EQ(documentos, filas);
        EXPECT_EQ(anulados, anuladas);
        // Only the company's summary has its documentos column checked; for the branches the
        // document count is checked through the book by day.
        if (!*l.sucursal) {
            long resumidos = 0;
            for (long i = 1; i <= r->dw_1->rowCount(); ++i)
                resumidos += r->dw_1->getItem(i, "documentos").toLongLong();
            EXPECT_EQ(resumidos, filas);
        }
    }
    // Closes the circle: the three branches together must give the company's tax, total and number
    // of lines, so a document left out of its branch or listed in two of them shows up here.
    EXPECT_EQ(ivaSucursales.toString(), suma(empresa, "iva").toString());
    EXPECT_EQ(totalSucursales.toString(), suma(empresa, "valor").toString());
    EXPECT_EQ(filasSucursales, empresa->dw_1->rowCount());
}

// A month without sales: one "SIN MOVIMIENTO" line with the company's header, and the
// branch's name in the branch's book; the sums of that line are zero.
TEST_F(LibrosDeVentas, AnEmptyMonthPrintsOneNoMovementLine) {
    // columna is where the layout puts the filler text: razon_social in the books by document,
    // serie in the books by day.
    struct Vacio {
        const char* clase;
        const char* columna;
        const char* sucursal;
    };
    for (const Vacio& v : {Vacio{"wr_iva_debito_v2", "razon_social", ""},
                           Vacio{"wr_iva_debito_v2_sucursal", "razon_social", "03"},
                           Vacio{"wr_iva_debito_v2_por_dia", "serie", ""},
                           Vacio{"wr_iva_debito_v2_sucursal_por_dia", "serie", "03"}}) {
        SCOPED_TRACE(v.clase);
        // The company needs period 13 to be without sales, since July has some. For branch 03 July
        // will do, as it sold nothing in that month.
        wr_reporte_definido* w = libro(v.clase, *v.sucursal ? 7 : 13, v.sucursal);
        ASSERT_EQ(w->dw_1->rowCount(), 1);
        EXPECT_EQ(texto(w, 1, v.columna), "SIN MOVIMIENTO");
        EXPECT_EQ(texto(w, 1, "nuestro_nit"), "5829417-1");
        if (*v.sucursal)
            EXPECT_EQ(texto(w, 1, "nombre_de_sucursal"), "Quetzaltenango");
        EXPECT_EQ(w->dw_1->describe("evaluate('sum(valor for all)', 1)"), "0");
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A document splitting goods and services, an export and a type without tax: the taxed base
// goes to goods and services in the header's proportion, exports and untaxed sales carry no IVA.
TEST_F(LibrosDeVentas, GoodsServicesExportsAndExemptSales) {
    const QString julio = periodo(7);
    // Gives the key of the n-th document of form '1' in July by secuencia: ROWS 2 TO 2 returns the
    // second one alone. The updates below change neither the form nor the secuencia.
    const auto fila = [&](int n) {
        return scalar("select id_documento_contable from documentos_contables where "
                      "idf_periodo_mensual = ? and forma_que_afecta_iva = '1' order by secuencia "
                      "rows " + QString::number(n) + " to " + QString::number(n),
                      {Value(julio)})
            .toString()
            .trimmed();
    };
    const QString mixta = fila(1), exportacion = fila(2), exenta = fila(3);
    // execute gives 0 on success. The documents are rewritten before the book is opened, because
    // the rows it shows are read at that point.
    ASSERT_EQ(tr().execute("update documentos_contables set valor = 1000, bienes = 600, "
                           "servicios = 400, exportaciones = 0 where id_documento_contable = ?",
                           {Value(mixta)}),
              0)
        << qPrintable(tr().sqlErrText());
    // The whole value is exported, yet bienes stays at 500 too. The line must show 500.00 under
    // exports and 0.00 under goods, so the amount is not counted twice.
    ASSERT_EQ(tr().execute("update documentos_contables set valor = 500, bienes = 500, "
                           "servicios = 0, exportaciones = 500 where id_documento_contable = ?",
                           {Value(exportacion)}),
              0);
    // A type of its own without tax for the third.
    ASSERT_EQ(tr().execute("insert into documentos (id_documento, idf_empresa, abreviatura, "
                           "nombre, forma_que_afecta_iva, clase_documento) values "
                           "('EXENTA000001', ?, 'FVE', 'Factura exenta', '1', 4)",
                           {Value(empresa())}),
              0)
        << qPrintable(tr().sqlErrText());
    ASSERT_EQ(tr().execute("update documentos_contables set idf_documento = 'EXENTA000001', "
                           "valor = 300, bienes = 300, servicios = 0 where "
                           "id_documento_contable = ?",
                           {Value(exenta)}),
              0)
        << qPrintable(tr().sqlErrText());
    wr_reporte_definido* w = libro("wr_iva_debito_v2", 7);
    struct Esperado {
        QString id;
        const char* bienes;
        const char* servicios;
        const char* exportaciones;
        const char* exento;
        const char* iva;
    };
    // For the mixed document, 1000.00 with 12 % included leaves a base of 892.86 and a tax of
    // 107.14. Goods are 600/1000 of the rounded base, 535.716 or 535.72, and services get 357.14,
    // which add up to 892.86 again. Taking the tax out of the 600 directly would give 535.71.
    for (const Esperado& e : {Esperado{mixta, "535.72", "357.14", "0.00", "0.00", "107.14"},
                              Esperado{exportacion, "0.00", "0.00", "500.00", "0.00", "0.00"},
                              Esperado{exenta, "0.00", "0.00", "0.00", "300.00", "0.00"}}) {
        // Zero means not found, since rows start at 1; the assertion below stops the test before a
        // row 0 is read.
        long r = 0;
        for (long i = 1; i <= w->dw_1->rowCount(); ++i)
            if (texto(w, i, "id_documento_contable") == e.id)
                r = i;
        ASSERT_GT(r, 0);
        SCOPED_TRACE(e.bienes);
        EXPECT_EQ(w->dw_1->getItem(r, "bienes").toDecimal().toString(), e.bienes);
        EXPECT_EQ(w->dw_1->getItem(r, "servicios").toDecimal().toString(), e.servicios);
        EXPECT_EQ(w->dw_1->getItem(r, "exportaciones").toDecimal().toString(), e.exportaciones);
        EXPECT_EQ(w->dw_1->getItem(r, "exento").toDecimal().toString(), e.exento);
        EXPECT_EQ(w->dw_1->getItem(r, "iva").toDecimal().toString(), e.iva);
    }
}

// The listing of a range of months holds the months' books, type by type; a reversed range is
// refused in the form.
TEST_F(LibrosDeVentas, TheListingOfARangeIsTheMonthsBooks) {
    Decimal iva, total;
    long filas = 0;
    // Every one of these months needs sales: the filler line of an empty month would be added to
    // filas although it is no document.
    for (int mes : {2, 3, 4}) {
        wr_reporte_definido* w = libro("wr_iva_debito_v2", mes);
        iva = *iva.add(suma(w, "iva"));
        total = *total.add(suma(w, "valor"));
        filas += w->dw_1->rowCount();
    }
    // The form is answered here and not through libro, which sets a single month and a folio but
    // no final period.
    aceptarForma({{"periodo_inicio", Value(periodo(2))}, {"periodo_final", Value(periodo(4))}});
    auto* l = dynamic_cast<wr_reporte_definido*>(abrir("wr_listado_docs_tipo_iva_ventas"));
    rt::test::processPosted();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->dw_1->rowCount(), filas);
    EXPECT_EQ(suma(l, "iva").toString(), iva.toString());
    EXPECT_EQ(suma(l, "valor").toString(), total.toString());
    for (long r = 2; r <= l->dw_1->rowCount(); ++r)
        EXPECT_LE(texto(l, r - 1, "tipo"), texto(l, r, "tipo"));

    dialogs.answer("Período inicial");
    // Asks for April to February. A form that refuses the range stays open after accepting, so it
    // is then cancelled; otherwise the response window would be left waiting for an answer.
    responses.on("wp_basica", [](rt::Window* v) {
        auto* f = dynamic_cast<wp_basica*>(v);
        ASSERT_NE(f, nullptr);
        f->dw_1->setItem(1, "periodo_inicio", Value(periodo(4)));
        f->dw_1->setItem(1, "periodo_final", Value(periodo(2)));
        f->pb_aceptar_clicked();
        if (v->isOpen())
            f->pb_cancelar_clicked();
    });
    auto* alReves = dynamic_cast<wr_reporte_definido*>(abrir("wr_listado_docs_tipo_iva_ventas"));
    rt::test::processPosted();
    // After the cancelled form the window still exists, but nothing has been retrieved into it.
    EXPECT_EQ(alReves->dw_1->rowCount(), 0);
}

} // namespace
