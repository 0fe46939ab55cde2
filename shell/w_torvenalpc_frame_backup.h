#pragma once

#include <QString>

#include "runtime/ui/mdi_frame.h"

class m_torvenalpc_frame;
class n_torvenalpc_sheetmanager;

namespace rt {
class DataWindow;
class MenuItem;
} // namespace rt

// The older frame, kept beside the current one and opened by nothing: the same sheets, a list
// of web links (dw_m) at its right edge, hidden until ue_mensajes_toggle shows it, an older
// start-up without panels or rights, and an older company selection. It keeps no toolbar
// settings.
class w_torvenalpc_frame_backup : public rt::MdiFrame {
public:
    w_torvenalpc_frame_backup();
    ~w_torvenalpc_frame_backup() override;

    int wf_abrir_ventana(const QString& clase);
    int wf_cerrar_hoja_activa();
    int wf_imprimir_hoja_activa();
    int wf_imprimir_imagen_hoja_activa();
    long wf_cantidad_de_hojas();
    int wf_quitar_hoja(rt::Window* hoja);
    long wf_registrar_hoja(rt::Window* hoja);
    int wf_actualizar_hoja(rt::MenuItem* menu);
    void wf_arranque();
    int wf_numero_de_empresas();
    int wf_cargar_empresa(const QString& id_empresa);

    m_torvenalpc_frame* menuFrame() const;
    // Where the resize puts the list, in layout units: its x and its height.
    static void wf_lugar_de_la_lista(int frameWidth, int frameHeight, int frameY, int listWidth,
                                     int* x, int* height);
    void wf_acomodar_lista();

    rt::DataWindow* dw_m = nullptr;
    n_torvenalpc_sheetmanager* inv_sheetmanager = nullptr;
    bool ib_sin_confirmar_salida = false;
    bool ib_paso_adicional = false;

private:
    void open_();
    void ue_seleccionar_empresa();
    void ue_check_version();
    void dw_m_clicked(long fila, const QString& objeto);
    void dw_m_doubleclicked(long fila);
    int listX_ = 0;
    int listY_ = 0;
    int listWidth_ = 3000;
    int listHeight_ = 0;
};
