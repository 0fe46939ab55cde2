#pragma once

#include <map>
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
    // The base's roll-up, or the carried function that replaces it.
    int wf_acumular_cuentas(int nivel) override;

    const DefinicionDeReporte& definicion() const { return *def_; }
    // Retrieves with the values of an accepted parameter list (or none, with the open
    // parameter): the rows, or -1 after the database's message.
    long wf_recuperar(const n_parametros_de_reportes* parametros);
    // The kind the window works for: "C" customers, "P" suppliers, "" none (yet).
    QString tipo() const { return is_tipo; }
    // The checks of the definition on an accepted list: "" when they hold, else the message
    // (naming the field) and the column to go back to.
    QString wf_revisar_parametros(const n_parametros_de_reportes* parametros, QString* columna);
    // The values the next form starts from (after the defaults of unset ones), by column.
    std::map<QString, rt::Value> wf_valores_recordados();

    // Forgets what the classes that remember per class hold (the program's end, for tests).
    static void olvidarValoresDeClases();

private:
    void ue_recuperar();
    // Generates the data object for this run (page header with the run's texts).
    bool prepararObjeto(const n_parametros_de_reportes* parametros);
    QString descripcion(const DefinicionDeReporte::Parametro& p, const rt::Value& v);
    QString llaveDeParametros() const;
    rt::Value valorDe(const n_parametros_de_reportes* parametros, const QString& columna) const;
    // The hook and the hidden-row rule on the retrieved rows: false when the hook failed.
    bool despuesDeLeer();

    // Where the accepted values are kept, per `recordar`.
    std::map<QString, rt::Value>& memoria();
    void recordar(const n_parametros_de_reportes* aceptados);

    std::shared_ptr<const DefinicionDeReporte> def_;
    std::map<QString, rt::Value> im_recordados; // recordar: ventana
    QString is_apertura;
    QString is_tipo;
};

// Registers one class per shipped definition (from register_classes).
void f_registrar_reportes_definidos();
