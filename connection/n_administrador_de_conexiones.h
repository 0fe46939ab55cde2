#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "runtime/db/transaction.h"
#include "runtime/ui/object.h"

// Owns the transaction object through which every data window and statement reaches the
// database: connects it through a data source (or a complete DBParm), disconnects it, and keeps
// the database's text of the last failure. Shows no message of its own.
class n_administrador_de_conexiones : public rt::Object {
public:
    n_administrador_de_conexiones();
    ~n_administrador_de_conexiones() override;

    short of_desconectar();
    QString of_ultimo_mensaje() const { return is_mensaje; }
    // Null before the first connect; callers never destroy it.
    rt::Transaction* of_transaccion() const { return itr_transaccion; }
    short of_conectar(const QString& as_dsn, const QString& as_logid, const QString& as_pass);
    short of_conectar_dbparm(const QString& as_dbparm);

    rt::Transaction* itr_transaccion = nullptr;
    QString is_mensaje;
    bool ib_conectado = false;

private:
    short conectar(rt::Transaction* t);
    // A connect replaces the held object without disconnecting the previous one, which must
    // stay usable by whoever still holds it; the manager keeps them all alive.
    std::vector<std::unique_ptr<rt::Transaction>> transacciones_;
};

// The application's two connection managers (created and destroyed by the application object).
extern n_administrador_de_conexiones* gnv_conexion;
extern n_administrador_de_conexiones* gnv_conexion2;
