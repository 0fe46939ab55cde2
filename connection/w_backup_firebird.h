#pragma once

#include "connection/w_gbak_base.h"

class QPushButton;

// Backs up the open database with gbak into a dated file of the backup folder; after a
// successful run the station settings remember the program, the database argument and the
// folder.
class w_backup_firebird : public w_gbak_base {
public:
    w_backup_firebird();

    QPushButton* cb_2 = nullptr; // cancel
    QPushButton* cb_1 = nullptr; // runs the backup

    // "TVQ_Backup_yymmdd_hhmmss.fbk" of this moment.
    QString wf_nombre_archivo_backup() const;
    // gbak and its arguments as the form gives them.
    QStringList wf_comando() const;
    void cb_1_clicked();
    void cb_2_clicked();

protected:
    void wf_directorio_elegido() override;

private:
    void open_();
};
