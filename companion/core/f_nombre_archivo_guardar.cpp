/*
 * Runs the save dialog on copies of the path and name, so the caller's own change only when the
 * answer is 1.
 */
#include "companion/core/f_nombre_archivo_guardar.h"

#include "runtime/ui/dialog_service.h"

int f_nombre_archivo_guardar(const QString& titulo, const QString& extension,
                             const QString& filtro, QString& ruta, QString& archivo) {
    QString r = ruta;
    QString a = archivo;
    const int respuesta = rt::getFileSaveName(titulo, r, a, extension, filtro);
    if (respuesta != 1)
        return respuesta;
    ruta = r;
    archivo = a;
    return 1;
}
