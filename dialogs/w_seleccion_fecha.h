#pragma once

#include <QDate>
#include <QString>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QLabel;
class QPushButton;
class u_ddcal;

// The date picker of the report-parameter form. Its parameter is a caption, ";" and the field's
// date as dd/mm/yyyy ("Fecha de inicio;15/03/2024"), or null when the field has no date (the
// calendar then starts on today). It answers the chosen date as dd/mm/yyyy, or "" when
// cancelled.
class w_seleccion_fecha : public rt::Window {
public:
    w_seleccion_fecha();

    u_ddcal* uo_fecha = nullptr;
    QLabel* st_titulo = nullptr;
    QPushButton* cb_aceptar = nullptr;
    QPushButton* cb_cancelar = nullptr;

    void wf_aceptar();
    void wf_cancelar();
    QDate fecha() const;
    QString caption() const { return is_titulo; }

private:
    QString is_titulo;
};
