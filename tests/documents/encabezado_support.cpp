/*
 * Helpers that act on the header of an open document window as a user would and read back the
 * outcome. nuevo must succeed first, since the others use the window and its row 1. A test queues
 * its answers with opcion, types with escribir, and then reads the header through valor or a
 * journal line through linea. Questions that really appear are logged in preguntas and
 * opciones_por_defecto, and guardado writes the earlier documents straight to the database.
 */
#include "tests/documents/encabezado_support.h"

#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "runtime/core/decimal.h"
#include "runtime/db/transaction.h"
#include "runtime/test/drivers.h"

namespace encabezado_support {

void EncabezadoTest::SetUp() {
    DocumentosTest::SetUp();
    if (HasFatalFailure())
        return;
    // The company's own NIT, which a test can type to provoke the question about it.
    gs_nit_empresa = QStringLiteral("5829417-1");
    gs_moneda_empresa = QStringLiteral("GTQ");
    // Class statics keep their value from one test to the next, so both go back to a known state
    // here.
    w_documentos_contables::ss_columna_del_total = QString();
    w_documentos_contables::sb_sugerencia_f5 = true;
}

bool EncabezadoTest::nuevo(const QString& abreviatura, int mes) {
    if (!abrir(mes, abreviatura))
        return false;
    w->triggerEvent("ue_nuevo");
    rt::test::processPosted();
    return w->dw_1->rowCount() == 1;
}

int EncabezadoTest::escribir(const QString& columna, const QString& texto) {
    w->dw_1->setRow(1);
    w->dw_1->setColumn(columna);
    // A text the field won't take is reported as a failure and returns 0, distinct from the -1 of
    // a refused validation.
    if (w->dw_1->setText(texto) != 1) {
        ADD_FAILURE() << "No se puede escribir en " << columna.toStdString();
        return 0;
    }
    const int rc = w->dw_1->acceptText();
    rt::test::processPosted();
    // A refused text stays in the field; the user takes it back before going on.
    if (rc != 1 && w->dw_1->rowCount() >= 1)
        w->dw_1->setItem(1, columna, w->dw_1->getItem(1, columna));
    return rc;
}

void EncabezadoTest::opcion(int n) {
    // The handler runs when the question opens, so the two lists record what was asked and not
    // what was queued. An answer left unused shows up as a shorter preguntas.
    responses.on("w_mas_o_menos", [this, n](rt::Window* v) {
        auto* m = static_cast<w_mas_o_menos*>(v);
        preguntas << m->dw_1->getItem(1, "Titulo").toString();
        opciones_por_defecto << m->dw_1->getItem(1, "Opcion").toString().toInt();
        if (n > 0)
            m->wf_elegir_opcion(QString::number(n));
        rt::close(v);
    });
}

QString EncabezadoTest::valor(const QString& columna) {
    const rt::Value v = w->dw_1->getItem(1, columna);
    return v.isNull() ? QStringLiteral("(null)") : v.toString().trimmed();
}

QString EncabezadoTest::linea(const QString& codigo) {
    const long fila =
        w->dw_2->find("cuenta_contable='" + cuenta(codigo) + "'", 1, w->dw_2->rowCount());
    if (fila < 1)
        return QStringLiteral("(ninguna)");
    const rt::Value c = w->dw_2->getItem(fila, "cantidad");
    // Two decimals give a fixed text to compare with; a quantity that can't be rescaled reads as
    // the default Decimal.
    return c.isNull() ? QStringLiteral("(null)")
                      : c.toDecimal().rescaled(2).value_or(rt::Decimal()).toString();
}

QString EncabezadoTest::guardado(const QString& abreviatura, const QString& forma,
                                 const QString& serie, const QString& numero, const QString& nit) {
    const QString id = f_nueva_llave(&tr());
    // A null QString stores a null series or NIT, while an empty one is stored as empty text. The
    // document falls in July 2024.
    tr().execute("insert into documentos_contables (id_documento_contable, idf_empresa, "
                 "idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, "
                 "forma_que_afecta_iva, valor) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 10)",
                 {id, demo, tipo(abreviatura), periodo(7), QDate(2024, 7, 10),
                  serie.isNull() ? rt::Value::null(rt::Value::Type::String) : rt::Value(serie),
                  numero, nit.isNull() ? rt::Value::null(rt::Value::Type::String) : rt::Value(nit),
                  forma});
    EXPECT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
    return id;
}

} // namespace encabezado_support
