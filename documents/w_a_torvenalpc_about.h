#pragma once

#include "runtime/ui/window.h"

class QLabel;
class QPushButton;

// The about box: build date and version, the database server's version, the database, the
// protocol (with the client's address when not local) and the runtime's version. A click on
// one of the three connection labels copies its text.
class w_a_torvenalpc_about : public rt::Window {
public:
    w_a_torvenalpc_about();

    QLabel* st_4 = nullptr;
    QLabel* st_runtimes = nullptr;
    QLabel* st_database = nullptr;
    QLabel* st_protocol = nullptr;
    QLabel* st_db_version = nullptr;
    QLabel* shl_3 = nullptr;
    QPushButton* pb_1 = nullptr;
    QLabel* st_version = nullptr;
    QLabel* st_compilado = nullptr;
    QLabel* st_1 = nullptr;

    // "Protocolo [p]", with " Dirección[a]" unless the protocol is null or "local" (any case).
    static QString wf_texto_del_protocolo(const QString& protocolo, const QString& direccion);
    // Copies a connection label's whole text and says so.
    void wf_copiar(QLabel* etiqueta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
