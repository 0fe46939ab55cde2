/*
 * Builds a popup that fetches a forum feed and shows up to five posts as an HTML page. On "open"
 * it takes the frame from the message object, places itself by the frame's width, creates the
 * reader and its shared data object, and starts an event chain that posts the fetch. The event
 * ue_terminar_recuperacion then runs wf_terminar_recuperacion, which cuts the feed into items,
 * fills the hidden list dw_m and the page in wb_1 together, and sets ib_recuperado. Until that
 * flag is true, closequery refuses the close.
 */
#include "security/w_mensajes.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

#include "companion/core/globals.h"
#include "companion/core/textos.h"
#include "companion/core/web.h"
#include "runtime/core/datetime.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/environment.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/pointer.h"
#include "runtime/ui/units.h"
#include "shell/n_master_foro_rss.h"
#include "shell/nvo_share_foro_rss.h"

const QString w_mensajes::ks_direccion_foro =
    QStringLiteral("https://torvenpc.example.com/foro/preguntas");

namespace {

constexpr int kMaximoDePosts = 5;
// Counted on the raw description, so markup uses up part of the 250 characters.
constexpr int kLargoDescripcion = 250;
// red 200, green 64, blue 200
constexpr long kColorForo = 200 + 256 * 64 + 65536 * 200;

// A viewer of the feed's page that runs no script and fetches nothing: pictures, style sheets
// and any other resource the page names stay unloaded.
class VisorSinScripts : public QTextBrowser {
public:
    // With link opening off, a click only emits anchorClicked, and the window decides in
    // wf_navegar what happens to the address.
    explicit VisorSinScripts(QWidget* parent) : QTextBrowser(parent) {
        setOpenLinks(false);
        setOpenExternalLinks(false);
    }
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

// Names are in lower case because wf_html_seguro lower-cases a tag's name before looking it up.
// Being listed keeps the tag but not its attributes; only a link gets its address back.
const QStringList& etiquetasPermitidas() {
    static const QStringList l = {"p",          "br",  "b",    "strong", "i",   "em",   "u",
                                  "s",          "ul",  "ol",   "li",     "a",   "span", "div",
                                  "h1",         "h2",  "h3",   "h4",     "h5",  "h6",   "hr",
                                  "blockquote", "pre", "code", "small",  "sub", "sup"};
    return l;
}

// Tags whose content goes with them.
const QStringList& etiquetasConContenido() {
    static const QStringList l = {"script",   "style",    "iframe", "object", "embed",    "applet",
                                  "noscript", "template", "svg",    "math",   "frameset", "frame",
                                  "form",     "textarea", "select", "title",  "head"};
    return l;
}

// Reads the address out of a tag's inner text. The three groups stand for a value in double
// quotes, in single quotes and without quotes; the first non-empty one is used. The entity for an
// ampersand is turned back into the plain character, so that wf_href checks and encodes the real
// address. A tag with no href gives an empty string.
QString hrefDe(const QString& etiqueta) {
    static const QRegularExpression re(
        QStringLiteral("\\bhref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(etiqueta);
    if (!m.hasMatch())
        return QString();
    QString v = m.captured(1);
    if (v.isEmpty())
        v = m.captured(2);
    if (v.isEmpty())
        v = m.captured(3);
    return v.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// The description of a row: markup dropped by its depth, then line breaks and tabs.
QString sinMarcas(const QString& texto) {
    // An opening bracket raises the depth to 1 and the closing one brings it back to 0; characters
    // are kept only at 0. A tag cut off by the length limit leaves the depth at 1, so its remains
    // and the dots added after them are dropped.
    int profundidad = 0;
    QString r;
    for (const QChar c : texto) {
        if (c == QLatin1Char('<'))
            ++profundidad;
        else if (c == QLatin1Char('>'))
            --profundidad;
        else if (profundidad == 0)
            r.append(c);
    }
    return f_quitar_caracteres(r, QStringLiteral("[\n\t\r]"));
}

} // namespace

// Returns the address encoded and escaped for use inside a quoted href, or an empty string when it
// is refused. Relative addresses and mailto links fail because they have no host. Callers use the
// empty result as the test, so a new scheme must be admitted here to work in both the page and
// wf_navegar.
QString w_mensajes::wf_href(const QString& direccion) {
    const QUrl url(direccion.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    return QString::fromLatin1(url.toEncoded()).toHtmlEscaped();
}

// Walks the text once and writes a new string; tags are rebuilt from their name instead of copied,
// which is how attributes such as style or onclick disappear. Each branch moves i forward before
// the next turn, so the loop ends.
QString w_mensajes::wf_html_seguro(const QString& html) {
    QString out;
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html[i];
        if (c == QLatin1Char('>')) {
            out += QLatin1String("&gt;");
            ++i;
            continue;
        }
        // Ampersands pass unchanged too, so entities already in the text keep their meaning and
        // are not escaped twice.
        if (c != QLatin1Char('<')) {
            out += c;
            ++i;
            continue;
        }
        // Tested before the name is read: an exclamation mark is no letter, so a comment would
        // otherwise count as a nameless tag and show up as text. An unclosed comment drops the
        // rest.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype fin = html.indexOf(QLatin1String("-->"), i + 4);
            i = fin < 0 ? n : fin + 3;
            continue;
        }
        const bool cierre = i + 1 < n && html[i + 1] == QLatin1Char('/');
        QString nombre;
        // The name ends at the first character that is neither letter nor digit, so "H2 class=x"
        // gives "h2".
        for (qsizetype k = i + (cierre ? 2 : 1); k < n && html[k].isLetterOrNumber(); ++k)
            nombre += html[k].toLower();
        // A bracket with no name after it is ordinary text, as in "3 < 5", and is kept in escaped
        // form.
        if (nombre.isEmpty()) {
            out += QLatin1String("&lt;");
            ++i;
            continue;
        }
        const qsizetype fin = html.indexOf(QLatin1Char('>'), i + 1);
        if (fin < 0)
            break; // a tag cut off: nothing of it is kept
        const QString etiqueta = html.mid(i + 1, fin - i - 1);
        // Skips from the opening tag past the matching closing tag, ignoring case. When the
        // closing tag is absent, i goes to n and the rest of the text is dropped. A stray closing
        // tag does not come in here; it is simply left out below.
        if (!cierre && etiquetasConContenido().contains(nombre)) {
            const qsizetype k =
                html.indexOf(QStringLiteral("</") + nombre, fin + 1, Qt::CaseInsensitive);
            const qsizetype e = k < 0 ? -1 : html.indexOf(QLatin1Char('>'), k);
            i = e < 0 ? n : e + 1;
            continue;
        }
        // A tag outside the list loses only its marks; the text after it is still copied by the
        // following turns.
        if (etiquetasPermitidas().contains(nombre)) {
            if (cierre) {
                out += QStringLiteral("</") + nombre + QLatin1Char('>');
            } else if (nombre == QLatin1String("a")) {
                // A link whose address is refused stays as an anchor without href, so its text
                // remains readable but leads nowhere.
                const QString href = wf_href(hrefDe(etiqueta));
                out += href.isEmpty() ? QStringLiteral("<a>")
                                      : QStringLiteral("<a href=\"") + href + QStringLiteral("\">");
            } else {
                out += QLatin1Char('<') + nombre + QLatin1Char('>');
            }
        }
        i = fin + 1;
    }
    return out;
}

// A popup of the frame: beside its sheets and always in front of it, never lost behind it.
w_mensajes::w_mensajes() : rt::Window(rt::WindowType::Popup) {
    setClassName(QStringLiteral("w_mensajes"));
    setTitle(QStringLiteral("Foro y noticias"));
    QWidget* surface = widget();
    st_nit = new QLabel(QStringLiteral("NIT:"), surface);
    // The frame writes the company's NIT into the label found by this name.
    st_nit->setObjectName(QStringLiteral("st_nit"));
    pb_foro = new QPushButton(QStringLiteral("Foro de preguntas"), surface);
    wb_1 = new VisorSinScripts(surface);
    dw_m = new rt::DataWindow(surface);
    dw_m->setDataObject(QStringLiteral("d_w_mensajes"));
    surface->resize(rt::unitsToPixelsX(1400), rt::unitsToPixelsY(1500));
    st_nit->setGeometry(5, 5, surface->width() - 160, 24);
    pb_foro->setGeometry(surface->width() - 150, 3, 145, 28);
    wb_1->setGeometry(5, 34, surface->width() - 10, surface->height() - 39);
    // List and page cover the same rectangle; the list is hidden below, so only the page is seen.
    dw_m->widget()->setGeometry(wb_1->geometry());

    // The list is bound and hidden with its control; what shows is the page.
    dw_m->setTransObject(f_transaccion_principal());
    const QString color = dw_m->describe(QStringLiteral("datawindow.color"));
    // The window takes over the list's background only when describe returns a plain number.
    bool ok = false;
    const long fondo = color.toLong(&ok);
    if (ok)
        setBackColor(fondo);
    dw_m->widget()->setVisible(false);

    QObject::connect(wb_1, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        rt::runScript([this, url] { wf_navegar(url.toString()); });
    });
    QObject::connect(pb_foro, &QPushButton::clicked, this,
                     [] { rt::runScript([] { f_abrir_pagina_web(ks_direccion_foro); }); });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        // The opener has to pass the frame as the object parameter; its width decides the
        // horizontal position.
        iw_frame = rt::message().powerObjectParm.as<rt::Window>();
        const int pantalla = rt::environment().screenWidth;
        const int ancho_frame = iw_frame ? iw_frame->width() : 0;
        // A width of 0 or less is not taken for a small screen and goes to the other branch. With
        // a frame 4000 units wide and a window of 1400, the wide case puts x at 4000 - 110 - 1400
        // = 2490; the narrow case first shrinks the window to 1050, giving 4000 - 80 - 1050 =
        // 2870.
        if (pantalla > 0 && pantalla <= 1024) {
            resize(int(width() * 0.750), height());
            dw_m->widget()->resize(int(dw_m->widget()->width() * 0.750), dw_m->widget()->height());
            // The columns take 85 percent of the reduced list width, converted from pixels to
            // layout units.
            const QString columnas =
                QString::number(0.85 * rt::pixelsToUnitsX(dw_m->widget()->width()), 'f', 2);
            for (const char* c : {"texto", "grupo", "descripcion"})
                dw_m->modify(QStringLiteral("%1.width='%2'").arg(QLatin1String(c), columnas));
            move(ancho_frame - 80 - width(), y());
        } else {
            move(ancho_frame - 110 - width(), y());
        }
        // Keeps the x just computed and replaces y, whichever branch ran.
        move(x(), 455);
        setTopMost(false);
        // Lines up the button's right edge with that of the list, whose width may just have
        // changed.
        pb_foro->move(dw_m->widget()->x() + dw_m->widget()->width() - pb_foro->width(),
                      pb_foro->y());
        if (!gs_nit_empresa.isEmpty())
            st_nit->setText(QStringLiteral("NIT: ") + gs_nit_empresa);
        // Both objects become children of the window and are deleted with it. The target window
        // and event name are set before the reader receives the shared object and before the fetch
        // is started.
        inv_lector_foro = new n_master_foro_rss;
        inv_lector_foro->setParent(this);
        inv_datos_foro = new nvo_share_foro_rss;
        inv_datos_foro->setParent(this);
        inv_datos_foro->iw_destino = this;
        inv_datos_foro->is_evento = QStringLiteral("ue_terminar_recuperacion");
        inv_lector_foro->of_set_compartido(inv_datos_foro);
        dw_m->triggerEvent(QStringLiteral("ue_recuperar"));
        return rt::Value();
    });
    dw_m->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        dw_m->triggerEvent(QStringLiteral("ue_recuperar_foro"));
        return rt::Value();
    });
    dw_m->on(QStringLiteral("ue_recuperar_foro"), [this](const rt::Args&) {
        rt::setPointer(rt::Pointer::HourGlass);
        QPointer<n_master_foro_rss> lector = inv_lector_foro;
        const QString direccion = gs_url_foro;
        // Posting lets "open" finish before the fetch begins. The QPointer copy covers a reader
        // deleted in the meantime, and the address is the one held when the event ran. The
        // hourglass stays until wf_terminar_recuperacion restores the arrow.
        post([lector, direccion] {
            if (lector)
                lector->of_recuperar(direccion);
        });
        return rt::Value();
    });
    on(QStringLiteral("ue_terminar_recuperacion"), [this](const rt::Args&) {
        wf_terminar_recuperacion();
        return rt::Value();
    });
    // One fetch per opening: a new fetch needs a new window.
    on(QStringLiteral("ue_recuperar_de_la_web"), [](const rt::Args&) { return rt::Value(); });
    on(QStringLiteral("closequery"), [this](const rt::Args&) {
        // Answer 1 refuses the close, so the window stays while the value is still null, that is,
        // before the fetch has been processed.
        return rt::Value(ib_recuperado.isNull() || !ib_recuperado.toBool() ? 1 : 0);
    });
    on(QStringLiteral("close"), [](const rt::Args&) {
        rt::unregisterSharedObject(QStringLiteral("threadRunningRetrieve"));
        return rt::Value();
    });
}

w_mensajes::~w_mensajes() = default;

// Returns 0 for a refused address. The address is opened as it was given, because the result of
// wf_href is escaped for HTML and serves here only as a test.
int w_mensajes::wf_navegar(const QString& direccion) {
    // The page is never navigated away; a link goes to the browser when it is http or https.
    if (wf_href(direccion).isEmpty())
        return 0;
    return f_abrir_pagina_web(direccion);
}

void w_mensajes::wf_terminar_recuperacion() {
    rt::setPointer(rt::Pointer::HourGlass);
    // Without the shared object the feed is empty, the loop finds no item and a page with an empty
    // list is still built.
    const QString feed = inv_datos_foro ? inv_datos_foro->is_contenido : QString();
    QString entradas;
    long posicion = 1;
    int n = 0;
    QString post, fecha_texto, titulo, descripcion, link, autor;
    // The count is tested first, so no sixth item is searched for. The variable posicion carries
    // over from one item to the next and must not be reset inside the loop.
    while (n < kMaximoDePosts && f_texto_entre_marcas(feed, QStringLiteral("<item>"),
                                                      QStringLiteral("</item>"), posicion, post)) {
        ++n;
        // Back to 1 before each field, so the order of the elements within an item does not
        // matter.
        long p = 1;
        f_texto_entre_marcas(post, QStringLiteral("<pubDate>"), QStringLiteral("</pubDate>"), p,
                             fecha_texto);
        p = 1;
        f_texto_entre_marcas(post, QStringLiteral("<title>"), QStringLiteral("</title>"), p,
                             titulo);
        p = 1;
        f_texto_entre_marcas(post, QStringLiteral("<description><![CDATA["), QStringLiteral("]]"),
                             p, descripcion);
        p = 1;
        f_texto_entre_marcas(post, QStringLiteral("<link>"), QStringLiteral("</link>"), p, link);
        p = 1;
        f_texto_entre_marcas(post, QStringLiteral("<dc:creator>"), QStringLiteral("</dc:creator>"),
                             p, autor);
        const QDate fecha = f_fecha_rss(fecha_texto);
        // The author may arrive wrapped in CDATA marks; both ends are removed before the name is
        // lower-cased.
        const QString nombre =
            f_reemplazar(f_reemplazar(autor, QStringLiteral("<![CDATA["), QStringLiteral("")),
                         QStringLiteral("]]>"), QStringLiteral(""))
                .toLower();
        // Cut before any markup is removed, so the cut may fall inside a tag; wf_html_seguro and
        // sinMarcas both drop such a remainder.
        const QString corta = descripcion.left(kLargoDescripcion);
        // An unreadable date leaves this empty, so author "ana" shows as "ana ()" and the fecha
        // column gets a typed null.
        const QString dia = fecha.isValid() ? rt::formatDate(fecha) : QString();
        const long fila = dw_m->insertRow(0);
        dw_m->setItem(fila, QStringLiteral("grupo"), rt::Value(QStringLiteral("Foro")));
        dw_m->setItem(fila, QStringLiteral("texto"), rt::Value(titulo));
        dw_m->setItem(fila, QStringLiteral("autor"),
                      rt::Value(nombre + QStringLiteral(" (") + dia + QLatin1Char(')')));
        dw_m->setItem(fila, QStringLiteral("descripcion"),
                      rt::Value(corta + QStringLiteral("...")));
        dw_m->setItem(fila, QStringLiteral("fecha"),
                      fecha.isValid() ? rt::Value(fecha) : rt::Value::null(rt::Value::Type::Date));
        dw_m->setItem(fila, QStringLiteral("link"), rt::Value(link));
        dw_m->setItem(fila, QStringLiteral("fontcolor"), rt::Value(kColorForo));
        // Downloaded text: the title and the author are escaped, the address checked and
        // quoted, the description's markup kept only where it is harmless.
        const QString href = wf_href(link);
        entradas += QStringLiteral("<li class=\"item\" style=\"list-style: none;margin:0 0 0 1;"
                                   "padding:0;\">");
        entradas += href.isEmpty() ? QStringLiteral("<a>")
                                   : QStringLiteral("<a href=\"") + href + QStringLiteral("\">");
        entradas += QStringLiteral("<p class=\"bold\">") + titulo.toHtmlEscaped() +
                    QStringLiteral("</p></a>");
        entradas += QStringLiteral("<div>") + wf_html_seguro(corta) + QStringLiteral("</div>");
        entradas += QStringLiteral("<p><span>") + nombre.toHtmlEscaped() +
                    QStringLiteral("</span><span> (") + dia + QStringLiteral(")</span></p>");
        entradas += QStringLiteral("<hr /></li>");
    }
    // The rows were stored with their markup; this pass leaves plain text in the list, while the
    // page keeps the permitted tags.
    for (long fila = 1; fila <= dw_m->rowCount(); ++fila)
        dw_m->setItem(
            fila, QStringLiteral("descripcion"),
            rt::Value(sinMarcas(
                dw_m->store().getItemString(fila, QStringLiteral("descripcion")).toString())));
    // Comes after the rows are complete, since the groups depend on their values.
    dw_m->groupCalc();
    if (dw_m->rowCount() > 0) {
        dw_m->scrollToRow(1);
        dw_m->setRow(1);
    }
    // From here closequery allows the close. It is set whatever the fetch result was, so a failed
    // fetch that reaches this point does not keep the window open.
    ib_recuperado = rt::Value(true);
    // Offline the page says why it is empty.
    QString aviso;
    // A negative result marks a failed fetch; its message is escaped before it joins the page.
    if (inv_datos_foro && inv_datos_foro->ii_resultado < 0)
        aviso = QStringLiteral("<p>No se pudieron leer los mensajes del foro: ") +
                inv_datos_foro->is_mensaje_error.toHtmlEscaped() + QStringLiteral("</p>");
    is_pagina = QStringLiteral("<!doctype html><html class=\"no-js\" lang=\"es-419\"><head>"
                               "<meta charset=\"utf-8\"><meta name=\"viewport\" "
                               "content=\"width=device-width, initial-scale=1\"><style>"
                               "li.item a { color:#000000; text-decoration:none}"
                               ".bold {font-weight: bold;}</style></head><body>"
                               "<ul style=\"margin:0;padding:0;\">") +
                entradas + QStringLiteral("</ul>") + aviso + QStringLiteral("</body></html>");
    wb_1->setHtml(is_pagina);
    rt::setPointer(rt::Pointer::Arrow);
}
