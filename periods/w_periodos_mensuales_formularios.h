#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "shell/w_torvenalpc_basesheet.h"

class QCheckBox;
class vo_botones;

namespace rt {
class Transaction;
}

// The monthly tax forms of the selected company: the user picks a monthly period and keeps, in
// its record (dw_1), the filing data of its eight monthly forms; the fields are editable only
// while the period is open. The journal-style list (dw_2) never holds a line: it lends the
// document window's keys. The access passwords are shown masked and stored encrypted with
// this station's key.
class w_periodos_mensuales_formularios : public w_torvenalpc_basesheet {
public:
    w_periodos_mensuales_formularios();
    ~w_periodos_mensuales_formularios() override;

    vo_botones* uo_botones = nullptr;
    rt::DataWindow* dw_4 = nullptr;
    // Shows the passwords of the forms in clear while checked.
    QCheckBox* cbx_mostrar_claves = nullptr;

    long il_ancho_dw_1 = 0;
    QString is_id_periodo_mensual;
    QString is_nombre_periodo;
    bool ib_error_rechazado = false;

    void wf_post_open() override;
    int wf_titulo_periodo(const QString& id_periodo);
    // 1 saved and committed; -1 nothing saved (the edits and their flags stay).
    int wf_salvar();
    void wf_mostrar_claves(bool mostrar);

    // The eight forms, in their order, and the password column of each.
    static const QStringList& prefijos();
    static QStringList columnasDeClave();

private:
    void configurarRegistro();
    void configurarLineas();
    void definirEventos();
    void recuperar();
    void imprimir();
    void acomodar();
    rt::Value teclaDeLineas(int tecla, int banderas);
    void nuevoRegistro();
    // Turns the stored passwords of the row into their clear text (the buffer's only form).
    void descifrarClaves();
    long cambiosPendientes() const;
    rt::Transaction* transaccion() const;

    // Password columns kept in clear by older versions: encrypted on the next save.
    QSet<QString> is_claves_en_claro;
    // The window closed during its open (no company): its post-open step does nothing.
    bool ib_apertura_anulada = false;
};
