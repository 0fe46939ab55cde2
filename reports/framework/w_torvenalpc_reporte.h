#pragma once

#include <cstdint>
#include <functional>

#include <QPointer>
#include <QString>

#include "runtime/core/value.h"
#include "runtime/dw/datawindow.h"
#include "shell/w_torvenalpc_basesheet.h"

class QFrame;
class QLabel;
class QLineEdit;
class vo_botones_reportes;

// The ancestor of every report window: the report data window dw_1 in print preview with
// rulers at the zoom the last closed report had, the 17-button command strip with its two
// keyboard maps, the zoom box, the row marker and the reading lines, sorting and the easy
// filter, export to a spreadsheet and to PDF, printing, drill-down, and the account roll-up and
// period look-ups the account reports use. It never numbers its title and never registers with
// the frame: the reports that extend it post "ue_recuperar" to dw_1 from wf_post_open instead.
class w_torvenalpc_reporte : public w_torvenalpc_basesheet {
public:
    w_torvenalpc_reporte();
    ~w_torvenalpc_reporte() override;

    // --- controls -----------------------------------------------------------------------------
    QLineEdit* sle_zoom = nullptr;
    QFrame* r_marcador = nullptr;
    vo_botones_reportes* uo_botones = nullptr;
    QLabel* st_billboard = nullptr;

    // --- instance variables -------------------------------------------------------------------
    bool ib_marcador = false;
    bool ib_boton_ayuda = true;
    bool ib_minimizo_ventana_lateral = false;
    bool ib_bandera_reporte = false;
    bool ib_drilldown = true;
    bool ib_abrir_pdf = true;
    QString is_modo;
    // The zoom the next report window opens at (that of the report window closed last).
    static int16_t si_zoom;

    // --- window functions ---------------------------------------------------------------------
    void wf_post_open() override;
    virtual int wf_drilldown();
    // After the report went to the printer or into a PDF (nothing here; legal books move on
    // their folio).
    virtual void wf_entregado() {}
    void wf_aplicar_derechos();
    // Reads the page shown and the page count; they show in st_billboard ("Página n de m").
    void wf_informacion_pagina();
    virtual int wf_acumular_cuentas(int nivel);
    virtual int wf_eliminar_niveles_mayores(int nivel);
    virtual int wf_eliminar_niveles_menores(int nivel);
    virtual rt::Value wf_periodo_anterior(const QString& id);
    virtual rt::Value wf_periodo_siguiente(const QString& id);
    int wf_ocultar_objetos_desde_x(rt::DataWindow* d, long limite);
    int wf_crear_marcador(int x, int y, int alto, int ancho, long color);
    int wf_crear_linea_indicadora(int x1, int x2, int y, long color, int intervalo);
    int wf_crear_linea_indicadora_colores(int x1, int x2, int y, int modo);
    int wf_copiar_al_portapapeles(const QString& texto);
    // Preview with rulers at the zoom the box shows, the title as print document name: again
    // after a report replaces the data object of dw_1.
    void wf_vista_previa();

    // Size and position from the frame and the screen width (pixels; 0 when not reported):
    // narrow screens (at most 1024) take the frame's width minus 100 and minimise the side
    // window, wider ones the frame's width minus 2500.
    void wf_aplicar_geometria(int anchoPantalla);
    // The line of the easy-filter support aid (class, tab, "FiltraFacil.ocultar=", names).
    QString wf_linea_filtra_facil();
    // The value a right click on a cell hands to the cell popup ("" for other objects); shows
    // the "tipo" box for a column of an unhandled type.
    QString wf_valor_de_celda(const rt::DwObjectRef& objeto, long fila);

    // Sort, group totals and page information again, after a filter, a sort or a view changed
    // the rows shown.
    void reordenar();

    // The key maps (also reached through the "key" events).
    void ue_teclas_ventana(int tecla);
    void ue_teclas_reporte(int tecla);

    // A file was written: the path shown in the frame's status line (tests read it).
    QString ultimoArchivo() const { return is_ultimo_archivo; }

protected:
    // The report's rows were retrieved: refresh the page information.
    void despuesDeRecuperar();

private:
    void construirBotones();
    void layout();
    void ue_marcador();
    void ue_lineas();
    void ue_lineas_ejecutar();
    void ue_excel();
    void ue_pdf_ventana();
    void dw_1_ue_pdf();
    void dw_1_ue_imprimir();
    void dw_1_ue_salvar();
    void dw_1_ue_ordenar();
    void dw_1_ue_filtro_dialogo();
    void dw_1_ue_filtro_quitar();
    void dw_1_ue_filtro_condicion();
    void dw_1_ue_zoom();
    void dw_1_ue_abrir_selector();
    void dw_1_ue_abrir_administrador();
    void dw_1_clicked(long fila);
    void dw_1_doubleclicked(long fila);
    void dw_1_rbuttondown(long fila);
    void ue_filtrar();
    void popupEnPuntero(rt::MenuItem* menu);
    // A page command, then the page information.
    void pagina(const std::function<void()>& mover);
    // The database or the file refused what was asked: say so in Spanish.
    void avisarFallo(const QString& titulo, const QString& texto);

    QString is_ultimo_archivo;
    QString is_nombre_documento; // the title when the open named the print document
};
