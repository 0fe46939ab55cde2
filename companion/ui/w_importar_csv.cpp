/*
 * Imports accounting documents from a CSV file in two steps: the whole file is read and checked
 * first, and saved only if it has no errors and the user agrees. The path comes from the text
 * field, typed or filled in by wf_buscar, and wf_importar does the rest. The read-only box keeps
 * the outcome in view after the message is closed, and is emptied at the start of each attempt.
 */
#include "companion/ui/w_importar_csv.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/importacion_csv.h"
#include "companion/core/temas_de_ayuda.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/help.h"
#include "runtime/ui/dialog_service.h"

namespace {
const QString kTitulo = QStringLiteral("Importar documentos de un archivo CSV");
}

w_importar_csv::w_importar_csv() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_importar_csv"));
    setTitle(kTitulo);
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    auto* ayuda = new QLabel(
        QStringLiteral("Una fila por línea: tipo, fecha (dd/mm/aaaa), serie, número, NIT, "
                       "nombre, descripción, cuenta, debe, haber y texto de la línea, separados "
                       "por coma o punto y coma. Las filas seguidas con el mismo tipo, serie, "
                       "número y fecha forman un documento."),
        w);
    ayuda->setWordWrap(true);
    layout->addWidget(ayuda);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("&Archivo:"), w);
    sle_archivo = new QLineEdit(w);
    sle_archivo->setObjectName(QStringLiteral("sle_archivo"));
    // Makes Alt+A, the shortcut of the label, move the focus to the path field.
    etiqueta->setBuddy(sle_archivo);
    cb_buscar = new QPushButton(QStringLiteral("&Buscar..."), w);
    cb_buscar->setObjectName(QStringLiteral("cb_buscar"));
    fila->addWidget(etiqueta);
    fila->addWidget(sle_archivo, 1);
    fila->addWidget(cb_buscar);
    layout->addLayout(fila);
    mle_resultado = new QPlainTextEdit(w);
    mle_resultado->setObjectName(QStringLiteral("mle_resultado"));
    mle_resultado->setReadOnly(true);
    layout->addWidget(mle_resultado, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cb_importar = new QPushButton(QStringLiteral("&Importar"), w);
    cb_importar->setObjectName(QStringLiteral("cb_importar"));
    // Enter starts the import as well as a click does.
    cb_importar->setDefault(true);
    cb_cerrar = new QPushButton(QStringLiteral("&Cerrar"), w);
    cb_cerrar->setObjectName(QStringLiteral("cb_cerrar"));
    // The shortcut is on the u because the A already belongs to the file label.
    auto* cb_ayuda = new QPushButton(QStringLiteral("Ay&uda del formato"), w);
    cb_ayuda->setObjectName(QStringLiteral("cb_ayuda"));
    // Position 0 is before the stretch, so help stays at the left edge and the other two buttons
    // at the right.
    botones->insertWidget(0, cb_ayuda);
    botones->addWidget(cb_importar);
    botones->addWidget(cb_cerrar);
    // The help topic is found by the window's class name, so it depends on the name given to
    // setClassName above.
    QObject::connect(cb_ayuda, &QPushButton::clicked, w, [this] {
        rt::showHelp(gs_archivo_ayuda, rt::HelpKind::Topic, f_tema_de_ayuda(className()));
    });
    layout->addLayout(botones);
    w->resize(720, 420);

    QObject::connect(cb_buscar, &QPushButton::clicked, w, [this] { wf_buscar(); });
    QObject::connect(cb_importar, &QPushButton::clicked, w,
                     [this] { wf_importar(sle_archivo->text().trimmed()); });
    QObject::connect(cb_cerrar, &QPushButton::clicked, w, [this] { rt::close(this); });
}

// Only fills in the path; reading starts with the import button. If the dialog is cancelled, the
// field keeps what it had.
void w_importar_csv::wf_buscar() {
    QString ruta, archivo;
    if (rt::getFileOpenName(QStringLiteral("Archivo CSV de documentos"), ruta, archivo,
                            QStringLiteral("csv"),
                            QStringLiteral("Archivos CSV,*.csv,Todos(*.*),*.*")) == 1)
        sle_archivo->setText(ruta);
}

// Gives 1 when the documents were saved; 0 when there is no company, no path or the user declined;
// -1 when the file has errors or the save failed.
int w_importar_csv::wf_importar(const QString& ruta) {
    mle_resultado->clear();
    if (gs_id_empresa.isEmpty()) {
        f_mensaje(kTitulo, QStringLiteral("Seleccione primero una empresa."), 1);
        return 0;
    }
    if (ruta.isEmpty()) {
        f_mensaje(kTitulo, QStringLiteral("Indique el archivo CSV que desea importar."), 1);
        return 0;
    }
    rt::Transaction* t = f_transaccion_principal();
    const ImportacionCsv im = f_leer_importacion_csv(ruta, gs_id_empresa, t);
    // One error is enough to stop the whole file: with 200 good lines and 1 bad one, nothing is
    // saved.
    if (!im.errores.isEmpty()) {
        // The box gets the complete list, the message only its beginning. With 25 errors the
        // message says 25 and shows the first 10; with 3 it shows those 3.
        mle_resultado->setPlainText(QStringLiteral("No se importó nada. Corrija el archivo:\n") +
                                    im.errores.join(QLatin1Char('\n')));
        f_mensaje(kTitulo,
                  QStringLiteral("El archivo tiene %1 error(es); no se importó ningún documento. "
                                 "La lista está en la ventana.\r\n\r\n%2")
                      .arg(im.errores.size())
                      .arg(QStringList(im.errores.mid(0, 10)).join(QStringLiteral("\r\n"))),
                  1);
        return -1;
    }
    // The question comes after the check, so the user decides on the real number of documents and
    // lines. An answer other than 1 ends here, with the box empty and nothing saved.
    if (f_mensaje(kTitulo,
                  QStringLiteral("El archivo está correcto: %1 documento(s) con %2 línea(s). "
                                 "¿Desea importarlos?")
                      .arg(im.documentos.size())
                      .arg(im.lineas),
                  3, 4, 1) != 1)
        return 0;
    QString error;
    // Saves the same im whose counts the user has just accepted; the path is not used again. The
    // function also receives the addresses of error, for the reason of a failure, and of
    // is_id_origen.
    if (!f_guardar_importacion_csv(im, gs_id_empresa, gs_usuario, t, &error, &is_id_origen)) {
        mle_resultado->setPlainText(QStringLiteral("No se importó nada.\n") + error);
        f_mensaje(kTitulo, QStringLiteral("No se importó ningún documento.\r\n") + error, 1);
        return -1;
    }
    mle_resultado->setPlainText(QStringLiteral("Se importaron %1 documento(s) con %2 línea(s).")
                                    .arg(im.documentos.size())
                                    .arg(im.lineas));
    // Takes the text back from the box, so that the message and the window say the same.
    f_mensaje(kTitulo, mle_resultado->toPlainText());
    return 1;
}
