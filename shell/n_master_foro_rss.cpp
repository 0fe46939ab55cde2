/*
 * Reads a feed with a local reader, copies the outcome into the shared record and only then
 * triggers the record's event, so the handler finds every field filled. of_recuperar returns 1 in
 * every case; success or failure is told by the record alone.
 */
#include "shell/n_master_foro_rss.h"

#include "companion/core/n_lector_web.h"
#include "shell/nvo_share_foro_rss.h"

namespace {
// Shared by all instances; when set, it is called after the time-outs are set and before the read.
void (*readerObserver)(n_lector_web&) = nullptr;
}

n_master_foro_rss::n_master_foro_rss() {
    setClassName(QStringLiteral("n_master_foro_rss"));
}

void n_master_foro_rss::setReaderObserver(void (*observer)(n_lector_web&)) {
    readerObserver = observer;
}

int n_master_foro_rss::of_set_compartido(nvo_share_foro_rss* compartido) {
    inv_compartido = compartido;
    return 1;
}

int n_master_foro_rss::of_recuperar(const QString& direccion) {
    if (!inv_compartido)
        return 1;
    n_lector_web lector;
    lector.of_set_tiempos(0, 120000, 120000, 60000);
    if (readerObserver)
        readerObserver(lector);
    QPointer<nvo_share_foro_rss> registro = inv_compartido;
    QString contenido;
    const int resultado = lector.of_leer(direccion, contenido);
    // The window may have gone while the feed was read.
    if (!registro)
        return 1;
    registro->is_contenido = contenido;
    registro->ii_resultado = resultado;
    if (resultado < 0) {
        registro->ii_codigo_error = int(lector.il_error);
        registro->is_mensaje_error = lector.is_error;
    } else {
        // Clears what an earlier failed read left in the same record.
        registro->ii_codigo_error = 0;
        registro->is_mensaje_error = QStringLiteral("");
    }
    if (registro->iw_destino && registro->iw_destino->isOpen())
        registro->iw_destino->triggerEvent(registro->is_evento);
    return 1;
}
