#pragma once

#include <functional>

#include <QPointer>
#include <QString>
#include <QStringList>

#include "runtime/core/value.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

namespace rt {
class MdiFrame;
class Object;
class Transaction;
} // namespace rt

// Application globals: every library reads them, none passes them as an argument.

// --- the application and its frame ---------------------------------------------------------
extern QString gs_version;
extern rt::Object* ga_aplicacion;
extern QString gs_directorio_inicial;
// gnv_conexion and gnv_conexion2 live with their class (connection/).
extern rt::Object* gnv_auxiliar;
extern QPointer<rt::MdiFrame> gw_frame;
extern QString gs_texto_del_frame;
extern QString gs_usuario;

// --- the working company -------------------------------------------------------------------
extern QString gs_id_empresa;
extern QString gs_nombre_empresa;
extern QString gs_nit_empresa;
extern QString gs_formato_cuenta;
extern QString gs_formato_visual_cuenta;
extern QString gs_moneda_empresa; // null when the company has no currency
extern QString gs_empresa_dato_1;
extern QString gs_empresa_dato_2;
extern QString gs_empresa_dato_3;
extern int gi_niveles_cuenta;
extern QString gs_patron_niveles_cuenta; // "1-22-333", kept by f_niveles_de_cuenta_empresa
extern QString gs_mascara_cuenta;
extern QString gs_razon_social;
extern QString gs_pais_empresa;

// --- windows held in globals ---------------------------------------------------------------
extern rt::WindowPtr gw_preparando;
extern rt::WindowPtr gw_mensajes;
extern rt::WindowPtr gw_mastersearch;
extern rt::WindowPtr gw_seleccion_empresa;
extern rt::WindowPtr gw_seleccion_de_empresa;
extern rt::WindowPtr gw_definicion_empresa;
extern rt::WindowPtr gw_resultados_busqueda;
// The side window the report windows minimise on narrow screens.
extern rt::WindowPtr gw_ventana_lateral;

// --- settings of the station and of the product --------------------------------------------
extern QString gs_titulo;
extern QString gs_registro_base;
extern QString gs_registro_frame;
extern QString gs_registro_estacion;
extern QString gs_valor_programa_backup;
extern QString gs_valor_directorio_backup;
extern QString gs_valor_database_backup;
extern QString gs_valor_directorio_restauracion;
extern QString gs_archivo_ayuda;
extern QString gs_direccion_descarga;
extern QString gs_direccion_fabricante; // the maker's home page (key reference, about box)
extern QString gs_direccion_version; // where the latest published version is read; "" = offline
extern QString gs_url_foro;
extern QString gs_archivo_perfiles; // the station's connection profiles
extern QString gs_perfil;
extern QString gs_nombre_perfil;
extern QString gs_compilado;
// The compiler's build date ("Dec  7 2026") as the about box shows it: "7 de diciembre de
// 2026"; a text of another form comes back as it is.
QString f_fecha_de_compilacion(const char* fecha);
extern QString gs_parametro_de_mantenimiento;
extern QString gs_parametro_de_rendimiento;
extern QString gs_parametro_de_version;
extern QString gs_nombre_cuenta_agregada;
extern QString gs_nombre_cuenta_nueva;
extern int gi_anos_atras;

// --- colours (the platform's colour numbers: red + 256 green + 65536 blue) -----------------
extern long gl_color;
extern long gl_color_numero;
extern long gl_color_moneda;
extern long gl_color_ayuda;
extern long gl_color_fondo;
extern long gl_color_seleccion;
extern long gl_color_campo;
extern long gl_color_lista;
extern long gl_color_columna;
extern long gl_color_encabezado;

// --- document entry ------------------------------------------------------------------------
extern QStringList gs_tipos_fiscales;
extern QStringList gs_codigos_tipos_fiscales;
extern rt::WindowPtr gw_impresion_documento;
extern rt::WindowPtr gw_impresion_cheque;
// The report classes the document window's two print commands open with a document's key.
extern QString gs_clase_impresion_documento;
extern QString gs_clase_impresion_cheque;
// The hint-strip colour and the support address of the save's correction notice.
extern long gl_color_sugerencia;
extern QString gs_correo_soporte;

// The companion's functions that query the database use the transaction of the connection
// manager held in gnv_conexion; the application object hands over how to reach it, since the
// managers' class lives above this library.
struct ConexionPrincipal {
    std::function<rt::Transaction*()> transaccion;
    // Connects gnv_conexion with a complete DBParm: 1 or -1.
    std::function<int(const QString& dbParm)> conectar;
    std::function<QString()> ultimo_mensaje;
};
void f_asignar_conexion_principal(ConexionPrincipal conexion);
// Null before the first connect.
rt::Transaction* f_transaccion_principal();
int f_conectar_principal(const QString& dbParm);
QString f_ultimo_mensaje_conexion();

// Where the station keeps its files (profiles, embedded database), fixed at start.
QString f_carpeta_de_datos();
QString f_carpeta_de_configuracion();
// The embedded demo database the program creates on first start.
QString f_base_de_datos_predeterminada();

// Puts the company globals back to "no company ever chosen" (start of a run, tests).
void f_limpiar_globales_de_empresa();
