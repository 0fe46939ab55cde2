/*
 * Hands the related-records base its class name, title and data object; the rest of its behaviour
 * is inherited.
 */
#include "dialogs/w_documentos_relacionados_detalle.h"

w_documentos_relacionados_detalle::w_documentos_relacionados_detalle()
    : w_relacionados_base(QStringLiteral("w_documentos_relacionados_detalle"),
                          QStringLiteral("Documentos relacionados con el detalle contable"),
                          QStringLiteral("d_w_documentos_relacionados_detalle")) {}
