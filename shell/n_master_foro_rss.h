#pragma once

#include <QPointer>
#include <QString>

#include "runtime/ui/object.h"

class n_lector_web;
class nvo_share_foro_rss;

// Fetches the forum feed into its record and then triggers the record's event on its window.
class n_master_foro_rss : public rt::Object {
public:
    n_master_foro_rss();

    int of_recuperar(const QString& direccion);
    int of_set_compartido(nvo_share_foro_rss* compartido);

    QPointer<nvo_share_foro_rss> inv_compartido;

    // Lets a test watch the reader the call uses (its time-outs, its read).
    static void setReaderObserver(void (*observer)(n_lector_web&));
};
