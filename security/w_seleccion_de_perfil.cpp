/*
 * Shows the connection profiles of a station file in a modal list and closes with the key of the
 * one taken. The constructor builds the controls and ties the events; the list is filled only when
 * "open" fires, from the file path in the message's string parameter. Enter, Aceptar and a double
 * click lead to wf_clic_aceptar, while Cancelar and Escape answer with an empty text. These
 * answers go through responder, which raises ib_respondido before it closes the window.
 */
#include "security/w_seleccion_de_perfil.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include "companion/core/globals.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/profile_file.h"
#include "runtime/ui/control.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/pictures.h"
#include "security/ventanas_de_acceso.h"

namespace {
// The profile key is also the name of its section in the file, where "Nombre" is looked up. A
// section without a name still gets its row, with an empty name.
void appendProfile(rt::DataWindow* dw, const QString& archivo, const QString& clave) {
    const long fila = dw->insertRow(0);
    dw->setItem(fila, QStringLiteral("perfil"), rt::Value(clave));
    dw->setItem(
        fila, QStringLiteral("nombre"),
        rt::Value(rt::profileString(archivo, clave, QStringLiteral("Nombre"), QStringLiteral(""))));
}
} // namespace

w_seleccion_de_perfil::w_seleccion_de_perfil() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_seleccion_de_perfil"));
    setTitle(QStringLiteral("Perfil de conexión"));
    QWidget* surface = widget();
    auto* layout = new QGridLayout(surface);
    st_1 = new QLabel(QStringLiteral("Escoja el perfil de conexión con el que desea trabajar:"),
                      surface);
    pb_cancelar = new QPushButton(QStringLiteral("&Cancelar"), surface);
    pb_aceptar = new QPushButton(QStringLiteral("&Aceptar"), surface);
    dw_1 = new rt::DataWindow(surface);
    dw_1->setDataObject(QStringLiteral("d_w_seleccion_de_perfil"));
    p_1 = new QLabel(surface);
    p_1->setPixmap(rt::picture(QStringLiteral("seguridad\\perfiles.png")).pixmap(48, 48));
    layout->addWidget(p_1, 0, 0);
    layout->addWidget(st_1, 0, 1, 1, 3);
    layout->addWidget(dw_1->widget(), 1, 0, 1, 4);
    layout->setColumnStretch(1, 1);
    layout->addWidget(pb_aceptar, 2, 2);
    layout->addWidget(pb_cancelar, 2, 3);
    surface->resize(640, 360);

    QObject::connect(pb_aceptar, &QPushButton::clicked, this,
                     [this] { rt::runScript([this] { wf_clic_aceptar(); }); });
    QObject::connect(pb_cancelar, &QPushButton::clicked, this,
                     [this] { rt::runScript([this] { responder(QStringLiteral("")); }); });

    // Escape is the chooser's Cancelar.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), surface);
    // The shortcut works with the focus on any control of this window, the list included, and
    // clicks the button so that both ways of cancelling share one path.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, pb_cancelar, &QPushButton::click);

    f_responder_vacio_al_cerrar(this, &ib_respondido);
    on(QStringLiteral("open"), [this](const rt::Args&) {
        wf_listar_perfiles(rt::message().stringParm);
        // The profile of this session (else the first) is current: Enter and Aceptar take it
        // without a click.
        long actual = dw_1->rowCount() > 0 ? 1 : 0;
        // Without a match the first row stays chosen. With profiles A, B and C and gs_perfil "B",
        // actual ends at 2; if a key were listed twice, the last one would win, as the loop does
        // not stop.
        for (long f = 1; f <= dw_1->rowCount(); ++f) {
            if (!gs_perfil.isEmpty() &&
                dw_1->store().getItemString(f, QStringLiteral("perfil")).toString() == gs_perfil)
                actual = f;
        }
        // An empty list leaves actual at 0, and no row is made current.
        if (actual > 0) {
            dw_1->setRow(actual);
            dw_1->selectRow(actual, true);
            dw_1->scrollToRow(actual);
        }
        dw_1->setFocus();
        return rt::Value();
    });
    f_enter_en_formulario_de_acceso(this, dw_1, pb_aceptar, [this] { wf_aceptar(); });
    dw_1->on(QStringLiteral("rowfocuschanged"), [this](const rt::Args& a) {
        // Row 0 stands for all the rows: the old highlight is cleared first, so that only the
        // current row stays marked.
        dw_1->selectRow(0, false);
        if (!a.empty())
            dw_1->selectRow(long(a[0].toLongLong()), true);
        return rt::Value();
    });
    dw_1->on(QStringLiteral("doubleclicked"), [this](const rt::Args&) {
        wf_clic_aceptar();
        return rt::Value();
    });
}

void w_seleccion_de_perfil::wf_listar_perfiles(const QString& archivo) {
    // The whole value is read: no profile is dropped however long the listing grows.
    QString resto = rt::profileString(archivo, QStringLiteral("Perfiles"),
                                      QStringLiteral("Listado"), QStringLiteral(""));
    if (resto.isEmpty())
        return;
    qsizetype p = resto.indexOf(QLatin1Char(';'));
    // Each pass takes the text before the next semicolon. "A;B;C" gives A and B here and C after
    // the loop; "A;B;" leaves an empty rest, which adds no third row.
    while (p >= 0) {
        appendProfile(dw_1, archivo, resto.left(p));
        resto = resto.mid(p + 1);
        p = resto.indexOf(QLatin1Char(';'));
    }
    if (!resto.trimmed().isEmpty())
        appendProfile(dw_1, archivo, resto);
}

// The acceptance is posted, so it runs after the key event in progress has ended and not while the
// window is still handling it. The 1 says only that it was posted.
int w_seleccion_de_perfil::wf_aceptar() {
    post([this] { wf_clic_aceptar(); });
    return 1;
}

// Without a valid current row nothing is answered and the window stays open. The display name is
// stored before responder, because the return value carries only the key.
void w_seleccion_de_perfil::wf_clic_aceptar() {
    const long fila = dw_1->getRow();
    if (fila <= 0 || fila > dw_1->rowCount())
        return;
    const QString clave = dw_1->store().getItemString(fila, QStringLiteral("perfil")).toString();
    gs_nombre_perfil = dw_1->store().getItemString(fila, QStringLiteral("nombre")).toString();
    responder(clave);
}

// The flag goes up before the close begins: f_responder_vacio_al_cerrar received its address in
// the constructor, to tell an answered close from a bare one.
void w_seleccion_de_perfil::responder(const QString& respuesta) {
    ib_respondido = true;
    rt::closeWithReturn(this, rt::Value(respuesta));
}
