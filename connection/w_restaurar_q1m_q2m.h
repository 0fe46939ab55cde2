#pragma once

#include <QString>

#include "connection/w_restore_firebird.h"

// The restore of a Q1M or Q2M file: a database backup of gbak under that extension, restored
// into a new database file like any other backup. A file that is plainly something else (an
// archive, a text) is refused before gbak runs, and nothing is written.
class w_restaurar_q1m_q2m : public w_restore_firebird {
public:
    w_restaurar_q1m_q2m();

    void wf_seleccionar_backup() override;
    // "" when the file may be a gbak backup; otherwise why it is refused.
    static QString wf_motivo_de_rechazo(const QString& ruta);
};
