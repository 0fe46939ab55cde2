#pragma once

#include <QString>

#include "companion/ui/w_mantenimiento.h"

namespace rt {
class DataWindow;
} // namespace rt

// The document types of the working company. Page 1 (dw_1) holds each type's names, IVA form,
// signs, default accounts and application-list modes; page 2 (dw_2) the use of the header
// fields. Both show the same rows (shared data). The bar's import copies a type of any company
// into the list; its filter button finds a type.
class w_documentos : public w_mantenimiento {
public:
    w_documentos();

    int wf_importar() override;
    int wf_buscar() override;
    int wf_salvar() override;
    void wf_dimensionar() override;

    // The display mask of the account lists: the account format with "@" for each "#".
    static QString wf_mascara_de_cuentas(const QString& formato);

    QWidget* tabpage_2 = nullptr;
    rt::DataWindow* dw_2 = nullptr;
    rt::DataWindow* idw_tipos = nullptr;
    rt::DataWindow* idw_campos = nullptr;
    rt::DataWindow*& idw_1 = idw_tipos;
    rt::DataWindow*& idw_2 = idw_campos;
    // The page of tab_1 last selected: 1 the list, 2 the usage page. The page shown drives the
    // other one's scrolling.
    int ii_pagina_actual = 1;
    int& ii_pagina = ii_pagina_actual;

private:
    void wf_recuperar();
    void wf_post_recuperar();
    void wf_valores_iniciales();
    int wf_item_cambiado(long fila, const QString& texto);
    int wf_tecla(int tecla, int banderas);
    void wf_boton_en_lista(long fila, const QString& boton);
    static void wf_seguir(rt::DataWindow* guia, rt::DataWindow* seguidor);
    QString wf_revisar_filas();

    // Set when the list's item-changed showed its own message: the refusal stays silent.
    bool ib_error_mostrado = false;
};
