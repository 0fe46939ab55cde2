#pragma once

#include <functional>

#include <QPointer>
#include <QString>
#include <QStringList>

#include "connection/n_runandwait.h"
#include "runtime/ui/window.h"

class QPushButton;

namespace rt {
class DataWindow;
}

// What the backup and restore windows share: the one-row form, the process runner, the folder
// and program buttons of the form, the cancel button with the support date stamp, and the run of
// gbak by the form's run mode.
class w_gbak_base : public rt::Window {
public:
    rt::DataWindow* dw_1 = nullptr;
    n_runandwait inv_runandwait;
    QString is_forma;
    QString is_archivo_ini;

    // Row 1 of the form as text ("" for null).
    QString wf_valor(const QString& columna) const;
    void wf_poner(const QString& columna, const QString& valor);

protected:
    // `definicion` is the form's data object (YAML); the buttons go under it.
    w_gbak_base(const QString& definicion, int ancho, int alto);
    // A button of the bottom row whose click runs `clicked` as a script.
    QPushButton* wf_boton(const QString& nombre, const QString& texto,
                          std::function<void()> clicked);
    // The form's buttons: b_directorio and b_programa here, the rest by the window.
    virtual void wf_boton_del_formulario(const QString& nombre);
    // After b_directorio set the folder (the backup also renews its file name).
    virtual void wf_directorio_elegido() {}
    // Cancel: the support date stamp when the support key combination is held, then close.
    void wf_cancelar();
    // Copies `forma` and runs gbak by the run mode (3 hidden, 2 maximized, 1 minimized, other
    // normal) with SYSDBA and its password in gbak's environment. Blocks until gbak ends.
    long wf_ejecutar(const QStringList& comando);

private:
    class QWidget* botones_ = nullptr;
};
