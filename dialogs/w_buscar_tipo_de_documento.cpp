/*
 * Passes the selection base a class name, title, data object and column name, adding no behaviour
 * of its own.
 */
#include "dialogs/w_buscar_tipo_de_documento.h"

w_buscar_tipo_de_documento::w_buscar_tipo_de_documento()
    : w_seleccion_base(QStringLiteral("w_buscar_tipo_de_documento"),
                       QStringLiteral("Búsqueda de tipo de documento"),
                       QStringLiteral("d_w_seleccion_tipo_documento"),
                       QStringLiteral("id_documento")) {}
