#include "dialogs/w_elegir_tipo_de_documento.h"

w_elegir_tipo_de_documento::w_elegir_tipo_de_documento()
    : w_seleccion_base(QStringLiteral("w_elegir_tipo_de_documento"),
                       QStringLiteral("Importar un tipo de documento"),
                       QStringLiteral("d_w_elegir_tipo_de_documento"),
                       QStringLiteral("respuesta")) {}

// Every company's types are offered: the list takes no argument.
QList<rt::Value> w_elegir_tipo_de_documento::argumentos(const QString&) const {
    return {};
}
