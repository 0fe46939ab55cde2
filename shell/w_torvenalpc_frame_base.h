#pragma once

#include <QString>

#include "runtime/ui/mdi_frame.h"

class m_torvenalpc_frame;
class n_torvenalpc_sheetmanager;

namespace rt {
class MenuItem;
class Transaction;
class Window;
} // namespace rt

// What the current frame and the older one both do: the sheets through the sheet manager, the
// exit confirmation, the login step of the start-up, the version and regional-settings checks
// and the loading of a company's data.
class w_torvenalpc_frame_base : public rt::MdiFrame {
public:
    ~w_torvenalpc_frame_base() override;

    int wf_abrir_ventana(const QString& clase);
    int wf_cerrar_hoja_activa();
    int wf_imprimir_hoja_activa();
    int wf_imprimir_imagen_hoja_activa();
    long wf_cantidad_de_hojas();
    int wf_quitar_hoja(rt::Window* hoja);
    long wf_registrar_hoja(rt::Window* hoja);
    int wf_actualizar_hoja(rt::MenuItem* menu);
    int wf_numero_de_empresas();

    m_torvenalpc_frame* menuFrame() const;
    n_torvenalpc_sheetmanager* inv_sheetmanager = nullptr;
    bool ib_sin_confirmar_salida = false;
    bool ib_paso_adicional = false;

protected:
    w_torvenalpc_frame_base() = default;

    // True when the program may end.
    bool wf_confirmar_salida();
    // Registers the sheet classes and prepares the start; false (the frame closed) when it fails.
    bool wf_preparar_inicio();
    // Logs in; false (the frame closed) when nobody did.
    bool wf_iniciar_sesion();
    void wf_revisar_version();
    void wf_revisar_configuracion_regional();
    // The company id the chooser answers, the current one when it answers nothing.
    QString wf_empresa_escogida(int empresas);
    // Loads the company's globals; the currency only when asked, as the older books lack it.
    static int wf_leer_empresa(rt::Transaction* t, const QString& id_empresa, bool conMoneda);
};

// The frame, current or older, as a sheet reaches it to enter or leave the list of sheets.
w_torvenalpc_frame_base* f_frame_de_hojas();
