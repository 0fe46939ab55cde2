#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace rt {
class Transaction;
}

// Station settings of the backup and restore windows, the SYSDBA password handed to gbak, the
// support key combination and the result texts the two windows share.
namespace ajustes_gbak {

// The value of the support key combination under the station key (gs_registro_estacion).
inline const char* const kValorCombinacionSoporte = "CombinacionSoporte";

// A station setting under gs_registro_estacion, "" when missing.
QString leer(const QString& valor);
void escribir(const QString& valor, const QString& contenido);

// The gbak program: the station setting, else /usr/bin/gbak when it is there, else the bare
// "gbak" looked up in the program path.
QString programaPropuesto();
QString directorioBackupPorOmision();       // ~/Backups
QString directorioRestauracionPorOmision(); // ~/Restaurados

// The SYSDBA password for gbak: a file readable by the user only, next to the registry store;
// "kolbrisun" until one is set. Never shown, logged or put on a command line.
QString archivoClave();
QString password();
bool setPassword(const QString& password);
// The program's environment with ISC_USER and ISC_PASSWORD for gbak.
QProcessEnvironment entornoGbak();
// What a support person is shown of a run: the environment gbak gets (password as asterisks),
// then the program and its arguments, quoted where they hold blanks.
QString textoComando(const QStringList& comando);

// The support key combination ("Ctrl+Shift+S" unless the station setting names another) is held
// down now: two modifiers and one letter.
bool combinacionSoporte();
// The support date stamp: today's date into the system parameters, committed at once.
void sellarFechaSoporte(rt::Transaction* transaccion);

// Target path: the folder, one "/" unless it ends with one, the file name.
QString rutaDestino(const QString& directorio, const QString& archivo);
// The folder chosen in a folder dialog loses one trailing "/".
QString sinBarraFinal(const QString& directorio);

// The texts of the runner's result codes; `textoCero` is the window's own for success. A failed
// run carries what gbak printed, so the user sees why.
QString textoResultado(long resultado, const QString& textoCero, const QString& salida,
                       const QString& programa);

} // namespace ajustes_gbak
