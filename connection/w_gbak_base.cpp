/*
 * Builds the form and the bottom row of buttons for the gbak windows and runs the command they
 * assemble. A derived constructor passes its form definition and adds its buttons with wf_boton;
 * its open event inserts row 1, which wf_valor and wf_poner then read and write. Clicks on the
 * form's own buttons arrive through the buttonclicked event at a virtual method, so a derived
 * window can take some and pass on the rest. wf_ejecutar lends gbak its environment for one run
 * and maps the chosen run mode to a show code.
 */
#include "connection/w_gbak_base.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "connection/ajustes_gbak.h"
#include "companion/core/globals.h"
#include "connection/n_administrador_de_conexiones.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/object.h"
#include "runtime/sys/key_state.h"
#include "runtime/sys/profile_file.h"
#include "runtime/sys/registry.h"
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/pointer.h"

w_gbak_base::w_gbak_base(const QString& definicion, int ancho, int alto)
    : rt::Window(rt::WindowType::Main) {
    // The support combination is read at click time; the tracker must see the keys go down.
    rt::KeyState::instance();
    auto* layout = new QVBoxLayout(widget());
    dw_1 = new rt::DataWindow(widget());
    dw_1->setParent(this);
    QString error;
    if (dw_1->create(definicion, &error) != 1)
        qWarning("Formulario de gbak: %s", qPrintable(error));
    layout->addWidget(dw_1->widget(), 1);
    // wf_boton needs this widget and its layout, so derived windows can add buttons only once this
    // constructor has finished.
    botones_ = new QWidget(widget());
    auto* fila = new QHBoxLayout(botones_);
    // The stretch comes first and takes the free width, which pushes the buttons added later to
    // the right edge.
    fila->addStretch(1);
    layout->addWidget(botones_);
    dw_1->on(QStringLiteral("buttonclicked"), [this](const rt::Args& a) {
        // The third event argument carries the button's name. With fewer arguments the name is
        // empty and matches no button below.
        wf_boton_del_formulario(a.size() > 2 ? a[2].toString() : QString());
        return rt::Value();
    });
    // The station's ini file lives in the same folder as the registry store.
    is_archivo_ini =
        QFileInfo(rt::Registry::storePath()).absolutePath() + QStringLiteral("/estacion.ini");
    resize(ancho, alto);
}

QPushButton* w_gbak_base::wf_boton(const QString& nombre, const QString& texto,
                                   std::function<void()> clicked) {
    auto* b = new QPushButton(texto, botones_);
    b->setObjectName(nombre);
    // The lambda keeps its own copy of `clicked`, because the parameter is gone by the time the
    // button is pressed.
    QObject::connect(b, &QPushButton::clicked, [clicked] { rt::runScript(clicked); });
    static_cast<QHBoxLayout*>(botones_->layout())->addWidget(b);
    return b;
}

QString w_gbak_base::wf_valor(const QString& columna) const {
    const rt::Value v = dw_1->getItem(1, columna);
    return v.isNull() ? QString() : v.toString();
}

void w_gbak_base::wf_poner(const QString& columna, const QString& valor) {
    dw_1->setItem(1, columna, rt::Value(valor));
}

void w_gbak_base::wf_boton_del_formulario(const QString& nombre) {
    if (nombre == QLatin1String("b_directorio")) {
        QString carpeta;
        if (rt::getFolder(QStringLiteral("Directorio para guardar el backup"), carpeta) != 1)
            return;
        // The folder goes into the form before the hook runs, so an override already finds the new
        // value there.
        wf_poner(QStringLiteral("directorio"), ajustes_gbak::sinBarraFinal(carpeta));
        wf_directorio_elegido();
    } else if (nombre == QLatin1String("b_programa")) {
        QString ruta, archivo;
        if (rt::getFileOpenName(QStringLiteral("Ejecutable de backup"), ruta, archivo, QString(),
                                QStringLiteral("Archivos ejecutables,*")) != 1)
            return;
        // The chosen program is written at once, so it stays remembered even if the window is then
        // cancelled.
        rt::setProfileString(is_archivo_ini, QStringLiteral("PARAMETROS_ESTACION"),
                             QStringLiteral("ProgramaBackup"), ruta);
        wf_poner(QStringLiteral("programa"), ruta);
    }
}

void w_gbak_base::wf_cancelar() {
    // The keys are read at this moment, so the test comes before anything that could take time,
    // and the stamp before the window closes.
    if (ajustes_gbak::combinacionSoporte())
        ajustes_gbak::sellarFechaSoporte(gnv_conexion ? gnv_conexion->of_transaccion() : nullptr);
    rt::close(this);
}

long w_gbak_base::wf_ejecutar(const QStringList& comando) {
    rt::setPointer(rt::Pointer::HourGlass);
    is_forma = wf_valor(QStringLiteral("forma"));
    inv_runandwait.of_set_entorno(ajustes_gbak::entornoGbak());
    long resultado;
    // The marker passed is the one of_run_hidden expects, so it does run the command and the 0 of
    // value_or is not reached here.
    if (is_forma == QLatin1String("3"))
        resultado = inv_runandwait.of_run_hidden(comando, n_runandwait::kMarcaOcultar).value_or(0);
    else if (is_forma == QLatin1String("2"))
        resultado = inv_runandwait.of_run_state(comando, int(rt::WindowState::Maximized));
    else if (is_forma == QLatin1String("1"))
        resultado = inv_runandwait.of_run_state(comando, int(rt::WindowState::Minimized));
    else
        resultado = inv_runandwait.of_run_state(comando, int(rt::WindowState::Normal));
    // The password stays with this one run only.
    inv_runandwait.of_restablecer_entorno();
    return resultado;
}
