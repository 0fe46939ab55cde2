#pragma once

#include <QStringList>

#include "dialogs/w_agregar_nit.h"
#include "dialogs/w_mas_o_menos.h"
#include "runtime/dw/datawindow.h"
#include "tests/documents/documentos_support.h"

namespace encabezado_support {

// A document window of the demo books with a new header, typed into as a user does; the option
// questions are answered from a queue and remembered with their default option.
class EncabezadoTest : public documentos_support::DocumentosTest {
protected:
    void SetUp() override;

    // Opens the window on the month and type and starts a new document.
    bool nuevo(const QString& abreviatura, int mes = 7);
    // Types the text into the header column and leaves it: 1 stored, -1 refused.
    int escribir(const QString& columna, const QString& texto);
    // The next option question is answered with option n (0: closed without choosing).
    void opcion(int n);
    // The header's row 1 value as text; "(null)" for a null.
    QString valor(const QString& columna);
    // Cantidad of the journal line on the account with that code; "(ninguna)" when none.
    QString linea(const QString& codigo);
    // A stored document of the company (a null series stores none), written straight to the
    // database.
    QString guardado(const QString& abreviatura, const QString& forma, const QString& serie,
                     const QString& numero, const QString& nit);

    QStringList preguntas;
    QList<int> opciones_por_defecto;
};

} // namespace encabezado_support
