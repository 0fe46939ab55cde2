// The data window's own dialogs: save as, sort and filter.
#include <QFileInfo>

#include "runtime/dw/datawindow.h"
#include "runtime/ui/dialog_service.h"

namespace rt {

// Returns 1 once the rows are written, 0 when the name dialog ends with anything but 1, and -1
// when saveAs does not report 1.
int DataWindow::saveAsDialog() {
    QString path;
    QString file;
    const int r = getFileSaveName(
        QStringLiteral("Guardar como"), path, file, QStringLiteral("txt"),
        QStringLiteral("Texto delimitado por tabulaciones,*.txt,Valores separados por comas,*.csv,"
                       "Libro de Excel,*.xlsx,Documento PDF,*.pdf,Página HTML,*.html"));
    if (r != 1)
        return 0;
    // The format follows the suffix of the chosen path, not the filter picked in the dialog.
    // Lower-casing makes "Ventas.XLSX" an Excel file, and a suffix not tested below, or none,
    // leaves tab-separated text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    SaveAsType type = SaveAsType::Text;
    if (suffix == QLatin1String("csv"))
        type = SaveAsType::CSV;
    else if (suffix == QLatin1String("xlsx"))
        type = SaveAsType::XLSX;
    else if (suffix == QLatin1String("pdf"))
        type = SaveAsType::PDF;
    else if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        type = SaveAsType::HTMLTable;
    return saveAs(path, type, true) == 1 ? 1 : -1;
}

int DataWindow::setSortDialog() {
    // The runtime's column and direction picker; cancelled, the order in force stays.
    const int r = ds_->setSort(QString());
    // Just -1 counts as an invalid order and brings the message. The code from setSort goes back
    // to the caller unchanged.
    if (r == -1) {
        const QString why = ds_->lastError();
        messageBox(QStringLiteral("Ordenar"),
                   QStringLiteral("El orden elegido no es válido.") +
                       (why.isEmpty() ? QString() : QLatin1Char('\n') + why),
                   Icon::Exclamation);
    }
    return r;
}

int DataWindow::setFilterDialog() {
    // The user edits a copy of the filter text, so cancelling leaves the filter alone.
    QString text = ds_->filterText();
    if (rt::getText(QStringLiteral("Filtrar"),
                QStringLiteral("Condición que deben cumplir las líneas que se muestran:"),
                text) != 1)
        return 0;
    if (ds_->setFilter(text) != 1) {
        messageBox(QStringLiteral("Filtrar"),
                   QStringLiteral("El filtro no es válido.\n") + ds_->lastError(),
                   Icon::Exclamation);
        // -1 sets a rejected condition apart from the 0 of a cancelled dialog.
        return -1;
    }
    return 1;
}

} // namespace rt
