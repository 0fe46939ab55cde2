/*
 * Builds the Operación menu and wires its entries when the object is constructed. Clicks take
 * three routes: changing company sends an event to the frame, `hoja` opens a sheet by class name,
 * and `abre` passes the name of a window variable to `f_abrir_variable`. Choosing the helper
 * therefore decides what kind of name the text must be: a `w_` class for `hoja`, a `gw_` variable
 * for `abre`.
 */
#include "menu/m_operacion.h"

#include "companion/core/globals.h"
#include "menu/elemento_de_menu.h"
#include "runtime/ui/mdi_frame.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/ui/message.h"
#include "shell/w_torvenalpc_frame.h"

using namespace menu_tv;

namespace {

// A sheet of the frame, opened by class name with no parameter.
void hoja(rt::MenuItem* item, const char* clase) {
    // The lambda keeps its own QString, so nothing depends on how long the `clase` pointer stays
    // valid.
    const QString c = QString::fromLatin1(clase);
    item->onClicked([c] {
        // The message object is shared, so text left there by an earlier opening would still be
        // present when this sheet opens. It is cleared before the frame is called.
        rt::message().stringParm = QStringLiteral("");
        if (w_torvenalpc_frame* f = f_frame())
            f->wf_abrir_ventana(c);
    });
}

void abre(rt::MenuItem* item, const char* variable) {
    const QString v = QString::fromLatin1(variable);
    item->onClicked([v] { f_abrir_variable(v); });
}

} // namespace

m_operacion::m_operacion(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_operación")) {
    setText(QStringLiteral("Operac&ión"));
    const QString empresa = QStringLiteral("Empresa=S;SMPREFIJO=Operación");

    // The tag leaves out `Empresa=S`, unlike the entries that work on the selected company. 256 +
    // 69 is Ctrl plus 'E', matching the caption.
    m_cambiardeempresa = nuevo(this, "m_cambiardeempresa", "Cambiar empresa\tCtrl+E",
                               "SMPREFIJO=Operación", 256 + 69, "Cambiar empresa");
    boton(m_cambiardeempresa, "menu\\change1_16x16.svg", "Empresa", 60, 1);
    // No window is named here: the frame receives `ue_seleccionar_empresa` and runs the selection.
    m_cambiardeempresa->onClicked(
        [] { rt::postEvent(gw_frame.data(), QStringLiteral("ue_seleccionar_empresa")); });

    m_200507081947 = separador(this, "m_200507081947");

    m_ingresodedocumentos = nuevo(this, "m_ingresodedocumentos", "Ingreso de documentos\tF3",
                                  empresa, 114, "Operar documentos");
    boton(m_ingresodedocumentos, "menu\\thunder16x16.svg", "Operar", 1);
    hoja(m_ingresodedocumentos, "w_documentos_contables");

    m_ingresodenotasdecontabilidad = nuevo(this, "m_ingresodenotasdecontabilidad",
                                           "Ingreso notas a los estados financieros", empresa);
    boton(m_ingresodenotasdecontabilidad, "menu\\noteascontabilidade.svg", "Notas", 5);
    // `boton` takes one picture, so the pressed-state picture is set separately.
    m_ingresodenotasdecontabilidad->setToolbarItemDownName(
        QStringLiteral("menu\\noteascontabilidadd.svg"));
    hoja(m_ingresodenotasdecontabilidad, "w_documentos_contables_notas");

    m_integraciondesaldosdeunacuenta = nuevo(this, "m_integracióndesaldosdeunacuenta",
                                             "Integración de saldos de una cuenta", empresa);
    boton(m_integraciondesaldosdeunacuenta, "custom044!", "Integración", 7);
    abre(m_integraciondesaldosdeunacuenta, "gw_integracion_de_saldos");

    m_formularios = nuevo(this, "m_formularios", "Formularios", empresa);
    boton(m_formularios, "arrangetables!", "Formularios", 8);
    hoja(m_formularios, "w_periodos_mensuales_formularios");

    m_conciliaciones = nuevo(this, "m_conciliaciones", "Conciliaciones", empresa);
    abre(m_conciliaciones, "gw_conciliaciones");

    m_notas = nuevo(this, "m_notas", "Ingreso de apuntes de la empresa y sistema", empresa);
    boton(m_notas, "menu\\notas16x16.svg", "Apuntes", 6);
    abre(m_notas, "gw_notas");

    m_2306171024 = separador(this, "m_2306171024");

    // Tagged with the prefix `Archivo` although it hangs from Operación, and without `Empresa=S`,
    // since a calculator does not work on a company's books.
    m_calculadoradefacturasespeciales =
        nuevo(this, "m_calculadoradefacturasespeciales", "Calculadora de facturas especiales",
              "SMPREFIJO=Archivo", 0, "Calculadora de facturas especiales");
    boton(m_calculadoradefacturasespeciales, "compute5!", "Calc FE", 90);
    abre(m_calculadoradefacturasespeciales, "gw_calculadora_facturas_especiales");
}
