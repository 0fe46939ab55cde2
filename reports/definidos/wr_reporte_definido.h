#pragma once

#include <optional>
#include <utility>

#include <map>
#include <memory>

#include <QHash>
#include <QStringList>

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
    // A legal book printed or saved: its next run offers the folio after the last page.
    void wf_entregado() override;

    const DefinicionDeReporte& definicion() const { return *def_; }
    // Retrieves with the values of an accepted parameter list (or none, with the open
    // parameter): the rows, or -1 after the database's message.
    long wf_recuperar(const n_parametros_de_reportes* parametros);
    // The open's text parameter as it came, in the windows that keep it (null when none came).
    const rt::Value& is_parametro() const { return is_parametro_; }
    // The definition whose query and layout the window shows now (its own, or the case its
    // `objeto_segun` chose last).
    const DefinicionDeReporte& activa() const { return *activa_; }
    // The kind the window works for: "C" customers, "P" suppliers, "" none (yet).
    QString tipo() const { return is_tipo; }
    // The checks of the definition on an accepted list: "" when they hold, else the message
    // (naming the field) and the column to go back to.
    QString wf_revisar_parametros(const n_parametros_de_reportes* parametros, QString* columna);
    // The values the next form starts from (after the defaults of unset ones), by column.
    std::map<QString, rt::Value> wf_valores_recordados();

    // Forgets what the classes that remember per class hold (the program's end, for tests).
    static void olvidarValoresDeClases();

    // The account statements' steps on the retrieved rows (when the definition names them).
    // The accounts of the chart the rows lack: the rows appended, -1 after the database's
    // message.
    long wf_agregar_cuentas_faltantes();
    // The amounts added up to `nivel` (the definition's columns).
    int wf_acumular_niveles(int nivel);
    // The automatic profit row: the period's profit into the row of the company's profit
    // account, or an appended row with the all-nines code. The second argument is not read.
    int wf_agregar_utilidad(const QString& periodo, const rt::Value& no_usado, int nivel);
    rt::Decimal wf_utilidad_del_periodo(const QString& periodo);
    rt::Value wf_cuenta_utilidad();
    // The month titles of the last run ("ENE-2024"…, "" where no period reached), twelve.
    QStringList meses() const { return is_meses; }

private:
    void ue_recuperar();
    // wf_recuperar without waiting for every row: the rows of the first slice when the
    // definition shows its pages as the rows arrive, or -1.
    long recuperar(const n_parametros_de_reportes* parametros);
    // The twelve month titles of a fiscal year of the company, in period order.
    QStringList titulosDeMeses(const rt::Value& ano) const;
    // The word before the folio number of this run.
    QString palabraDelFolio(const n_parametros_de_reportes* parametros) const;
    // Generates the data object for this run (page header with the run's texts).
    bool prepararObjeto(const n_parametros_de_reportes* parametros);
    QString descripcion(const DefinicionDeReporte::Parametro& p, const rt::Value& v);
    QString llaveDeParametros() const;
    rt::Value valorDe(const n_parametros_de_reportes* parametros, const QString& columna) const;
    // The hook and the hidden-row rule on the retrieved rows: false when the hook failed.
    bool despuesDeLeer(const n_parametros_de_reportes* parametros);

    // The value the parameter offers next (its kept value, or its initial one) and where it is
    // kept; `guardado` says whether any value was kept.
    QString inicialDe(const DefinicionDeReporte::Parametro& p) const;
    rt::Value recordado(const DefinicionDeReporte::Parametro& p, bool* guardado) const;
    void recordar(const DefinicionDeReporte::Parametro& p, const rt::Value& v);
    // The values kept in the preferences between the two are written to the store at once:
    // each write reaches the disk before it returns, so one per parameter showed in the time
    // from Accept to the first page.
    void empezarLote();
    void guardarLote();
    void reiniciarSiHaceFalta();
    // The defaults of the parameters whose kept value counts as unset (`por_omision`,
    // `vence_antes_de`, `arrastra`), put in as kept values.
    void aplicarOmisiones();
    void ponerMascaraDeCuenta();
    void elegirObjeto(const n_parametros_de_reportes* parametros);

    // The kind an open text (or a hand-over's entry) names, by the definition's rule.
    QString tipoAbierto(const QString& texto) const;
    QString tituloDeForma() const;
    // "De " start " a " end, or the end's name alone, for the page header.
    QString subtitulo(const n_parametros_de_reportes* parametros);

    struct Recordado {
        rt::Value valor;
        QString empresa;
    };
    std::shared_ptr<const DefinicionDeReporte> def_;
    std::shared_ptr<const DefinicionDeReporte> activa_;
    std::map<QString, Recordado> recordados_; // the values this window keeps
    std::optional<QList<std::pair<QString, QString>>> lote_; // preferences not yet written
    rt::Value is_parametro_;
    long il_folio_de_la_corrida = -1; // the folio the rows shown were numbered from
    QList<rt::Value> recibidos_;      // the hand-over taken at the open, until its retrieval
    bool entregada_ = false;          // opened by a hand-over: retrieves with its values, no form
    QString is_apertura;
    QString is_tipo;
    QStringList is_meses;
};

// Registers one class per shipped definition (from register_classes).
void f_registrar_reportes_definidos();
