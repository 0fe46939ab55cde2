// Journal templates (one stored document per company and NIT, or one chosen for the type) and
// the copy of another stored document of the same type. Both only add lines after the present
// ones, scaled to the document's value, rounded to cents, the last one taking what is left of
// the entry's open difference.
#include "documents/w_documentos_contables.h"

#include <algorithm>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/ui/f_pregunta_con_opciones.h"
#include "runtime/core/expression.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/window.h"

namespace {

QString textoDe(const rt::Value& v) {
    return v.isNull() ? QStringLiteral("") : v.toString();
}

rt::Decimal decimalDe(const rt::Value& v) {
    return v.isNull() ? rt::Decimal() : v.toDecimal();
}

// "Formats as 0.00": the scaling leaves such values out.
bool enCeros(const rt::Decimal& d) {
    return d.round(2).isZero();
}

// The ratio of the document's value to the source's; 1 where either one is nothing.
rt::Decimal factorDeEscala(const rt::Decimal& valor, const rt::Value& origen) {
    const rt::Decimal uno(1);
    if (enCeros(valor) || origen.isNull() || enCeros(origen.toDecimal()))
        return uno;
    return valor.div(origen.toDecimal()).value_or(uno);
}

// A stored document's key answered by a modal chooser opened with the document type.
QString elegir(const QString& clase, const QString& tipo) {
    rt::message().stringParm = QString();
    rt::WindowPtr ventana;
    rt::openWithParm(ventana, rt::Value(tipo), clase);
    return rt::message().stringParm.trimmed();
}

// Reads the data object for the stored document; false (after the database's text) when the
// read fails.
bool leer(rt::DataStore& ds, const QString& objeto, rt::Transaction* t, const QString& id) {
    ds.setDataObject(objeto);
    ds.setTransObject(t);
    if (ds.retrieve({rt::Value(id)}) >= 0)
        return true;
    f_mensaje(QStringLiteral("Error de base de datos"), ds.lastError(), 1, 0, 1);
    return false;
}

// The line's cantidad and its one side (the other empty, as a typed line leaves it): debe and
// haber are never negative, and a line whose sign changed keeps no amount on its old side.
void ponerLados(rt::DataWindow* dw_2, long fila, const rt::Decimal& cantidad) {
    const rt::Value vacio = rt::Value::null(rt::Value::Type::Decimal);
    const bool debe = cantidad.sign() > 0;
    dw_2->setItem(fila, QStringLiteral("cantidad"), rt::Value(cantidad));
    dw_2->setItem(fila, QStringLiteral("debe"), debe ? rt::Value(cantidad) : vacio);
    dw_2->setItem(fila, QStringLiteral("haber"), debe ? vacio : rt::Value(-cantidad));
}

// Appends the stored lines of `ds` (d_copia_de_detalles_contables) to the journal, each amount
// the stored one times `factor` rounded to cents; the last appended from the last stored line
// takes the entry's open difference. `descripcion` null keeps each line's own description;
// `saltarPresentes` leaves out lines on accounts the journal already has.
void agregarLineas(rt::DataWindow* dw_2, rt::DataStore& ds, const rt::Decimal& factor,
                   const QString& descripcion, bool saltarPresentes) {
    const long total = ds.rowCount();
    // One repaint at the end, not one per line.
    dw_2->setRedraw(false);
    for (long i = 1; i <= total; ++i) {
        const QString cuenta = textoDe(ds.getItem(i, QStringLiteral("idf_cuenta_contable"))).trimmed();
        const rt::Decimal monto = decimalDe(ds.getItem(i, QStringLiteral("cantidad")));
        if (saltarPresentes && dw_2->rowCount() >= 1 &&
            dw_2->find(QStringLiteral("cuenta_contable='") + rt::escapeForExpression(cuenta) +
                           QStringLiteral("'"),
                       1, std::min(dw_2->rowCount(), 10000L)) > 0)
            continue;
        dw_2->triggerEvent(QStringLiteral("ue_agregar_fila"));
        const long fila = dw_2->rowCount();
        if (fila < 1)
            break;
        dw_2->setItem(fila, QStringLiteral("descripcion"),
                      descripcion.isNull() ? ds.getItem(i, QStringLiteral("descripcion"))
                                           : rt::Value(descripcion));
        dw_2->setItem(fila, QStringLiteral("descripcion_larga"),
                      ds.getItem(i, QStringLiteral("descripcion_larga")));
        dw_2->setItem(fila, QStringLiteral("cuenta_contable"), rt::Value(cuenta));
        dw_2->setItem(fila, QStringLiteral("cuenta"), ds.getItem(i, QStringLiteral("cuenta")));
        dw_2->setItem(fila, QStringLiteral("nombre_de_la_cuenta"),
                      ds.getItem(i, QStringLiteral("nombre_de_la_cuenta")));
        // Cents, so that the stored lines balance to the cent.
        const rt::Decimal escalado = monto.mul(factor).value_or(monto).round(2);
        ponerLados(dw_2, fila, escalado);
        if (i < total)
            continue;
        const auto abierta = dw_2->store().evaluate(QStringLiteral("por_aplicar_cargos"), 1);
        const rt::Decimal diferencia =
            abierta && !abierta->isNull() ? abierta->toDecimal() : rt::Decimal();
        if (diferencia.isZero())
            continue;
        // The last line takes the difference; it may change side, never keep two.
        ponerLados(dw_2, fila, escalado.sub(diferencia).value_or(escalado));
    }
    dw_2->setRedraw(true);
    dw_2->scrollToRow(dw_2->rowCount());
}

} // namespace

void w_documentos_contables::definirEventosPlantillas() {
    on(QStringLiteral("ue_plantilla_guardar"), [this](const rt::Args&) {
        wf_guardar_plantilla();
        return rt::Value();
    });
    on(QStringLiteral("ue_plantilla_aplicar_nit"), [this](const rt::Args&) {
        wf_aplicar_plantilla(QStringLiteral("NIT"));
        return rt::Value();
    });
    on(QStringLiteral("ue_plantilla_aplicar_tipodocumento"), [this](const rt::Args&) {
        wf_aplicar_plantilla(QStringLiteral("TIPODOCUMENTO"));
        return rt::Value();
    });
    // F7 means the NIT's template wherever it is pressed.
    on(QStringLiteral("ue_plantilla_aplicar"), [this](const rt::Args&) {
        wf_aplicar_plantilla(QStringLiteral("NIT"));
        return rt::Value();
    });
    on(QStringLiteral("ue_copiar"), [this](const rt::Args&) {
        wf_copiar();
        return rt::Value();
    });
}

void w_documentos_contables::wf_guardar_plantilla() {
    if (dw_1->rowCount() < 1)
        return;
    const rt::ItemStatus estado = dw_1->getItemStatus(1, 0);
    if (estado == rt::ItemStatus::New || estado == rt::ItemStatus::NewModified) {
        f_mensaje(QStringLiteral("Mensaje"),
                  QStringLiteral("No puedo guardar este documento como plantilla porque no ha "
                                 "sido grabado aún"));
        return;
    }
    const QString documento =
        textoDe(dw_1->getItem(1, QStringLiteral("id_documento_contable"))).trimmed();
    const QString nit = textoDe(dw_1->getItem(1, QStringLiteral("nit")));
    if (nit.isEmpty()) {
        f_mensaje(QStringLiteral("Mensaje"),
                  QStringLiteral("No puedo guardar este documento como plantilla porque no "
                                 "tiene NIT"));
        return;
    }
    rt::Transaction* t = transaccion();
    if (!t)
        return;
    rt::Value cuantas;
    if (t->selectInto(QStringLiteral("select count(*) from plantillas_nit "
                                     "where idf_empresa = ? and nit = ?"),
                      {rt::Value(gs_id_empresa), rt::Value(nit)}, {&cuantas}) != 0)
        cuantas = rt::Value();
    QString hecho;
    int rc = 0;
    if (cuantas.isNull() || cuantas.toLongLong() == 0) {
        rc = t->execute(QStringLiteral("insert into plantillas_nit "
                                       "(idf_empresa, nit, idf_documento_contable) values (?, ?, ?)"),
                        {rt::Value(gs_id_empresa), rt::Value(nit), rt::Value(documento)});
        hecho = QStringLiteral("He creado una plantilla en base a este documento para el NIT [") +
                nit + QStringLiteral("] ");
    } else {
        if (f_pregunta_con_opciones(
                QStringLiteral("Ha solicitado mantener este documento como plantilla, pero ya "
                               "tiene otro definido. ¿Está seguro que este documento se "
                               "convertirá en la plantilla de [") +
                    nit + QStringLiteral("]"),
                QStringLiteral("Si"), QStringLiteral("No"), 2) != 1)
            return;
        rc = t->execute(QStringLiteral("update plantillas_nit set idf_documento_contable = ? "
                                       "where idf_empresa = ? and nit = ?"),
                        {rt::Value(documento), rt::Value(gs_id_empresa), rt::Value(nit)});
        hecho = QStringLiteral("He cambiado la plantilla para el NIT [") + nit +
                QStringLiteral("]");
    }
    // The record stands on its own: kept now, not left for the document's next save.
    if (rc != 0 || !t->commit()) {
        const QString error = t->sqlErrText();
        t->rollback();
        f_mensaje(QStringLiteral("Alerta"),
                  QStringLiteral("No pude cambiar la plantilla. El error es ") + error);
        return;
    }
    f_mensaje(QStringLiteral("Alerta"), hecho);
}

int w_documentos_contables::wf_aplicar_plantilla(const QString& modo) {
    if (dw_1->rowCount() != 1)
        return -1;
    rt::Decimal valor = decimalDe(dw_1->getItem(1, QStringLiteral("valor")));
    // A value still being typed counts when it is a positive number other than the stored one.
    if (dw_1->getColumnName() == QLatin1String("valor")) {
        const auto escrito = rt::Decimal::parse(dw_1->getText());
        if (escrito && escrito->sign() > 0 && escrito->round(2) != valor.round(2))
            valor = escrito->round(2);
    }
    const QString nit = textoDe(dw_1->getItem(1, QStringLiteral("nit")));
    rt::Transaction* t = transaccion();
    QString plantilla;
    if (modo.toUpper() == QLatin1String("NIT")) {
        if (nit.isEmpty()) {
            f_mensaje(QStringLiteral("Alerta"),
                      QStringLiteral("No puedo aplicar plantilla para documentos cuando no se ha "
                                     "ingresado el NIT"));
            return -1;
        }
        rt::Value id;
        if (t && t->selectInto(QStringLiteral("select idf_documento_contable from plantillas_nit "
                                              "where idf_empresa = ? and nit = ?"),
                               {rt::Value(gs_id_empresa), rt::Value(nit)}, {&id}) == 0)
            plantilla = textoDe(id).trimmed();
        if (plantilla.isEmpty()) {
            f_mensaje(QStringLiteral("Mensaje"),
                      QStringLiteral("No encuentro plantilla para el NIT [") + nit +
                          QStringLiteral("]"));
            return -1;
        }
    } else {
        plantilla = elegir(QStringLiteral("w_seleccion_de_plantilla"), is_tipo_documento);
        if (plantilla.isEmpty())
            return -1;
    }
    rt::DataStore lineas;
    if (!leer(lineas, QStringLiteral("d_copia_de_detalles_contables"), t, plantilla))
        return -1;
    if (lineas.rowCount() < 1) {
        f_mensaje(QStringLiteral("Alerta"), QStringLiteral("El documento plantilla no tiene detalles"));
        return -1;
    }
    const rt::Value valorPlantilla = lineas.getItem(1, QStringLiteral("valor"));
    // Closing the question without an answer is taken as its default, "No".
    const int respuesta =
        f_pregunta_con_opciones(QStringLiteral("Sobre aplicar la plantilla. ¿Está seguro que "
                                               "desea hacerlo?"),
                                QStringLiteral("Si"), QStringLiteral("No"), 2);
    if (respuesta == 2 || respuesta == 0)
        return -1;
    agregarLineas(dw_2, lineas, factorDeEscala(valor, valorPlantilla),
                  wf_descripcion_de_linea(nit, 2), true);
    return 1;
}

void w_documentos_contables::wf_copiar() {
    if (dw_1->rowCount() != 1)
        return;
    // Taken once: a copied header value does not change the scale of the copied lines.
    const rt::Decimal valor = decimalDe(dw_1->getItem(1, QStringLiteral("valor")));
    const QString origen = elegir(QStringLiteral("w_seleccion_de_documento"), is_tipo_documento);
    if (origen.isEmpty())
        return;
    rt::Transaction* t = transaccion();
    rt::DataStore ds;
    if (f_mensaje(QStringLiteral("Sobre copiar..."),
                  QStringLiteral("¿Desea copiar el encabezado del documento?"), 3, 4, 2) == 1) {
        if (!leer(ds, QStringLiteral("d_documentos_contables_encabezado"), t, origen))
            return;
        if (ds.rowCount() >= 1) {
            static const char* const textos[] = {
                "nit",         "nombre",     "tipo_fiscal", "serie",      "numero",
                "librado",     "nit_cxx",    "descripcion", "referencia", "comentario",
                "idf_moneda",  "importacion_o_exportacion", "sucursal",   "idf_sucursal"};
            static const char* const numeros[] = {
                "tasa_de_cambio", "valor",         "retencion_isr", "otros_impuestos",
                "bienes",         "servicios",     "importaciones", "exportaciones",
                "combustibles",   "galoness",      "galonesr",      "galonesd",
                "galoneso",       "idps",          "idpr",          "idpd",
                "idpo"};
            for (const char* c : textos) {
                const QString columna = QString::fromLatin1(c);
                const rt::Value v = ds.getItem(1, columna);
                dw_1->setItem(1, columna,
                              v.isNull() ? rt::Value::null(rt::Value::Type::String)
                                         : rt::Value(v.toString()));
            }
            for (const char* c : numeros) {
                const QString columna = QString::fromLatin1(c);
                const rt::Value v = ds.getItem(1, columna);
                dw_1->setItem(1, columna,
                              v.isNull() ? rt::Value::null(rt::Value::Type::Decimal)
                                         : rt::Value(v.toDecimal()));
            }
        }
    }
    if (!leer(ds, QStringLiteral("d_copia_de_detalles_contables"), t, origen))
        return;
    const rt::Value valorOrigen =
        ds.rowCount() >= 1 ? ds.getItem(1, QStringLiteral("valor")) : rt::Value();
    agregarLineas(dw_2, ds, factorDeEscala(valor, valorOrigen), QString(), false);
}
