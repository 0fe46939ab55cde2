#pragma once

#include <QString>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace rt {
class DataWindow;
class Value;
class Window;
} // namespace rt

// What the Consultas windows share: the company they need, the opening of a listed document and
// the registration of their classes.

// True when a company is selected; otherwise the user is told so and the window closes (a
// sheet's menu keeps these items enabled without one).
bool f_consulta_con_empresa(rt::Window* ventana);
// Opens the document of the row (its column id_documento_contable) as the journal shows one:
// 1 opened, 0 no such row, -1 the open failed.
int f_abrir_documento_de_fila(rt::DataWindow* dw, long fila);
// The quick query: the documents whose number, series, series-number, NIT or amount is the
// text; the rows found, 0 for a blank text, -1 when the database refused.
long f_consulta_rapida(rt::DataWindow* dw, const QString& texto);

// The filters of the query windows: a blank text is no filter (null); a NIT is compared as
// stored.
rt::Value f_texto_o_nulo(const QString& texto);
rt::Value f_nit_o_nulo(const QString& texto);
// Two dates typed dd/mm/yyyy, either blank; false (the user told why) for a text that is no
// such date or an end before the start.
bool f_rango_de_fechas(const QString& desde_texto, const QString& hasta_texto, rt::Value& desde,
                       rt::Value& hasta);
// A filter's caption (with its accelerator) and control at a place of the filters' grid.
void f_campo_de_filtro(QGridLayout* filtros, const char* texto, QWidget* control, int fila,
                       int columna);
// Fills a list with "(Todos)" (no key) and the rows (key, caption) that `sql` selects for the
// selected company (its one parameter); a failed read is shown with the database's text.
void f_llenar_lista(QComboBox* lista, const QString& sql);
// The company's monthly periods as "07/2024", the newest first.
void f_llenar_periodos(QComboBox* lista);

// The "Buscar:" box atop a query window, its hint inside it.
QLineEdit* f_caja_de_busqueda(QVBoxLayout* layout, QWidget* padre, const QString& pista);

namespace companion_ui {
void registrar_consultas();
}
