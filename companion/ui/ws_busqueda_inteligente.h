#pragma once

#include <QString>

#include "shell/w_torvenalpc_basesheet.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The smart-search sheet: one per "Consulta inteligente"; it searches the text it finds in the
// message object when it opens, and any text typed into its field afterwards (Enter or
// "Buscar"). A double click on a document opens it in the entry sheet.
class ws_busqueda_inteligente : public w_torvenalpc_basesheet {
public:
    ws_busqueda_inteligente();

    long of_buscar(const QString& texto);

    QLineEdit* sle_busqueda = nullptr;
    QPushButton* cb_buscar = nullptr;
    QLabel* st_resultado = nullptr;
};
