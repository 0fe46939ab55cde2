#pragma once

#include <QPointer>
#include <QString>

#include "runtime/dw/datawindow.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// The popup of a report cell: filter the report by the clicked value (equal, different, from,
// up to, containing it), remove the filters, the filter dialog and, where the report offers it,
// the document of the row. Each entry fires the matching event of the report's data window.
class m_filtra_facil_celda : public rt::Menu {
public:
    m_filtra_facil_celda();

    int mf_asignar_datawindow(rt::DataWindow* dw, const rt::DwObjectRef& objeto);
    int mf_permitir_drilldown(bool permitir);
    int mf_asignar_valor(const QString& valor);

    // The condition an entry ("=", "<>", ">=", "<=", "contiene") hands to the report; it keeps
    // the filter in force and adds the new test to it.
    QString mf_condicion(const QString& operador) const;

private:
    void filtrar(const QString& operador);

    QPointer<rt::DataWindow> idw_reporte;
    rt::DwObjectRef idwo_objeto;
    QString is_valor;
    bool ib_numerico = false;
    rt::MenuItem* m_ver_documento = nullptr;
};
