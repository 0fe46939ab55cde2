#pragma once

#include "runtime/ui/window.h"

// Imports a company file opened with its full path (the Message string): reads, checks and
// writes the company in one transaction as it opens, then closes. The format is that of
// companion/core/datos_de_empresa.h; a file that is not of its kind is refused unchanged.
class w_importar_empresa_tvz : public rt::Window {
public:
    w_importar_empresa_tvz();
    // 1 imported, 0 refused, -1 failure (both told to the user).
    int wf_importar(const QString& ruta);
    int ii_resultado = 0;

protected:
    explicit w_importar_empresa_tvz(char tipo);

private:
    char tipo_;
};
