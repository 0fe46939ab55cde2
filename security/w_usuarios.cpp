/*
 * Maintains the users in an upper list, dw_1, and the company rights of the current user in a
 * lower one, dw_derechos. A row change above posts ue_recuperar below, which first settles unsaved
 * rights and then loads those of the new user; is_usuario_en_derechos keeps whose rights are
 * loaded, which may differ from the current row until then. The two wf_cambio_ methods judge edits
 * when they are typed and again in wf_salvar. That method then encodes the passwords and updates
 * both lists under one transaction, users first.
 */
#include "security/w_usuarios.h"

#include <QTabWidget>

#include "companion/core/credenciales.h"
#include "companion/core/empresa.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "controls/vo_barra_de_botones.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"

namespace {
// Compared with exact case. Ids typed in the list are lowered before they are stored, so "Admin"
// becomes this same id.
const QString kAdmin = QStringLiteral("admin");

// Ids travel into preferences, rights and the login: plain words only.
bool idAceptable(const QString& id) {
    if (id.isEmpty())
        return false;
    // Letters and digits of any script pass, as QChar follows Unicode: "maría.2" is accepted, "ana
    // gil" is not, because of the space.
    for (const QChar c : id)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
              c == QLatin1Char('_')))
            return false;
    return true;
}
} // namespace

w_usuarios::w_usuarios() {
    setClassName(QStringLiteral("w_usuarios"));
    setTitle(QStringLiteral("Usuarios"));
    dw_1->setDataObject(QStringLiteral("d_w_usuarios"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_derechos = new rt::DataWindow(tabpage_1);
    dw_derechos->widget()->setObjectName(QStringLiteral("dw_derechos"));
    dw_derechos->setDataObject(QStringLiteral("d_w_usuarios_derechos"));
    // The definition's layout: the users above, their companies below.
    dw_1->widget()->setGeometry(5, 5, 600, 220);
    // The users' list ends at 5 + 220 = 225, so 235 leaves a gap of ten pixels.
    dw_derechos->widget()->setGeometry(5, 235, 600, 220);
    // tab_1 tall enough for both lists: its page holds them whole.
    wf_colocar_tab(3000, 2100);

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_configurar_dw(dw_1, QStringLiteral("id_usuario"));
        wf_configurar_columnas(QStringLiteral("id_usuario"), QStringLiteral("password"));
        wf_configurar_mensajes(QStringLiteral("el usuario"), QStringLiteral("id_usuario"));
        return rt::Value();
    });
    on(QStringLiteral("resize"), [this](const rt::Args&) {
        // wf_dimensionar raises this flag around its own resizing, so the events it causes are not
        // handled halfway through.
        if (ib_dimensionando)
            return rt::Value();
        // Only the width follows the upper list; the height stays as it is.
        dw_derechos->widget()->resize(dw_1->widget()->width(), dw_derechos->widget()->height());
        return rt::Value();
    });

    dw_1->extend(QStringLiteral("constructor"), [this](const rt::Args&) {
        // The expression is evaluated for each row: new rows get background mode 0 (opaque) and
        // stored rows 1 (transparent), which shows where an id can be typed.
        dw_1->modify(QStringLiteral("id_usuario.background.mode='0\t if(  isrownew(), 0,1)'"));
        // dw_derechos stands beside dw_1: it is bound before the users are first read.
        dw_derechos->triggerEvent(QStringLiteral("constructor"));
        return rt::Value();
    });
    dw_1->extend(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        // The event brings the row first and the typed text third; when they are absent, the
        // current row and the text in the edit field take their place.
        const long fila = a.empty() ? dw_1->getRow() : long(a[0].toLongLong());
        const QString columna = dw_1->getColumnName();
        const QString texto = a.size() > 2 ? a[2].toString() : dw_1->getText();
        // A refused change gives the stored value back and lets the user move on.
        const QString negado = wf_cambio_de_usuario_no_permitido(fila, columna, texto);
        if (!negado.isEmpty()) {
            f_mensaje(QStringLiteral("Alerta del sistema"), negado);
            return rt::Value(2);
        }
        if (columna == QLatin1String("id_usuario")) {
            const QString id = texto.toLower();
            // The lowered text is compared, so "Administrador" is refused too. The answer here is
            // 1, not the 2 used above: the value is rejected and the user is kept in the field to
            // correct it.
            if (id == QLatin1String("administrador")) {
                is_mensaje_de_error =
                    QStringLiteral("No puede definir un usuario 'administrador' porque Torvenal "
                                   "considera admin y administrador como equivalentes");
                return rt::Value(1);
            }
            if (!idAceptable(id)) {
                is_mensaje_de_error = QStringLiteral(
                    "El usuario solo puede tener letras, números, punto, guion y guion bajo, "
                    "sin espacios ni comillas");
                return rt::Value(1);
            }
            // The lowered id is written by hand to the edit field and to the row. The answer 2
            // then keeps the text as typed from being stored over it: "ANA" stays as "ana", while
            // a 0 would let "ANA" in.
            dw_1->setText(id);
            dw_1->setItem(fila, QStringLiteral("id_usuario"), rt::Value(id));
            return rt::Value(2);
        }
        // The typed password stays in dummy_pwd until the save encodes it with the final id.
        return rt::Value(0);
    });
    dw_1->extend(QStringLiteral("rowfocuschanged"), [this](const rt::Args&) {
        // Posted, not triggered: the reload may ask a question or move the row back, and must not
        // do so inside the row change itself.
        dw_derechos->postEvent(QStringLiteral("ue_recuperar"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_recuperar_filas"), [this](const rt::Args&) {
        dw_1->retrieve({rt::Value(gs_usuario)});
        // The companies follow the new list also when no row change is raised.
        dw_derechos->postEvent(QStringLiteral("ue_recuperar"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_borrar_fila"), [this](const rt::Args&) {
        const long fila = dw_1->getRow();
        if (fila <= 0)
            return rt::Value();
        // This looks at the stored id of the current row, before the base class's deletion is
        // called.
        if (dw_1->store().getItemString(fila, QStringLiteral("id_usuario")).toString() == kAdmin) {
            f_mensaje(QStringLiteral("Alerta del sistema"),
                      QStringLiteral("No puede borrar el usuario administrador"));
            return rt::Value();
        }
        wf_borrar_fila();
        return rt::Value();
    });

    dw_derechos->on(QStringLiteral("constructor"), [this](const rt::Args&) {
        dw_derechos->setTransObject(transaccion());
        dw_derechos->modify(QStringLiteral("datawindow.color='%1'").arg(gl_color));
        return rt::Value();
    });
    dw_derechos->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        const long fila = dw_1->getRow();
        // With no current row the id is null, and the rights are still retrieved with it, so those
        // of the previous user don't stay on view.
        const rt::Value id = fila > 0
                                 ? dw_1->store().getItemString(fila, QStringLiteral("id_usuario"))
                                 : rt::Value::null(rt::Value::Type::String);
        // Rights edited for the user shown are not dropped without a word when another user
        // becomes current.
        dw_derechos->acceptText();
        // The text still being edited was accepted just above, so it counts here as well. If the
        // user has not changed, the reload is skipped, as it would drop the pending edits.
        if (dw_derechos->modifiedCount() > 0 || dw_derechos->deletedCount() > 0) {
            if (id.toString() == is_usuario_en_derechos)
                return rt::Value();
            const int r = f_mensaje(QStringLiteral("Cambios sin guardar"),
                                    QStringLiteral("¿Desea guardar los cambios en los derechos "
                                                   "del usuario %1?")
                                        .arg(is_usuario_en_derechos),
                                    3, 5, 1);
            // Answer 3, or answer 1 with a save that fails, returns to the earlier user. A
            // successful save goes on to the reload, and so does any other answer, which discards
            // the edits.
            if (r == 3 || (r == 1 && wf_salvar() != 1)) {
                // Back to the user whose rights are being edited, changes kept.
                for (long f = 1; f <= dw_1->rowCount(); ++f) {
                    if (dw_1->store().getItemString(f, QStringLiteral("id_usuario")).toString() ==
                        is_usuario_en_derechos) {
                        // A row change raised by this call posts ue_recuperar again; that run
                        // finds the same user as is_usuario_en_derechos and leaves the edits
                        // alone.
                        dw_1->setRow(f);
                        dw_1->scrollToRow(f);
                        break;
                    }
                }
                return rt::Value();
            }
        }
        // Recorded before the admin branch, so that it is right also when the list is emptied and
        // nothing is retrieved.
        is_usuario_en_derechos = id.toString();
        if (id.toString() == kAdmin && !id.isNull()) {
            dw_derechos->reset();
            return rt::Value();
        }
        dw_derechos->retrieve({id});
        return rt::Value();
    });
    dw_derechos->on(QStringLiteral("itemchanged"), [this](const rt::Args&) {
        const long fila = dw_derechos->getRow();
        if (fila <= 0)
            return rt::Value(0);
        const QString negado = wf_cambio_de_derecho_no_permitido(fila);
        if (!negado.isEmpty()) {
            f_mensaje(QStringLiteral("Alerta del sistema"), negado);
            return rt::Value(2);
        }
        // A null idf_empresa marks a company that is listed without a stored right for this user.
        // The first edit fills in both key columns, company and user, to make it a row of its own.
        if (dw_derechos->store().getItem(fila, QStringLiteral("idf_empresa")).isNull()) {
            const long usuario = dw_1->getRow();
            dw_derechos->setItem(fila, QStringLiteral("idf_empresa"),
                                 dw_derechos->store().getItem(fila, QStringLiteral("id_empresa")));
            dw_derechos->setItem(
                fila, QStringLiteral("idf_usuario"),
                usuario > 0 ? dw_1->store().getItemString(usuario, QStringLiteral("id_usuario"))
                            : rt::Value::null(rt::Value::Type::String));
            // Column 0 means the whole row. The row came from a retrieve, so its edit would be
            // saved as an UPDATE that finds nothing; NewModified makes it an INSERT.
            dw_derechos->store().setItemStatus(fila, 0, rt::DwBuffer::Primary,
                                               rt::ItemStatus::NewModified);
        }
        return rt::Value(0);
    });
}

// Returns the reason for a refusal, or an empty text when the change may go on; a row outside the
// list also gives an empty text. It shows no message itself, so that the typing and the saving can
// each report in their own way.
QString w_usuarios::wf_cambio_de_usuario_no_permitido(long fila, const QString& columna,
                                                      const QString& valor) const {
    const rt::DataStore& ds = dw_1->store();
    if (fila <= 0 || fila > ds.rowCount())
        return QString();
    const rt::ItemStatus estado = ds.getItemStatus(fila, 0);
    // An inserted row is New until something is typed in it and NewModified afterwards; both count
    // as not yet stored.
    const bool nueva =
        estado == rt::ItemStatus::New || estado == rt::ItemStatus::NewModified;
    // The stored id: a stored row's id cannot be typed over.
    const QString id = ds.getItemString(fila, QStringLiteral("id_usuario")).toString();
    // On the stored admin row other users may change nothing, and admin may change everything but
    // "activo" to a value other than "S".
    if (!nueva && id == kAdmin) {
        if (gs_usuario != kAdmin)
            return QStringLiteral("Solo el usuario admin puede cambiar sus propios datos");
        if (columna == QLatin1String("activo") && valor.trimmed() != QLatin1String("S"))
            return QStringLiteral("El usuario admin no puede quedar inactivo: sin él nadie "
                                  "podría administrar el programa");
    }
    // The user "ana" may set her own password but not that of "luis"; his other columns are not
    // held back by this rule.
    if (!nueva && columna == QLatin1String("dummy_pwd") && gs_usuario != kAdmin &&
        id != gs_usuario)
        return QStringLiteral("Solo el usuario admin puede cambiar la contraseña de otro "
                              "usuario");
    return QString();
}

QString w_usuarios::wf_cambio_de_derecho_no_permitido(long fila) const {
    if (gs_usuario == kAdmin)
        return QString();
    // id_empresa is read and not idf_empresa, which is still null in a row without a stored right.
    const QString empresa =
        dw_derechos->store().getItemString(fila, QStringLiteral("id_empresa")).toString();
    // The level asked for is that of the signed-in user in the row's company, not that of the user
    // whose rights are shown.
    if (f_nivel_de_derecho(empresa, gs_usuario) == QLatin1String("9"))
        return QString();
    return QStringLiteral("Solo puede cambiar los derechos en las empresas donde usted tiene "
                          "nivel 9");
}

// The base class's answer is widened with the lower list, so edited or deleted rights count as
// pending changes even when no user was touched.
bool w_usuarios::wf_hay_cambios() const {
    return w_mantenimiento::wf_hay_cambios() || dw_derechos->modifiedCount() > 0 ||
           dw_derechos->deletedCount() > 0;
}

int w_usuarios::wf_aceptar_edicion() {
    if (w_mantenimiento::wf_aceptar_edicion() == -1)
        return -1;
    return dw_derechos->acceptText() == -1 ? -1 : 1;
}

// Fits the window around the tab and the button bar, then fits the users' list to the tab page.
// Widget sizes are in pixels and the margins in units, so each size is converted before it is
// added.
void w_usuarios::wf_dimensionar() {
    ib_dimensionando = true;
    const int alto_barra = rt::pixelsToUnitsY(uo_barra->widget()->height());
    resize(ii_margen_horizontal + rt::pixelsToUnitsX(tab_1->width()) + 10,
           ii_margen_vertical + rt::pixelsToUnitsY(tab_1->height()) + alto_barra + 45);
    dw_1->widget()->move(5, 5);
    const int ancho = rt::pixelsToUnitsX(tabpage_1->width()) - ii_margen_horizontal - 10;
    // A page narrower than the margins would give a negative width, which is held at 0.
    dw_1->widget()->resize(std::max(0, rt::unitsToPixelsX(ancho)), dw_1->widget()->height());
    ib_dimensionando = false;
}

// Turns the passwords typed in dummy_pwd into the encoded "password" column. It changes only the
// rows in memory; the update that follows in wf_salvar writes them.
int w_usuarios::wf_codificar_claves() {
    rt::DataStore& ds = dw_1->store();
    const int columna = ds.columnNumber(QStringLiteral("dummy_pwd"));
    for (long fila = 1; fila <= ds.rowCount(); ++fila) {
        // Only an entry the user touched counts; clearing it stores the blank password.
        if (ds.getItemStatus(fila, columna) != rt::ItemStatus::DataModified)
            continue;
        const QString typed = ds.getItem(fila, columna).toString();
        // The id takes part in the encoding, so this must run once the id is final; it is lowered
        // to match the form in which typed ids are stored.
        const QString id =
            ds.getItemString(fila, QStringLiteral("id_usuario")).toString().toLower();
        const QString clave = f_codificar_clave(typed, id);
        // A null result means that the encoding failed. The -1 stops the save before anything is
        // sent to the database.
        if (clave.isNull()) {
            f_mensaje(QStringLiteral("Error al guardar"),
                      QStringLiteral("No se pudo cifrar la contraseña del usuario %1").arg(id), 1,
                      0, 1);
            return -1;
        }
        ds.setItem(fila, QStringLiteral("password"), rt::Value(clave));
    }
    return 1;
}

// Returns 1 when everything is saved and -1 when a check or a step fails. Both lists take in their
// pending text first, so that the checks see what is on the screen.
int w_usuarios::wf_salvar() {
    if (dw_1->acceptText() == -1)
        return -1;
    if (dw_derechos->acceptText() == -1)
        return -1;
    rt::DataStore& ds = dw_1->store();
    for (long fila = 1; fila <= ds.rowCount(); ++fila) {
        const rt::Value id = ds.getItemString(fila, QStringLiteral("id_usuario"));
        // A row inserted but never filled in is still New and is passed over; one with any value
        // typed needs an id.
        const bool cambio = ds.getItemStatus(fila, 0) == rt::ItemStatus::NewModified ||
                            ds.getItemStatus(fila, 0) == rt::ItemStatus::DataModified;
        if (cambio && id.toString().trimmed().isEmpty()) {
            f_mensaje(QStringLiteral("Error al guardar"),
                      QStringLiteral("Escriba el usuario de la fila %1").arg(fila), 1, 0, 1);
            return -1;
        }
    }
    // The same rules as where the values were typed, for whatever reached the rows.
    const QStringList revisadas{QStringLiteral("id_usuario"), QStringLiteral("nombre"),
                                QStringLiteral("activo"), QStringLiteral("dummy_pwd")};
    for (long fila = 1; fila <= ds.rowCount(); ++fila) {
        for (const QString& columna : revisadas) {
            const int c = ds.columnNumber(columna);
            // A stored admin row that isn't active is examined even if "activo" was not changed,
            // so no save goes through while it is in that state.
            const bool admin_inactivo =
                columna == QLatin1String("activo") &&
                ds.getItemString(fila, QStringLiteral("id_usuario")).toString() == kAdmin &&
                ds.getItemString(fila, columna).toString().trimmed() != QLatin1String("S");
            // A column number of 0 or less means the list's definition lacks that column, and it
            // is skipped.
            if (c <= 0 ||
                (ds.getItemStatus(fila, c) != rt::ItemStatus::DataModified && !admin_inactivo))
                continue;
            const QString negado = wf_cambio_de_usuario_no_permitido(
                fila, columna, ds.getItemString(fila, columna).toString());
            if (!negado.isEmpty()) {
                f_mensaje(QStringLiteral("Error al guardar"), negado, 1, 0, 1);
                return -1;
            }
        }
    }
    // Only rows with edits are judged. Untouched rows may belong to companies where the signed-in
    // user lacks level 9, and they must not block the save.
    for (long fila = 1; fila <= dw_derechos->rowCount(); ++fila) {
        if (dw_derechos->getItemStatus(fila, 0) == rt::ItemStatus::NotModified ||
            dw_derechos->getItemStatus(fila, 0) == rt::ItemStatus::New)
            continue;
        const QString negado = wf_cambio_de_derecho_no_permitido(fila);
        if (!negado.isEmpty()) {
            f_mensaje(QStringLiteral("Error al guardar"), negado, 1, 0, 1);
            return -1;
        }
    }
    // Done after the checks, so that a refused save encodes nothing, and before the update, which
    // has to carry the new "password" values.
    if (wf_codificar_claves() != 1)
        return -1;
    rt::Transaction* t = transaccion();
    if (!t)
        return -1;
    // Users go first, so that a new user exists before the rights that carry its id. The second
    // false keeps the change flags: if a later step fails, both lists still know what has to be
    // saved.
    if (dw_1->update(false, false) != 1) {
        t->rollback();
        return -1;
    }
    // The rollback also undoes the users' update made just before, so neither list is stored
    // without the other.
    if (dw_derechos->update(false, false) != 1) {
        t->rollback();
        return -1;
    }
    if (wf_confirmar(t) != 1)
        return -1;
    // The flags are cleared only after the confirmation; cleared earlier, a failed one would leave
    // edits on the screen that no later save would send.
    dw_1->resetUpdate();
    dw_derechos->resetUpdate();
    // The typed passwords are secrets: once stored as their encoding they leave the list.
    for (long fila = 1; fila <= ds.rowCount(); ++fila) {
        if (!ds.getItem(fila, QStringLiteral("dummy_pwd")).isNull()) {
            ds.setItem(fila, QStringLiteral("dummy_pwd"), rt::Value::null(rt::Value::Type::String));
            // Setting the null marks the row as modified again. Without this reset wf_hay_cambios
            // would report changes straight after a successful save.
            ds.setItemStatus(fila, 0, rt::DwBuffer::Primary, rt::ItemStatus::NotModified);
        }
    }
    return 1;
}
