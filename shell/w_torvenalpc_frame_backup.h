#pragma once

#include <QString>

#include "shell/w_torvenalpc_frame_base.h"

namespace rt {
class DataWindow;
} // namespace rt

// The older frame, kept beside the current one and opened by nothing: the same sheets, a list
// of web links (dw_m) at its right edge, hidden until ue_mensajes_toggle shows it, an older
// start-up without panels or rights, and an older company selection. It keeps no toolbar
// settings.
class w_torvenalpc_frame_backup : public w_torvenalpc_frame_base {
public:
    w_torvenalpc_frame_backup();
    ~w_torvenalpc_frame_backup() override;

    void wf_arranque();
    int wf_cargar_empresa(const QString& id_empresa);

    // Where the resize puts the list, in layout units: its x and its height.
    static void wf_lugar_de_la_lista(int frameWidth, int frameHeight, int frameY, int listWidth,
                                     int* x, int* height);
    void wf_acomodar_lista();

    rt::DataWindow* dw_m = nullptr;

private:
    void open_();
    void ue_seleccionar_empresa();
    void dw_m_clicked(long fila, const QString& objeto);
    void dw_m_doubleclicked(long fila);
    int listX_ = 0;
    int listY_ = 0;
    int listWidth_ = 3000;
    int listHeight_ = 0;
};
