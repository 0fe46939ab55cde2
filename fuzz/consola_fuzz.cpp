// libFuzzer entry over the SQL console's cut and verb: run by `make fuzz` for a bounded time.
// Any text: the cut ends, loses nothing but spaces, and the verb that is tested is the first
// word of the very statement that would be sent.

#include <cstdint>
#include <cstdlib>

#include <QString>

#include "companion/core/textos_de_consola.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString unido;
    qsizetype desde = 0, hasta = texto.size();
    bool primera = true;
    while (desde < hasta) {
        const qsizetype antes = desde;
        const QString s = f_cortar_sentencia(texto, desde, hasta);
        if (desde <= antes && !s.isEmpty())
            abort();
        const QString preparada = f_preparar_sentencia(s);
        const QString verbo = f_primera_palabra(preparada, QStringLiteral("\r\n\t "));
        if (!preparada.startsWith(verbo))
            abort();
        unido += (primera ? QString() : QStringLiteral(";")) + s;
        primera = false;
    }
    QString a = unido, b = texto;
    a.remove(QLatin1Char(' '));
    b.remove(QLatin1Char(' '));
    if (a != b && a + QLatin1Char(';') != b)
        abort();
    return 0;
}
