#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Configuración: the master data a company's books stand on (customers and suppliers,
// currencies, the SAT's accounts, companies, branches, accounts, document types, periods,
// fixed assets) and the users with their rights.
class m_definicion : public rt::MenuItem {
public:
    explicit m_definicion(rt::MenuItem* padre);

    rt::MenuItem* m_clientesyproveedores;
    rt::MenuItem* m_monedas;
    rt::MenuItem* m_2306170958;
    rt::MenuItem* m_cuentascontablesdeadministraciontributaria;
    rt::MenuItem* m_cuentasparaconciliacioncuadratica;
    rt::MenuItem* m_tablasderetencionisr;
    rt::MenuItem* m_1606271505;
    rt::MenuItem* m_crearyredefinirempresas;
    rt::MenuItem* m_sucursalesenfuturasversiones;
    rt::MenuItem* m_nomenclatura;
    rt::MenuItem* m_cuentasbancarias;
    rt::MenuItem* m_documentosquemanejalaempresa;
    rt::MenuItem* m_periodoscontables;
    rt::MenuItem* m_origenesdedocumentos;
    rt::MenuItem* m_202204011312;
    rt::MenuItem* m_departamentosparaactivosfijos;
    rt::MenuItem* m_configuracion_af;
    rt::MenuItem* m_2306171012;
    rt::MenuItem* m_usuarios;
    rt::MenuItem* m_asignaciondederechos;
};
