#pragma once

#include <QString>

// The program's message box. Icons: 0 information, 1 stop, 2 exclamation, 3 question, 4 none.
// Buttons: 0 OK, 1 OK+Cancel, 4 Yes/No, 5 Yes/No/Cancel. Answers 1 (OK/Yes), 2 (No, or Cancel
// of OK+Cancel), 3 (Cancel of Yes/No/Cancel).
int f_mensaje(const QString& titulo, const QString& texto);
// OK only, with the icon given.
int f_mensaje(const QString& titulo, const QString& texto, int icono);
int f_mensaje(const QString& titulo, const QString& texto, int icono, int botones,
              int boton_inicial);
