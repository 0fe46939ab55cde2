#pragma once

#include "connection/w_gbak_base.h"

class QPushButton;

// Restores a chosen backup file with gbak into a new database file
// "TorvenPCv2_{yymmddhhmm}.FDB" of the restore folder.
class w_restore_firebird : public w_gbak_base {
public:
    w_restore_firebird();

    QPushButton* cb_cancelar = nullptr;
    QPushButton* cb_crear_base = nullptr;

    virtual void wf_seleccionar_backup();
    // gbak and its arguments for restoring into `destino`.
    QStringList wf_comando(const QString& destino) const;
    // Where the restore is written until gbak has finished it.
    static QString wf_ruta_temporal(const QString& destino);
    // Connections (of this program or of any station) that hold the database file open;
    // 0 when nobody does or the file is no database. A file held open is never replaced.
    static long wf_conexiones_abiertas(const QString& archivo);
    void cb_crear_base_clicked();
    void cb_cancelar_clicked();

protected:
    // The chosen backup and the name of the database file it becomes.
    void wf_poner_backup(const QString& ruta);
    void wf_boton_del_formulario(const QString& nombre) override;

private:
    void open_();
};
