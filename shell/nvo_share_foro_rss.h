#pragma once

#include <QPointer>
#include <QString>

#include "runtime/ui/object.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// The record of one forum retrieval: where it goes, what came back, the event that tells.
class nvo_share_foro_rss : public rt::Object {
public:
    nvo_share_foro_rss() { setClassName(QStringLiteral("nvo_share_foro_rss")); }

    QPointer<rt::Window> iw_destino;
    QString is_contenido;
    int ii_codigo_error = 0;
    int ii_resultado = 0;
    QString is_mensaje_error;
    QString is_evento;
};
