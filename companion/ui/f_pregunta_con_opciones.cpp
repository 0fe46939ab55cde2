/*
 * Carries the question to the option dialog in one parameter structure and reads the answer back
 * from the shared message object's text. The overload without a third option passes it on as a
 * null text.
 */
#include "companion/ui/f_pregunta_con_opciones.h"

#include "runtime/ui/message.h"
#include "runtime/ui/window.h"
#include "shell/structdef_parametros_mas_menos.h"

int f_pregunta_con_opciones(const QString& pregunta, const QString& opcion1,
                            const QString& opcion2, const QString& opcion3, int opcion_inicial) {
    structdef_parametros_mas_menos parm;
    parm.titulo = pregunta;
    parm.texto1 = opcion1;
    parm.texto2 = opcion2;
    parm.texto3 = opcion3;
    parm.opcion_inicial = short(opcion_inicial);
    // Cleared first, so text left by another window cannot be taken for the answer.
    rt::message().stringParm = QString();
    rt::WindowPtr w;
    if (rt::openWithParm(w, rt::PowerObject(parm), QStringLiteral("w_pregunta_opciones")) != 1)
        return 0;
    bool ok = false;
    const int n = rt::message().stringParm.trimmed().toInt(&ok);
    // Blank or non-numeric text counts as no choice.
    return ok ? n : 0;
}

int f_pregunta_con_opciones(const QString& pregunta, const QString& opcion1,
                            const QString& opcion2, int opcion_inicial) {
    return f_pregunta_con_opciones(pregunta, opcion1, opcion2, QString(), opcion_inicial);
}
