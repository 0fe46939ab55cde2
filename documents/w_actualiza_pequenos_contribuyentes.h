#pragma once

#include <QDate>
#include <QString>

#include "runtime/ui/window.h"

namespace rt {
class DataWindow;
}

// One-off correction of the fiscal kind of every company's documents dated 2012-04-01 to
// 2013-12-31 (small-taxpayer invoices "FPC", electronic invoices "FCE"). Opening it runs the
// whole correction, commits once and closes; nothing is shown unless the database fails.
class w_actualiza_pequenos_contribuyentes : public rt::Window {
public:
    w_actualiza_pequenos_contribuyentes();

    // The kind a document gets from its type's IVA form, its NIT's small-taxpayer flag, its
    // date and its series (null values as the database gives them).
    static QString wf_clase_fiscal(const QString& forma, const QString& es_pc, const QDate& fecha,
                                   const QString& serie);

    static const QDate kDesde;
    static const QDate kHasta;

    rt::DataWindow* dw_1 = nullptr;

private:
    void wf_reclasificar();
};
