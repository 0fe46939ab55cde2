#pragma once

#include "companion/core/n_lector_hoja_de_calculo.h"

// The Excel 97–2003 (XLS) kind of spreadsheet reader, over FreeXL. The workbook is closed when
// the reader is destroyed or opens another.
class n_lector_xls : public n_lector_hoja_de_calculo {
public:
    n_lector_xls();
    ~n_lector_xls() override;
    n_lector_xls(const n_lector_xls&) = delete;
    n_lector_xls& operator=(const n_lector_xls&) = delete;

    int of_abrir(const QString& archivo) override;
    QString of_tipo_de_celda(int hoja, long fila, int columna) override;
    QString of_texto_de_celda(int hoja, long fila, int columna) override;
    rt::Value of_numero_de_celda(int hoja, long fila, int columna) override;

private:
    void cerrar();
    // Makes the sheet active and reads the cell: false when there is no such cell.
    bool leer(int hoja, long fila, int columna, void* valor);

    const void* handle_ = nullptr;
    int hojas_ = 0;
    int activa_ = 0; // the active sheet, from 1 (0 none)
    unsigned int filas_ = 0;
    unsigned short columnas_ = 0;
};
