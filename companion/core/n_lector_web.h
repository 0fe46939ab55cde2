#pragma once

#include <QString>

#include "runtime/ui/object.h"

// The web reader of the forum feed: four time-outs, then one read of an address into a text.
class n_lector_web : public rt::Object {
public:
    n_lector_web();

    // Resolve, connect, send and receive, in milliseconds (0: no limit for that step).
    int of_set_tiempos(long resolver, long conectar, long enviar, long recibir);
    // The text read (decoded by its character set) into texto; the bytes read, negative on
    // failure with il_error and is_error set. Only http and https addresses are read.
    int of_leer(const QString& direccion, QString& texto);

    long il_error = 0;
    QString is_error;

    long tiempo(int i) const { return tiempos_[i]; }

private:
    long tiempos_[4] = {0, 60000, 30000, 30000};
};
