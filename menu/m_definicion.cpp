/*
 * Builds the configuration menu, most of it by pairs of calls: nuevo creates an item and abre
 * binds it to the window variable it opens. The tag given to each item decides how it depends on
 * the selected company. Customers and suppliers has a handler of its own because it must clear the
 * message's parameter first.
 */
#include "menu/m_definicion.h"

#include "menu/elemento_de_menu.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/ui/message.h"

using namespace menu_tv;

namespace {

// Returns nothing, unlike the similar helpers that hand the item back, so the item must be stored
// in its member before this call.
void abre(rt::MenuItem* item, const char* variable) {
    const QString v = QString::fromLatin1(variable);
    item->onClicked([v] { f_abrir_variable(v); });
}

} // namespace

// The members are plain pointers without initial values, so each one has to be assigned here
// before other code reads it.
m_definicion::m_definicion(rt::MenuItem* padre)
    : rt::MenuItem(padre, QStringLiteral("m_definición")) {
    setText(QStringLiteral("Configuración"));
    // Two tags are in use: empresa marks items that need a selected company, while grupo has the
    // menu prefix alone and suits data that does not belong to one company.
    const QString empresa = QStringLiteral("Empresa=S;SMPREFIJO=Configuración");
    const QString grupo = QStringLiteral("SMPREFIJO=Configuración");

    // 1024 stands for Shift and 114 is the key code of F3 (F1 is 112), so the sum 1138 is the
    // Shift+F3 shown in the text.
    m_clientesyproveedores =
        nuevo(this, "m_clientesyproveedores", "Clientes y proveedores\tShift+F3", empresa,
              1024 + 114, "Clientes y proveedores");
    boton(m_clientesyproveedores, "menu\\cliente1_16x16.svg", "Proveedores", 8);
    m_clientesyproveedores->onClicked([] {
        // The window also serves the NIT look-ups, which hand it a NIT: from here, none.
        rt::message().stringParm = QStringLiteral("");
        // Must come after the parameter is cleared; otherwise a text left by an earlier opening,
        // such as the "C" or "P" of a ledger entry, could be taken for a NIT.
        f_abrir_variable(QStringLiteral("gw_clientes_y_proveedores"));
    });

    m_monedas = nuevo(this, "m_monedas", "Monedas", grupo, 0, "Creación y modificación de monedas");
    abre(m_monedas, "gw_monedas");
    m_2306170958 = separador(this, "m_2306170958");
    // This item and the next are given no tag at all, so they carry neither the company mark nor
    // the menu prefix.
    m_cuentascontablesdeadministraciontributaria =
        nuevo(this, "m_cuentascontablesdeadministracióntributaria",
              "Cuentas del Plan Único (PUC) de la SAT");
    abre(m_cuentascontablesdeadministraciontributaria, "gw_cuentas_puc_sat");
    m_cuentasparaconciliacioncuadratica =
        nuevo(this, "m_cuentasparaconciliacióncuadrática", "Cuentas para conciliación cuadrática");
    abre(m_cuentasparaconciliacioncuadratica, "gw_cuentas_cuadraticas");
    // The ISR withholding tables are shared by every company, like the cash-flow accounts.
    m_tablasderetencionisr = nuevo(this, "m_tablasderetencionisr", "Tablas de retención de ISR",
                                   grupo, 0, "Tramos de las tablas de retención de ISR");
    abre(m_tablasderetencionisr, "gw_tablas_retencion_isr");
    m_1606271505 = separador(this, "m_1606271505");
    m_crearyredefinirempresas = nuevo(this, "m_crearyredefinirempresas", "Empresas", grupo, 0,
                                      "Creación y modificación de empresas");
    abre(m_crearyredefinirempresas, "gw_empresas");

    // From here to the origins of documents the items work on one company's data, hence the
    // empresa tag.
    m_sucursalesenfuturasversiones =
        nuevo(this, "m_sucursalesenfuturasversiones", "Sucursales", empresa);
    abre(m_sucursalesenfuturasversiones, "gw_sucursales");
    m_nomenclatura = nuevo(this, "m_nomenclatura", "Cuentas contables", empresa);
    abre(m_nomenclatura, "gw_nomenclatura");
    m_cuentasbancarias = nuevo(this, "m_cuentasbancarias", "Cuentas bancarias", empresa);
    abre(m_cuentasbancarias, "gw_cuentas_bancarias");
    m_documentosquemanejalaempresa =
        nuevo(this, "m_documentosquemanejalaempresa", "Tipos de documentos", empresa);
    abre(m_documentosquemanejalaempresa, "gw_documentos");
    m_periodoscontables =
        nuevo(this, "m_períodoscontables", "Períodos contables anuales y mensuales ", empresa);
    abre(m_periodoscontables, "gw_periodos_fiscales");
    m_origenesdedocumentos =
        nuevo(this, "m_origenesdedocumentos", "Orígenes de documentos", empresa);
    abre(m_origenesdedocumentos, "gw_origenes_de_documentos");
    m_202204011312 = separador(this, "m_202204011312");
    // The two fixed-asset items carry no tag, unlike the company items above them.
    m_departamentosparaactivosfijos =
        nuevo(this, "m_departamentosparaactivosfijos", "Grupos de activos fijos");
    abre(m_departamentosparaactivosfijos, "gw_grupos_de_activos_fijos");
    m_configuracion_af = nuevo(this, "m_configuracion_af", "Activos fijos");
    abre(m_configuracion_af, "gw_activos_fijos");
    m_2306171012 = separador(this, "m_2306171012");
    // Users and rights take grupo, so the tag does not tie them to a selected company.
    m_usuarios = nuevo(this, "m_usuarios", "Usuarios", grupo);
    abre(m_usuarios, "gw_usuarios");
    m_asignaciondederechos = nuevo(this, "m_asignacióndederechos", "Asignación de derechos", grupo);
    abre(m_asignaciondederechos, "gw_asignacion_de_derechos");
}
