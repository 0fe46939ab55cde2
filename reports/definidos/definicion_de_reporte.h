#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

// A report given as data (companion/reportes/<menu>/<class>.yaml, see the README there): what
// the generic report window wr_reporte_definido asks, retrieves and shows under the
// definition's class name.
struct DefinicionDeReporte {
    // A text that may read differently for customers ("C") and suppliers ("P").
    struct Texto {
        QString general;
        QString clientes;    // "" : the general text
        QString proveedores; // "" : the general text
        bool porTipo() const { return !clientes.isEmpty() || !proveedores.isEmpty(); }
        QString para(const QString& tipo) const;
    };
    struct Parametro {
        QString columna; // a column of wp_basica's entry data window
        QString inicial; // initial value ("" none); the last value used replaces it
        QString titulo;  // caption of the column's label (null: the label's own)
        QString valores; // value list ("" none)
        QString descripcion_sql; // select of the text the page header shows for the value
        QString rotulo;          // what the page header writes before that text
        // Checks made when the form is accepted.
        bool requerido = false;
        QString desde;   // the parameter that starts the range this one ends (from ≤ to)
        QString revisar; // nivel, cuenta, ano, periodo, folio, cantidad (1 … 32767)
        // Where the value used last is kept: "preferencias" (the station's, per company),
        // "clase" (every window of the class, until the program ends), "ventana" (that window
        // only) or "nunca" (the initial value every time).
        QString recordar = QStringLiteral("preferencias");
        // A value kept by the class names a record of the company (a document type, a
        // period): it is dropped when another company is selected.
        bool de_la_empresa = false;
        // The value put in while the remembered one counts as unset (never set, the empty
        // text, or a date before `vence_antes_de`): hoy, primero_del_mes, primero_del_ano,
        // usuario ("" : `inicial`). A null value is never unset.
        QString por_omision;
        QString vence_antes_de; // dd/mm/yyyy ("" never)
        QStringList arrastra;   // parameters set back to their default together with this one
    };
    // The kept values go back to their initial ones while the kept `fecha` is unset or before
    // `antes_de` (a value the form returned empty does not count as unset).
    struct Reinicio {
        QString fecha;
        QDate antes_de;
        QStringList parametros;
    };
    // The data object chosen at each retrieval by the value a function gives for a parameter:
    // the last character of the result names a case, whose definition's query and layout the
    // window then shows; any other keeps the one in place.
    struct Eleccion {
        QString funcion;
        QString parametro;
        std::vector<std::pair<QString, QString>> casos; // last character → class
    };
    struct Argumento {
        QString nombre;
        QString tipo;      // string number decimal date long integer
        QString parametro; // from this parameter, or
        QString valor;     // gs_id_empresa, gs_mascara_cuenta, gi_niveles_cuenta, apertura, tipo,
                           // palabra_folio (the run's folio word), mes_01…mes_12,
                           // is_parametro (the open's text parameter as it came)
        QString funcion;   // a registered function the value goes through ("" none)
    };
    struct Columna {
        QString nombre;
        QString tipo; // char(n) decimal(n) date long …
        Texto titulo;
        int ancho = 300;
        QString formato;
        QString alineacion; // izquierda, derecha, centro
        bool mascara_cuenta = false;
        bool en_detalle = true; // false: shown only where a group header names it
        bool crece = false;     // a text that grows downwards to show all of itself
        bool sangria = false;   // moved right by the rows' indent
        bool negativos_en_rojo = false;
        QString expresion; // a field computed per row from the others ("" a column)
    };
    struct Grupo {
        QStringList por;
        QStringList encabezado; // columns shown in the group header
        QStringList subtotales; // columns summed in the group trailer
        QString rotulo_subtotal;
        QStringList cierre;     // computes in the trailer: column → expression, "col=expr"
        bool nueva_pagina = false;
    };
    // A line computed from the rows, after a group or in the summary.
    struct Linea {
        Texto rotulo;
        int grupo = 0;  // after the groups of that level (1…) where `cuando` holds; 0 summary
        QString cuando; // expression at the group's last row ("" always)
        std::vector<std::pair<QString, QString>> valores; // column → expression
        bool si_no_es_cero = false; // shown only when some value is not zero
    };
    struct Cruzado {
        QStringList filas;
        QStringList columnas;
        QString valor; // "sum(neto for crosstab)"
    };
    struct Grafica {
        QString tipo; // barras, pastel, lineas
        QString categoria;
        QString serie;
        QString valor;
        Texto titulo;
        bool leyenda = true;
    };
    // Which columns a balance-bearing report shows its figures in (the table test reads them).
    struct Saldos {
        QString cuenta, anterior, debe, haber, saldo;
        QString filas;        // rows that enter Σdebe = Σhaber ("" all)
        QString desde, hasta; // the period parameters of the range
    };

    // The account statements' steps after the retrieval, in this order: the chart's accounts the
    // rows lack, the roll-up by level, the cut at the level asked, the rows a rule removes.
    struct Completar {
        QString sql;          // one bound argument, the company id; the code first
        QStringList columnas; // where the cursor's columns go, in order
    };
    struct Acumular {
        QStringList columnas; // the amounts added up the levels
        int hasta = 1;        // the highest level that receives sums
        QString nombre;       // the column of an appended parent's name
    };
    struct QuitarFilas {
        QString parametro; // only when this parameter is exactly `valor`
        QString valor;
        QString cuando; // the rows removed
    };

    QString archivo; // where it was read (for messages)
    QString clase;
    Texto titulo;
    bool horizontal = false;
    QString papel = QStringLiteral("carta");
    QString objeto; // a hand-made data object instead of the generated one
    QString estilo = QStringLiteral("tabular"); // tabular, cruzado, grafica
    int letra = 0; // font size in points (0: the program's)
    std::vector<Parametro> parametros;
    bool sin_formulario = false; // asks nothing: every run retrieves at once
    std::vector<Argumento> argumentos;
    QStringList funciones; // registered window functions the window carries, by name
    QString sql;
    // The result column a report read in parts merges its parts by (its SQL takes :dw_part and
    // :dw_parts); empty: read in one statement.
    QString paralelo_orden;
    // Columns each row takes from a second statement by a key its SQL gives (the chart's codes
    // and names by the account's key, read once instead of joined on every line).
    struct Busqueda {
        QString llave;
        QString sql;
        QStringList columnas;
    };
    std::vector<Busqueda> busquedas;
    std::vector<Columna> columnas;
    std::vector<Grupo> grupos;
    QStringList totales;
    QString condicion_totales; // only rows where it holds enter the totals
    QString rotulo_totales = QStringLiteral("Totales");
    std::vector<Linea> lineas;
    // Row styles by expression.
    QString fila_negrita;
    QString fila_sangria; // layout units the columns marked `sangria` move right
    QString fila_oculta;  // rows left out of the report
    Cruzado cruzado;
    Grafica grafica;
    QString tipo_parametro; // the kind C/P: asked in this parameter when the menu gives none
    QString tipo_otro;      // "C"/"P": the kind of any other open text (then never asked);
                            // "tal_cual": the open text itself, unchanged
    Texto titulo_del_formulario; // the parameter form's title, when not the window's
    bool tituloDeFormaPropio = false;
    // A double click hands the row to another report window (strdef_parametros): its values
    // are parameters, "tipo" or "fila.<column>" of the row, in order.
    QString entrega_clase;
    QStringList entrega_valores;
    // The hand-over this window takes in its open: which parameter (or "tipo") each entry
    // fills; with one the window retrieves at once, without its form.
    QStringList recibe;
    // Page header's range of periods: "De " start " a " end, or the end's name alone.
    QString subtitulo_desde, subtitulo_hasta;
    bool subtitulo_siempre_rango = false; // "De … a …" also for one period
    QString gancho;         // a registered function run on the retrieved rows
    QStringList columnas_gancho;
    QStringList parametros_gancho; // parameters whose values a hook that takes them gets
    bool con_saldos = false;
    Saldos saldos;
    QString folio_parametro;   // parameter with the first folio number
    QString palabra_folio_parametro; // parameter with the word before it ("Folio")
    QString drilldown;         // column with the document id of a row
    QString orden;             // sort of the rows
    bool retrieve_con_apertura = false; // an open parameter retrieves at once, no form
    // The fiscal-year parameter whose monthly periods name the twelve month titles
    // ("ENE-2024"…): arguments mes_01…mes_12 and "{mes_01}"… in headings and labels.
    QString meses_parametro;
    // With "hasta_el_periodo" N the parameter is a monthly period instead: the titles are of
    // the N months ending with it, oldest first (closing periods only when chosen).
    int meses_hasta_el_periodo = 0;
    QString palabra_folio_omitida; // the folio-word parameter's value that shows no word
    Completar completar;
    Acumular acumular;
    QString limitar_nivel_parametro;
    QuitarFilas quitar_filas;

    bool conCompletar() const { return !completar.sql.isEmpty(); }
    bool conAcumular() const { return !acumular.columnas.isEmpty(); }
    bool conPasosDeCuentas() const {
        return conCompletar() || conAcumular() || !limitar_nivel_parametro.isEmpty() ||
               !quitar_filas.cuando.isEmpty();
    }
    // The window keeps the open's text parameter as it came (is_parametro, null kept) and
    // retrieves with it alone, never asking: a window opened with a document's or a line's id.
    bool apertura_texto = false;
    // dw_1 takes the company's account edit mask in its column `cuenta` (Modify
    // "cuenta.editmask.mask='…'"), again after every data object it is given.
    bool mascara_de_cuenta = false;
    bool dw_2_con_transaccion = false; // dw_2 bound to the main transaction
    // The window's title from the first row after a retrieval that brought rows (an
    // expression over its columns); a null result leaves the title as it was.
    QString titulo_de_la_fila;
    Reinicio reinicio;
    Eleccion objeto_segun;
    // Where the values of the parameters without a `recordar` of their own are kept.
    QString recordar = QStringLiteral("preferencias");

    // A retrieval of exactly 0 rows (the tax books' empty month): the initial values set by
    // Modify in this order, each text escaped, then one row that takes them ("SIN MOVIMIENTO").
    // A value's "{nit}", "{razon_social}", "{nombre_largo}" (the company's), "{mes_iva}" (the
    // period's IVA month as a date text), "{nombre_de_sucursal}", "{codigo_de_sucursal}" and
    // "{palabra_folio}" are the run's.
    struct SinMovimiento {
        QString periodo;  // the parameter of {mes_iva}
        QString sucursal; // the parameter of the branch's name and code
        std::vector<std::pair<QString, QString>> iniciales; // column → value
        bool fila = true; // false: the values only (the rows stay none)
    };
    SinMovimiento sin_movimiento;
    // The page header's company line as an expression over the page's first row ("" the
    // company's legal name), so that a book prints the name its rows carry.
    QString empresa_de_la_fila;
    // Signature lines drawn after the summary on the last page, one caption under each line.
    QStringList firmas;
    // The page header names the company by its name, with its long name on a line below.
    bool con_nombre_de_la_empresa = false;

    bool conTipo() const { return !tipo_parametro.isEmpty() || !tipo_otro.isEmpty(); }
    // Nothing runs over the whole rows after the retrieval (no hook, steps, removed rows, sort,
    // title from a row, crosstab or graph; the generated layout): the preview may show its first
    // pages while the rest of the rows arrive.
    bool muestraMientrasLlegan() const;
    const Parametro* parametro(const QString& columna) const;

    // What the page header shows of one run.
    struct Encabezado {
        QString empresa;
        QString nit;
        QString nombre; // the company's name, shown above `empresa` when asked
        QString parametros;
        long folio = 0; // first folio number; 0 without folios
        QString palabra_folio;
        // The account's visual format ('@' per digit): the format of the columns marked
        // mascara_cuenta that name none of their own ("" leaves them plain).
        QString formato_cuenta;
        QString tipo; // C, P or "" (texts by kind)
        // Texts of the run that headings and labels name as "{name}" (the month titles).
        QMap<QString, QString> textos;
    };
    // The data object as YAML (bands, headings, page header, totals, l_inferior).
    QByteArray dataObjectYaml(const Encabezado& encabezado) const;
};

// Reads one definition; null with the message naming the file and the line.
std::shared_ptr<DefinicionDeReporte>
f_leer_definicion_de_reporte(const QByteArray& yaml, const QString& archivo, QString* error);
// The definitions of the folder's *.yaml files and its subfolders', by path; each broken one
// (or one whose file is not named after its class) is left out, its message (file and line)
// warned and kept in `errores`.
std::vector<std::shared_ptr<DefinicionDeReporte>>
f_leer_definiciones_de_reportes(const QString& carpeta, QStringList* errores = nullptr);
// The shipped definitions (":/reportes/**.yaml"), read once as above.
const std::vector<std::shared_ptr<DefinicionDeReporte>>&
f_definiciones_de_reportes(QStringList* errores = nullptr);
