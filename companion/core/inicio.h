#pragma once

#include <QString>
#include <QStringList>

namespace rt {
class Window;
}

// The start-up steps the frame runs, in this order.

// Prepares the station; -1 when start-up cannot go on (no connection profile to work with).
int f_preparar_inicio();
// Reviews the database while the frame shows "Revisando la base de datos".
int f_revisar_base_de_datos();
// Chooses the connection profile, connects gnv_conexion and logs the user in through the
// login window. The user's name, "" when nobody logged in; after a name the connection is open.
QString f_iniciar_sesion();
// The step the frame runs while its flag ib_paso_adicional is on.
int f_paso_adicional_de_inicio();
QString f_texto_del_frame(rt::Window* frame);

// The station's profile file (gs_archivo_perfiles, or the one in the configuration folder).
QString f_archivo_de_perfiles();
// The keys listed under "Perfiles" / "Listado".
QStringList f_perfiles(const QString& archivo);
// The DBParm a profile connects with: its own "DBParm", else its "Database" and "Usuario".
QString f_dbparm_de_perfil(const QString& archivo, const QString& perfil);
// Writes the profile of the embedded database when the file lists no profile yet.
bool f_crear_perfil_predeterminado(const QString& archivo, const QString& base_de_datos);
