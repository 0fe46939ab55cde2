/*
 * Lets the user pick a source company, a range of months and document types, and has
 * f_importar_de_otra_empresa copy the documents into the selected company. Opening the window
 * fills the company list, with each id stored beside its name; wf_importar later reads that id
 * back, checks the choices, asks for confirmation and starts the copy. The target company and the
 * user come from globals read at the time of each call. The outcome goes both to the result box
 * and to a message.
 */
#include "companion/ui/w_importar_otra_empresa.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/importacion_de_empresa.h"
#include "companion/core/periodos.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace {
const QString kTitulo =
    QStringLiteral("Importar documentos de otra empresa con la misma estructura");
}

w_importar_otra_empresa::w_importar_otra_empresa() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_importar_otra_empresa"));
    setTitle(kTitulo);
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    auto* form = new QFormLayout;
    ddlb_empresa = new QComboBox(w);
    ddlb_empresa->setObjectName(QStringLiteral("ddlb_empresa"));
    em_desde = new QDateEdit(w);
    em_desde->setObjectName(QStringLiteral("em_desde"));
    em_desde->setDisplayFormat(QStringLiteral("MM/yyyy"));
    em_hasta = new QDateEdit(w);
    em_hasta->setObjectName(QStringLiteral("em_hasta"));
    em_hasta->setDisplayFormat(QStringLiteral("MM/yyyy"));
    const QDate hoy = QDate::currentDate();
    // The proposed range runs from January to the current month; opened in May it offers January
    // to May.
    em_desde->setDate(QDate(hoy.year(), 1, 1));
    em_hasta->setDate(QDate(hoy.year(), hoy.month(), 1));
    sle_tipos = new QLineEdit(w);
    sle_tipos->setObjectName(QStringLiteral("sle_tipos"));
    sle_tipos->setPlaceholderText(QStringLiteral("todos; o abreviaturas separadas por coma"));
    form->addRow(QStringLiteral("Empresa de &origen:"), ddlb_empresa);
    form->addRow(QStringLiteral("&Desde el mes:"), em_desde);
    form->addRow(QStringLiteral("&Hasta el mes:"), em_hasta);
    form->addRow(QStringLiteral("&Tipos de documento:"), sle_tipos);
    layout->addLayout(form);
    mle_resultado = new QPlainTextEdit(w);
    mle_resultado->setObjectName(QStringLiteral("mle_resultado"));
    mle_resultado->setReadOnly(true);
    layout->addWidget(mle_resultado, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cb_importar = new QPushButton(QStringLiteral("&Importar"), w);
    cb_importar->setObjectName(QStringLiteral("cb_importar"));
    cb_importar->setDefault(true);
    cb_cerrar = new QPushButton(QStringLiteral("&Cerrar"), w);
    cb_cerrar->setObjectName(QStringLiteral("cb_cerrar"));
    botones->addWidget(cb_importar);
    botones->addWidget(cb_cerrar);
    layout->addLayout(botones);
    w->resize(600, 400);

    // Using the window's widget as context ends both connections when that widget is destroyed.
    QObject::connect(cb_importar, &QPushButton::clicked, w, [this] { wf_importar(); });
    QObject::connect(cb_cerrar, &QPushButton::clicked, w, [this] { rt::close(this); });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        wf_recuperar();
        return rt::Value();
    });
}

// Fills the company list. The visible text is the name and the item data the id, which wf_importar
// takes as the source company.
void w_importar_otra_empresa::wf_recuperar() {
    // Clearing first keeps a second call from listing the companies twice; without a connection
    // the list stays empty.
    ddlb_empresa->clear();
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return;
    // The companies the user may open, the selected one left out.
    rt::Statement st(*t);
    // The user 'admin' gets the whole list; another user needs a row in derechos_usuarios for the
    // company. The user is bound twice because the markers are positional, and the cast gives the
    // first of them an explicit type, as it is compared with a literal alone.
    if (!st.prepare(QStringLiteral(
            "select e.id_empresa, e.nombre from empresas e "
            " where e.id_empresa <> ? and (cast(? as varchar(31)) = 'admin' or exists ("
            "   select 1 from derechos_usuarios d where d.idf_empresa = e.id_empresa "
            "      and d.idf_usuario = ?)) "
            " order by e.nombre")) ||
        st.open({rt::Value(gs_id_empresa), rt::Value(gs_usuario), rt::Value(gs_usuario)}) != 0) {
        // The error text is copied before the rollback, so it is still that of the query even if
        // the rollback sets one of its own.
        const QString texto = f_texto_del_error(t->sqlErrText());
        t->rollback();
        f_mensaje(kTitulo, QStringLiteral("No pude leer las empresas:\r\n") + texto, 1);
        return;
    }
    std::vector<rt::Value> f;
    int rc;
    // The loop ends on the first nonzero code; a negative one is a failed read, told apart from
    // the normal end of rows after the cursor is closed.
    while ((rc = st.fetch(f)) == 0)
        ddlb_empresa->addItem(f[1].toString(), f[0].toString());
    st.close();
    if (rc < 0) {
        const QString texto = f_texto_del_error(t->sqlErrText());
        t->rollback();
        f_mensaje(kTitulo, QStringLiteral("No pude leer las empresas:\r\n") + texto, 1);
        return;
    }
    // Ends the transaction the query ran in, so none stays open while the user fills in the form.
    t->commit();
}

// Checks run from cheapest to last: company, source, range, then the user's consent. Each of them
// returns 0 before the copy is called, so a refusal here changes no data.
int w_importar_otra_empresa::wf_importar() {
    mle_resultado->clear();
    if (gs_id_empresa.isEmpty()) {
        f_mensaje(kTitulo, QStringLiteral("Seleccione primero una empresa."), 1);
        return 0;
    }
    // With an empty list there is no current item, so this gives an empty string, which is refused
    // below.
    const QString origen = ddlb_empresa->currentData().toString();
    // The editors show month and year but hold a full date. Moving both to day 1 compares months
    // alone: with day 15 in the first and day 1 of the same month in the second, the range would
    // otherwise look reversed.
    const QDate desde(em_desde->date().year(), em_desde->date().month(), 1);
    const QDate hasta(em_hasta->date().year(), em_hasta->date().month(), 1);
    if (origen.isEmpty()) {
        f_mensaje(kTitulo, QStringLiteral("Seleccione la empresa de la que desea importar."), 1);
        return 0;
    }
    if (desde > hasta) {
        f_mensaje(kTitulo, QStringLiteral("El mes final es anterior al inicial."), 1);
        return 0;
    }
    // Answer 1 goes on with the copy; another answer leaves without it.
    if (f_mensaje(kTitulo,
                  QStringLiteral("Se copiarán a la empresa seleccionada los documentos de %1 de "
                                 "%2 a %3. ¿Desea continuar?")
                      .arg(ddlb_empresa->currentText(), desde.toString(QStringLiteral("MM/yyyy")),
                           hasta.toString(QStringLiteral("MM/yyyy"))),
                  3, 4, 2) != 1)
        return 0;
    CopiaDeEmpresa r;
    // The types are split at the commas and empty pieces dropped: "A,,B" gives two entries and a
    // blank box an empty list. Spaces around a comma stay in the entries.
    const int rc = f_importar_de_otra_empresa(
        origen, gs_id_empresa, gs_usuario, desde, hasta,
        sle_tipos->text().split(QLatin1Char(','), Qt::SkipEmptyParts), f_transaccion_principal(),
        &r);
    if (rc == 1) {
        mle_resultado->setPlainText(QStringLiteral("Se copiaron %1 documento(s) con %2 línea(s).")
                                        .arg(r.documentos)
                                        .arg(r.lineas));
        f_mensaje(kTitulo, mle_resultado->toPlainText());
        return 1;
    }
    // The general error comes first, then what the target company lacks, one item per line.
    QString texto = r.error;
    if (!r.faltantes.isEmpty())
        texto += QStringLiteral("\n") + r.faltantes.join(QLatin1Char('\n'));
    mle_resultado->setPlainText(texto);
    // The message uses carriage return and line feed where the box uses a line feed; replace works
    // in place, so it is given a copy. A result of 0 is shown with a milder icon than a failure.
    f_mensaje(kTitulo, QString(texto).replace(QLatin1Char('\n'), QStringLiteral("\r\n")),
              rc == 0 ? 0 : 1);
    return rc == 0 ? 0 : -1;
}
