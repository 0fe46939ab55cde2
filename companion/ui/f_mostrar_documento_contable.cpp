/*
 * Turns a document key into the window that suits it. One query both proves that the document
 * belongs to the selected company and reads whether its month is open. That flag then picks the
 * entry window or the printout, each opened inside the main frame when there is one. A blank key,
 * a failed read and an unknown document all end in -1 before any window is opened.
 */
#include "companion/ui/f_mostrar_documento_contable.h"

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/message.h"
#include "shell/w_torvenalpc_frame.h"

int f_mostrar_documento_contable(const QString& id_documento_contable) {
    const QString id = id_documento_contable.trimmed();
    if (id.isEmpty())
        return -1;
    // Only a document of the selected company is shown; its month's state says how.
    rt::Transaction* t = f_transaccion_principal();
    rt::Value abierto;
    // Without a transaction rc is -1, so a missing connection and a failed read share the branch
    // below. The inner join also means a document whose monthly period row is absent counts as not
    // found, and coalesce turns a null state into 'N', which leads to the printout.
    const int rc =
        t ? t->selectInto(QStringLiteral("select coalesce(pm.periodo_abierto, 'N') from "
                                         "documentos_contables dc join periodos_mensuales pm on "
                                         "pm.id_periodo_mensual = dc.idf_periodo_mensual where "
                                         "dc.id_documento_contable = ? and dc.idf_empresa = ?"),
                          {rt::Value(id), rt::Value(gs_id_empresa)}, {&abierto})
          : -1;
    if (rc < 0) {
        f_mensaje(QStringLiteral("Documento contable"),
                  QStringLiteral("No se pudo leer el documento «%1»: %2")
                      .arg(id, t ? t->sqlErrText() : QStringLiteral("no hay conexión")),
                  1, 0, 1);
        return -1;
    }
    if (rc == 100) {
        f_mensaje(QStringLiteral("Documento contable"),
                  QStringLiteral("El documento «%1» no es un documento de la empresa "
                                 "seleccionada.")
                      .arg(id),
                  0, 0, 1);
        return -1;
    }
    // Anything but "S" falls through to the printout.
    if (abierto.toString().trimmed() == QLatin1String("S")) {
        // The entry sheet reads the document id from the message object when it opens.
        rt::message().stringParm = id;
        if (w_torvenalpc_frame* frame = f_frame())
            return frame->wf_abrir_ventana(QStringLiteral("w_documentos_contables"));
        rt::WindowPtr w;
        return rt::open(w, QStringLiteral("w_documentos_contables"));
    }
    const rt::Value parametro(id);
    rt::WindowPtr w;
    if (gw_frame)
        return rt::openSheetWithParm(w, parametro, QStringLiteral("wr_documento_contable"),
                                     gw_frame.data());
    return rt::openWithParm(w, parametro, QStringLiteral("wr_documento_contable"));
}
