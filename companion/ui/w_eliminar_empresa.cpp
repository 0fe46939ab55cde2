/*
 * Shows the companies in a list and erases the data of the one the user picks. wf_cargar fills
 * lb_empresas and ids_ side by side, so a list row number is also the index of that company's id.
 * The delete button passes this id to wf_eliminar, which goes through permission, existence and
 * two questions before it removes anything, and the list is read again only when it answers 1.
 */
#include "companion/ui/w_eliminar_empresa.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/datos_de_empresa.h"
#include "companion/core/empresa.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/dialog_service.h"

namespace {
const QString kTitulo = QStringLiteral("Eliminar los datos de una empresa");
}

w_eliminar_empresa::w_eliminar_empresa() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_eliminar_empresa"));
    setTitle(kTitulo);
    auto* layout = new QVBoxLayout(widget());
    layout->addWidget(new QLabel(QStringLiteral("Empresa cuyos datos desea eliminar:")));
    lb_empresas = new QListWidget;
    layout->addWidget(lb_empresas);
    auto* botones = new QHBoxLayout;
    cb_eliminar = new QPushButton(QStringLiteral("&Eliminar"));
    cb_cerrar = new QPushButton(QStringLiteral("&Cerrar"));
    botones->addStretch();
    botones->addWidget(cb_eliminar);
    botones->addWidget(cb_cerrar);
    layout->addLayout(botones);
    QObject::connect(cb_eliminar, &QPushButton::clicked, widget(), [this] {
        const int fila = lb_empresas->currentRow();
        // currentRow is -1 while nothing is selected; the upper bound keeps the index inside ids_.
        if (fila < 0 || fila >= ids_.size()) {
            f_mensaje(kTitulo, QStringLiteral("Escoja la empresa que desea eliminar"));
            return;
        }
        if (wf_eliminar(ids_[fila]) == 1)
            wf_cargar();
    });
    QObject::connect(cb_cerrar, &QPushButton::clicked, widget(),
                     [this] { rt::closeWithReturn(this, rt::Value(QString())); });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        wf_cargar();
        return rt::Value();
    });
}

// Gives 1 when the list was read to its end, -1 otherwise. Both lists are emptied first, so
// without a connection no id of an earlier reading can still be chosen.
int w_eliminar_empresa::wf_cargar() {
    lb_empresas->clear();
    ids_.clear();
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return -1;
    rt::Cursor c(*t, QStringLiteral("select id_empresa, nombre from empresas order by nombre"));
    if (c.open() != 0) {
        f_mensaje(QStringLiteral("Error"), t->sqlErrText());
        return -1;
    }
    std::vector<rt::Value> fila;
    int code;
    // fetch gives 0 for each row and 100 after the last one; another code ends the loop as an
    // error and is reported below.
    while ((code = c.fetch(fila)) == 0) {
        ids_ << fila[0].toString();
        lb_empresas->addItem(fila[1].toString().trimmed() + QStringLiteral("  (") +
                             fila[0].toString() + QLatin1Char(')'));
    }
    c.close();
    if (code != 100) {
        f_mensaje(QStringLiteral("Error"), t->sqlErrText());
        return -1;
    }
    return 1;
}

int w_eliminar_empresa::wf_eliminar(const QString& id_empresa) {
    // The level is looked up for the company to be deleted, not for the one the user is working
    // with.
    if (gs_usuario != QLatin1String("admin") &&
        f_nivel_de_derecho(id_empresa, gs_usuario) != QLatin1String("9")) {
        f_mensaje(kTitulo, QStringLiteral("No tiene derecho a eliminar los datos de esta empresa"));
        return 0;
    }
    rt::Transaction* t = f_transaccion_principal();
    if (!t) {
        f_mensaje(QStringLiteral("Error"), QStringLiteral("No conectado"));
        return -1;
    }
    rt::Value nombre;
    if (t->selectInto(QStringLiteral("select nombre from empresas where id_empresa = ?"),
                      {id_empresa}, {&nombre}) != 0) {
        f_mensaje(kTitulo, QStringLiteral("La empresa ") + id_empresa +
                               QStringLiteral(" no existe"));
        return 0;
    }
    // Only the answer 1 goes on, here and in the second question; up to that point nothing has
    // been deleted.
    if (rt::messageBox(kTitulo,
                       QStringLiteral("Se borrarán todos los datos de la empresa ") +
                           nombre.toString().trimmed() + QStringLiteral(". ¿Desea continuar?"),
                       rt::Icon::Exclamation, rt::Buttons::YesNo, 2) != 1)
        return 0;
    if (rt::messageBox(kTitulo, QStringLiteral("Esta operación no se puede deshacer. ¿Está seguro?"),
                       rt::Icon::StopSign, rt::Buttons::YesNo, 2) != 1)
        return 0;
    QString error;
    // The commit is tried only if the deletion succeeded. When the commit is what fails, error is
    // still empty and the text comes from the transaction; it is taken before the rollback, which
    // could replace it.
    if (!f_borrar_filas_de_empresa(*t, id_empresa, &error) || !t->commit()) {
        if (error.isEmpty())
            error = t->sqlErrText();
        t->rollback();
        f_mensaje(QStringLiteral("Error"), error);
        return -1;
    }
    // The working company can be deleted too; the user then gets this request to choose another
    // before the usual closing message.
    if (id_empresa == gs_id_empresa)
        f_mensaje(kTitulo, QStringLiteral("Se eliminó la empresa con la que trabajaba; escoja otra"));
    f_mensaje(kTitulo, QStringLiteral("Se eliminaron los datos de la empresa ") +
                           nombre.toString().trimmed());
    return 1;
}
