#pragma once

#include <QPointer>
#include <QString>

#include "runtime/core/value.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QLabel;
class QPushButton;
class QTextBrowser;
class n_master_foro_rss;
class nvo_share_foro_rss;

namespace rt {
class DataWindow;
}

// The forum and news window beside the sheets: the first five posts of the forum's feed, read
// once per opening without holding the program, shown as a page in a viewer that runs no
// script and loads nothing; a link opens in the browser only when it is http or https. The NIT
// of the working company stands above the page.
class w_mensajes : public rt::Window {
public:
    w_mensajes();
    ~w_mensajes() override;

    // The feed text into rows of dw_m and into the page (the completion of the fetch).
    void wf_terminar_recuperacion();
    // A link clicked in the page.
    int wf_navegar(const QString& direccion);

    // The feed's own markup made safe for the page: scripts, styles, frames, forms, objects
    // and pictures go with their content; other tags keep no attribute but an http/https href.
    static QString wf_html_seguro(const QString& html);
    // An http/https address made ready to stand between the quotes of an href; "" otherwise.
    static QString wf_href(const QString& direccion);

    QLabel* st_nit = nullptr;
    QPushButton* pb_foro = nullptr;
    QTextBrowser* wb_1 = nullptr;
    rt::DataWindow* dw_m = nullptr;

    QPointer<rt::Window> iw_frame;
    rt::Value ib_recuperado = rt::Value::null(rt::Value::Type::Boolean);
    nvo_share_foro_rss* inv_datos_foro = nullptr;
    n_master_foro_rss* inv_lector_foro = nullptr;
    // The page last loaded into wb_1, as generated.
    QString is_pagina;
    // The forum's questions site, opened by pb_foro.
    static const QString ks_direccion_foro;
};
