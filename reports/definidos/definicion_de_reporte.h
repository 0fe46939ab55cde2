#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

// A report given as data (companion/reportes/*.yaml, see the README there): what the generic
// report window wr_reporte_definido asks, retrieves and shows under the definition's class name.
struct DefinicionDeReporte {
    struct Parametro {
        QString columna; // a column of wp_basica's entry data window
        QString inicial; // initial value ("" none); the last value used replaces it
        QString titulo;  // caption of the column's label (null: the label's own)
        QString valores; // value list ("" none)
        QString descripcion_sql; // select of the text the page header shows for the value
        QString rotulo;          // what the page header writes before that text
    };
    struct Argumento {
        QString nombre;
        QString tipo;      // string number decimal date long integer
        QString parametro; // from this parameter, or
        QString valor;     // gs_id_empresa, gs_mascara_cuenta, gi_niveles_cuenta, apertura
    };
    struct Columna {
        QString nombre;
        QString tipo; // char(n) decimal(n) date long …
        QString titulo;
        int ancho = 300;
        QString formato;
        QString alineacion; // izquierda, derecha, centro
        bool mascara_cuenta = false;
        bool en_detalle = true; // false: shown only where a group header names it
    };
    struct Grupo {
        QStringList por;
        QStringList encabezado; // columns shown in the group header
        QStringList subtotales; // columns summed in the group trailer
        QString rotulo_subtotal;
        QStringList cierre;     // computes in the trailer: column → expression, "col=expr"
        bool nueva_pagina = false;
    };

    QString archivo; // where it was read (for messages)
    QString clase;
    QString titulo;
    bool horizontal = false;
    QString papel = QStringLiteral("carta");
    QString objeto; // a hand-made data object instead of the generated one
    std::vector<Parametro> parametros;
    std::vector<Argumento> argumentos;
    QString sql;
    std::vector<Columna> columnas;
    std::vector<Grupo> grupos;
    QStringList totales;
    QString condicion_totales; // only rows where it holds enter the totals
    QString rotulo_totales = QStringLiteral("Totales");
    QString folio_parametro;   // parameter with the first folio number
    QString palabra_folio_parametro; // parameter with the word before it ("Folio")
    QString drilldown;         // column with the document id of a row
    QString orden;             // sort of the rows
    bool retrieve_con_apertura = false; // an open parameter retrieves at once, no form

    // What the page header shows of one run.
    struct Encabezado {
        QString empresa;
        QString nit;
        QString parametros;
        long folio = 0; // first folio number; 0 without folios
        QString palabra_folio;
        // The account's visual format ('@' per digit): the format of the columns marked
        // mascara_cuenta that name none of their own ("" leaves them plain).
        QString formato_cuenta;
    };
    // The data object as YAML (bands, headings, page header, totals, l_inferior).
    QByteArray dataObjectYaml(const Encabezado& encabezado) const;
};

// Reads one definition; null with the message naming the file and the line.
std::shared_ptr<DefinicionDeReporte> f_leer_definicion_de_reporte(const QByteArray& yaml,
                                                                  const QString& archivo,
                                                                  QString* error);
// The definitions of the folder's *.yaml files, by file name; each broken one is left out, its
// message (file and line) warned and kept in `errores`.
std::vector<std::shared_ptr<DefinicionDeReporte>>
f_leer_definiciones_de_reportes(const QString& carpeta, QStringList* errores = nullptr);
// The shipped definitions (":/reportes/*.yaml"), read once as above.
const std::vector<std::shared_ptr<DefinicionDeReporte>>&
f_definiciones_de_reportes(QStringList* errores = nullptr);
