/*
 * Builds a drop-down month calendar and keeps its views of one selected date in step: the numbers
 * ii_dia, ii_mes and ii_ano, the date idt_fecha, the text in the field, the bordered grid cell and
 * the scroll bar thumb. Clicks, keys, bar moves and typed dates enter through handlers, which
 * update the numbers, redraw the month where it changes, write the field and raise
 * "ue_cambio_fecha". The grid functions work on row 1 of dw_cal, which uf_mostrar_mes inserts, so
 * a date has to be shown before months are stepped. Opening and closing pass through
 * mostrarCalendario, which also sizes the control.
 */
#include "controls/u_ddcal.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>

#include "controls/picture_button.h"
#include "runtime/core/datetime.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/pointer.h"
#include "runtime/ui/units.h"
#include "runtime/ui/menu.h" // window.h uses Menu in an inline function
#include "runtime/ui/window.h"

namespace {

// The heights below are pixels, while kAnchoInicial is in layout units and goes through
// unitsToPixelsX before use.
constexpr int kAltoCampo = 22;     // pixels of the date field and the drop-down button
constexpr int kAnchoInicial = 800; // layout units of the field and the grid
constexpr int kAltoCalendario = 134;
constexpr int kAltoBarra = 16;
constexpr int kMesesDeLaBarra = 120; // thumb positions: today's month at the maximum
// Colours carry red in the low byte, so 255 is pure red; fondo shows the split.
constexpr long kRojo = 255;

// The program's message box; the companion's f_mensaje takes its place once it is there.
void mensaje(const QString& title, const QString& text) {
    rt::messageBox(title, text, rt::Icon::Information);
}

// Gives each month a single representative date, so two dates can be compared by month with a
// plain != and stepped month by month.
QDate primeroDelMes(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

// The key and Enter handlers return this for what they have dealt with; for other keys they return
// an empty value.
rt::Value uno() {
    return rt::Value(1);
}

} // namespace

// Without a surface the control goes on the holder's widget if the holder is a window; otherwise
// its widget has no parent and is a top-level one. The controls must exist before the two event
// functions run, because those attach handlers to dw_cal_ and dw_date_.
u_ddcal::u_ddcal(rt::Object* holder, QWidget* surface) : rt::Object(holder), iw_padre_(holder) {
    setClassName(QStringLiteral("u_ddcal"));
    if (!surface) {
        if (auto* w = dynamic_cast<rt::Window*>(holder))
            surface = w->widget();
    }
    crearControles(surface);
    eventosDelCalendario();
    eventosDeLaFecha();
    // Escape in the grid and Escape in the field both arrive here, so closing by key has one path.
    on(QStringLiteral("ue_Cerrar"), [this](const rt::Args&) {
        mostrarCalendario(false);
        return rt::Value();
    });

    // Construction: today is the date; each cell shows only while it holds a day.
    idt_fecha = rt::today();
    // A single arg() replaces both places marked %1, so cell 5 tests its own text and no other.
    for (int i = 1; i <= 42; ++i)
        dw_cal_->modify(
            QStringLiteral("cell%1.visible='0\t  if( trim(   cell%1)<>\"\",1,0)'").arg(i));
}

// The widget belongs to the surface it was placed on, which may have destroyed it first; the
// QPointer is then null and the delete does nothing. Deleting it also removes its child widgets,
// while the button and DataWindow objects are children of this object.
u_ddcal::~u_ddcal() {
    delete widget_.data();
}

// The field and its button are placed straight on widget_, the rest on panel_, so hiding panel_
// takes the grid, the month pictures and the bar away together. No handler of the grid or the
// field is attached yet, so nothing done here to the two DataWindows reaches one.
void u_ddcal::crearControles(QWidget* surface) {
    widget_ = new QWidget(surface);
    widget_->setObjectName(QStringLiteral("u_ddcal"));
    widget_->setAutoFillBackground(true);
    const int ancho = rt::unitsToPixelsX(kAnchoInicial);

    // The drop-down part: grid, month pictures and scroll bar, under the field.
    panel_ = new QWidget(widget_);
    panel_->setGeometry(0, kAltoCampo, ancho, kAltoCalendario + kAltoBarra);

    hsb_ = new QScrollBar(Qt::Horizontal, panel_);
    hsb_->setObjectName(QStringLiteral("hsb"));
    hsb_->setRange(0, kMesesDeLaBarra);
    hsb_->setPageStep(1);
    hsb_->setValue(kMesesDeLaBarra);
    hsb_->setGeometry(0, kAltoCalendario, ancho, kAltoBarra);
    // Qt emits actionTriggered after moving the slider position but before taking it over as the
    // value, and setValue() does not emit it. Positioning the bar from code therefore never comes
    // back here as a user action.
    QObject::connect(hsb_.data(), &QAbstractSlider::actionTriggered, this, [this](int action) {
        rt::runScript([this, action] {
            switch (action) {
            case QAbstractSlider::SliderSingleStepSub:
                hsb_lineleft();
                // Puts the position back on the value, dropping the step Qt had already made;
                // otherwise Qt would store that step as the value once this handler returns and
                // override what uf_posicionar_barra set.
                hsb_->setSliderPosition(hsb_->value());
                break;
            case QAbstractSlider::SliderSingleStepAdd:
                hsb_lineright();
                hsb_->setSliderPosition(hsb_->value());
                break;
            case QAbstractSlider::SliderMove:
                // The position is read rather than value(), which still holds the old month at
                // this point. Qt takes the position over afterwards, so hsb_moved does not set the
                // bar itself.
                hsb_moved(hsb_->sliderPosition());
                break;
            default: // the bar has no page steps of its own
                hsb_->setSliderPosition(hsb_->value());
                break;
            }
        });
    });

    p_next1_ = new rt::PictureButton(QStringLiteral("p_next1"), panel_, this);
    p_prev1_ = new rt::PictureButton(QStringLiteral("p_prev1"), panel_, this);
    for (rt::PictureButton* p : {p_next1_, p_prev1_}) {
        p->setFlatStyle(true);
        p->widget()->setIconSize(QSize(12, 12));
    }
    p_next1_->setPictureName(QStringLiteral("controles\\mes_siguiente.svg"));
    p_prev1_->setPictureName(QStringLiteral("controles\\mes_anterior.svg"));
    p_next1_->setTipText(QStringLiteral("Mes siguiente"));
    p_prev1_->setTipText(QStringLiteral("Mes anterior"));
    p_prev1_->widget()->setGeometry(2, 1, 16, 16);
    p_next1_->widget()->setGeometry(ancho - 18, 1, 16, 16);
    p_prev1_->on(QStringLiteral("clicked"), [this](const rt::Args&) {
        uf_mes_anterior();
        return rt::Value();
    });
    p_next1_->on(QStringLiteral("clicked"), [this](const rt::Args&) {
        uf_mes_siguiente();
        return rt::Value();
    });

    dw_cal_ = new rt::DataWindow(panel_);
    dw_cal_->setParent(this);
    dw_cal_->setObjectName(QStringLiteral("dw_cal"));
    dw_cal_->setDataObject(QStringLiteral("d_ddcal_calendario"));
    // The name has to match the handler registered in eventosDelCalendario, which passes the key
    // on to teclaDelCalendario.
    dw_cal_->setKeyEventName(QStringLiteral("ue_tecla"));
    dw_cal_->widget()->setGeometry(0, 0, ancho, kAltoCalendario);
    // The month pictures sit on the grid's title line.
    p_prev1_->widget()->raise();
    p_next1_->widget()->raise();

    dw_date_ = new rt::DataWindow(widget_);
    dw_date_->setParent(this);
    dw_date_->setObjectName(QStringLiteral("dw_date"));
    dw_date_->setDataObject(QStringLiteral("d_ddcal_fecha"));
    dw_date_->setKeyEventName(QStringLiteral("ue_tecla"));
    dw_date_->widget()->setGeometry(0, 0, ancho, kAltoCampo);

    p_ddlb_ = new rt::PictureButton(QStringLiteral("p_ddlb"), widget_, this);
    p_ddlb_->setPictureName(QStringLiteral("controles\\desplegar.svg"));
    p_ddlb_->setTipText(QStringLiteral("Calendario"));
    // The button starts where the field ends, which is why the width of the whole control is the
    // field's width plus kAltoCampo.
    p_ddlb_->widget()->setGeometry(ancho, 0, kAltoCampo, kAltoCampo);
    p_ddlb_->on(QStringLiteral("clicked"), [this](const rt::Args&) {
        uf_alternar_calendario();
        return rt::Value();
    });

    widget_->resize(ancho + kAltoCampo, kAltoCampo);
    widget_->show(); // also when placed on a window that is already showing

    // The grid's constructor: closed, and the focus asked for once the window is up.
    mostrarCalendario(false);
    post([this] { dw_cal_->setFocus(); });
    // The field's constructor: row 1 holds the date.
    dw_date_->insertRow(0);
    dw_date_->setRow(1);
    dw_date_->setColumn(QStringLiteral("fecha"));
}

bool u_ddcal::calendarioVisible() const {
    // isHidden() looks at the grid's own flag, whereas isVisible() would also be false while the
    // window around it is not yet shown. An opened calendar thus counts as open before its window
    // appears.
    return dw_cal_->widget() && !dw_cal_->widget()->isHidden();
}

// Shows or hides the grid and its panel and then recomputes the control's size. Calling it with
// the current state only refreshes the size, as uf_fijar_ancho does.
void u_ddcal::mostrarCalendario(bool on) {
    dw_cal_->widget()->setVisible(on);
    panel_->setVisible(on);
    // Open, the control grows over what lies under it; closed, it is the field alone.
    const int ancho = std::max(dw_date_ ? dw_date_->widget()->width() : 0, panel_->width());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The panel starts at 22
    // and is 134 + 16 = 150 high, so bottom() is 171 and the open control is 172 pixels high.
    widget_->resize(ancho + kAltoCampo, on ? panel_->geometry().bottom() + 1 : kAltoCampo);
    if (on)
        widget_->raise();
}

QString u_ddcal::celda(int n) const {
    return dw_cal_->getItem(1, QStringLiteral("cell%1").arg(n)).toString();
}

// Needed beside celda(), whose text result cannot tell a null cell from one holding an empty text.
// The arrow keys stop at null cells.
bool u_ddcal::celdaNula(int n) const {
    return dw_cal_->getItem(1, QStringLiteral("cell%1").arg(n)).isNull();
}

// Writes idt_fecha as it stands, so callers must set it first.
void u_ddcal::escribirFecha(const QString& column) {
    dw_date_->setItem(1, column, rt::Value(idt_fecha));
}

void u_ddcal::modificarBorde(const QString& expression) {
    const QString error = dw_cal_->modify(expression);
    if (!error.isEmpty())
        mensaje(QStringLiteral("Modify"), error);
}

// --- colours and width ------------------------------------------------------------------------

void u_ddcal::uf_fijar_color_domingo(long colour) {
    // Only stored here; the colour reaches the grid the next time uf_llenar_celdas fills a month.
    il_color_domingo = colour;
}

namespace {
// Splits the number into red, green and blue from the low byte up: 255 gives (255, 0, 0) and 65280
// gives (0, 255, 0). The palette's Window colour shows on widget_ because crearControles turned on
// its automatic background fill.
void fondo(QWidget* w, long colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window,
               QColor(int(colour & 0xff), int((colour >> 8) & 0xff), int((colour >> 16) & 0xff)));
    w->setPalette(p);
}
} // namespace

void u_ddcal::uf_fijar_color_calendario(long colour) {
    fondo(widget_, colour);
    const QString c = QString::number(colour);
    dw_cal_->modify(QStringLiteral("datawindow.color='%1'").arg(c));
    for (int i = 1; i <= 42; ++i)
        dw_cal_->modify(QStringLiteral("cell%1.BackGround.Color='%2'").arg(i).arg(c));
    for (int i = 1; i <= 7; ++i)
        dw_cal_->modify(QStringLiteral("st_dia%1.BackGround.Color='%2'").arg(i).arg(c));
    dw_cal_->modify(QStringLiteral("st_month.BackGround.Color='%1'").arg(c));
}

void u_ddcal::uf_fijar_color_fecha(long colour) {
    fondo(widget_, colour);
    dw_date_->modify(QStringLiteral("datawindow.color='%1'").arg(colour));
}

void u_ddcal::uf_fijar_ancho(int width) {
    const int px = rt::unitsToPixelsX(width);
    QWidget* cal = dw_cal_->widget();
    QWidget* fecha = dw_date_->widget();
    cal->resize(px, cal->height());
    fecha->resize(px, fecha->height());
    // Has to follow the resize of the field, whose new width gives the button its place.
    p_ddlb_->widget()->move(fecha->x() + fecha->width(), p_ddlb_->widget()->y());
    // The drop-down part follows the grid so its pictures and bar stay on it.
    panel_->resize(px, panel_->height());
    hsb_->resize(px, hsb_->height());
    // 18 is the picture's 16 pixels plus a margin of 2, the same offset crearControles uses.
    p_next1_->widget()->move(px - 18, p_next1_->widget()->y());
    mostrarCalendario(calendarioVisible());
}

// --- scroll bar ---------------------------------------------------------------------------------

int u_ddcal::uf_posicionar_barra(const QDate& d) {
    // Thumb positions run backwards from today: the maximum, 120, is the current month past its
    // first day or any later month, 119 is the first day of the current month, and each earlier
    // month is one less. hsb_moved reads positions by the same scale, so the two must change
    // together. An invalid date leaves the bar alone.
    if (!d.isValid())
        return 1;
    const int m = hsb_->maximum();
    const QDate hoy = rt::today();
    if (d.year() == hoy.year() && d.month() == hoy.month()) {
        hsb_->setValue(d.day() > 1 ? m : m - 1);
    } else if (d > hoy) {
        hsb_->setValue(m);
    } else {
        // Months back from the current one, counted as the thumb counts them.
        int k = 0;
        QDate f = primeroDelMes(d);
        const QDate actual = primeroDelMes(hoy);
        while (f != actual) {
            // From the first of a month, 35 days always land in the next month, whatever its
            // length, and primeroDelMes brings the date back to the first. With today in March
            // 2024 and a date in January, 1 January goes to 5 February, then 1 February to 7
            // March, so k is 2 and the thumb goes to 120 - 1 - 2 = 117.
            f = primeroDelMes(f.addDays(35));
            ++k;
        }
        // Dates older than the bar's range give a negative number here, which Qt limits to the
        // minimum, 0.
        hsb_->setValue(m - 1 - k);
    }
    return 1;
}

void u_ddcal::hsb_lineleft() {
    uf_mes_anterior();
    // uf_mes_anterior has already told the holder; this raises the event on the control itself as
    // well.
    triggerEvent(QStringLiteral("ue_cambio_fecha"));
}

void u_ddcal::hsb_lineright() {
    uf_mes_siguiente();
    triggerEvent(QStringLiteral("ue_cambio_fecha"));
}

void u_ddcal::hsb_moved(int position) {
    // Turns a thumb position into a date. The maximum gives the last day of the current month;
    // each position below it gives the first day of a month, starting with the current one.
    const int max = hsb_->maximum();
    const QDate hoy = rt::today();
    const QDate siguiente = primeroDelMes(hoy).addMonths(1);
    QDate fecha;
    if (position == max) {
        fecha = siguiente.addDays(-1);
    } else {
        fecha = siguiente;
        // Runs max - position times, each pass going from the first of one month to the first of
        // the month before. In March 2024, position 117 starts at 1 April and takes three passes:
        // 1 March, 1 February, 1 January.
        for (int i = max - 1 - position; i >= 0; --i)
            fecha = primeroDelMes(fecha.addDays(-1));
    }
    idt_fecha = fecha;
    escribirFecha(QStringLiteral("fecha"));
    uf_mostrar_mes(fecha);
    triggerEvent(QStringLiteral("ue_cambio_fecha"));
}

// --- month steps, opening, selection
// ---------------------------------------------------------------

int u_ddcal::uf_mes_anterior() {
    // Works on the numbers and then brings grid, idt_fecha, field and bar into line before telling
    // the holder, whose handler can therefore read the new date from uf_obtener_fecha().
    if (--ii_mes == 0) {
        ii_mes = 12;
        --ii_ano;
    }
    // The day is checked on the numbers themselves: a text read as dd/mm/yyyy would swap them.
    if (!QDate::isValid(ii_ano, ii_mes, ii_dia))
        ii_dia = 1;
    // The day falls back to 1, not to the month's last day: stepping back from 31 March gives 1
    // February.
    uf_dibujar_mes(ii_ano, ii_mes);
    idt_fecha = rt::makeDate(ii_ano, ii_mes, ii_dia);
    escribirFecha(QStringLiteral("fecha"));
    uf_posicionar_barra(idt_fecha);
    rt::triggerEvent(iw_padre_.data(), QStringLiteral("ue_cambio_fecha"));
    return 1;
}

int u_ddcal::uf_mes_siguiente() {
    if (++ii_mes == 13) {
        ii_mes = 1;
        ++ii_ano;
    }
    if (!QDate::isValid(ii_ano, ii_mes, ii_dia))
        ii_dia = 1;
    uf_dibujar_mes(ii_ano, ii_mes);
    idt_fecha = rt::makeDate(ii_ano, ii_mes, ii_dia);
    escribirFecha(QStringLiteral("fecha"));
    rt::triggerEvent(iw_padre_.data(), QStringLiteral("ue_cambio_fecha"));
    return 1;
}

// Opening rebuilds the grid from ii_ano, ii_mes and ii_dia. The reset comes before uf_fijar_fecha
// because uf_mostrar_mes inserts the row that the cells are written into.
int u_ddcal::uf_alternar_calendario() {
    if (calendarioVisible()) {
        mostrarCalendario(false);
        return 1;
    }
    dw_cal_->reset();
    if (ii_dia == 0)
        ii_dia = 1;
    uf_fijar_fecha(rt::makeDate(ii_ano, ii_mes, ii_dia));
    mostrarCalendario(true);
    dw_cal_->setFocus();
    return 1;
}

// The column number serves both as the cell's number, through celda(), and as the DataWindow
// column in "#n". This holds only while cell n is column n of d_ddcal_calendario. A cell without
// text is ignored, so a click or arrow key cannot select a blank place.
void u_ddcal::uf_seleccionar_celda(const QString& name, int column) {
    if (!ib_permitir_seleccion)
        return;
    if (!name.startsWith(QLatin1String("cell"), Qt::CaseInsensitive))
        return;
    if (column == 0)
        return;
    const QString texto = celda(column);
    if (texto.isEmpty())
        return;
    ii_dia = texto.toInt();
    if (ii_celda_marcada != 0)
        modificarBorde(QStringLiteral("#%1.border=0").arg(ii_celda_marcada));
    if (ib_marcar_dia)
        modificarBorde(QStringLiteral("#%1.border=5").arg(column));
    // Recorded even when marking is switched off, since the arrow keys count from this cell.
    ii_celda_marcada = column;
    idt_fecha = rt::makeDate(ii_ano, ii_mes, ii_dia);
    escribirFecha(QStringLiteral("Fecha"));
    rt::triggerEvent(iw_padre_.data(), QStringLiteral("ue_cambio_fecha"));
}

// --- the month grid
// -------------------------------------------------------------------------------

QString u_ddcal::uf_nombre_mes(int month) {
    static const char* const nombres[12] = {"Enero", "Febrero", "Marzo",     "Abril",
                                            "Mayo",  "Junio",   "Julio",     "Agosto",
                                            "Sept.", "Octubre", "Noviembre", "Diciembre"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(nombres[month - 1]);
}

int u_ddcal::uf_numero_mes(const QString& abbreviation) {
    // Matches the English abbreviations exactly, including case; an unknown text gives 0.
    static const char* const abreviaturas[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m)
        if (abbreviation == QLatin1String(abreviaturas[m]))
            return m + 1;
    return 0;
}

// By the century rule 1900 has 28 days in February and 2000 has 29. A month outside 1 to 12 gives
// 0.
int u_ddcal::uf_dias_del_mes(int month, int year) {
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2: {
        // Gregorian rule: centuries are leap years only when divisible by 400.
        const bool bisiesto = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return bisiesto ? 29 : 28;
    }
    default:
        return 0;
    }
}

// Puts day 1 in cell "first", which is 1 for Sunday to 7 for Saturday, and blanks the cells around
// the month. With first = 4 and 30 days, the days fill cells 4 to 33 and 34 to 42 are blanked. The
// largest case, 7 and 31, ends at cell 37, so 42 cells suffice.
void u_ddcal::uf_llenar_celdas(int first, int days) {
    const QString vacia = QStringLiteral("");
    // This also blanks cell "first" itself, which the next loop fills with day 1.
    for (int i = 1; i <= first; ++i)
        dw_cal_->setItem(1, QStringLiteral("cell%1").arg(i), rt::Value(vacia));
    int ultima = first - 1;
    for (int i = 1; i <= days; ++i) {
        const int c = first + i - 1;
        dw_cal_->setItem(1, QStringLiteral("cell%1").arg(c), rt::Value(QString::number(i)));
        // The first column of the grid is cells 1, 8, 15, 22, 29 and 36, the ones leaving 1 when
        // divided by 7.
        if (c % 7 == 1)
            dw_cal_->modify(QStringLiteral("#%1.color='%2'").arg(c).arg(il_color_domingo));
        ultima = c;
    }
    dw_cal_->modify(QStringLiteral("st_dia1.color='%1'").arg(il_color_domingo));
    for (int i = std::max(ultima, 0) + 1; i <= 42; ++i)
        dw_cal_->setItem(1, QStringLiteral("cell%1").arg(i), rt::Value(vacia));
    // Removes the old selection border and forgets its cell, so the caller has to mark a cell
    // again after filling.
    if (ii_celda_marcada != 0)
        modificarBorde(QStringLiteral("#%1.border=0").arg(ii_celda_marcada));
    ii_celda_marcada = 0;
}

namespace {
QString tituloDelMes(int month, int year) {
    return QStringLiteral("st_month.text=\"%1 %2\"").arg(u_ddcal::uf_nombre_mes(month)).arg(year);
}
} // namespace

// Draws a month around the day already in ii_dia, cutting it to the month's length. It leaves
// idt_fecha, the field and the bar to the caller, as the month steps do.
void u_ddcal::uf_dibujar_mes(int year, int month) {
    rt::setPointer(rt::Pointer::HourGlass);
    // Holds back painting during the many single changes below; the matching call at the end must
    // be reached or the grid stays frozen.
    dw_cal_->setRedraw(false);
    ii_mes = month;
    ii_ano = year;
    const int dias = uf_dias_del_mes(ii_mes, ii_ano);
    if (ii_dia > dias)
        ii_dia = dias;
    const int primero = rt::dayNumber(rt::makeDate(ii_ano, ii_mes, 1));
    // Day 1 sits in cell "primero", hence the - 1: the 15th of a month starting on a Wednesday is
    // in cell 15 + 4 - 1 = 18.
    const int celdaDelDia = ii_dia + primero - 1;
    if (ii_celda_marcada != 0)
        modificarBorde(QStringLiteral("#%1.border=0").arg(ii_celda_marcada));
    dw_cal_->modify(tituloDelMes(ii_mes, ii_ano));
    uf_llenar_celdas(primero, dias);
    dw_cal_->setItem(1, QStringLiteral("cell%1").arg(celdaDelDia),
                     rt::Value(QString::number(ii_dia)));
    modificarBorde(QStringLiteral("#%1.border=5").arg(celdaDelDia));
    ii_celda_marcada = celdaDelDia;
    rt::setPointer(rt::Pointer::Arrow);
    dw_cal_->setRedraw(true);
}

// Takes a whole date, sets the three numbers and idt_fecha from it and draws its month. The field
// and the bar are left to the caller: uf_fijar_fecha updates both, hsb_moved only the field and
// the field's own handler only the bar.
void u_ddcal::uf_mostrar_mes(const QDate& d) {
    dw_cal_->insertRow(0);
    ii_mes = d.month();
    ii_ano = d.year();
    ii_dia = d.day();
    const int dias = uf_dias_del_mes(ii_mes, ii_ano);
    const int primero = rt::dayNumber(rt::makeDate(ii_ano, ii_mes, 1));
    const int celdaDelDia = ii_dia + primero - 1;
    dw_cal_->modify(tituloDelMes(ii_mes, ii_ano));
    uf_llenar_celdas(primero, dias);
    dw_cal_->setItem(1, QStringLiteral("cell%1").arg(celdaDelDia),
                     rt::Value(QString::number(d.day())));
    if (ib_marcar_dia)
        modificarBorde(QStringLiteral("#%1.border=5").arg(celdaDelDia));
    ii_celda_marcada = celdaDelDia;
    idt_fecha = d;
}

// The full way to set a date from outside: numbers, grid, field and bar. It raises no
// "ue_cambio_fecha" of its own.
void u_ddcal::uf_fijar_fecha(const QDate& d) {
    idt_fecha = d;
    uf_mostrar_mes(idt_fecha);
    escribirFecha(QStringLiteral("fecha"));
    uf_fijar_color_domingo(kRojo);
    uf_posicionar_barra(idt_fecha);
}

void u_ddcal::uf_abrir_calendario() {
    // The button toggles, so it is pressed only when the grid is closed. Going through it keeps
    // one opening path, uf_alternar_calendario, and works with the button hidden too.
    if (!calendarioVisible())
        p_ddlb_->click();
    const QString proteccion = dw_cal_->describe(QStringLiteral("cell7.protect"));
    dw_cal_->modify(QStringLiteral("cell7.protect='0'"));
    post([this] { dw_cal_->setFocus(); });
    dw_cal_->modify(proteccion);
}

void u_ddcal::uf_cerrar_calendario() {
    // Needed because the click below toggles: on a closed calendar it would open it.
    if (!calendarioVisible())
        return;
    p_ddlb_->click();
    dw_cal_->setFocus();
}

void u_ddcal::uf_mostrar_campo_fecha() {
    dw_date_->widget()->setVisible(true);
}

void u_ddcal::uf_ocultar_campo_fecha() {
    // Only the field disappears. The panel keeps its place 22 pixels down, and the field's width
    // still counts in mostrarCalendario.
    dw_date_->widget()->setVisible(false);
}

void u_ddcal::uf_mostrar_desplegable() {
    p_ddlb_->setVisible(true);
}

void u_ddcal::uf_ocultar_desplegable() {
    p_ddlb_->setVisible(false);
}

// --- events of the grid
// ---------------------------------------------------------------------------

void u_ddcal::seleccionar(int n) {
    uf_seleccionar_celda(QStringLiteral("cell%1").arg(n), n);
}

void u_ddcal::eventosDelCalendario() {
    // The column number of a named grid object, used by the handlers as its cell number.
    auto idDe = [this](const QString& name) {
        return dw_cal_->describe(name + QStringLiteral(".id")).toInt();
    };
    dw_cal_->on(QStringLiteral("clicked"), [this, idDe](const rt::Args& a) {
        const QString name = a.size() > 3 ? a[3].toString() : QString();
        if (name.isEmpty())
            return rt::Value();
        // Names that are not cells, such as the title or the weekday headings, become column 0,
        // which uf_seleccionar_celda turns away.
        const int numero =
            name.left(4).compare(QLatin1String("cell"), Qt::CaseInsensitive) == 0 ? idDe(name) : 0;
        uf_seleccionar_celda(name, numero);
        return rt::Value();
    });
    // Takes the day and asks for it to be accepted in one go. The background, title, line and
    // headings are excluded by name, and idt_fecha and the field are set before "ue_seleccionar"
    // so its handler finds the chosen date.
    dw_cal_->on(QStringLiteral("doubleclicked"), [this, idDe](const rt::Args& a) {
        const QString name = a.size() > 3 ? a[3].toString() : QString();
        if (name.isEmpty() || name == QLatin1String("datawindow") ||
            name == QLatin1String("st_month") || name == QLatin1String("linea") ||
            name.left(6) == QLatin1String("st_dia"))
            return rt::Value();
        const int n = idDe(name);
        ii_dia = celda(n).toInt();
        idt_fecha = rt::makeDate(ii_ano, ii_mes, ii_dia);
        escribirFecha(QStringLiteral("Fecha"));
        triggerEvent(QStringLiteral("ue_seleccionar"));
        return rt::Value();
    });
    // Follows the focus when it moves to another cell, doing what a click does but raising the
    // event on the control instead of the holder. A cell without text leaves the selection as it
    // is.
    dw_cal_->on(QStringLiteral("itemfocuschanged"), [this, idDe](const rt::Args& a) {
        const QString name = a.size() > 1 ? a[1].toString() : QString();
        const int n = name.isEmpty() ? 0 : idDe(name);
        if (n == 0)
            return rt::Value();
        const QString texto = celda(n);
        if (texto.isEmpty())
            return rt::Value();
        ii_dia = texto.toInt();
        dw_cal_->setItem(1, n, rt::Value(texto));
        if (ii_celda_marcada != 0)
            modificarBorde(QStringLiteral("#%1.border=0").arg(ii_celda_marcada));
        if (ib_marcar_dia)
            modificarBorde(QStringLiteral("#%1.border=5").arg(n));
        ii_celda_marcada = n;
        idt_fecha = rt::makeDate(ii_ano, ii_mes, ii_dia);
        escribirFecha(QStringLiteral("Fecha"));
        triggerEvent(QStringLiteral("ue_cambio_fecha"));
        return rt::Value();
    });
    dw_cal_->on(QStringLiteral("ue_enter"), [this](const rt::Args&) {
        // Posted rather than triggered, so it runs only after this key handler has returned.
        postEvent(QStringLiteral("ue_seleccionar"));
        return uno();
    });
    dw_cal_->on(QStringLiteral("ue_corregir_focus"), [this](const rt::Args&) {
        const QString proteccion = dw_cal_->describe(QStringLiteral("cell7.protect"));
        dw_cal_->modify(QStringLiteral("cell7.protect='0'"));
        dw_cal_->setFocus();
        dw_cal_->modify(proteccion);
        return rt::Value();
    });
    dw_cal_->on(QStringLiteral("ue_tecla"), [this](const rt::Args& a) {
        return teclaDelCalendario(a.size() > 0 ? a[0].toInt() : 0, a.size() > 1 ? a[1].toInt() : 0);
    });
}

// Plain arrows move within the displayed month, starting from the marked cell.
rt::Value u_ddcal::teclaDelCalendario(int key, int flags) {
    const int c = ii_celda_marcada;
    if (flags == 0) {
        switch (key) {
        case rt::vk::Up: {
            int k = c;
            // Counts back one week cell by cell, stopping early at cell 1 or at a null cell: from
            // 20 it reaches 13, from 5 it stops at 1. If the cell reached has no text,
            // uf_seleccionar_celda keeps the old selection.
            for (int paso = 0; paso < 7 && k > 1 && !celdaNula(k); ++paso)
                --k;
            seleccionar(k);
            return uno();
        }
        case rt::vk::Down: {
            int k = c;
            // The same walk forwards, with cell 42 as the end: from 20 it reaches 27.
            for (int paso = 0; paso < 7 && k < 42 && !celdaNula(k); ++paso)
                ++k;
            seleccionar(k);
            return uno();
        }
        case rt::vk::Left:
            // The limits here and in the Right case keep the cell number within 1 to 42.
            if (c >= 2 && !celdaNula(c - 1))
                seleccionar(c - 1);
            return uno();
        case rt::vk::Right:
            if (c <= 41 && !celdaNula(c + 1))
                seleccionar(c + 1);
            return uno();
        case rt::vk::Escape:
            triggerEvent(QStringLiteral("ue_Cerrar"));
            return uno();
        default:
            return {};
        }
    }
    if ((flags == 2 || flags == 3) && (key == rt::vk::Left || key == rt::vk::Right)) {
        // Ctrl steps a month, Ctrl+Shift a year, each step telling the holder.
        const int pasos = flags == 2 ? 1 : 12;
        // A year is twelve real month steps, so the day can change on the way: from 31 January
        // 2024 backwards, November has no 31st, the day becomes 1, and the result is 1 January
        // 2023.
        for (int i = 0; i < pasos; ++i)
            key == rt::vk::Left ? uf_mes_anterior() : uf_mes_siguiente();
        dw_cal_->postEvent(QStringLiteral("ue_corregir_focus"));
        return uno();
    }
    return {};
}

// --- events of the date field
// ---------------------------------------------------------------------

void u_ddcal::eventosDeLaFecha() {
    dw_date_->on(QStringLiteral("getfocus"), [this](const rt::Args&) {
        auto* edit = qobject_cast<QLineEdit*>(dw_date_->editWidget());
        // Ten characters are a full date text such as 31/12/2024. Selecting it all lets typing
        // replace the date; nothing is done if it is already selected.
        if (!edit || edit->selectedText().size() != 10)
            dw_date_->selectText(1, 10);
        return rt::Value();
    });
    // The new text arrives as the third argument. uf_mostrar_mes sets idt_fecha and the numbers
    // from it; the field is not written back, as it is the source of the change.
    dw_date_->on(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        const QDate d = rt::dateFromText(a.size() > 2 ? a[2].toString() : QString());
        uf_mostrar_mes(d);
        uf_posicionar_barra(d);
        triggerEvent(QStringLiteral("ue_cambio_fecha"));
        return rt::Value();
    });
    dw_date_->on(QStringLiteral("losefocus"), [this](const rt::Args&) {
        // A text that is no date keeps the user in the field.
        if (dw_date_->acceptText() == -1)
            dw_date_->setFocus();
        return rt::Value();
    });
    dw_date_->on(QStringLiteral("ue_tecla"), [this](const rt::Args& a) {
        // Escape closes the grid from here with any modifier keys, while the grid's own handler
        // accepts it only without them.
        if (a.size() > 0 && a[0].toInt() == rt::vk::Escape) {
            triggerEvent(QStringLiteral("ue_Cerrar"));
            return uno();
        }
        return rt::Value();
    });
    dw_date_->on(QStringLiteral("ue_enter"), [this](const rt::Args&) {
        postEvent(QStringLiteral("ue_seleccionar"));
        return uno();
    });
}
