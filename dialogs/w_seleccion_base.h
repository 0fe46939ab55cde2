#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "runtime/core/value.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QLabel;
class QPushButton;

namespace rt {
class DataWindow;
}

// The ancestor of the pickers the report-parameter form opens: a list over the demo books (or
// the company's books), answered in the message object's string parameter when it closes. The
// key of the current row is the answer; Cancel, Esc or closing the window answer "" (nothing).
class w_seleccion_base : public rt::Window {
public:
    w_seleccion_base(const QString& className, const QString& title, const QString& dataObject,
                     const QString& keyColumn);

    rt::DataWindow* dw_1 = nullptr;
    QPushButton* cb_aceptar = nullptr;
    QPushButton* cb_cancelar = nullptr;

    // The key of the current row, or "" when the list is empty.
    void wf_aceptar();
    void wf_cancelar();
    // The parameter the window was opened with (null for a plain open).
    QString parametro() const { return is_parametro; }

protected:
    // The retrieval arguments for the parameter the opener gave.
    virtual QList<rt::Value> argumentos(const QString& parametro) const;
    // Before the retrieval: a picker that lists other rows for some parameters changes its
    // data object here.
    virtual void antesDeRecuperar(const QString& parametro) { (void)parametro; }
    // The row the cursor starts on after the retrieval.
    virtual long filaInicial(const QString& parametro) {
        (void)parametro;
        return 1;
    }

private:
    QString is_parametro;
    QString is_llave;
};
