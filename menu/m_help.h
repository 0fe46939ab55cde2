#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Ayuda: the help pages, the key reference, the messages window, the recommended links, the
// support department's tools, the SQL commands, the performance routine, the version check and
// the about window. Every item of the subtree is a member of its own, named after it.
class m_help : public rt::MenuItem {
public:
    explicit m_help(rt::MenuItem* padre);

    rt::MenuItem* m_helpindex;
    rt::MenuItem* m_consultarápidadeteclas;
    rt::MenuItem* m_202204071917;
    rt::MenuItem* m_mensajes;
    rt::MenuItem* m_100206a;

    rt::CascadingMenuItem* m_enlacesrecomendados;
    rt::MenuItem* m_portalsat;
    rt::MenuItem* m_declaraguate;
    rt::MenuItem* m_mifel;
    rt::MenuItem* m_leydeguatemala;
    rt::MenuItem* m_sitiooficialdetorvenal;
    rt::MenuItem* m_sitiooficialdetorvenalquirsel;
    rt::MenuItem* m_compras;
    rt::MenuItem* m_forodeusuariosdetorvenal;
    rt::MenuItem* m_tengounpindesoporte;
    rt::MenuItem* m_2012030101;

    rt::MenuItem* m_soporte;
    rt::MenuItem* m_iddelaempresa;
    rt::MenuItem* m_generadordescriptdeorden;
    rt::MenuItem* m_generarcontraseñaparaperfildeconexiones;
    rt::MenuItem* m_exportarlosdatosdeunaempresaconencabezados;

    rt::MenuItem* m_correccionesautomatizadas;
    rt::MenuItem* m_correccióndeproblemasdecuentas;
    rt::MenuItem* m_correccióndelivadepequeñoscontribuyentes;
    rt::MenuItem* m_1602100931;
    rt::MenuItem* m_correccióndevaloresnullenlacantidaddedetallescontables;
    rt::MenuItem* m_correccióndelordendeperiodos;
    rt::MenuItem* m_correccióndelordendeperiodosdetodaslasempresas;
    rt::MenuItem* m_1711291052;
    rt::MenuItem* m_correccióndevaloresdeaplicacionesnull;
    rt::MenuItem* m_2107162056;
    rt::MenuItem* m_correcciónautomáticadetiposdedocumentosconsucursalesdeotraempresa;
    rt::MenuItem* m_correcciónautomáticadedocumentoscontablesconsucursalesdeotraempresa;
    rt::MenuItem* m_2110232028;
    rt::MenuItem* m_correcciónautomáticadeproblemadelnuevoaño;
    rt::MenuItem* m_2;
    // The one-off reclassification of the small-taxpayer documents of 2012-2013.
    rt::MenuItem* m_actualizacióndepequeñoscontribuyentes;

    rt::MenuItem* m_eliminacionesautomatizadas;
    rt::MenuItem* m_eliminardocumentosdelaempresa;
    rt::MenuItem* m_restaurarunbackupq1moq2m;

    rt::MenuItem* m_reportesdescontinuados;
    rt::MenuItem* m_reportesdescontinuadosdeiva;
    rt::MenuItem* m_121227_1110;
    rt::MenuItem* m_estadodecuentadeuncliente;
    rt::MenuItem* m_sql;
    rt::MenuItem* m_mejoraderendimiento;
    rt::MenuItem* m_130419_1008;
    rt::MenuItem* m_verificarsihaynuevasversiones;
    rt::MenuItem* m_1803010929;
    rt::MenuItem* m_aboutquickapp;
};
