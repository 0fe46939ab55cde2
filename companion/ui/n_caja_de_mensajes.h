#pragma once

#include "runtime/ui/dialog_service.h"

// The program's own message box behind the dialog service: every box is shown in w_mb_padre
// (w_mb_ampliada for long texts); files, folders and printing stay with Qt's dialogs.
class n_caja_de_mensajes : public rt::QtDialogService {
public:
    int messageBox(const rt::MessageBoxRequest& request) override;
    // Texts longer than this go to the wider box.
    static constexpr int kLargoAmpliado = 400;
};
