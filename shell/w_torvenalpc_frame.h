#pragma once

#include <QPointer>
#include <QString>

#include "runtime/ui/mdi_frame.h"

class m_torvenalpc_frame;
class n_menu_por_seleccion;
class n_torvenalpc_sheetmanager;

// The MDI frame: menu and toolbar, the sheets, the start-up sequence, the company selection,
// the version check and the search and messages panels.
class w_torvenalpc_frame : public rt::MdiFrame {
public:
    w_torvenalpc_frame();
    ~w_torvenalpc_frame() override;

    // Sheets
    int wf_abrir_ventana(const QString& clase);
    int wf_cerrar_hoja_activa();
    int wf_imprimir_hoja_activa();
    int wf_imprimir_imagen_hoja_activa();
    long wf_cantidad_de_hojas();
    int wf_quitar_hoja(rt::Window* hoja);
    long wf_registrar_hoja(rt::Window* hoja);
    int wf_actualizar_hoja(rt::MenuItem* menu);
    int wf_abrir_con_parametro(rt::WindowPtr& ventana, const QString& clase,
                               const QString& parametro);
    int wf_aplicar_derechos(const QString& id_empresa, const QString& usuario);

    // Start-up and company
    void wf_arranque();
    int wf_numero_de_empresas();
    int wf_cargar_empresa(const QString& id_empresa);

    m_torvenalpc_frame* menuFrame() const;
    n_torvenalpc_sheetmanager* inv_sheetmanager = nullptr;
    n_menu_por_seleccion* inv_menu_por_seleccion = nullptr;
    bool ib_sin_confirmar_salida = false;
    bool ib_paso_adicional = false;
    // The account-level pattern of the last selection ("1-22-333").
    QString is_patron_de_niveles;

    // Toolbar "Posicion" codes and the runtime's alignment values.
    static int alignmentFromCode(const QString& code);
    static QString codeFromAlignment(int alignment);
    QString registryKey() const;

private:
    void open_();
    bool closequery_();
    void close_();
    void ue_seleccionar_empresa();
    void ue_refrescar_empresa();
    void ue_check_version();
    void ue_ventana_mensajes_abrir();
    void ue_ventana_mensajes_toggle();
    void ue_ventana_mensajes_cerrar();
    void ue_ventana_mastersearch_abrir();
    void ue_ventana_mastersearch_toggle();
    void ue_hacer_busqueda();
    void ue_mastersearch();
    void ue_smenu_display();
    void ue_abrir_ventana_de_mensaje();
    void escribirNitEnMensajes();
};

// The frame as every sheet reaches it.
w_torvenalpc_frame* f_frame();
