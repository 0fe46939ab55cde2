/*
 * Lets the user pick a company and answers its id as the window's return text. The open event sets
 * the mode, then wf_cargar fills the list and, row by row, the ids behind it. Aceptar and
 * activating an item both go through wf_elegir, which turns the row into its id; the other two
 * buttons close with fixed answers.
 */
#include "companion/ui/w_seleccion_empresa.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/preferencias.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/units.h"

w_seleccion_empresa::w_seleccion_empresa() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_seleccion_empresa"));
    setTitle(QStringLiteral("Selección de empresa"));
    auto* layout = new QVBoxLayout(widget());
    layout->addWidget(new QLabel(QStringLiteral("Escoja la empresa con la que desea trabajar:")));
    lb_empresas = new QListWidget;
    lb_empresas->setObjectName(QStringLiteral("lb_empresas"));
    layout->addWidget(lb_empresas);
    auto* botones = new QHBoxLayout;
    cb_aceptar = new QPushButton(QStringLiteral("&Aceptar"));
    cb_sin_empresa = new QPushButton(QStringLiteral("&Sin empresa"));
    cb_cancelar = new QPushButton(QStringLiteral("&Cancelar"));
    cb_aceptar->setDefault(true);
    botones->addStretch();
    botones->addWidget(cb_aceptar);
    botones->addWidget(cb_sin_empresa);
    botones->addWidget(cb_cancelar);
    layout->addLayout(botones);
    widget()->resize(rt::unitsToPixelsX(1800), rt::unitsToPixelsY(1400));

    // With nothing selected currentRow is -1, which wf_elegir ignores, so the window stays open.
    QObject::connect(cb_aceptar, &QPushButton::clicked, widget(),
                     [this] { wf_elegir(lb_empresas->currentRow()); });
    QObject::connect(lb_empresas, &QListWidget::itemActivated, widget(),
                     [this](QListWidgetItem*) { wf_elegir(lb_empresas->currentRow()); });
    QObject::connect(cb_sin_empresa, &QPushButton::clicked, widget(),
                     [this] { rt::closeWithReturn(this, rt::Value(QStringLiteral("(NULL!ID)"))); });
    QObject::connect(cb_cancelar, &QPushButton::clicked, widget(),
                     [this] { rt::closeWithReturn(this, rt::Value(QStringLiteral(""))); });
    // Escape is the chooser's Cancelar.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), widget());
    // This context lets Escape work while the focus is in the list or on a button, not just on the
    // window itself.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, cb_cancelar, &QPushButton::click);

    on(QStringLiteral("open"), [this](const rt::Args&) {
        ib_escape =
            rt::message().stringParm.compare(QLatin1String("ESCAPE"), Qt::CaseInsensitive) == 0;
        // Opened with "ESCAPE", in upper or lower case, the window does not offer to go on without
        // a company.
        cb_sin_empresa->setVisible(!ib_escape);
        wf_cargar();
        return rt::Value();
    });
}

int w_seleccion_empresa::wf_cargar() {
    lb_empresas->clear();
    ids_.clear();
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return -1;
    // Only the companies the user has an access row for; the administrator sees them all.
    rt::Cursor c(*t, QStringLiteral("select e.id_empresa, e.nombre, e.nit from empresas e "
                                    "where cast(? as varchar(31)) = 'admin' or exists ("
                                    "select 1 from derechos_usuarios d "
                                    "where d.idf_empresa = e.id_empresa and d.idf_usuario = ?) "
                                    "order by e.nombre, e.id_empresa"));
    // The user is bound twice, once per marker: the first is compared with 'admin', the second
    // filters the access rows. The cast gives the first marker a type, as it is compared only with
    // a literal. Ordering by id after the name keeps companies with equal names in a fixed order.
    if (c.open({rt::Value(gs_usuario), rt::Value(gs_usuario)}) < 0) {
        f_mensaje(QStringLiteral("SQL Error"), t->sqlErrText(), 1, 0, 1);
        return -1;
    }
    const QString ultima = f_leer_preferencia(gs_usuario, QStringLiteral("EMPRESA"));
    // The ids were just cleared, so this starts at 0: the first row is selected unless the
    // remembered company turns up below.
    int elegida = ids_.isEmpty() ? 0 : -1;
    std::vector<rt::Value> fila;
    for (;;) {
        const int code = c.fetch(fila);
        // A fetch answers 100 after the last row and a negative code on failure; rows read before
        // a failure stay in the list.
        if (code == 100)
            break;
        if (code < 0) {
            f_mensaje(QStringLiteral("SQL Error"), t->sqlErrText(), 1, 0, 1);
            c.close();
            return -1;
        }
        const QString id = fila[0].toString();
        // Each id is added together with its list item, so row n of lb_empresas is always ids_[n];
        // wf_elegir depends on it. If the third row is the remembered company, elegida becomes 2.
        ids_ << id;
        lb_empresas->addItem(fila[1].toString() + QStringLiteral("   [NIT ") + fila[2].toString() +
                             QLatin1Char(']'));
        if (id == ultima)
            elegida = ids_.size() - 1;
    }
    c.close();
    if (!ids_.isEmpty())
        lb_empresas->setCurrentRow(elegida < 0 ? 0 : elegida);
    return 1;
}

// A row outside the list, such as -1 or any row of an empty list, does nothing.
void w_seleccion_empresa::wf_elegir(int fila) {
    if (fila < 0 || fila >= ids_.size())
        return;
    rt::closeWithReturn(this, rt::Value(ids_[fila]));
}
