/*
 * Fixtures for the tests of the document-type window, built on the demo books. Set-up runs in
 * layers: the base prepares the books, TiposTest registers the window classes and puts the account
 * format in the globals, and TiposAbiertosTest then opens the window and keeps it in w. The
 * helpers work by row number: fila turns an abbreviation into a row through texto, while escribir
 * types into whichever row is current, so a test sets the row first. otra_empresa bypasses the
 * window and writes straight to the database.
 */
#include "tests/documents/tipos_support.h"

#include "companion/core/globals.h"
#include "documents/w_documentos.h"
#include "libs/tvqwin02/register_classes.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"

namespace tipos {

void TiposTest::SetUp() {
    DemoBooksTest::SetUp();
    // A fatal failure in the base only returns from the base's own function, so it has to be
    // tested here before going on.
    if (HasFatalFailure())
        return;
    // The initialiser of a local static runs once per process, however many tests pass through
    // here.
    static const bool registered = [] {
        tvqwin02::register_classes();
        return true;
    }();
    (void)registered;
    gs_formato_cuenta = QStringLiteral("#.#.##.##.###");
    gs_mascara_cuenta = gs_formato_cuenta;
}

void TiposTest::TearDown() {
    DemoBooksTest::TearDown();
}

void TiposAbiertosTest::SetUp() {
    TiposTest::SetUp();
    if (HasFatalFailure())
        return;
    w = abrir();
    ASSERT_NE(w, nullptr);
}

w_documentos* TiposTest::abrir() {
    rt::WindowPtr var;
    if (rt::open(var, QStringLiteral("w_documentos")) != 1)
        return nullptr;
    // Part of the window's filling is posted, so the queue is drained before the caller reads any
    // row.
    rt::test::processPosted();
    return dynamic_cast<w_documentos*>(var.data());
}

int TiposTest::escribir(rt::DataWindow* dw, const QString& columna, const QString& texto) {
    dw->setColumn(columna);
    dw->setText(texto);
    return dw->acceptText();
}

// Rows count from 1, which leaves 0 free to mean that no row matched.
long TiposTest::fila(rt::DataWindow* dw, const QString& abreviatura) {
    for (long r = 1; r <= dw->rowCount(); ++r)
        if (texto(dw, r, QStringLiteral("abreviatura")) == abreviatura)
            return r;
    return 0;
}

QString TiposTest::texto(rt::DataWindow* dw, long fila, const QString& columna) {
    return dw->store().getItemString(fila, columna).toString().trimmed();
}

QString TiposTest::otra_empresa(QString* empresa) {
    const QString e = QStringLiteral("900000000001");
    const QString tipo = QStringLiteral("900000000002");
    // Parents go in before children: the company, then its account, branch and group, and last the
    // type that names them all.
    EXPECT_EQ(tr().execute(
                  QStringLiteral(
                      "insert into empresas (id_empresa, nombre, nit, formato_cuenta, idf_moneda) "
                      "values (?, 'Otra empresa', '1234567-8', '#.#.##.##.###', 'GTQ')"),
                  {e}),
              0)
        << qPrintable(tr().sqlErrText());
    EXPECT_EQ(
        tr().execute(QStringLiteral(
                         "insert into cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, "
                         "nombre_de_la_cuenta, nivel_de_la_cuenta, uso_de_la_cuenta) "
                         "values ('900000000003', ?, '110101001', 'Caja', 5, 'D')"),
                     {e}),
        0)
        << qPrintable(tr().sqlErrText());
    EXPECT_EQ(tr().execute(QStringLiteral("insert into sucursales (id_sucursal, idf_empresa, "
                                          "sucursal, nombre) values ('900000000004', ?, 'S1', "
                                          "'Central')"),
                           {e}),
              0);
    EXPECT_EQ(tr().execute(QStringLiteral("insert into grupos1 (id_grupo1, idf_empresa, nombre) "
                                          "values ('900000000005', ?, 'Otros')"),
                           {e}),
              0);
    EXPECT_EQ(
        tr().execute(
            QStringLiteral(
                "insert into documentos (id_documento, idf_empresa, abreviatura, nombre, "
                "nombre_corto, color_rgb, forma_que_afecta_iva, signo_contable, base_cxx, "
                "idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_sucursal, idf_grupo1, "
                "inicial_tipo_fiscal, usa_serie, requiere_serie) "
                "values (?, ?, 'OTR', 'Otro tipo', 'FC', 255, '6', -1, 'PB', '900000000003', "
                "'900000000003', '900000000004', '900000000005', 'DTE:FACT', '2', 'S')"),
            {tipo, e}),
        0)
        << qPrintable(tr().sqlErrText());
    // Once committed, the rows survive a later rollback.
    tr().commit();
    if (empresa)
        *empresa = e;
    return tipo;
}

} // namespace tipos
