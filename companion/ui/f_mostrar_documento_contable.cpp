#include "companion/ui/f_mostrar_documento_contable.h"

#include "companion/core/globals.h"
#include "runtime/ui/mdi_frame.h"

int f_mostrar_documento_contable(const QString& id_documento_contable) {
    if (id_documento_contable.trimmed().isEmpty())
        return -1;
    const rt::Value parametro(kAperturaDeDocumento + id_documento_contable.trimmed());
    rt::WindowPtr w;
    if (gw_frame)
        return rt::openSheetWithParm(w, parametro, QStringLiteral("wr_libro_diario"),
                                     gw_frame.data());
    return rt::openWithParm(w, parametro, QStringLiteral("wr_libro_diario"));
}
