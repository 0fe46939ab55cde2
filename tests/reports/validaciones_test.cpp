/*
 * Checks the validation lists against f_hay_asientos_descuadrados and
 * f_movimientos_en_totalizadoras, the functions that make the same checks in the program. The
 * lists are first opened on the demo books, then faulty documents, lines and NITs are inserted and
 * the lists are opened again. The order matters: a list has to be opened after the inserts to show
 * them. A second test compares the list of companies with a direct count in the database.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "companion/core/empresa.h"
#include "companion/core/globals.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/transaction.h"
#include "tests/reports/reportes_support.h"

namespace {

using reportes_test::Reportes;
using rt::Value;

// The administrator's validation lists against the company checks the program runs at start.
class Validaciones : public Reportes {
protected:
    // Gives null when the class does not open as a defined report. Posted work is run first, so
    // the caller can read the rows at once.
    wr_reporte_definido* lista(const QString& clase) {
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        return w;
    }
    // Returns void because ASSERT needs it. A failed statement ends only this helper, and the
    // calling test goes on with the failure recorded.
    static void ejecutar(const QString& sql, const QList<Value>& p = {}) {
        tr().execute(sql, p);
        ASSERT_EQ(tr().sqlCode(), 0) << qPrintable(sql) << qPrintable(tr().sqlErrText());
    }
    // One NIT can have several rows, one per reason. The NIT is compared untrimmed, since blanks
    // or a carriage return are the very faults looked for; only the reason is trimmed.
    QStringList motivos(rt::DataWindow* dw, const QString& nit) {
        QStringList m;
        for (long r = 1; r <= dw->rowCount(); ++r)
            if (dw->getItem(r, "nit").toString() == nit)
                m << dw->getItem(r, "motivo").toString().trimmed();
        return m;
    }
};

TEST_F(Validaciones, EmptyOnTheDemoBooksAndFindTheFaultsOfAFixture) {
    for (const char* clase : {"wr_listado_errores_contables",
                              "wr_listado_errores_asientos_descuadrados"}) {
        auto* w = lista(clase);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->dw_1->rowCount(), 0) << clase;
        rt::close(w);
    }
    EXPECT_FALSE(f_hay_asientos_descuadrados(empresa()));
    EXPECT_EQ(f_movimientos_en_totalizadoras(empresa()), 0);
    auto* nits = lista("wr_listado_nits_problema");
    // This list need not be empty on the demo books; it only must give no reason against these two
    // values.
    for (const QString& sustituto : {"CF", "VARIOS"})
        EXPECT_TRUE(motivos(nits->dw_1, sustituto).isEmpty()) << qPrintable(sustituto);
    rt::close(nits);

    // One document with a line on a totalling account that leaves it unbalanced by 5.
    const QString total = scalar("select first 1 id_cuenta_contable from cuentas_contables "
                                 "where idf_empresa = ? and uso_de_la_cuenta = 'T'",
                                 {Value(empresa())})
                              .toString();
    // The two documents share a NIT but not a name, which gives the reason about differing names
    // further down. VX-2 gets no lines, so it cannot be out of balance.
    ejecutar("insert into documentos_contables (id_documento_contable, idf_documento, "
             "idf_periodo_mensual, fecha, nit, nombre) select 'VX-1', id_documento, ?, ?, "
             "'1234567-1', 'Uno' from documentos where idf_empresa = ? and abreviatura = 'FV'",
             {Value(periodo(12)), Value(QDate(2024, 12, 5)), Value(empresa())});
    ejecutar("insert into documentos_contables (id_documento_contable, idf_documento, "
             "idf_periodo_mensual, fecha, nit, nombre) select 'VX-2', id_documento, ?, ?, "
             "'1234567-1', 'Otro nombre' from documentos where idf_empresa = ? and "
             "abreviatura = 'FV'",
             {Value(periodo(12)), Value(QDate(2024, 12, 6)), Value(empresa())});
    // Debit 15 here and credit 10 in the next line leave VX-1 with a difference of 5. Both lines
    // use the totalling account, so they count as two movements there.
    ejecutar("insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
             "idf_cuenta_contable, debe, haber) values ('VX-L1', 'VX-1', ?, 15, 0)",
             {Value(total)});
    ejecutar("insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
             "idf_cuenta_contable, debe, haber) values ('VX-L2', 'VX-1', ?, 0, 10)",
             {Value(total)});
    // Each value brings its own fault: blank, with a line break, with a wrong check digit, and
    // with a character not allowed.
    for (const QString& nit : {QString("  "), QString("123\r"), QString("1234567-1"),
                               QString("12#4")})
        ejecutar("insert into nits (nit, nombre) values (?, 'Prueba')", {Value(nit)});

    EXPECT_TRUE(f_hay_asientos_descuadrados(empresa()));
    auto* desc = lista("wr_listado_errores_asientos_descuadrados");
    ASSERT_EQ(desc->dw_1->rowCount(), 1);
    EXPECT_DOUBLE_EQ(desc->dw_1->getItem(1, "diferencia").toDouble(), 5);
    auto* tot = lista("wr_listado_errores_contables");
    // The list must agree with the program's count, and the next line fixes that count at 2 so the
    // two cannot agree on a wrong number.
    EXPECT_EQ(tot->dw_1->rowCount(), f_movimientos_en_totalizadoras(empresa()));
    EXPECT_EQ(tot->dw_1->rowCount(), 2);

    nits = lista("wr_listado_nits_problema");
    // A NIT and the full set of reasons expected for it, written in sorted order.
    struct Caso {
        QString nit;
        QStringList motivos;
    };
    for (const Caso& c :
         {Caso{"  ", {"NIT en blanco"}}, Caso{"123\r", {"Contiene un salto de línea"}},
          Caso{"12#4", {"Contiene caracteres no válidos"}},
          Caso{"1234567-1", {"Dígito verificador", "Nombres distintos en documentos"}}}) {
        QStringList m = motivos(nits->dw_1, c.nit);
        // Sorted because the order in which the list gives the reasons is not under test.
        m.sort();
        EXPECT_EQ(m, c.motivos) << qPrintable(c.nit);
    }
    // With no company selected the lists cover every company.
    gs_id_empresa.clear();
    // Opened after the company is cleared, as the selection is what narrows the list. The single
    // row is still VX-1, and its company column must be filled to tell whose it is.
    auto* todas = lista("wr_listado_errores_asientos_descuadrados");
    EXPECT_EQ(todas->dw_1->rowCount(), 1);
    EXPECT_FALSE(todas->dw_1->getItem(1, "empresa").toString().isEmpty());
}

// Every company with its documents; the company's own count is the database's.
TEST_F(Validaciones, ListOfCompanies) {
    auto* w = lista("wr_listado_empresas");
    ASSERT_GE(w->dw_1->rowCount(), 1);
    // Set when the current company is met, so that a list without it fails instead of skipping
    // every check in the loop.
    bool vista = false;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        if (w->dw_1->getItem(r, "id_empresa").toString().trimmed() != empresa())
            continue;
        vista = true;
        // Counted directly in the database for this company, so the figure does not depend on the
        // report's own query.
        EXPECT_EQ(w->dw_1->getItem(r, "documentos").toInt(),
                  scalar("select count(*) from documentos_contables where idf_empresa = ?",
                         {Value(empresa())})
                      .toInt());
        EXPECT_EQ(w->dw_1->getItem(r, "nit").toString().trimmed(), "5829417-1");
        EXPECT_FALSE(w->dw_1->getItem(r, "ultimo_cerrado").toString().isEmpty());
    }
    EXPECT_TRUE(vista);
}

} // namespace
