/*
 * Shows a question with up to four options and keeps the current choice in one place, the Opcion
 * item of row 1. The open event copies the parameters into that row, hides the options without a
 * text, grows the window to fit the question and sets the first choice. Keys and clicks both go
 * through wf_elegir_opcion, and the close event reads Opcion back as the answer. Row 1 therefore
 * has to exist before any item is set or read.
 */
#include "dialogs/w_mas_o_menos.h"

#include <cmath>

#include <QFontMetricsF>
#include <QVBoxLayout>

#include "dialogs/dialogos_comunes.h"
#include "runtime/dw/datawindow.h"
#include "runtime/dw/render.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/units.h"
#include "shell/structdef_parametros_mas_menos.h"

w_mas_o_menos::w_mas_o_menos() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_mas_o_menos"));
    QWidget* surface = widget();
    auto* layout = new QVBoxLayout(surface);
    dw_1 = new rt::DataWindow(surface);
    dw_1->setDataObject(QStringLiteral("d_w_mas_o_menos"));
    layout->addWidget(dw_1->widget());
    surface->resize(620, 380);

    dw_1->on(QStringLiteral("key"),
             [this](const rt::Args& a) { return dw_1_key(a.empty() ? 0 : a[0].toInt()); });
    f_conectar_opciones_numeradas(dw_1, [this](const QString& n) { wf_elegir_opcion(n); });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        structdef_parametros_mas_menos parm;
        if (auto* p = rt::message().powerObjectParm.as<structdef_parametros_mas_menos>())
            parm = *p;
        dw_1->insertRow(0);
        dw_1->setRow(1);
        dw_1->setItem(1, QStringLiteral("Titulo"),
                      parm.titulo.isNull() ? rt::Value::null(rt::Value::Type::String)
                                           : rt::Value(parm.titulo));
        ajustarPregunta(parm.titulo);
        // Counted anew on each opening; the help text, the space bar and the keys for options 3
        // and 4 depend on this number.
        ii_opciones = 0;
        const QString textos[4] = {parm.texto1, parm.texto2, parm.texto3, parm.texto4};
        for (int i = 0; i < 4; ++i) {
            if (textos[i].isEmpty()) {
                // An option not offered is not shown either.
                dw_1->modify(QStringLiteral("b_%1.visible='0' t_%1.visible='0' Texto%1.visible='0'")
                                 .arg(i + 1));
                continue;
            }
            ++ii_opciones;
            dw_1->setItem(1, QStringLiteral("Texto%1").arg(i + 1), rt::Value(textos[i]));
        }
        static const char* const ayudas[] = {
            "Use la tecla [- Gris], [ENTER]",
            "Use la tecla [- Gris], [+ Gris], [ESPACIADORA] y [ENTER]",
            "Use la tecla [- Gris], [+ Gris], [* Gris], [ESPACIADORA] y [ENTER]",
            "Use la tecla [- Gris], [+ Gris], [* Gris], [/ Gris], [ESPACIADORA] y [ENTER]"};
        // The array starts at 0, so three options take ayudas[2]; with none the index would be -1,
        // hence the test.
        if (ii_opciones >= 1)
            dw_1->setItem(1, QStringLiteral("ayuda"),
                          rt::Value(QString::fromUtf8(ayudas[ii_opciones - 1])));
        const int inicial = parm.opcion_inicial;
        // A starting option outside 1 to 4 becomes 1, so a 0 and a 7 both select "1".
        wf_elegir_opcion(inicial >= 1 && inicial <= 4 ? QString::number(inicial)
                                                      : QStringLiteral("1"));
        dw_1->setFocus();
        return rt::Value();
    });
    on(QStringLiteral("close"), [this](const rt::Args&) {
        const rt::Value v = dw_1->getItem(1, QStringLiteral("Opcion"));
        rt::message().stringParm = v.isNull() ? QStringLiteral("") : v.toString();
        return rt::Value();
    });
}

// Measures the wrapped question and, if it is taller than its object, adds the difference to the
// title, to the y of the other objects, to the detail band and to the window. The layout only
// grows: an empty question or one that fits changes nothing.
void w_mas_o_menos::ajustarPregunta(const QString& pregunta) {
    if (pregunta.isEmpty())
        return;
    const QString titulo = QStringLiteral("Titulo");
    rt::Renderer& r = dw_1->renderer();
    const int i = dw_1->store().definition().objectIndex(titulo);
    const rt::RenderObject* o = i >= 0 ? r.object(i) : nullptr;
    if (!o)
        return;
    const QFontMetricsF fm(r.font(i, 1));
    const double alto =
        fm.boundingRect(QRectF(0, 0, o->rect.width() - 2, 1 << 20), Qt::TextWordWrap, pregunta)
            .height();
    // Rounded up in pixels before the conversion: a question 60 high in an object of 38.5 lacks
    // 21.5, which becomes 22, so the last line is not clipped.
    const int dy = rt::pixelsToUnitsY(int(std::ceil(alto - o->rect.height())));
    if (dy <= 0)
        return;
    const int altoTitulo = dw_1->describe(titulo + QStringLiteral(".height")).toInt();
    dw_1->modify(QStringLiteral("%1.height=%2").arg(titulo).arg(altoTitulo + dy));
    // Everything under the question moves down by what it grew.
    for (const QString& nombre :
         dw_1->describe(QStringLiteral("datawindow.objects")).split(QLatin1Char('\t'))) {
        if (nombre.isEmpty() || nombre.compare(titulo, Qt::CaseInsensitive) == 0)
            continue;
        bool ok = false;
        const int y = dw_1->describe(nombre + QStringLiteral(".y")).toInt(&ok);
        if (ok)
            dw_1->modify(QStringLiteral("%1.y=%2").arg(nombre).arg(y + dy));
    }
    const int detalle = dw_1->describe(QStringLiteral("datawindow.detail.height")).toInt();
    dw_1->modify(QStringLiteral("datawindow.detail.height=%1").arg(detalle + dy));
    // dy is in layout units while the widget is sized in pixels, so it is converted back.
    widget()->resize(widget()->width(), widget()->height() + rt::unitsToPixelsY(dy));
}

int w_mas_o_menos::wf_elegir_opcion(const QString& opcion) {
    dw_1->setItem(1, QStringLiteral("Opcion"), rt::Value(opcion));
    return 1;
}

rt::Value w_mas_o_menos::dw_1_key(int tecla) {
    // The option after the current one, wrapping past the last: with three options 2 gives 3, and
    // 3 gives 4, which becomes 1.
    int siguiente = dw_1->getItem(1, QStringLiteral("Opcion")).toString().toInt() + 1;
    if (siguiente > ii_opciones)
        siguiente = 1;
    // The event's own key is the key held down now: the space bar and Enter are read from it.
    if (tecla == rt::vk::Space)
        wf_elegir_opcion(QString::number(siguiente));
    if (tecla == rt::vk::Enter) {
        rt::close(this);
        return rt::Value(1);
    }
    // One test for three keys: for option 3 the grey *, the 3 of the top row and the 3 of the
    // keypad.
    const auto es = [tecla](int gris, int digito) {
        return tecla == gris || tecla == rt::vk::Key0 + digito || tecla == rt::vk::Numpad0 + digito;
    };
    if (es(rt::vk::Subtract, 1))
        wf_elegir_opcion(QStringLiteral("1"));
    else if (es(rt::vk::Add, 2))
        wf_elegir_opcion(QStringLiteral("2"));
    else if (es(rt::vk::Multiply, 3)) {
        if (ii_opciones >= 3)
            wf_elegir_opcion(QStringLiteral("3"));
    } else if (es(rt::vk::Divide, 4)) {
        if (ii_opciones == 4)
            wf_elegir_opcion(QStringLiteral("4"));
    }
    return rt::Value();
}
