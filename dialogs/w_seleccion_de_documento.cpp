/*
 * Fits the base picker to the documents of one type. The public constructor delegates to the
 * protected one, which fixes the key column and the width, so a derived chooser supplies only its
 * names and data object.
 */
#include "dialogs/w_seleccion_de_documento.h"

#include "companion/core/globals.h"

w_seleccion_de_documento::w_seleccion_de_documento()
    : w_seleccion_de_documento(QStringLiteral("w_seleccion_de_documento"),
                               QStringLiteral("Selección de documento a copiar"),
                               QStringLiteral("d_w_seleccion_de_documento")) {}

w_seleccion_de_documento::w_seleccion_de_documento(const QString& className,
                                                   const QString& title,
                                                   const QString& dataObject)
    : w_seleccion_base(className, title, dataObject, QStringLiteral("id_documento_contable")) {
    // Wide enough for the whole row, value included.
    widget()->resize(920, 480);
}

// The company comes first and the type second; a derived chooser's data object has to accept the
// same two.
QList<rt::Value> w_seleccion_de_documento::argumentos(const QString& parametro) const {
    return {rt::Value(gs_id_empresa), rt::Value(parametro)};
}
