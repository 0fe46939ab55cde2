#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "runtime/core/value.h"
#include "runtime/ui/object.h"

namespace rt {
class DataWindow;
}

// The parameters a report asks through wp_basica: a title and an ordered list of columns of the
// form's entry data window, each with an initial value, a caption and a value list; after the
// form was accepted, the value read for each position. The report owns it; the form only holds
// it while open and hands the same object back.
class n_parametros_de_reportes : public rt::Object {
public:
    n_parametros_de_reportes();

    int of_agregar_parametro(const QString& columna, const QString& valor_inicial);
    int of_agregar_parametro_con_titulo(const QString& columna, const QString& valor_inicial,
                                        const QString& titulo);
    int of_agregar_parametro_con_valores(const QString& columna, const QString& valor_inicial,
                                         const QString& titulo, const QString& lista_valores);
    int of_agregar_parametro_archivo(const QString& columna, const QString& valor_inicial,
                                     const QString& titulo, const QString& filtro);
    int of_set_titulo(const QString& titulo);
    QString of_get_titulo() const { return is_titulo; }

    // Protects every column of dw, then opens and marks the listed ones and applies their
    // captions, initial values and value lists (in three passes, in list order).
    int of_formatear_formulario(rt::DataWindow* dw);
    // Reads row 1 of dw into the values, typed after each column's type.
    int of_leer_formulario(rt::DataWindow* dw);
    // The value read for position i (from 1); null beyond the last stored value.
    rt::Value of_valor(int i) const;
    // Sets the value of position i (from 1) as if the form had read it: a hand-over from
    // another report retrieves without the form.
    void of_set_valor(int i, const rt::Value& valor);

    // What the report checks in the values read, before the form closes: the message naming the
    // field ("" when they hold) and the column to go back to.
    using Revision = std::function<QString(const n_parametros_de_reportes&, QString* columna)>;
    void of_set_revision(Revision revision) { inv_revision = std::move(revision); }
    QString of_revisar(QString* columna) const;

    void of_set_bandera() { ib_bandera = true; }
    bool of_get_bandera() const { return ib_bandera; }

    int of_cantidad() const { return ii_parametros; }
    QString of_columna(int i) const;
    QString of_filtro_archivo() const { return is_filtro_archivo; }

private:
    int agregar(const QString& columna, const QString& valor_inicial, const QString& titulo,
                const QString& lista_valores);

    std::vector<QString> is_columna;
    std::vector<QString> is_valor_inicial;
    std::vector<QString> is_titulo_columna; // null: the label keeps its own text
    std::vector<QString> is_lista_valores;
    int ii_parametros = 0;
    std::vector<rt::Value> ia_valor;
    QString is_titulo = QStringLiteral("");
    QString is_filtro_archivo = QStringLiteral("");
    bool ib_bandera = false;
    Revision inv_revision;
};
