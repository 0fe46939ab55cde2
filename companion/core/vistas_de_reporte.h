#pragma once

#include <QList>
#include <QString>

// A named view of a report: the filter and the sort a user keeps for one report class and the
// company selected, in the station's preferences.
struct VistaDeReporte {
    QString nombre;
    QString filtro;
    QString orden;
};

// Where the preferences of a report class are kept for the company selected (gs_id_empresa):
// the ids a report remembers belong to one company's books.
QString f_llave_de_preferencias_de_reporte(const QString& clase);

// The views of the user for the report class and the company selected, in the order they
// were saved.
QList<VistaDeReporte> f_vistas_de_reporte(const QString& usuario, const QString& clase);
// Adds the view, or replaces the one of the same name: 1, -1 when the settings refused it.
int f_guardar_vista_de_reporte(const QString& usuario, const QString& clase,
                               const VistaDeReporte& vista);
// 1 removed, 0 there was none of that name, -1 the settings refused the change.
int f_borrar_vista_de_reporte(const QString& usuario, const QString& clase, const QString& nombre);
