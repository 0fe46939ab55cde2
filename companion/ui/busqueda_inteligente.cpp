/*
 * Runs the smart search and opens the documents it finds. f_conectar_busqueda ties a window to it:
 * the of_buscar event calls the search it was given, and a double click goes to
 * f_abrir_resultado_de_busqueda. The search passes the text twice, once as typed and once reduced
 * to an account code, so one retrieve covers both.
 */
#include "companion/ui/busqueda_inteligente.h"

#include "companion/core/globals.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/message.h"
#include "runtime/ui/window.h"
#include "shell/w_torvenalpc_frame.h"

long f_buscar_inteligente(rt::DataWindow* dw, const QString& texto) {
    if (!dw)
        return -1;
    if (dw->dataObject() != QLatin1String("d_busqueda_inteligente"))
        dw->setDataObject(QStringLiteral("d_busqueda_inteligente"));
    // Clearing comes before the checks, so a blank or overlong text also removes the previous
    // results.
    dw->reset();
    const QString buscado = texto.trimmed();
    // No column searched holds a text that long.
    if (buscado.isEmpty() || buscado.size() > 8191)
        return 0;
    // Account codes are stored without the separators of the format; only those go; any
    // other character ("%", "_") is looked for as typed.
    QString separadores;
    // Whatever in the format is not "#" or "@" is a separator, kept once. A format of "#.#.##"
    // gives ".", and then "1.1.01" is looked for as "1101".
    for (const QChar c : gs_formato_cuenta) {
        if (c != QLatin1Char('#') && c != QLatin1Char('@') && !separadores.contains(c))
            separadores += c;
    }
    if (separadores.isEmpty())
        separadores = QStringLiteral(".- ");
    QString codigo;
    for (const QChar c : buscado) {
        if (!separadores.contains(c))
            codigo += c;
    }
    // A text made only of separators, such as "-", would leave an empty code, so the text as typed
    // is used instead.
    if (codigo.isEmpty())
        codigo = buscado;
    if (dw->setTransObject(f_transaccion_principal()) != 1)
        return -1;
    return dw->retrieve({rt::Value(gs_id_empresa), rt::Value(buscado), rt::Value(codigo)});
}

int f_abrir_resultado_de_busqueda(rt::DataWindow* dw, long fila) {
    if (!dw || fila < 1 || fila > dw->rowCount())
        return 0;
    // The comparison is exact; rows of another type answer 0 and show no message.
    if (dw->getItem(fila, QStringLiteral("tipo")).toString() != QLatin1String("Documento"))
        return 0;
    w_torvenalpc_frame* frame = f_frame();
    if (!frame)
        return 0;
    // The entry sheet reads the document id from the message object when it opens.
    rt::message().stringParm = dw->getItem(fila, QStringLiteral("llave")).toString();
    frame->wf_abrir_ventana(QStringLiteral("w_documentos_contables"));
    return 1;
}

// Takes the result of f_buscar_inteligente directly: zero, a row count, or a negative number for a
// failed search.
QString f_texto_de_resultados(const QString& buscado, long n) {
    if (n == 0)
        return QStringLiteral("No se encontró nada con «%1».").arg(buscado);
    if (n > 0)
        return QStringLiteral("Resultados con «%1»: %2").arg(buscado).arg(n);
    return QStringLiteral("No se pudo buscar «%1».").arg(buscado);
}

void f_conectar_busqueda(rt::Window* ventana, rt::DataWindow* dw,
                         std::function<long(const QString&)> buscar) {
    // The callback is captured by value because the parameter is gone when the event fires. An
    // event without arguments searches for an empty text.
    ventana->on(QStringLiteral("of_buscar"), [buscar](const rt::Args& a) {
        return rt::Value(qlonglong(buscar(a.empty() ? QString() : a[0].toString())));
    });
    dw->on(QStringLiteral("doubleclicked"), [dw](const rt::Args& a) {
        // The row is the third event argument. A double click outside the rows gives no valid row
        // number, and f_abrir_resultado_de_busqueda turns it down.
        if (a.size() > 2)
            f_abrir_resultado_de_busqueda(dw, a[2].toLongLong());
        return rt::Value();
    });
}
