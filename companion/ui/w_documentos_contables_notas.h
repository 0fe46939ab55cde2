#pragma once

#include <QString>

#include "companion/ui/w_mantenimiento.h"

class QComboBox;

// The notes to the financial statements (a sheet): numbered notes, each a title and a text, of
// one fiscal year of the selected company, listed in the order the book of notes prints them.
// A new note takes the next number of the year.
class w_documentos_contables_notas : public w_mantenimiento {
public:
    w_documentos_contables_notas();

    // The fiscal year whose notes are listed (id_periodo_anual); "" when the company has none.
    QString is_id_periodo_anual;
    QComboBox* ddlb_ano = nullptr;

    // Lists the notes of that fiscal year (after asking to save what is pending).
    bool wf_elegir_ano(const QString& id_periodo_anual);

private:
    void wf_cargar_anos();
};
