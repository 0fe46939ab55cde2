#pragma once

#include <memory>

#include "reports/definidos/definicion_de_reporte.h"
#include "reports/framework/w_torvenalpc_reporte.h"

class n_parametros_de_reportes;

// The report window of a report given as data: registered under the definition's class name
// (ClassName() answers it), it asks the definition's parameters in wp_basica (remembering the
// last values), checks them while the form is open, retrieves with them and the company
// globals, runs the definition's hook and hidden-row rule on the rows, and shows the data
// object it generates (or the hand-made one the definition names). A row's document opens on
// a double click when the definition names its drill-down column.
class wr_reporte_definido : public w_torvenalpc_reporte {
public:
    explicit wr_reporte_definido(std::shared_ptr<const DefinicionDeReporte> definicion);

    void wf_post_open() override;
    int wf_drilldown() override;

    const DefinicionDeReporte& definicion() const { return *def_; }
    // Retrieves with the values of an accepted parameter list (or none, with the open
    // parameter): the rows, or -1 after the database's message.
    long wf_recuperar(const n_parametros_de_reportes* parametros);
    // The kind the window works for: "C" customers, "P" suppliers, "" none (yet).
    QString tipo() const { return is_tipo; }
    // The checks of the definition on an accepted list: "" when they hold, else the message
    // (naming the field) and the column to go back to.
    QString wf_revisar_parametros(const n_parametros_de_reportes* parametros, QString* columna);

private:
    void ue_recuperar();
    // Generates the data object for this run (page header with the run's texts).
    bool prepararObjeto(const n_parametros_de_reportes* parametros);
    QString descripcion(const DefinicionDeReporte::Parametro& p, const rt::Value& v);
    QString llaveDeParametros() const;
    rt::Value valorDe(const n_parametros_de_reportes* parametros, const QString& columna) const;
    // The hook and the hidden-row rule on the retrieved rows: false when the hook failed.
    bool despuesDeLeer();

    // The kind an open text (or a hand-over's entry) names, by the definition's rule.
    QString tipoAbierto(const QString& texto) const;
    QString tituloDeForma() const;
    // The parameter list of this run: each asked parameter with its remembered value.
    n_parametros_de_reportes* nuevaLista();
    // "De " start " a " end, or the end's name alone, for the page header.
    QString subtitulo(const n_parametros_de_reportes* parametros);

    std::shared_ptr<const DefinicionDeReporte> def_;
    QList<rt::Value> recibidos_; // the hand-over taken at the open, until its retrieval
    QString is_apertura;
    QString is_tipo;
};

// Registers one class per shipped definition (from register_classes).
void f_registrar_reportes_definidos();
