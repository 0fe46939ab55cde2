#pragma once

#include <QString>

// The option question without a title: the question and up to three options in the keyboard
// option dialog (w_pregunta_opciones). Answers the number of the option chosen, 0 when the
// dialog gave none.
int f_pregunta_con_opciones(const QString& pregunta, const QString& opcion1,
                            const QString& opcion2, const QString& opcion3, int opcion_inicial);
int f_pregunta_con_opciones(const QString& pregunta, const QString& opcion1,
                            const QString& opcion2, int opcion_inicial);
