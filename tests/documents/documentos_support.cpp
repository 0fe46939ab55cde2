/*
 * Fixture code that puts a document window on the demo books and fills it with data for the tests.
 * SetUp prepares the class registry and the account format, then abrir scripts the two choosers,
 * opens the window and keeps it in w, which nuevoDocumento, agregarLinea and documentoGuardado
 * dereference, so abrir must have succeeded before them. nuevoDocumento and agregarLinea work on
 * the window's buffers, while documentoGuardado and contar go to the database through the
 * transaction of tr(). The small look-ups turn readable codes into the demo company's keys.
 */
#include "tests/documents/documentos_support.h"

#include "companion/core/documentos.h"

#include "companion/core/demo_database.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "libs/tvqwin02/register_classes.h"
#include "runtime/core/decimal.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/registry.h"

namespace documentos_support {

void DocumentosTest::SetUp() {
    DemoBooksTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // queries below would run on books that were not prepared.
    if (HasFatalFailure())
        return;
    // The static initializer runs once per process, however many tests use the fixture, so the
    // classes are registered a single time.
    static const bool registered = [] {
        tvqwin02::register_classes();
        return true;
    }();
    (void)registered;
    // Read again for every test because the global outlives the fixture and the value depends on
    // the demo company.
    gs_formato_cuenta = scalar("select formato_cuenta from empresas where id_empresa = ?", {demo})
                            .toString();
}

long DocumentosTest::contar(const QString& sql, const QList<rt::Value>& params) {
    // A fresh snapshot: what another transaction committed is seen.
    tr().commit();
    // The value is taken before the second commit, which ends the transaction the query itself
    // began. A null result comes back as -1, so it can't be mistaken for a count of 0.
    const rt::Value v = scalar(sql, params);
    tr().commit();
    return v.isNull() ? -1 : long(v.toLongLong());
}

QString DocumentosTest::periodo(int correlativo) {
    return scalar("select pm.id_periodo_mensual from periodos_mensuales pm "
                  "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                  "where pa.idf_empresa = ? and pa.ano = '2024' and pm.correlativo = ?",
                  {demo, correlativo})
        .toString()
        .trimmed();
}

QString DocumentosTest::tipo(const QString& abreviatura) {
    return scalar("select id_documento from documentos where idf_empresa = ? and abreviatura = ?",
                  {demo, abreviatura})
        .toString()
        .trimmed();
}

QString DocumentosTest::cuenta(const QString& codigo) {
    return scalar("select id_cuenta_contable from cuentas_contables "
                  "where idf_empresa = ? and cuenta = ?",
                  {demo, codigo})
        .toString()
        .trimmed();
}

w_documentos_contables* DocumentosTest::abrir(int correlativo, const QString& abreviatura) {
    // Both keys are looked up before the window opens and captured by value, so the choosers'
    // handlers run no query in the middle of the opening.
    const QString p = periodo(correlativo);
    const QString t = tipo(abreviatura);
    responses.on("w_seleccion_periodo_de_trabajo",
                 [p](rt::Window* v) { rt::closeWithReturn(v, rt::Value(p)); });
    responses.on("w_seleccion_tipo_de_documento",
                 [t](rt::Window* v) { rt::closeWithReturn(v, rt::Value(t)); });
    rt::WindowPtr var;
    // Clears what an earlier window may have left in the shared message object, so the document
    // window doesn't open with a stale parameter.
    rt::message().stringParm = QString();
    rt::open(var, "w_documentos_contables");
    rt::test::processPosted();
    w = dynamic_cast<w_documentos_contables*>(var.data());
    // w is a QPointer: it turns null if the window is destroyed, and a window that exists but is
    // closed is also reported as null.
    return w && w->isOpen() ? w.data() : nullptr;
}

void DocumentosTest::nuevoDocumento(const QString& descripcion) {
    w->triggerEvent("ue_nuevo");
    rt::test::processPosted();
    w->dw_1->setItem(1, "descripcion", rt::Value(descripcion));
}

long DocumentosTest::agregarLinea(const QString& codigo, const char* debe, const char* haber) {
    const long fila = w->dw_2->triggerEvent("ue_agregar_fila").toInt();
    // Rows count from 1, so a lower result means that no row was added; it goes back to the caller
    // untouched.
    if (fila < 1)
        return fila;
    w->dw_2->setItem(fila, "cuenta_contable", rt::Value(cuenta(codigo)));
    w->dw_2->setItem(fila, "cuenta", rt::Value(codigo));
    // A null pointer becomes a null Decimal, not zero. The text must be a valid number, because
    // the parse result is dereferenced unchecked.
    const auto valor = [](const char* t) {
        return t ? rt::Value(*rt::Decimal::parse(QString::fromLatin1(t)))
                 : rt::Value::null(rt::Value::Type::Decimal);
    };
    w->dw_2->setItem(fila, "debe", valor(debe));
    w->dw_2->setItem(fila, "haber", valor(haber));
    // Debit minus credit, set only when both sides are given: "0" and "40" give -40, while "5" and
    // nullptr leave cantidad as the new row had it.
    if (debe && haber)
        w->dw_2->setItem(fila, "cantidad",
                         rt::Value(*rt::Decimal::parse(debe)->sub(*rt::Decimal::parse(haber))));
    return fila;
}

QString DocumentosTest::documentoGuardado(const QString& descripcion, int lineas,
                                          int aplicaciones) {
    const QString id = f_nueva_llave(&tr());
    tr().execute("insert into documentos_contables (id_documento_contable, idf_documento, "
                 "idf_periodo_mensual, fecha, descripcion, valor, secuencia) "
                 "values (?, ?, ?, ?, ?, 100, ?)",
                 {id, w->is_tipo_documento, w->is_id_periodo_mensual, QDate(2024, 7, 15),
                  descripcion, qint64(f_numero_de_asiento(w->is_id_periodo_mensual, &tr()))});
    // Even lines debit 100 to 610103001 and odd ones credit 100 to 110102001. Two lines therefore
    // balance; an odd count leaves a debit of 100 over.
    for (int i = 0; i < lineas; ++i)
        tr().execute("insert into detalles_de_diario (id_detalle_de_diario, "
                     "idf_documento_contable, idf_cuenta_contable, debe, haber, cantidad, "
                     "marca_de_tiempo) values (?, ?, ?, ?, ?, ?, '2407150000000.000')",
                     {f_nueva_llave(&tr()), id, cuenta(i % 2 ? "110102001" : "610103001"),
                      rt::Decimal(i % 2 ? 0 : 100), rt::Decimal(i % 2 ? 100 : 0),
                      rt::Decimal(i % 2 ? -100 : 100)});
    // The applied document is the lowest key other than the new one, so the books must already
    // hold another document or the subquery yields null.
    for (int i = 0; i < aplicaciones; ++i)
        tr().execute("insert into aplicaciones (id_aplicacion, idf_documento_aplicacion, "
                     "idf_documento_aplicado, cxx, cantidad_aplicacion, tasa_de_cambio, valor) "
                     "values (?, ?, (select min(id_documento_contable) from documentos_contables "
                     "where id_documento_contable <> ?), '1', 50, 1, 50)",
                     {f_nueva_llave(&tr()), id, id});
    EXPECT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
    return id;
}

} // namespace documentos_support
