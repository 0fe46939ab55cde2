#pragma once

class QFileDialog;

namespace rt {

struct FileDialogRequest;

// Sets a file dialog up for a request: its filters, the default extension and the filter that
// goes with it; choosing another filter makes its extension the default one.
void prepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request);

} // namespace rt
