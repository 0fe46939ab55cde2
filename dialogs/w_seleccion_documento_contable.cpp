#include "dialogs/w_seleccion_documento_contable.h"

#include "companion/core/globals.h"

w_seleccion_documento_contable::w_seleccion_documento_contable()
    : w_seleccion_base(QStringLiteral("w_seleccion_documento_contable"),
                       QStringLiteral("Selección de documento"),
                       QStringLiteral("d_w_seleccion_documento_contable"),
                       QStringLiteral("id_documento_contable")) {}

QList<rt::Value> w_seleccion_documento_contable::argumentos(const QString& parametro) const {
    return {rt::Value(parametro.isEmpty() ? gs_id_empresa : parametro)};
}
