/*
 * Sets up the ancestor's maintenance window for document origins: its data object, columns and
 * messages, plus the events that retrieve and insert rows. Retrieval is limited to the selected
 * company, and inserted rows receive that same company.
 */
#include "periods/w_origenes_de_documentos.h"

#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "companion/core/periodos.h"
#include "runtime/dw/datawindow.h"

w_origenes_de_documentos::w_origenes_de_documentos() {
    setClassName(QStringLiteral("w_origenes_de_documentos"));
    setTitle(QStringLiteral("Orígenes de documentos"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_origenes_de_documentos"));

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_configurar_dw(dw_1, QStringLiteral("nombre_corto"));
        wf_configurar_columnas(QStringLiteral("nombre_corto"), QStringLiteral("sistema"));
        wf_configurar_mensajes(QStringLiteral("el origen de documentos"), QStringLiteral("nombre"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        dw_1->retrieve({rt::Value(gs_id_empresa)});
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_insertar"), [this](const rt::Args&) {
        // Key and company are set as column initial values, so this must precede wf_insertar_fila.
        // A new key is drawn on each insert; otherwise the next row would start with the previous
        // one's.
        const QString llave = f_nueva_llave(transaccion());
        dw_1->modify(QStringLiteral("id_origen_de_documento.initial='") +
                     f_texto_para_modify(llave) + QStringLiteral("'"));
        dw_1->modify(QStringLiteral("idf_empresa.initial='") + f_texto_para_modify(gs_id_empresa) +
                     QStringLiteral("'"));
        return rt::Value(int(wf_insertar_fila()));
    });
}
