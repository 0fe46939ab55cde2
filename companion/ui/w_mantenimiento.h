#pragma once

#include <initializer_list>

#include <QString>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QTabWidget;
class QWidget;
class vo_barra_de_botones;

namespace rt {
class DataWindow;
class Transaction;
} // namespace rt

// The master-data window the maintenance windows descend from: a button bar, a tab whose first
// page holds the list dw_1, and the commands of the bar (retrieve, insert, delete, save, the four
// moves, sort, import). Descendants configure it after its open, replace the steps they need
// and extend the events of the window and of dw_1 by name.
//
// Events of dw_1 the commands reach: "ue_recuperar" (runs "ue_recuperar_filas", which retrieves
// without arguments), "ue_insertar" (appends a row and makes it current), "ue_eliminar" (runs
// "ue_borrar_fila", which deletes the current row after asking), "ue_salvar" (saves dw_1 and
// answers 1 or -1). "ue_cerrar" posted on the window closes it.
class w_mantenimiento : public rt::Window {
public:
    w_mantenimiento();
    ~w_mantenimiento() override;

    // --- configuration, each called once after the open --------------------------------------
    void wf_configurar_dw(rt::DataWindow* dw, const QString& columna_codigo);
    void wf_configurar_columnas(const QString& columna_1, const QString& columna_2);
    void wf_configurar_mensajes(const QString& sustantivo, const QString& columna_descripcion);
    void wf_configurar_id(const QString& columna_id);
    void wf_configurar_modo(bool modo);
    void wf_configurar_bandera(bool bandera);

    // --- steps the commands run; descendants replace them ------------------------------------
    // Fits the window around tab_1 and the bar. wf_ajustar_ventana is the same hook under its
    // other name: the ancestor calls wf_ajustar_ventana, which runs wf_dimensionar.
    virtual void wf_dimensionar();
    virtual void wf_ajustar_ventana();
    // 1 when everything pending was written and committed, -1 otherwise (nothing half-saved).
    virtual int wf_salvar();
    virtual int wf_ordenar();
    virtual int wf_importar();
    virtual int wf_buscar();

    // The ancestor's insert: appends a row to dw_1 (taking the columns' initial values), makes
    // it current and puts the cursor in the code column. The new row, or -1.
    long wf_insertar_fila();
    // The ancestor's delete of the current row of dw_1: asks, then deletes it from the list
    // (the save writes it). 1 when deleted, 0 when there was nothing or the user said no.
    int wf_borrar_fila();
    // Saves dw_1 in one transaction: accept, update, commit; a failed commit is rolled back and
    // shown with the database's text, and the update flags are kept for another try.
    int wf_salvar_dw(rt::DataWindow* dw);
    // The same for several lists in one commit: all accepted, then updated in order; the first
    // failure rolls back and keeps every list's flags. The first list's transaction is used.
    int wf_salvar_dw(std::initializer_list<rt::DataWindow*> dws);
    // Gives each new row of dw whose key is still empty a new key of the books. The key is the
    // configured id column of dw_1, or else the definition's one key column when nobody types
    // it. 1, or -1 when no key could be had (shown, nothing written).
    int wf_llaves_de_filas_nuevas(rt::DataWindow* dw);
    // Commits the transaction; on failure rolls back and shows the database's text. 1 / -1.
    int wf_confirmar(rt::Transaction* t);
    // Moves dw_1's current row (and its scroll) to that row, kept within 1 .. row count.
    int wf_ir_a_fila(long fila);
    // Pending changes in dw_1 (modified or deleted rows); a window with more lists counts
    // theirs too.
    virtual bool wf_hay_cambios() const;
    // Accepts the edit in progress before the close question: 1, or -1 when it is refused.
    virtual int wf_aceptar_edicion();

    rt::Transaction* transaccion() const;

    QTabWidget* tab_1 = nullptr;
    QWidget* tabpage_1 = nullptr;
    rt::DataWindow* dw_1 = nullptr;
    vo_barra_de_botones* uo_barra = nullptr;

    QString is_mensaje_de_error;
    QString is_columna_codigo;
    QString is_columna_1;
    QString is_columna_2;
    QString is_sustantivo = QStringLiteral("el registro");
    QString is_columna_descripcion;
    QString is_columna_id;
    bool ib_modo = false;
    bool ib_bandera = false;

    // Room beside and below tab_1, in layout units, under the names the descendants use.
    int ii_margen_horizontal = 20;
    int ii_margen_vertical = 20;
    int& ii_margen_x = ii_margen_horizontal;
    int& ii_margen_y = ii_margen_vertical;
    int& ii_holgura_ancho = ii_margen_horizontal;
    int& ii_holgura_alto = ii_margen_vertical;
    // Raised while the layout hook runs; descendants' resize does nothing meanwhile.
    bool ib_dimensionando = false;
    bool& ib_acomodando = ib_dimensionando;
    bool& ib_ajustando = ib_dimensionando;

protected:
    // Places tab_1 below the bar with the size it has (layout units).
    void wf_colocar_tab(int ancho, int alto);

private:
    void wf_boton(const QString& comando);
};
