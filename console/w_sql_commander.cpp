/*
 * Builds the console window and runs the editor's text one statement at a time. A press of the
 * execute button, of F9 or of a catalogue button ends in wf_ejecutar_todo, which records the text
 * in the history, cuts off one statement after another and hands each to wf_interpretar_sentencia,
 * where the first word chooses the handler. Switches, log and history are kept between runs. Text
 * the console sets itself is kept exactly in the row of dw_2, and the editor's modified flag tells
 * which of the two copies counts.
 */
#include "console/w_sql_commander.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTextCursor>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/textos_de_consola.h"
#include "connection/n_administrador_de_conexiones.h"
#include "console/u_lampara.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/dw/syntax_from_sql.h"
#include "runtime/sys/key_state.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/units.h"
#include "shell/w_torvenalpc_frame_base.h"

namespace {

constexpr long kRojo = 255;                // RGB(255, 0, 0): the switch is on
constexpr long kVerde = 32768;             // RGB(0, 128, 0): the lamps' start colour
constexpr long kResultadoViejo = 12632256; // silver: a grid whose query was not answered
const QString kPalabras = QStringLiteral("\r\n\t ");

// True for the empty string as well; a true answer is what ends the loop of wf_ejecutar_todo. A
// tab or a line end counts as content.
bool soloEspacios(const QString& s) {
    for (const QChar c : s)
        if (c != u' ')
            return false;
    return true;
}

QPushButton* boton(const QString& texto, const QString& ayuda, QWidget* parent) {
    auto* b = new QPushButton(texto, parent);
    b->setToolTip(ayuda);
    // Without this, Enter inside a dialog could press one of these buttons.
    b->setAutoDefault(false);
    return b;
}

// Null while there is no connection object, so the result is tested before use. It is asked for
// again at each statement instead of being kept, so a replaced connection is picked up.
rt::Transaction* transaccion() {
    return gnv_conexion ? gnv_conexion->of_transaccion() : nullptr;
}

const QString kSinConexion = QStringLiteral("No hay conexión con la base de datos.");

} // namespace

// The view has a row per field, as consultaDeColumnas shows, so DISTINCT is what keeps a table
// from being listed once for each of its fields. The text runs like a typed statement: it has to
// begin with SELECT and must not contain USUARIO, or wf_ejecutar_select refuses it.
QString w_sql_commander::consultaDeTablas() {
    return QStringLiteral("SELECT DISTINCT\r\n"
                          "    table_name  AS Tabla\r\n"
                          "FROM\r\n"
                          "    v_tablas\r\n"
                          "WHERE\r\n"
                          "    table_name NOT LIKE '%$%' AND\r\n"
                          "    table_name NOT LIKE '%V_TABLAS%' AND\r\n"
                          "    table_name NOT LIKE '%PBCAT%'\r\n"
                          "ORDER BY\r\n"
                          "    table_name;");
}

// Rows are sorted by field_position within each table, although that column is not selected, so
// the fields come in their position order and not by name.
QString w_sql_commander::consultaDeColumnas() {
    return QStringLiteral("SELECT\r\n"
                          "    table_name  AS Tabla,\r\n"
                          "    field_name AS Campo,\r\n"
                          "    field_type  AS Tipo\r\n"
                          "FROM\r\n"
                          "    v_tablas\r\n"
                          "WHERE\r\n"
                          "    table_name NOT LIKE '%$%' AND\r\n"
                          "    table_name NOT LIKE '%V_TABLAS%'   AND\r\n"
                          "    table_name NOT LIKE '%PBCAT%' \r\n"
                          "ORDER BY\r\n"
                          "    table_name, field_position;");
}

w_sql_commander::w_sql_commander() {
    setClassName(QStringLiteral("w_sql_commander"));
    setTitle(QStringLiteral("Comandos SQL"));
    setTag(title());
    // Inside the frame like every sheet, though the frame's list of sheets does not hold it.
    setSheetOnOpen(true);
    QWidget* w = widget();

    // The inherited data windows: dw_2 holds the one row of the input, shown by its multi-line
    // edit field; dw_3 is not used.
    dw_3->widget()->hide();
    dw_2->setDataObject(QStringLiteral("d_sql_commander_entrada"));
    // The editor's text is read and written at row 1, so this row has to exist before any text is
    // set.
    dw_2->insertRow(0);
    dw_2->widget()->hide();
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));

    pb_execute = boton(QStringLiteral("Ejecutar (F9)"), QStringLiteral("Ejecuta el texto"), w);
    pb_save_as = boton(QStringLiteral("Guardar como…"),
                       QStringLiteral("Guarda el resultado en un archivo"), w);
    pb_previo = boton(QStringLiteral("◀ Anterior"), QStringLiteral("Texto ejecutado antes"), w);
    pb_siguiente =
        boton(QStringLiteral("Siguiente ▶"), QStringLiteral("Texto ejecutado después"), w);
    mle_mensaje = new QPlainTextEdit(w);
    mle_mensaje->setObjectName(QStringLiteral("mle_mensaje"));
    mle_mensaje->setReadOnly(true);
    st_update = new QLabel(QStringLiteral("UPDATE disabled"), w);
    st_delete = new QLabel(QStringLiteral("DELETE disabled"), w);
    pb_tablas = boton(QStringLiteral("Tablas"), QStringLiteral("Lista las tablas"), w);
    pb_1 = boton(QStringLiteral("Campos"), QStringLiteral("Lista los campos de cada tabla"), w);
    pb_limpiar =
        boton(QStringLiteral("Limpiar"), QStringLiteral("Vacía el editor y el resultado"), w);
    st_debug = new QLabel(QStringLiteral("DEBUG disabled"), w);
    st_alter = new QLabel(QStringLiteral("ALTER disabled"), w);
    rr_update = new u_lampara(kVerde, w);
    rr_delete = new u_lampara(kVerde, w);
    rr_debug = new u_lampara(kVerde, w);
    rr_alter = new u_lampara(kVerde, w);
    // These three wait until they have something to act on: a SELECT that ran shows pb_save_as,
    // and the first entry in the history shows the other two.
    pb_save_as->hide();
    pb_previo->hide();
    pb_siguiente->hide();

    mle_editor = new QPlainTextEdit(w);
    mle_editor->setObjectName(QStringLiteral("dw_2"));
    mle_editor->setTabChangesFocus(false);
    mle_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mle_editor->setFont(fija);
    // Typing keeps the row in step with the field. An unmodified document is skipped because
    // ponerTextoDelEditor writes the row itself; toPlainText would give "\n" where the original
    // text had "\r\n".
    QObject::connect(mle_editor, &QPlainTextEdit::textChanged, w, [this] {
        if (mle_editor->document()->isModified())
            dw_2->setItem(1, QStringLiteral("texto"), rt::Value(mle_editor->toPlainText()));
    });

    auto* botones = new QHBoxLayout;
    for (QPushButton* b :
         {pb_execute, pb_previo, pb_siguiente, pb_tablas, pb_1, pb_limpiar, pb_save_as})
        botones->addWidget(b);
    botones->addStretch(1);
    auto* lamparas = new QHBoxLayout;
    const std::pair<u_lampara*, QLabel*> pares[] = {
        {rr_update, st_update}, {rr_delete, st_delete}, {rr_debug, st_debug}, {rr_alter, st_alter}};
    for (const auto& [lampara, texto] : pares) {
        lamparas->addWidget(lampara);
        lamparas->addWidget(texto);
        lamparas->addSpacing(18);
    }
    lamparas->addStretch(1);
    auto* partes = new QSplitter(Qt::Vertical, w);
    partes->addWidget(mle_editor);
    partes->addWidget(dw_1->widget());
    partes->addWidget(mle_mensaje);
    // Extra height is shared 2:4:1 between editor, grid and log: of 700 more pixels they get about
    // 200, 400 and 100.
    partes->setStretchFactor(0, 2);
    partes->setStretchFactor(1, 4);
    partes->setStretchFactor(2, 1);
    auto* layout = new QVBoxLayout(w);
    layout->addLayout(botones);
    layout->addLayout(lamparas);
    layout->addWidget(partes, 1);
    w->resize(rt::unitsToPixelsX(3400), rt::unitsToPixelsY(2200));
    QWidget::setTabOrder(mle_editor, pb_execute);

    QObject::connect(pb_execute, &QPushButton::clicked, w, [this] { ejecutarEditor(); });
    QObject::connect(pb_previo, &QPushButton::clicked, w, [this] { anterior(); });
    QObject::connect(pb_siguiente, &QPushButton::clicked, w, [this] { siguiente(); });
    QObject::connect(pb_limpiar, &QPushButton::clicked, w, [this] { limpiar(); });
    QObject::connect(pb_save_as, &QPushButton::clicked, w, [this] { guardarComo(); });
    // Puts a catalogue query in the editor and presses the execute button for the user, so the
    // query also enters the history. The click is posted and comes after this handler has
    // returned; the guarded pointer makes it do nothing if the button is gone by then.
    auto lista = [this](const QString& consulta) {
        ponerTextoDelEditor(consulta);
        QPointer<QPushButton> b(pb_execute);
        post([b] {
            if (b)
                b->click();
        });
    };
    QObject::connect(pb_tablas, &QPushButton::clicked, w, [lista] { lista(consultaDeTablas()); });
    QObject::connect(pb_1, &QPushButton::clicked, w, [lista] { lista(consultaDeColumnas()); });

    // The editor's key event: F9 runs, F8 empties the editor, both posted, tested by the keys
    // held rather than by the key that came.
    class Teclas : public QObject {
    public:
        explicit Teclas(w_sql_commander* c) : QObject(c->mle_editor), c_(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::ShortcutOverride) {
                // F9 and F8 belong to the editor here, whatever shortcut the menus give them.
                const int k = static_cast<QKeyEvent*>(e)->key();
                if (k == Qt::Key_F9 || k == Qt::Key_F8)
                    e->accept();
                return false;
            }
            if (e->type() != QEvent::KeyPress)
                return false;
            bool tomada = false;
            // Function key codes are consecutive, so F1 + 8 is F9 and F1 + 7 is F8. The two tests
            // are independent: with both keys held, the run is posted first and the emptying
            // second.
            if (rt::keyDown(rt::vk::F1 + 8)) {
                QPointer<QPushButton> b(c_->pb_execute);
                c_->post([b] {
                    if (b)
                        b->click();
                });
                tomada = true;
            }
            if (rt::keyDown(rt::vk::F1 + 7)) {
                w_sql_commander* c = c_;
                c_->post([c] { c->wf_limpiar_entrada(); });
                tomada = true;
            }
            // True keeps the key press from reaching the editor; other keys pass through and are
            // typed as usual.
            return tomada;
        }

    private:
        w_sql_commander* c_;
    };
    rt::KeyState::instance();
    // The filter is a child of the editor and is deleted with it, so no pointer to it is kept.
    mle_editor->installEventFilter(new Teclas(this));
}

w_sql_commander::~w_sql_commander() = default;

void w_sql_commander::wf_post_open() {
    // Opened outside the frame's list of sheets: asked for its number, the title keeps no number.
    if (w_torvenalpc_frame_base* f = f_frame_de_hojas())
        f->wf_registrar_hoja(this);
    mle_editor->setFocus();
    ib_update = false;
    ib_delete = false;
}

QString w_sql_commander::wf_texto_del_editor() const {
    // Set by the console (history, lists, clear): the row's text exactly, line ends included;
    // typed: what the field shows.
    if (!mle_editor->document()->isModified())
        return dw_2->getItem(1, QStringLiteral("texto")).toString();
    return mle_editor->toPlainText();
}

void w_sql_commander::ponerTextoDelEditor(const QString& texto) {
    // The field shows line ends its own way; the row keeps the text exactly.
    mle_editor->setPlainText(texto);
    // The cleared flag makes wf_texto_del_editor read the row instead of the field. The first edit
    // by the user sets it again, and from then on the field's text counts.
    mle_editor->document()->setModified(false);
    dw_2->setItem(1, QStringLiteral("texto"), rt::Value(texto));
}

void w_sql_commander::ejecutarEditor() {
    wf_ejecutar_todo(wf_texto_del_editor());
    mle_editor->setFocus();
}

// il_posicion counts from 1 and is moved to the newest entry by each run, even if the user was
// browsing older ones. A text that is run twice is recorded twice. isHidden looks at the button's
// own state, so the test also holds while the window itself is not on screen.
int w_sql_commander::wf_agregar_historial(const QString& texto) {
    is_historial.append(texto);
    il_posicion = is_historial.size();
    if (pb_previo->isHidden()) {
        pb_previo->show();
        pb_siguiente->show();
    }
    return 1;
}

// Steps back one entry and stops at the oldest. After three runs il_posicion is 3; one step makes
// it 2 and shows index 1 of the list, the second text. Edits made to the text on show are not
// stored.
void w_sql_commander::anterior() {
    if (il_posicion <= 1)
        return;
    --il_posicion;
    ponerTextoDelEditor(is_historial.at(il_posicion - 1));
}

// Stops at the newest entry. With an empty history both sides of the test are 0, so nothing is
// read from the list.
void w_sql_commander::siguiente() {
    if (il_posicion >= is_historial.size())
        return;
    ++il_posicion;
    ponerTextoDelEditor(is_historial.at(il_posicion - 1));
}

int w_sql_commander::wf_limpiar_entrada() {
    ponerTextoDelEditor(QString(""));
    return 1;
}

// Empties editor and grid, while wf_limpiar_entrada, used by F8, leaves the grid alone. Log,
// history and switches stay as they are in both.
void w_sql_commander::limpiar() {
    ponerTextoDelEditor(QString(""));
    dw_1->setDataObject(QString());
}

// The save button also appears after a SELECT that found no rows; a press then ends here without a
// dialog.
void w_sql_commander::guardarComo() {
    if (dw_1->rowCount() <= 0)
        return;
    dw_1->saveAsDialog();
}

// Adds an entry below the earlier ones; the first gets no leading line break. The text in is_log
// is current at once, even when mostrarLog puts off painting it.
int w_sql_commander::wf_log(const QString& mensaje) {
    is_log = is_log.isEmpty() ? mensaje : is_log + QStringLiteral("\r\n") + mensaje;
    mostrarLog();
    return 1;
}

void w_sql_commander::mostrarLog() {
    // Within a run the log is shown once at its end (and before each question): laying out
    // the text for every one of 10,000 statements would cost more than running them.
    if (ii_corridas > 0) {
        ib_log_pendiente = true;
        return;
    }
    ib_log_pendiente = false;
    mle_mensaje->setPlainText(is_log);
    mle_mensaje->moveCursor(QTextCursor::End);
}

// Turns each line break into one space, taking "\r\n" or "\n\r" as a single break, then trims
// spaces at both ends. "\r\n\r\nCOMMIT\n" becomes two spaces, COMMIT and a space, and returns
// "COMMIT"; "\n\n" counts as two breaks and returns an empty string. Tabs are kept.
QString w_sql_commander::wf_quitar_saltos_de_linea(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'\r' || c == u'\n') {
            const QChar par = c == u'\r' ? QChar(u'\n') : QChar(u'\r');
            if (i + 1 < texto.size() && texto[i + 1] == par)
                ++i;
            r += QLatin1Char(' ');
            continue;
        }
        r += c;
    }
    qsizetype a = 0, b = r.size();
    while (a < b && r[a] == u' ')
        ++a;
    while (b > a && r[b - 1] == u' ')
        --b;
    return r.mid(a, b - a);
}

int w_sql_commander::wf_limpiar_resultado() {
    dw_1->setDataObject(QString());
    pb_save_as->hide();
    return 1;
}

// Returns the next statement and leaves the remainder in the caller's string. wf_ejecutar_todo
// uses f_cortar_sentencia directly with its two positions, which avoids copying the remainder once
// per statement.
QString w_sql_commander::wf_siguiente_sentencia(QString& texto) {
    qsizetype pos = 0, end = texto.size();
    const QString sentencia = f_cortar_sentencia(texto, pos, end);
    texto = texto.mid(pos, end - pos);
    return sentencia;
}

int w_sql_commander::wf_ejecutar_todo(QString texto) {
    wf_agregar_historial(texto);
    // The window can be closed while a statement or a question is being handled. This pointer
    // turns null then, and it is tested after each such step before any member is touched again.
    QPointer<QWidget> vivo(widget());
    ++ii_corridas;
    // Its destructor runs on every return of the run, so the counter cannot stay raised. The
    // counter has to drop before mostrarLog, which otherwise would only mark the log as pending.
    // In a nested run it drops from 2 to 1 and painting is left to the outer run.
    struct AlTerminar {
        w_sql_commander* c;
        QPointer<QWidget> vivo;
        ~AlTerminar() {
            if (!vivo)
                return;
            --c->ii_corridas;
            c->mostrarLog();
        }
    } alTerminar{this, vivo};
    qsizetype pos = 0, end = texto.size();
    for (;;) {
        const QString sentencia = f_cortar_sentencia(texto, pos, end);
        if (soloEspacios(sentencia)) {
            // An empty statement ends the run; what it leaves behind is said, never dropped
            // in silence.
            const QString resto = wf_quitar_saltos_de_linea(texto.mid(pos, end - pos));
            if (!resto.isEmpty())
                wf_log(QStringLiteral("Sentencia vacía: no se ejecutó el resto del texto [") +
                       resto + QLatin1Char(']'));
            return 1;
        }
        // Any answer but 1 skips just this statement and the run goes on with the next. The switch
        // is read for each statement, so an ENABLE DEBUG in the text takes effect from the
        // statement after it.
        if (ib_debug && preguntarSiEjecutar(sentencia) != 1) {
            if (!vivo)
                return 1;
            continue;
        }
        if (!vivo)
            return 1;
        wf_interpretar_sentencia(sentencia);
        if (!vivo)
            return 1;
    }
}

// Shows the pending log first, so the user decides with the earlier results in view. mostrarLog
// paints only at a count of 0, so the count is set aside for that call and put back before the
// question.
int w_sql_commander::preguntarSiEjecutar(const QString& sentencia) {
    if (ib_log_pendiente) {
        const int corridas = ii_corridas;
        ii_corridas = 0;
        mostrarLog();
        ii_corridas = corridas;
    }
    return f_mensaje(QStringLiteral("Ejecutar"), sentencia, 3, 4, 2);
}

// Returns 1 whatever happens, so a failed or refused statement does not stop the run; the user
// learns of it through messages and the log. The first word is compared in capitals, so "select"
// works like "SELECT". A statement without a first word passes without a message.
int w_sql_commander::wf_interpretar_sentencia(QString sentencia) {
    sentencia = f_preparar_sentencia(sentencia);
    if (sentencia.startsWith(QLatin1String("//")))
        return 1;
    const QString verbo = f_primera_palabra(sentencia, kPalabras).toUpper();
    // Shared by UPDATE, ALTER and DELETE. Only success clears the grid, whose rows may no longer
    // match the data; a refused or failed statement leaves it in place.
    auto guardado = [&](bool activo, const QString& negado) {
        if (!activo) {
            f_mensaje(QStringLiteral("Error"), negado);
            return;
        }
        if (wf_ejecutar_inmediato(sentencia) == 1)
            wf_limpiar_resultado();
    };
    if (verbo == QLatin1String("SELECT")) {
        wf_ejecutar_select(sentencia);
    } else if (verbo == QLatin1String("UPDATE")) {
        guardado(ib_update, QStringLiteral("UPDATE no está activo"));
    } else if (verbo == QLatin1String("ALTER")) {
        guardado(ib_alter, QStringLiteral("ALTER  no está activado"));
    } else if (verbo == QLatin1String("DELETE")) {
        guardado(ib_delete, QStringLiteral("DELETE no está activado"));
    } else if (verbo == QLatin1String("COMMIT")) {
        // The rollback below covers everything pending on the shared transaction, not just the
        // statements of this run. A COMMIT that succeeds leaves the grid as it is.
        if (wf_ejecutar_inmediato(sentencia) != 1) {
            // A commit that failed leaves nothing half-stored: the pending work is undone.
            if (rt::Transaction* t = transaccion(); t && t->isConnected())
                t->rollback();
            wf_log(QStringLiteral("COMMIT falló: se deshicieron los cambios pendientes"));
        }
    } else if (verbo == QLatin1String("CLEAR")) {
        wf_limpiar_resultado();
    } else if (verbo == QLatin1String("ENABLE")) {
        if (wf_habilitar(sentencia) == -1)
            f_mensaje(QStringLiteral("Error de comando SQL [ENABLE]"), sentencia);
    } else if (verbo == QLatin1String("DISABLE")) {
        if (wf_deshabilitar(sentencia) == -1)
            f_mensaje(QStringLiteral("Error de comando SQL [DISABLE]"), sentencia);
    } else if (verbo == QLatin1String("OUTPUT")) {
        wf_output(sentencia);
    } else if (!verbo.isEmpty()) {
        f_mensaje(QStringLiteral("Error de comando SQL [") + verbo + QLatin1Char(']'), sentencia);
        wf_log(QStringLiteral("Error SQL no reconocido: [") + sentencia + QLatin1Char(']'));
    }
    return 1;
}

// Traced for "enable update": the first word is taken off, the second becomes UPDATE, ib_update
// turns true, the label reads "UPDATE enabled", the lamp gets 255 and the log says "UPDATE
// ENABLED". An unknown or absent word changes no switch and returns -1, on which the caller shows
// a message.
int w_sql_commander::cambiarSwitch(QString sentencia, bool encender) {
    // The command word, then the switch word; what follows it is not read.
    f_extraer_palabra(sentencia, is_separadores);
    const QString palabra = f_extraer_palabra(sentencia, is_separadores).toUpper();
    struct Switch {
        const char* nombre;
        bool* miembro;
        QLabel* estado;
        u_lampara* lampara;
    };
    // Each row ties a word to its flag, label and lamp, so the three change together. Words must
    // be in capitals here, since the typed word is converted before the comparison.
    const Switch switches[] = {{"ALTER", &ib_alter, st_alter, rr_alter},
                               {"DEBUG", &ib_debug, st_debug, rr_debug},
                               {"UPDATE", &ib_update, st_update, rr_update},
                               {"DELETE", &ib_delete, st_delete, rr_delete}};
    for (const Switch& s : switches) {
        if (palabra != QLatin1String(s.nombre))
            continue;
        const QString nombre = QLatin1String(s.nombre);
        *s.miembro = encender;
        s.estado->setText(nombre +
                          (encender ? QStringLiteral(" enabled") : QStringLiteral(" disabled")));
        s.lampara->setFillColor(encender ? kRojo : s.lampara->colorInicial());
        wf_log(nombre + (encender ? QStringLiteral(" ENABLED") : QStringLiteral(" disabled")));
        return 1;
    }
    wf_log(encender ? QStringLiteral("La sintaxis es ENABLE UPDATE | DELETE; ")
                    : QStringLiteral("La sintaxis es DISABLE UPDATE | DELETE | ALTER "));
    return -1;
}

int w_sql_commander::wf_habilitar(QString sentencia) {
    return cambiarSwitch(sentencia, true);
}

int w_sql_commander::wf_deshabilitar(QString sentencia) {
    return cambiarSwitch(sentencia, false);
}

// Only the refusal below returns -1; the other failures show a message and return 1. The word is
// looked for anywhere in the statement and in any case, so "select * from t_usuarios" is refused
// too, as is a literal that contains it.
int w_sql_commander::wf_ejecutar_select(const QString& sentencia) {
    if (sentencia.toUpper().contains(QLatin1String("USUARIO"))) {
        // The users' table and its passwords stay out of the console: refused, and said so.
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("La consola no ejecuta consultas que mencionan USUARIO. El "
                                 "resultado que se muestra es el de la consulta anterior."));
        wf_log(QStringLiteral("SELECT no ejecutado (menciona USUARIO): [") +
               wf_quitar_saltos_de_linea(sentencia) + QLatin1Char(']'));
        // Only a grid that has a definition can be tinted; the next SELECT that runs sets gl_color
        // again.
        if (dw_1->store().hasDefinition())
            dw_1->modify(QStringLiteral("datawindow.color='%1'").arg(kResultadoViejo));
        return -1;
    }
    // Hidden until the new rows are in, so a query that fails on the way does not offer a result
    // for saving.
    pb_save_as->hide();
    rt::Transaction* t = transaccion();
    if (!t) {
        f_mensaje(QStringLiteral("Error en SyntaxFromSQL"), kSinConexion);
        return 1;
    }
    QString error;
    const QString sintaxis =
        rt::syntaxFromSql(*t, sentencia, QStringLiteral("Style(Type=Grid)"), &error);
    if (!error.isEmpty() || sintaxis.isEmpty()) {
        f_mensaje(QStringLiteral("Error en SyntaxFromSQL"),
                  error.isEmpty() ? QStringLiteral("No se pudo generar la cuadrícula") : error);
        return 1;
    }
    // create replaces the grid's definition, so the transaction is set after it and before
    // retrieve, which reads through it. error was tested as empty above, so any text in it now
    // comes from create.
    dw_1->create(sintaxis, &error);
    dw_1->setTransObject(transaccion());
    if (!error.isEmpty()) {
        f_mensaje(QStringLiteral("Error en create de datawindow"), error);
        return 1;
    }
    const long filas = dw_1->retrieve();
    pb_save_as->show();
    dw_1->modify(QStringLiteral("datawindow.color='%1'").arg(gl_color));
    wf_log(QStringLiteral("Recuperadas ") + QString::number(filas) + QStringLiteral(" filas de [") +
           wf_quitar_saltos_de_linea(sentencia) + QLatin1Char(']'));
    const int columnas = dw_1->describe(QStringLiteral("datawindow.Column.Count")).toInt();
    // Columns are addressed by number from 1: a result of three gets #1.protect to #3.protect,
    // which makes the whole grid read-only.
    for (int c = 1; c <= columnas; ++c)
        dw_1->modify(QLatin1Char('#') + QString::number(c) + QStringLiteral(".protect='1'"));
    return 1;
}

int w_sql_commander::wf_ejecutar_inmediato(const QString& sentencia) {
    rt::Transaction* t = transaccion();
    if (!t) {
        f_mensaje(QStringLiteral("Error de SQL"), kSinConexion);
        return -1;
    }
    t->executeImmediate(sentencia);
    const int codigo = t->sqlCode();
    // 100: the statement touched no row, which is no failure.
    if (codigo == 0 || codigo == 100) {
        // This replaces the log instead of adding to it as wf_log does: after an UPDATE and then a
        // SELECT, it holds the UPDATE's line followed by the SELECT's.
        is_log = QStringLiteral("EJECUTADO: ") + sentencia;
        mostrarLog();
        return 1;
    }
    const QString texto = t->sqlErrText();
    f_mensaje(QStringLiteral("Error de SQL"),
              texto.isEmpty() ? QStringLiteral("La base de datos no ejecutó la sentencia.")
                              : texto);
    return -1;
}

// Taking two words off "OUTPUT TO datos.csv" leaves the file name. All that remains is used, so
// the name may contain spaces. The rows written are those dw_1 holds at that moment, usually from
// the last SELECT that ran.
int w_sql_commander::wf_output(QString sentencia) {
    f_extraer_palabra(sentencia, is_separadores);
    const QString to = f_extraer_palabra(sentencia, is_separadores).toUpper();
    if (to != QLatin1String("TO")) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("Esperando la palabra TO después de OUTPUT"));
        wf_log(QStringLiteral("OUTPUT: Esperando TO en sentencia"));
        return -1;
    }
    const QString archivo = f_limpiar_texto(sentencia);
    if (dw_1->saveAs(archivo, rt::SaveAsType::CSV, false) != 1) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No se ha salvado el archivo de la sentencia OUTPUT"));
        wf_log(QStringLiteral("OUTPUT: no pudo salvar en el archivo"));
        return -1;
    }
    wf_log(QStringLiteral("OUTPUT: Éxito guardando datos CSV en  [") + archivo + QLatin1Char(']'));
    return 1;
}
