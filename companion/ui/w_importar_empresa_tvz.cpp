/*
 * Runs the import as a side effect of opening: the open handler takes the path from the message
 * string, keeps the result in ii_resultado and asks to close.
 */
#include "companion/ui/w_importar_empresa_tvz.h"

#include "companion/core/datos_de_empresa.h"

w_importar_empresa_tvz::w_importar_empresa_tvz() : w_importar_empresa_tvz('z') {}

w_importar_empresa_tvz::w_importar_empresa_tvz(char tipo)
    : rt::Window(rt::WindowType::Response), tipo_(tipo) {
    // The tag picks the class name here and the file format in wf_importar.
    setClassName(tipo == 'z' ? QStringLiteral("w_importar_empresa_tvz")
                             : QStringLiteral("w_importar_empresa_tvq"));
    setTitle(QStringLiteral("Importar los datos de una empresa"));
    on(QStringLiteral("open"), [this](const rt::Args&) {
        const QString ruta = rt::message().stringParm;
        ii_resultado = wf_importar(ruta);
        rt::closeWithReturn(this, rt::Value(QString()));
        return rt::Value();
    });
}

int w_importar_empresa_tvz::wf_importar(const QString& ruta) {
    return f_importar_archivo_de_empresa(ruta, tipo_);
}
