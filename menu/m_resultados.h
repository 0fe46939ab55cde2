/*
 * Declares the Reportes branch of the menu tree as a class whose public pointers give direct
 * access to its entries, so other code can switch or rename one without searching the tree. The
 * frame menu creates it and reads m_empresaactual straight after construction.
 * crear_monitoreo_del_administrador fills the four monitoring pointers.
 */
#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Reportes: the report catalogues, with the receivables matrix and the
// administrator's monitoring, whose current-company entry carries the company's name.
class m_resultados : public rt::MenuItem {
public:
    explicit m_resultados(rt::MenuItem* padre);

    // None of these pointers has a default value, so a new one must be assigned during
    // construction, before other code reads it.
    rt::MenuItem* m_guiarapidadetorvenal;
    rt::MenuItem* m_listadodedocumentos;
    rt::MenuItem* m_listadosdedocumentosporfechadeldocumento;
    rt::MenuItem* m_listadocondescripcion;
    rt::MenuItem* m_movimientosdecuenta;
    rt::MenuItem* m_movimientodeunacuenta;
    rt::MenuItem* m_movimientoderangodecuentasporperiodoscontables;
    rt::MenuItem* m_movimientorango;
    rt::MenuItem* m_balancesdesaldos;
    rt::MenuItem* m_balancedesaldos;
    rt::MenuItem* m_estadosderesultados;
    rt::MenuItem* m_estadoderesultados;
    rt::MenuItem* m_estadoderesultadosdetalladopormesconporcentajeprimersemestre;
    rt::MenuItem* m_estadoderesultadosdetalladopormesconporcentajesegundosemestre;
    rt::MenuItem* m_balancesgenerales;
    rt::MenuItem* m_balancegeneralunperiodo;
    rt::MenuItem* m_edoyap;
    rt::MenuItem* m_estadodeflujodeefectivo;
    rt::MenuItem* m_estadodecambiosenelpatrimonioneto;
    rt::MenuItem* m_librodediario;
    rt::MenuItem* m_diariodetallado;
    rt::MenuItem* m_libromayorgeneral;
    rt::MenuItem* m_mayordetallado;
    rt::MenuItem* m_iva;
    rt::MenuItem* m_ivacomprasversionampliada;
    rt::MenuItem* m_ivacomprasconsolidado;
    rt::MenuItem* m_ventas;
    // m_torvenalpc_reporte enables this entry in its constructor, so it must exist once the base
    // frame menu is built.
    rt::MenuItem* m_estadodecuentadeclientematrizdeaplicacionportipodedocumentodecxc;
    rt::MenuItem* m_auxiliardecxc;
    rt::MenuItem* m_estadodecuentadecliente;
    rt::MenuItem* m_estadodecuentadeproveedor;
    rt::MenuItem* m_cuentasporpagaryporcobrar;
    rt::MenuItem* m_saldosdeclientesdetdoc;
    rt::MenuItem* m_reportes_af;
    rt::MenuItem* m_auxiliardecxp;
    rt::MenuItem* m_bancos;
    rt::MenuItem* m_estadodeunacuentabancaria;
    // Switched by mf_habilitar_administracion.
    rt::MenuItem* m_monitoreodeladministrador;
    rt::MenuItem* m_todaslasempresas;
    // Tagged "Empresa=S", so the company walk switches it together with its two statistics.
    rt::MenuItem* m_empresaactual;
    rt::MenuItem* m_erroresyvalidaciones;
};
