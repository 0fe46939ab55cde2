#pragma once

#include <QString>
#include <QStringList>

#include "shell/w_torvenalpc_basesheet.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class u_lampara;

// The support staff's SQL console: the text of the editor runs as statements of a small
// command language. SELECT fills a generated read-only grid; UPDATE, DELETE and ALTER run only
// while their switch is on; COMMIT ends the shared transaction; CLEAR, ENABLE, DISABLE, OUTPUT
// TO and "//" comments are the console's own. Nothing is committed but by a COMMIT typed.
class w_sql_commander : public w_torvenalpc_basesheet {
public:
    w_sql_commander();
    ~w_sql_commander() override;

    void wf_post_open() override;

    // The run and its pieces.
    int wf_ejecutar_todo(QString texto);
    QString wf_siguiente_sentencia(QString& texto);
    int wf_interpretar_sentencia(QString sentencia);
    int wf_ejecutar_select(const QString& sentencia);
    int wf_ejecutar_inmediato(const QString& sentencia);
    int wf_output(QString sentencia);
    int wf_habilitar(QString sentencia);
    int wf_deshabilitar(QString sentencia);
    int wf_log(const QString& mensaje);
    int wf_limpiar_resultado();
    QString wf_quitar_saltos_de_linea(const QString& texto);
    int wf_agregar_historial(const QString& texto);
    int wf_limpiar_entrada();

    // The edit field's text as shown, typed and not yet accepted included.
    QString wf_texto_del_editor() const;
    // The message log as written: entries joined by "\r\n".
    QString wf_texto_del_log() const { return is_log; }
    const QStringList& historial() const { return is_historial; }
    long posicion_historial() const { return il_posicion; }

    QPushButton* pb_execute = nullptr;
    QPushButton* pb_save_as = nullptr;
    QPushButton* pb_previo = nullptr;
    QPushButton* pb_siguiente = nullptr;
    QPlainTextEdit* mle_mensaje = nullptr;
    QLabel* st_update = nullptr;
    QLabel* st_delete = nullptr;
    QPushButton* pb_tablas = nullptr;
    QPushButton* pb_1 = nullptr;
    QPushButton* pb_limpiar = nullptr;
    QLabel* st_debug = nullptr;
    QLabel* st_alter = nullptr;
    u_lampara* rr_update = nullptr;
    u_lampara* rr_delete = nullptr;
    u_lampara* rr_debug = nullptr;
    u_lampara* rr_alter = nullptr;
    // The edit field of dw_2: its one row's "texto" over several lines.
    QPlainTextEdit* mle_editor = nullptr;

    bool ib_update = false;
    bool ib_delete = false;
    bool ib_debug = false;
    bool ib_alter = false;
    QString is_separadores = QStringLiteral(" \r\n\t");

    // The two catalogue queries of pb_tablas and pb_1.
    static QString consultaDeTablas();
    static QString consultaDeColumnas();

private:
    void ponerTextoDelEditor(const QString& texto);
    void ejecutarEditor();
    void anterior();
    void siguiente();
    void limpiar();
    void guardarComo();
    int cambiarSwitch(QString sentencia, bool encender);

    void mostrarLog();
    int preguntarSiEjecutar(const QString& sentencia);

    int ii_corridas = 0; // runs in progress (a run may start another through a posted click)
    bool ib_log_pendiente = false;
    QStringList is_historial;
    long il_posicion = 0; // 0: nothing run yet
    QString is_log;
};
