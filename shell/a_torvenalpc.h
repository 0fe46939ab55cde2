#pragma once

#include <QString>

#include "runtime/ui/object.h"

// The application object: fills the globals of the start, creates the two connection managers
// and the companion's service object, sets the toolbar titles and opens the frame; at the end
// it disconnects and destroys what it created.
class a_torvenalpc : public rt::Object {
public:
    a_torvenalpc();
    ~a_torvenalpc() override;

    QString is_titulo_barra_frame;
    QString is_titulo_barra_hoja;

private:
    void open_();
    void close_();
    bool closed_ = false;
};
