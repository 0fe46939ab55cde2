/*
 * Lets the user pick a Q1M or Q2M file and refuses one that is recognizably not a gbak backup
 * before it gets into the restore form. The checks look at the extension and the first bytes only,
 * so a file that passes may still be rejected by gbak. From there on the base window does the
 * restore.
 */
#include "connection/w_restaurar_q1m_q2m.h"

#include <QFile>
#include <QFileInfo>

#include "companion/core/f_mensaje.h"
#include "connection/ajustes_gbak.h"
#include "runtime/ui/dialog_service.h"

w_restaurar_q1m_q2m::w_restaurar_q1m_q2m() {
    setClassName(QStringLiteral("w_restaurar_q1m_q2m"));
    setTitle(QStringLiteral("Restaurar de archivo Q1M o Q2M"));
}

QString w_restaurar_q1m_q2m::wf_motivo_de_rechazo(const QString& ruta) {
    // suffix() takes what follows the last dot, so "datos.2024.q1m" gives "Q1M".
    const QString extension = QFileInfo(ruta).suffix().toUpper();
    if (extension != QLatin1String("Q1M") && extension != QLatin1String("Q2M"))
        return QStringLiteral("El archivo no tiene la extensión .Q1M ni .Q2M.");
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("No pude leer el archivo ") + ruta + QLatin1Char('.');
    // A sample is enough for the tests below, however large the file; 31 bytes or fewer are
    // refused as incomplete.
    const QByteArray inicio = f.read(4096);
    if (inicio.size() < 32)
        return QStringLiteral("El archivo está vacío o incompleto: no es un backup de la base "
                              "de datos.");
    // Comes before the zero-byte test, which an archive would usually pass because it is binary
    // too.
    if (inicio.startsWith("PK\x03\x04"))
        return QStringLiteral("El archivo es un archivo comprimido (ZIP), no un backup de la base "
                              "de datos. Descomprímalo y elija el backup que contiene.");
    // A backup is binary: its header holds zero bytes, a text never does.
    if (!inicio.contains('\0'))
        return QStringLiteral("El archivo es de texto, no un backup de la base de datos.");
    return QString();
}

void w_restaurar_q1m_q2m::wf_seleccionar_backup() {
    QString ruta, archivo;
    if (rt::getFileOpenName(QStringLiteral("Archivo Q1M o Q2M"), ruta, archivo, QString(),
                            QStringLiteral("Archivos Q1M o Q2M (*.q1m;*.q2m),*.Q1M;*.Q2M"),
                            ajustes_gbak::directorioBackupPorOmision()) != 1)
        return;
    // On refusal wf_poner_backup is not called, so a backup chosen earlier stays in the form.
    const QString motivo = wf_motivo_de_rechazo(ruta);
    if (!motivo.isEmpty()) {
        f_mensaje(QStringLiteral("Error"), motivo + QStringLiteral(" No se restauró nada."));
        return;
    }
    wf_poner_backup(ruta);
}
