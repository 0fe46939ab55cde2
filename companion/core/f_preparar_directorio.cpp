/*
 * Creates folders on demand and narrows a file's rights to its owner.
 */
#include "companion/core/f_preparar_directorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int f_preparar_directorio(const QString& as_directorio) {
    if (as_directorio.trimmed().isEmpty())
        return -1;
    const QFileInfo info(as_directorio);
    if (info.isDir())
        return 1;
    if (info.exists()) // a file of that name
        return -1;
    return QDir().mkpath(as_directorio) ? 1 : -1;
}

bool f_solo_para_el_dueno(const QString& as_archivo) {
    // The set given replaces the old one, so group and others lose whatever rights they had.
    return QFile::setPermissions(as_archivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
