/*
 * Holds what the two main frames share: sheet handling, the start-up and login gates, the version
 * and regional checks, and the choosing and reading of a company. Sheet calls go to
 * inv_sheetmanager, which the derived frame creates on opening and this class deletes.
 * wf_empresa_escogida settles a company id, and wf_leer_empresa then fills the gs_ globals or, on
 * failure, leaves them untouched.
 */
#include "shell/w_torvenalpc_frame_base.h"

#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include "companion/core/empresa.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/inicio.h"
#include "companion/core/web.h"
#include "menu/m_torvenalpc_frame.h"
#include "runtime/core/convert.h"
#include "runtime/core/datetime.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/dialog_service.h"
#include "shell/f_terminar_por_senal.h"
#include "shell/n_torvenalpc_sheetmanager.h"

namespace {

// Keeps a database null as a null QString, so later isNull tests can tell it from an empty text.
QString texto(const rt::Value& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// Accepts either frame class, where f_frame accepts just w_torvenalpc_frame.
w_torvenalpc_frame_base* f_frame_de_hojas() {
    return dynamic_cast<w_torvenalpc_frame_base*>(gw_frame.data());
}

w_torvenalpc_frame_base::~w_torvenalpc_frame_base() {
    delete inv_sheetmanager;
}

m_torvenalpc_frame* w_torvenalpc_frame_base::menuFrame() const {
    return dynamic_cast<m_torvenalpc_frame*>(menu());
}

bool w_torvenalpc_frame_base::wf_confirmar_salida() {
    // Set after a failed preparation or login, when the program itself closes the frame and the
    // user is not asked.
    if (ib_sin_confirmar_salida)
        return true;
    return f_mensaje(QStringLiteral("Por favor confirme"),
                     QStringLiteral("¿Está seguro que desea abandonar el programa?"), 3, 4, 2) != 2;
}

// --- sheets -------------------------------------------------------------------------------

int w_torvenalpc_frame_base::wf_abrir_ventana(const QString& clase) {
    return inv_sheetmanager ? inv_sheetmanager->of_abrir_hoja(clase) : -1;
}

int w_torvenalpc_frame_base::wf_cerrar_hoja_activa() {
    rt::Window* hoja = activeSheet();
    if (!hoja || !hoja->isOpen())
        return -1;
    return rt::close(hoja);
}

int w_torvenalpc_frame_base::wf_imprimir_hoja_activa() {
    rt::Window* hoja = activeSheet();
    // The sheet prints in its own ue_imprimir handler. The result is 1 even with no open sheet, so
    // it does not tell whether something was printed.
    if (hoja && hoja->isOpen())
        hoja->triggerEvent(QStringLiteral("ue_imprimir"));
    return 1;
}

int w_torvenalpc_frame_base::wf_imprimir_imagen_hoja_activa() {
    rt::Window* hoja = activeSheet();
    if (!hoja || !hoja->isOpen())
        return 1;
    setMicroHelp(QStringLiteral("Printing active sheet..."));
    QPrinter printer;
    printer.setDocName(QString());
    // The sheet is captured after the dialog has been accepted. The painter's destructor at the
    // end of this block finishes the print job before the help text is cleared.
    if (rt::dialogs().printDialog(&printer) == 1) {
        const QPixmap imagen = hoja->topWidget()->grab();
        QPainter p(&printer);
        p.drawPixmap(1, 1, imagen);
    }
    setMicroHelp(QString());
    return 1;
}

// Without a manager, as before opening, the answer is 0; wf_actualizar_hoja gives 1 in that case
// and wf_abrir_ventana -1.
long w_torvenalpc_frame_base::wf_cantidad_de_hojas() {
    return inv_sheetmanager ? inv_sheetmanager->of_cantidad_de_hojas() : 0;
}

int w_torvenalpc_frame_base::wf_quitar_hoja(rt::Window* hoja) {
    return inv_sheetmanager ? int(inv_sheetmanager->of_quitar_hoja(hoja)) : 0;
}

long w_torvenalpc_frame_base::wf_registrar_hoja(rt::Window* hoja) {
    return inv_sheetmanager ? inv_sheetmanager->of_numero_de_hoja(hoja) : 0;
}

int w_torvenalpc_frame_base::wf_actualizar_hoja(rt::MenuItem* menu) {
    return inv_sheetmanager ? inv_sheetmanager->of_actualizar_menu(menu) : 1;
}

// --- start-up -----------------------------------------------------------------------------

bool w_torvenalpc_frame_base::wf_preparar_inicio() {
    // The manager must already exist here. The two lists run in parallel, pairing a sheet class
    // with its title.
    inv_sheetmanager->of_registrar_clases({QStringLiteral("w_documentos_contables")},
                                          {QStringLiteral("Documentos contables")});
    if (f_preparar_inicio() != -1)
        return true;
    // Raised before the close, so that closequery lets the frame go without asking.
    ib_sin_confirmar_salida = true;
    rt::close(this);
    return false;
}

bool w_torvenalpc_frame_base::wf_iniciar_sesion() {
    gs_usuario = f_iniciar_sesion();
    // The login's attach may have loaded the embedded engine and its signal handlers.
    f_reinstalar_senales_de_terminacion();
    // A null name is nobody too: no one may work without having logged in.
    if (!gs_usuario.isEmpty())
        return true;
    ib_sin_confirmar_salida = true;
    rt::close(this);
    return false;
}

void w_torvenalpc_frame_base::wf_revisar_version() {
    const QString ultima = f_ultima_version();
    // With a null on either side there is nothing to compare, so no question is asked.
    if (ultima.isNull() || gs_version.isNull() || !(ultima > gs_version))
        return;
    const int respuesta =
        f_mensaje(QStringLiteral("Alerta"),
                  QStringLiteral("Usted está corriendo la versión ") + gs_version +
                      QStringLiteral(" y la última versión es la ") + ultima +
                      QStringLiteral(".  ¿Desea descargar la nueva versión?"),
                  3, 4, 2);
    if (respuesta == 1)
        f_descargar_version(gs_direccion_descarga);
}

void w_torvenalpc_frame_base::wf_revisar_configuracion_regional() {
    // Tries the conversions themselves instead of reading settings. "20,450" must equal "20450",
    // which requires the comma to be taken as a thousands mark, and "15/12/2012" must give 15
    // December; as 15 is no month, a month-first reading cannot match by chance.
    const bool miles = rt::toLong(QStringLiteral("20,450")) == rt::toLong(QStringLiteral("20450"));
    const bool fechas =
        rt::dateFromText(QStringLiteral("15/12/2012")) == rt::makeDate(2012, 12, 15);
    if (miles && fechas)
        return;
    f_mensaje(
        QStringLiteral("La configuración regional de esta computadora no es compatible con el "
                       "programa. "),
        QStringLiteral("En 'Configuración Regional' del Panel de Control asegúrese de "
                       "escoger un país:\r\n\r\n"
                       "1) las fechas se representen como dd/mm/yyyy \r\n"
                       "2) se use coma (,) para separar los miles y \r\n"
                       "3) se use punto (.) para separar los decimales de los enteros\r\n"));
}

// --- company ------------------------------------------------------------------------------

int w_torvenalpc_frame_base::wf_numero_de_empresas() {
    return f_numero_de_empresas();
}

QString w_torvenalpc_frame_base::wf_empresa_escogida(int empresas) {
    // With id "A" in force, an answer of "B" gives "B", an empty answer gives "A", and "(NULL!ID)"
    // gives an empty id. Without companies no dialog opens and the id in force is returned.
    QString respuesta = QStringLiteral("");
    if (empresas > 0) {
        rt::openWithParm(gw_seleccion_empresa, rt::Value(QStringLiteral("")),
                         QStringLiteral("w_seleccion_empresa"));
        respuesta = rt::message().stringParm;
    }
    if (respuesta == QLatin1String("(NULL!ID)"))
        respuesta.clear();
    else if (respuesta.isEmpty() && !gs_id_empresa.isEmpty())
        respuesta = gs_id_empresa;
    return respuesta;
}

int w_torvenalpc_frame_base::wf_leer_empresa(rt::Transaction* t, const QString& id_empresa,
                                             bool conMoneda) {
    if (!t)
        return -1;
    // Touches no row, so there is nothing to commit.
    t->execute(QStringLiteral("update empresas set nombre = nombre where 1 = 0"));
    rt::Value dato1, nombre, dato2, nit, formato, dato3, moneda;
    // The pointers receive the columns by position, so this list must follow the order of the
    // select. The currency is appended to both or to neither.
    QList<rt::Value*> destino{&dato1, &nombre, &dato2, &nit, &formato, &dato3};
    QString sql = QStringLiteral("select razon_social, nombre, nombre_largo, nit, formato_cuenta, "
                                 "pais");
    if (conMoneda) {
        sql += QStringLiteral(", idf_moneda");
        destino << &moneda;
    }
    t->selectInto(sql + QStringLiteral(" from empresas where id_empresa = ?"), {id_empresa},
                  destino);
    // This test and the format test come before the first global is written, so a failed read
    // leaves the former company's data whole.
    if (t->sqlCode() != 0)
        return -1;
    // Without an account format no window can show an account.
    if (formato.isNull() || texto(formato).trimmed().isEmpty())
        return -1;
    // The one field whose null becomes an empty text; the others stay null, which callers test for
    // the name and the currency.
    gs_empresa_dato_1 = dato1.isNull() ? QString(QLatin1String("")) : texto(dato1);
    gs_nombre_empresa = texto(nombre);
    gs_empresa_dato_2 = texto(dato2);
    gs_nit_empresa = texto(nit);
    gs_formato_cuenta = texto(formato);
    gs_empresa_dato_3 = texto(dato3);
    if (conMoneda)
        gs_moneda_empresa = texto(moneda);
    // Derived from the format just stored, so the two must change together.
    gi_niveles_cuenta = f_niveles_de_formato(gs_formato_cuenta);
    return 1;
}
