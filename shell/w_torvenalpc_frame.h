#pragma once

#include <QPointer>
#include <QString>

#include "shell/w_torvenalpc_frame_base.h"

class n_menu_por_seleccion;

// The MDI frame: menu and toolbar, the sheets, the start-up sequence, the company selection,
// the version check and the search and messages panels.
class w_torvenalpc_frame : public w_torvenalpc_frame_base {
public:
    w_torvenalpc_frame();
    ~w_torvenalpc_frame() override;

    // Sheets
    int wf_abrir_con_parametro(rt::WindowPtr& ventana, const QString& clase,
                               const QString& parametro);
    int wf_aplicar_derechos(const QString& id_empresa, const QString& usuario);

    // Start-up and company
    void wf_arranque();
    int wf_cargar_empresa(const QString& id_empresa);

    n_menu_por_seleccion* inv_menu_por_seleccion = nullptr;
    // The account-level pattern of the last selection ("1-22-333").
    QString is_patron_de_niveles;

    // Toolbar "Posicion" codes and the runtime's alignment values.
    static int alignmentFromCode(const QString& code);
    static QString codeFromAlignment(int alignment);
    QString registryKey() const;

private:
    void open_();
    void close_();
    void ue_seleccionar_empresa();
    void ue_refrescar_empresa();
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
