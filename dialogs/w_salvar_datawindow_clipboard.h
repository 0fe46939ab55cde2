#pragma once

#include <QPointer>
#include <QString>

#include "runtime/dw/datawindow.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QPushButton;

// Copies the rows of a report's data window to the clipboard as tab-separated text, with the
// columns, text and date delimiters, date mask and heading the user chooses. It only reads the
// data window it is given (the object parameter) and answers nothing.
class w_salvar_datawindow_clipboard : public rt::Window {
public:
    w_salvar_datawindow_clipboard();

    rt::DataWindow* dw_2 = nullptr; // the options
    QPushButton* cb_salvar = nullptr;
    QPushButton* cb_salir = nullptr;
    rt::DataWindow* dw_1 = nullptr; // the column list

    // Builds the text from the options, the column list and the source; replaces the
    // clipboard's text with it.
    void wf_exportar();
    // The text wf_exportar puts on the clipboard.
    QString wf_texto();

private:
    void llenarColumnas();
    QString campo(long fila, const QString& objeto, const QString& coltype, const QString& marcas,
                  const QString& marcasFecha, const QString& mascara);

    QPointer<rt::DataWindow> idw_origen;
};
