#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

namespace rt {

// Icon and button codes of the program's message boxes.
enum class Icon { Information = 0, StopSign = 1, Exclamation = 2, Question = 3, None = 4 };
enum class Buttons {
    OK = 0,
    OKCancel = 1,
    RetryCancel = 2,
    AbortRetryIgnore = 3,
    YesNo = 4,
    YesNoCancel = 5,
};

// The captions of a button set in the order they are numbered (answer 1, 2, 3).
QStringList buttonCaptions(Buttons buttons);
int buttonCount(Buttons buttons);

struct MessageBoxRequest {
    QString title;
    QString text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::OK;
    int defaultButton = 1;
};

struct FileDialogRequest {
    QString title;
    QString extension; // default extension without the dot ("pdf")
    QString filter;    // "desc,pattern[,desc,pattern…]"
    QString initialFolder;
    bool save = false;
};

struct FileDialogAnswer {
    int result = 0; // 1 chosen, 0 cancelled, -1 error
    QString path;   // full path of the file
    QString file;   // its name only
};

// The sort dialog of a data window: the columns offered and the order in force ("col A, col2 D").
struct SortDialogRequest {
    QStringList columns;
    QString current;
};

// Every question the runtime puts to the user goes through one service, so tests answer it.
class DialogService {
public:
    virtual ~DialogService() = default;
    // Answers the number of the chosen button (1, 2, 3).
    virtual int messageBox(const MessageBoxRequest& request) = 0;
    virtual FileDialogAnswer fileDialog(const FileDialogRequest& request) = 0;
    // 1 with the folder chosen, 0 cancelled.
    virtual int folderDialog(const QString& title, QString& folder) = 0;
    // Printer set-up and print dialogs: 1 OK, 0 cancelled, -1 no printer.
    virtual int printSetup(QPrinter* printer) = 0;
    virtual int printDialog(QPrinter* printer) = 0;
    // The user's sort columns: 1 with criteria set ("col A, col2 D"), 0 cancelled.
    virtual int sortDialog(const SortDialogRequest& request, QString& criteria);
    // A line of text asked of the user (the sort and filter dialogs of a data window): 1 with
    // `text` replaced by what was typed, 0 cancelled.
    virtual int textInput(const QString& title, const QString& prompt, QString& text);
};

// The service in use (the Qt one unless a test installed another).
DialogService& dialogs();
// Installs a service (not owned); null goes back to the Qt one. Answers the previous one.
DialogService* setDialogService(DialogService* service);

// The platform message box.
int messageBox(const QString& title, const QString& text, Icon icon = Icon::Information,
               Buttons buttons = Buttons::OK, int defaultButton = 1);
// The file dialogs: path and file are filled when the answer is 1.
int getFileOpenName(const QString& title, QString& path, QString& file,
                    const QString& extension = {}, const QString& filter = {},
                    const QString& initialFolder = {});
int getFileSaveName(const QString& title, QString& path, QString& file,
                    const QString& extension = {}, const QString& filter = {},
                    const QString& initialFolder = {});
int getFolder(const QString& title, QString& folder);
int getText(const QString& title, const QString& prompt, QString& text);

// "Archivos PDF,*.PDF,Todos(*.*),*.*" as Qt name filters, matching case-insensitively.
QStringList qtNameFilters(const QString& filter);

// The real service, built on Qt's dialogs.
class QtDialogService : public DialogService {
public:
    int messageBox(const MessageBoxRequest& request) override;
    FileDialogAnswer fileDialog(const FileDialogRequest& request) override;
    int folderDialog(const QString& title, QString& folder) override;
    int printSetup(QPrinter* printer) override;
    int printDialog(QPrinter* printer) override;
    int sortDialog(const SortDialogRequest& request, QString& criteria) override;
    int textInput(const QString& title, const QString& prompt, QString& text) override;
};

} // namespace rt
