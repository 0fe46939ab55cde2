/*
 * Holds the storage of the application's shared variables, with their starting values, and the few
 * functions that work on them. The variables are plain and writable from anywhere, so an
 * assignment is seen at once by every reader. The main connection is different: it is reached
 * through callbacks handed over at run time, and until they arrive the accessors answer null, -1
 * or a fixed message. The folder functions only compose paths and create nothing on disk.
 */
#include "companion/core/globals.h"

#include <QDir>
#include <QStandardPaths>

#include "runtime/ui/mdi_frame.h"

QString f_fecha_de_compilacion(const char* fecha) {
    // The compiler's form is "Mmm dd yyyy" in English, the day padded with a blank.
    static const char* const kMeses[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const kNombres[12] = {"enero",      "febrero", "marzo",     "abril",
                                             "mayo",       "junio",   "julio",     "agosto",
                                             "septiembre", "octubre", "noviembre", "diciembre"};
    // A null pointer is read as an empty text, which then fails the test for three parts and comes
    // back empty.
    const QString texto = QString::fromLatin1(fecha ? fecha : "");
    // simplified() folds the double blank before a one-digit day. Without it "Dec  7 2026" would
    // split into four parts, one of them empty, and would never be translated.
    const QStringList partes = texto.simplified().split(QLatin1Char(' '));
    if (partes.size() == 3) {
        bool diaOk = false, anoOk = false;
        const int dia = partes[1].toInt(&diaOk);
        const int ano = partes[2].toInt(&anoOk);
        // The two flags are part of the loop condition, so a day or year that is not a number
        // skips the search and falls through to the original text. Month names are compared with
        // their exact case.
        for (int m = 0; m < 12 && diaOk && anoOk; ++m) {
            if (partes[0] == QLatin1String(kMeses[m]))
                return QStringLiteral("%1 de %2 de %3")
                    .arg(dia)
                    .arg(QString::fromLatin1(kNombres[m]))
                    .arg(ano);
        }
    }
    return texto;
}

QString gs_version = QStringLiteral("2.00.001");
rt::Object* ga_aplicacion = nullptr;
QString gs_directorio_inicial;
rt::Object* gnv_auxiliar = nullptr;
// A QPointer turns null by itself when the frame is destroyed, so test it before each use and do
// not keep a raw copy.
QPointer<rt::MdiFrame> gw_frame;
QString gs_texto_del_frame;
QString gs_usuario;

// The working company's block, from here to gs_pais_empresa. A variable added to it must also be
// reset in f_limpiar_globales_de_empresa, or its value would survive the reset.
QString gs_id_empresa;
QString gs_nombre_empresa;
QString gs_nit_empresa;
QString gs_formato_cuenta;
QString gs_formato_visual_cuenta;
QString gs_moneda_empresa;
QString gs_empresa_dato_1;
QString gs_empresa_dato_2;
QString gs_empresa_dato_3;
int gi_niveles_cuenta = 0;
QString gs_patron_niveles_cuenta;
QString gs_mascara_cuenta;
QString gs_razon_social;
QString gs_pais_empresa;

rt::WindowPtr gw_preparando;
rt::WindowPtr gw_mensajes;
rt::WindowPtr gw_mastersearch;
rt::WindowPtr gw_seleccion_empresa;
rt::WindowPtr gw_seleccion_de_empresa;
rt::WindowPtr gw_definicion_empresa;
rt::WindowPtr gw_resultados_busqueda;
rt::WindowPtr gw_ventana_lateral;

QString gs_titulo = QStringLiteral("TorvenPC Contabilidad");
QString gs_registro_base = QStringLiteral("HKEY_CURRENT_USER\\Software\\TorvenPC\\TorvenPCv2");
QString gs_registro_frame = QStringLiteral("Frame");
QString gs_registro_estacion =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\TorvenPC\\TorvenPCv2\\Estacion");
QString gs_valor_programa_backup = QStringLiteral("ProgramaBackup");
QString gs_valor_directorio_backup = QStringLiteral("DirectorioBackup");
QString gs_valor_database_backup = QStringLiteral("DatabaseBackup");
QString gs_valor_directorio_restauracion = QStringLiteral("DirectorioRestauracion");
QString gs_archivo_ayuda = QStringLiteral("TorvenPCv2.chm");
QString gs_direccion_descarga = QStringLiteral("https://torvenpc.example.com/descargas/");
QString gs_direccion_fabricante = QStringLiteral("https://www.velmora.com.gt/");
QString gs_direccion_version;
QString gs_url_foro = QStringLiteral("https://torvenpc.example.com/foro/feed.rss");
QString gs_archivo_perfiles;
QString gs_perfil;
QString gs_nombre_perfil;
// Computed while static variables are being initialised, which works because the function relies
// on nothing but its own constant tables. __DATE__ is the day this source was compiled, so the
// text changes only when this source is built again.
QString gs_compilado = f_fecha_de_compilacion(__DATE__);
QString gs_parametro_de_mantenimiento;
QString gs_parametro_de_rendimiento;
QString gs_parametro_de_version;
QString gs_nombre_cuenta_agregada = QStringLiteral("Cuentas agregadas");
QString gs_nombre_cuenta_nueva = QStringLiteral("Cuenta nueva");
int gi_anos_atras = 3;

long gl_color = 16777215;           // white
// Worked out by the colour formula: 16774371 = 227 + 256 × 244 + 65536 × 255, that is red 227,
// green 244 and blue 255.
long gl_color_numero = 16774371;    // pale blue
long gl_color_moneda = 13434828;    // pale green
long gl_color_ayuda = 14811135;     // pale yellow
long gl_color_fondo = 15790320;     // light grey
long gl_color_seleccion = 16760576; // light blue
long gl_color_campo = 16777215;
long gl_color_lista = 16777215;
long gl_color_columna = 15132390;
long gl_color_encabezado = 12632256;

// Parallel to gs_codigos_tipos_fiscales: position 1 is "Con IVA" here and "S" there. Add, remove
// or reorder entries in both lists together.
QStringList gs_tipos_fiscales = {QStringLiteral("Sin IVA"), QStringLiteral("Con IVA"),
                                 QStringLiteral("Pequeño contribuyente")};
QStringList gs_codigos_tipos_fiscales = {QStringLiteral("N"), QStringLiteral("S"),
                                         QStringLiteral("P")};
rt::WindowPtr gw_impresion_documento;
rt::WindowPtr gw_impresion_cheque;
QString gs_clase_impresion_documento = QStringLiteral("wr_documento_contable");
QString gs_clase_impresion_cheque = QStringLiteral("wr_documento_contable_con_aplicados");
// The same number as gl_color_ayuda but a variable of its own, so changing one does not change the
// other.
long gl_color_sugerencia = 14811135; // pale yellow
QString gs_correo_soporte = QStringLiteral("soporte@velmora.com.gt");

namespace {
// The static inside the function is built on the first call, so the accessors work even when they
// are called while other static variables are still being initialised.
ConexionPrincipal& conexion() {
    static ConexionPrincipal c;
    return c;
}
} // namespace

void f_asignar_conexion_principal(ConexionPrincipal c) {
    // Replaces the whole set at once: a callback left empty in the new value is empty from then
    // on, even if the previous set had it.
    conexion() = std::move(c);
}

rt::Transaction* f_transaccion_principal() {
    // Calling an empty std::function throws, so this accessor and the two below test the callback
    // first and answer a neutral value when it is not there.
    return conexion().transaccion ? conexion().transaccion() : nullptr;
}

int f_conectar_principal(const QString& dbParm) {
    return conexion().conectar ? conexion().conectar(dbParm) : -1;
}

QString f_ultimo_mensaje_conexion() {
    return conexion().ultimo_mensaje ? conexion().ultimo_mensaje() : QStringLiteral("No conectado");
}

QString f_carpeta_de_datos() {
    // The generic location carries no application name, so the program's own folder is appended
    // here; the configuration folder is built in the same way.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/torvenpc");
}

QString f_carpeta_de_configuracion() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/torvenpc");
}

QString f_base_de_datos_predeterminada() {
    return f_carpeta_de_datos() + QStringLiteral("/TorvenPCv2.FDB");
}

void f_limpiar_globales_de_empresa() {
    gs_id_empresa.clear();
    gs_nombre_empresa.clear();
    gs_nit_empresa.clear();
    gs_formato_cuenta.clear();
    gs_formato_visual_cuenta.clear();
    // Null, not just empty, is how this variable says that there is no currency.
    gs_moneda_empresa = QString();
    gs_empresa_dato_1.clear();
    gs_empresa_dato_2.clear();
    gs_empresa_dato_3.clear();
    gi_niveles_cuenta = 0;
    gs_patron_niveles_cuenta.clear();
    gs_mascara_cuenta.clear();
    gs_razon_social.clear();
    gs_pais_empresa.clear();
}
