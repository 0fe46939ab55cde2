/*
 * Writes the mirror of a stored document and links the original to it. f_revertir_documento first
 * locks the original, then checks its state, both months and its lines, and only then takes a key
 * and a number, copies header and lines inside the database, sets the link and commits. Each
 * refusal after the first null check passes through rechazo, which rolls back. A line with debe
 * 100 and haber 0 is mirrored as debe 0, haber 100 and cantidad -100.
 */
#include "companion/core/reversion_de_documentos.h"

#include <QDate>

#include "companion/core/documentos.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/periodos.h"
#include "runtime/core/value.h"
#include "runtime/db/transaction.h"

namespace {

// The rollback also releases the lock on the original. It covers all of t, so work the caller left
// pending there is lost on a refusal, just as it would be committed on success.
ReversionDeDocumento rechazo(rt::Transaction* t, const QString& texto) {
    t->rollback();
    ReversionDeDocumento r;
    r.error = texto;
    return r;
}

ReversionDeDocumento errorDeBase(rt::Transaction* t, const QString& que) {
    // The error text is read before rechazo rolls back, since the rollback is a database call of
    // its own and could replace it.
    const QString texto = f_texto_del_error(t->sqlErrText());
    return rechazo(t, que + QStringLiteral(":\n") + texto);
}

} // namespace

ReversionDeDocumento f_revertir_documento(rt::Transaction* t, const QString& id_empresa,
                                          const QString& id_documento,
                                          const QString& id_periodo_destino,
                                          const QString& usuario) {
    // Without a transaction there is nothing to roll back, so this refusal fills r itself instead
    // of calling rechazo.
    ReversionDeDocumento r;
    if (!t) {
        r.error = QStringLiteral("No hay conexión con la base de datos.");
        return r;
    }
    // The original is locked first: a second station reversing it waits here and then finds
    // it reversed, or fails on the conflict; either way it writes nothing.
    rt::Value estado, anulacion, fecha, periodo_original;
    // The company is part of the condition, so a document of another company finds no row and is
    // refused as a foreign one. The lock lasts until the commit or rollback at the end of this
    // function.
    const int leido = t->selectInto(
        QStringLiteral("select estado_del_documento, idf_documento_anulacion, fecha, "
                       "idf_periodo_mensual from documentos_contables "
                       "where id_documento_contable = ? and idf_empresa = ? with lock"),
        {rt::Value(id_documento), rt::Value(id_empresa)},
        {&estado, &anulacion, &fecha, &periodo_original});
    // selectInto answers a negative number on failure, 100 when there is no row and 0 when one was
    // read; the first two need different words for the user.
    if (leido < 0)
        return errorDeBase(t, QStringLiteral("No se pudo leer el documento"));
    if (leido == 100)
        return rechazo(t, QStringLiteral("El documento no es de la empresa seleccionada."));
    if (estado.toString().trimmed() == QLatin1String("2"))
        return rechazo(t, QStringLiteral("El documento está anulado; no se puede revertir."));
    // This column is what the update at the end fills. Because it is read under the lock, two
    // stations cannot both find it empty and each write a mirror.
    if (!anulacion.isNull() && !anulacion.toString().trimmed().isEmpty())
        return rechazo(t, QStringLiteral("El documento ya fue revertido; no se puede revertir "
                                         "dos veces."));

    // The original carries the link to its mirror, and a closed month takes no write.
    rt::Value original_abierto;
    // Only a failure is caught here; a missing month is left to the next test, which goes on only
    // with an "S".
    if (t->selectInto(QStringLiteral("select periodo_abierto from periodos_mensuales "
                                     "where id_periodo_mensual = ?"),
                      {periodo_original}, {&original_abierto}) < 0)
        return errorDeBase(t, QStringLiteral("No se pudo leer el periodo del documento"));
    if (original_abierto.toString().trimmed() != QLatin1String("S"))
        return rechazo(t, QStringLiteral("El documento está en un periodo cerrado; ábralo para "
                                         "revertir el documento."));

    rt::Value abierto, mes, siguiente;
    // A month carries no company of its own in this query; the join to its year supplies it.
    // siguiente is computed by the database as the start of the following month and serves below
    // as an exclusive upper bound.
    const int periodo = t->selectInto(
        QStringLiteral("select pm.periodo_abierto, pm.mes, dateadd(1 month to pm.mes) "
                       "from periodos_mensuales pm "
                       "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                       "where pm.id_periodo_mensual = ? and pa.idf_empresa = ?"),
        {rt::Value(id_periodo_destino), rt::Value(id_empresa)}, {&abierto, &mes, &siguiente});
    if (periodo < 0)
        return errorDeBase(t, QStringLiteral("No se pudo leer el periodo"));
    if (periodo == 100)
        return rechazo(t, QStringLiteral("El periodo elegido no es de la empresa seleccionada."));
    // The destination month is tested apart from the original's because they may differ, and both
    // take a write: the mirror goes into one, the link into the other.
    if (abierto.toString().trimmed() != QLatin1String("S"))
        return rechazo(t, QStringLiteral("El periodo elegido está cerrado. Elija un periodo "
                                         "abierto para la reversión."));

    rt::Value lineas;
    // count(*) gives a row even when there are no lines, so any answer but 0 is a failure, and an
    // empty document shows up as a count of zero.
    if (t->selectInto(QStringLiteral("select count(*) from detalles_de_diario "
                                     "where idf_documento_contable = ?"),
                      {rt::Value(id_documento)}, {&lineas}) != 0)
        return errorDeBase(t, QStringLiteral("No se pudieron leer los detalles"));
    if (lineas.toLongLong() == 0)
        return rechazo(t, QStringLiteral("El documento no tiene detalles contables que "
                                         "revertir."));

    // The mirror's date lies in its month: the original's when it does, else the month's
    // first day.
    QDate dia = mes.toDate();
    const QDate original = fecha.toDate();
    // An original of 15 March keeps that date when reversed in March, but is dated 1 April when
    // reversed in April. An invalid original date also falls back to the first day.
    if (original.isValid() && original >= mes.toDate() && original < siguiente.toDate())
        dia = original;

    // Key and number are taken only after all the checks have passed, so a refused reversal asks
    // for neither.
    const QString llave = f_nueva_llave(t);
    if (llave.isEmpty())
        return errorDeBase(t, QStringLiteral("No se pudo obtener la llave del documento"));
    // The number belongs to the destination month, not to the original's. It is requested through
    // t, so it is worked out in the same transaction that inserts the mirror; zero or less counts
    // as failure.
    const long numero = f_numero_de_asiento(id_periodo_destino, t);
    if (numero <= 0)
        return errorDeBase(t, QStringLiteral("No se pudo obtener el número de asiento del "
                                             "periodo"));
    // The parties, number and total go with the mirror; the tax breakdown does not, so the
    // tax books do not count the same invoice twice.
    if (t->execute(
            QStringLiteral(
                "insert into documentos_contables (id_documento_contable, idf_empresa, "
                "idf_documento, idf_periodo_mensual, fecha, fecha_de_operacion, usuario, "
                "estado_del_documento, serie, numero, secuencia, nit, nombre, librado, "
                "descripcion, referencia, comentario, idf_moneda, tasa_de_cambio, valor, "
                "idf_sucursal, nit_cxx, nit2_cxx, version_cxx, idf_cuenta_cuadratica) "
                "select ?, idf_empresa, idf_documento, ?, ?, current_timestamp, ?, '1', serie, "
                "numero, ?, nit, nombre, librado, "
                "cast(left('Reversión de ' || coalesce(descripcion, ''), 250) as varchar(250)), "
                "referencia, comentario, idf_moneda, tasa_de_cambio, valor, idf_sucursal, "
                "nit_cxx, nit2_cxx, version_cxx, idf_cuenta_cuadratica "
                "from documentos_contables where id_documento_contable = ?"),
            {rt::Value(llave), rt::Value(id_periodo_destino), rt::Value(dia), rt::Value(usuario),
             rt::Value(qlonglong(numero)), rt::Value(id_documento)}) != 0)
        return errorDeBase(t, QStringLiteral("No se pudo escribir la reversión"));
    // Each line mirrored: debe and haber swapped, so its amount (debe - haber) changes sign.
    if (t->execute(
            QStringLiteral("insert into detalles_de_diario (id_detalle_de_diario, "
                           "idf_documento_contable, idf_cuenta_contable, descripcion, "
                           "descripcion_larga, debe, haber, cantidad, marca_de_tiempo) "
                           "select lpad(gen_id(gen_llaves, 1), 12, '0'), ?, idf_cuenta_contable, "
                           "descripcion, descripcion_larga, coalesce(haber, 0), coalesce(debe, 0), "
                           "coalesce(haber, 0) - coalesce(debe, 0), marca_de_tiempo "
                           "from detalles_de_diario where idf_documento_contable = ? "
                           "order by marca_de_tiempo, id_detalle_de_diario"),
            {rt::Value(llave), rt::Value(id_documento)}) != 0)
        return errorDeBase(t, QStringLiteral("No se pudieron escribir los detalles de la "
                                             "reversión"));
    // The link comes after the inserts, when the document it names exists. If it fails, the
    // rollback removes the mirror too, so no reversal stays behind that its original does not know
    // of.
    if (t->execute(QStringLiteral("update documentos_contables set idf_documento_anulacion = ? "
                                  "where id_documento_contable = ?"),
                   {rt::Value(llave), rt::Value(id_documento)}) != 0)
        return errorDeBase(t, QStringLiteral("No se pudo marcar el documento como revertido"));
    // A failed commit also ends in a rollback, which frees the lock and leaves the original open
    // to another try.
    if (!t->commit())
        return errorDeBase(t, QStringLiteral("No se pudo confirmar la reversión"));
    // Filled only after the commit, so a result with id_reversion set stands for a stored mirror
    // and its error is empty.
    r.id_reversion = llave;
    r.secuencia = numero;
    return r;
}
