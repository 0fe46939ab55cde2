/*
 * Lets the user edit the ISR withholding brackets in a list on a tab page, and refuses the save
 * while a bracket is wrong. Sizes travel both ways: wf_ajustar_ventana fits the window to the tab,
 * and the resize handler fits the tab and list to the window, with ib_ajustando keeping the second
 * out of the first. On saving, wf_salvar takes in the cell being typed, has wf_revisar_tramos
 * check the rows, and only then hands over to the ancestor's save.
 */
#include "masters/w_tablas_retencion_isr.h"

#include <algorithm>
#include <map>
#include <vector>

#include <QTabWidget>

#include "companion/core/f_mensaje.h"
#include "controls/vo_barra_de_botones.h"
#include "runtime/core/datetime.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"

namespace {
const QString kMascara = QStringLiteral("###,###,##0.00");

int anchoEnUnidades(const QWidget* w) {
    return rt::pixelsToUnitsX(w->width());
}
int altoEnUnidades(const QWidget* w) {
    return rt::pixelsToUnitsY(w->height());
}
} // namespace

w_tablas_retencion_isr::w_tablas_retencion_isr() {
    setClassName(QStringLiteral("w_tablas_retencion_isr"));
    setTitle(QStringLiteral("Tablas de retención de ISR"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_tablas_retencion_isr"));

    // The tab follows the window; the list follows its page (its height too, so that no row
    // or scroll bar is cut off below the page).
    on(QStringLiteral("resize"), [this](const rt::Args& a) {
        if (ib_ajustando)
            return rt::Value();
        const int ancho = a.size() > 2 ? a[1].toInt() : rt::pixelsToUnitsX(widget()->width());
        const int alto = a.size() > 2 ? a[2].toInt() : rt::pixelsToUnitsY(widget()->height());
        // A window smaller than the margins gives 0 rather than a negative size. The tab goes
        // first because the list is then measured from tabpage_1, less 10 units: twice the 5-unit
        // offset at which wf_ajustar_ventana places it.
        tab_1->resize(rt::unitsToPixelsX(std::max(0, ancho - ii_holgura_ancho - 85)),
                      rt::unitsToPixelsY(std::max(0, alto - ii_holgura_alto - 180)));
        QWidget* lista = dw_1->widget();
        lista->resize(std::max(0, tabpage_1->width() - rt::unitsToPixelsX(10)),
                      std::max(0, tabpage_1->height() - rt::unitsToPixelsY(10)));
        return rt::Value();
    });
}

void w_tablas_retencion_isr::wf_ajustar_ventana() {
    // Without the flag, a resize event raised by the call below would shrink the tab just
    // measured: the window gets the tab's width plus 10 and the handler takes off 85, so a
    // 2000-unit tab would come back as 1925.
    ib_ajustando = true;
    resize(ii_holgura_ancho + anchoEnUnidades(tab_1) + 10,
           ii_holgura_alto + altoEnUnidades(tab_1) + altoEnUnidades(uo_barra->widget()) + 45);
    QWidget* lista = dw_1->widget();
    lista->move(rt::unitsToPixelsX(5), rt::unitsToPixelsY(5));
    lista->resize(std::max(0, rt::unitsToPixelsX(anchoEnUnidades(tabpage_1) - ii_holgura_ancho -
                                                 10)),
                  lista->height());
    ib_ajustando = false;
}

QString w_tablas_retencion_isr::wf_revisar_tramos(long* fila_del_problema) {
    struct Tramo {
        long fila;
        rt::Decimal inferior;
        std::optional<rt::Decimal> superior;
    };
    // Keyed by trimmed regime and start date, so the rows of one table are gathered wherever they
    // stand in the list.
    std::map<std::pair<QString, QDate>, std::vector<Tramo>> tablas;
    // Keeps an empty cell apart from a zero: an empty rate is refused and a rate of 0 passes,
    // while an empty fixed amount or upper limit is accepted.
    const auto decimal = [this](long fila, const char* columna) -> std::optional<rt::Decimal> {
        const rt::Value v = dw_1->store().getItemDecimal(fila, QString::fromLatin1(columna));
        if (v.isNull())
            return std::nullopt;
        return v.toDecimal();
    };
    const auto texto = [](const rt::Decimal& d) { return d.format(kMascara); };
    for (long fila = 1; fila <= dw_1->rowCount(); ++fila) {
        *fila_del_problema = fila;
        const rt::ItemStatus s = dw_1->getItemStatus(fila, 0);
        if (s == rt::ItemStatus::New)
            continue; // an untouched new row is not saved
        const rt::Value regimen = dw_1->store().getItemString(fila, QStringLiteral("regimen_isr"));
        if (regimen.isNull() || regimen.toString().trimmed().isEmpty())
            return QStringLiteral("Escriba el régimen de ISR de la fila %1.").arg(fila);
        const rt::Value desde = dw_1->store().getItemDate(fila, QStringLiteral("vigente_desde"));
        if (desde.isNull())
            return QStringLiteral("Escriba la fecha desde la que rige la tabla en la fila %1.")
                .arg(fila);
        const auto inferior = decimal(fila, "limite_inferior");
        if (!inferior || inferior->sign() < 0)
            return QStringLiteral("El límite inferior de la fila %1 debe ser cero o mayor.")
                .arg(fila);
        const auto superior = decimal(fila, "limite_superior");
        if (superior && superior->compare(*inferior) <= 0)
            return QStringLiteral("El límite superior de la fila %1 (%2) debe ser mayor que su "
                                  "límite inferior (%3).")
                .arg(fila)
                .arg(texto(*superior), texto(*inferior));
        const auto fijo = decimal(fila, "importe_fijo");
        if (fijo && fijo->sign() < 0)
            return QStringLiteral("El importe fijo de la fila %1 no puede ser negativo.").arg(fila);
        const auto tasa = decimal(fila, "tasa");
        if (!tasa)
            return QStringLiteral("Escriba la tasa de la fila %1.").arg(fila);
        if (tasa->sign() < 0)
            return QStringLiteral("La tasa de la fila %1 no puede ser negativa.").arg(fila);
        tablas[{regimen.toString().trimmed(), desde.toDate()}].push_back(
            {fila, *inferior, superior});
    }
    // Within one table (regime and date) each bracket starts where the one before ends or
    // later, and only the last may be open above.
    for (auto& [clave, tramos] : tablas) {
        // Stable, so of two rows with the same lower limit the one further down the list is the
        // one reported.
        std::stable_sort(tramos.begin(), tramos.end(), [](const Tramo& a, const Tramo& b) {
            return a.inferior.compare(b.inferior) < 0;
        });
        for (size_t i = 1; i < tramos.size(); ++i) {
            const Tramo& antes = tramos[i - 1];
            const Tramo& este = tramos[i];
            // Touching limits pass: a bracket up to 30,000 may be followed by one from 30,000, but
            // not by one from 29,999.99. Gaps pass too. Comparing neighbours is enough, since each
            // upper limit is above its own lower one and so the ends rise along with the starts.
            if (antes.superior && antes.superior->compare(este.inferior) <= 0)
                continue;
            *fila_del_problema = este.fila;
            return QStringLiteral("Los tramos de la tabla %1 vigente desde %2 se traslapan: el "
                                  "de la fila %3 empieza en %4, antes de que termine el de la "
                                  "fila %5 (%6).")
                .arg(clave.first, rt::formatDate(clave.second))
                .arg(este.fila)
                .arg(texto(este.inferior))
                .arg(antes.fila)
                .arg(antes.superior ? texto(*antes.superior)
                                    : QStringLiteral("sin límite superior"));
        }
    }
    *fila_del_problema = 0;
    return QString();
}

int w_tablas_retencion_isr::wf_salvar() {
    // The cell still being edited must reach the buffer first, or the check would read its old
    // value.
    if (dw_1->acceptText() == -1)
        return -1;
    long fila = 0;
    const QString problema = wf_revisar_tramos(&fila);
    if (!problema.isEmpty()) {
        // Done before the message, so the list has already moved when the user reads it.
        if (fila > 0)
            wf_ir_a_fila(fila);
        f_mensaje(QStringLiteral("Error al guardar"), problema, 1, 0, 1);
        return -1;
    }
    return w_mantenimiento::wf_salvar();
}
