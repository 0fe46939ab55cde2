/*
 * Puts questions to the user through a replaceable service and turns the answers into the numeric
 * codes its callers expect. The free functions build a request, hand it to dialogs() and copy the
 * answer out; dialogs() picks the installed service or, without one, the Qt implementation in the
 * second half. Caller variables passed by reference are written only when the answer is 1, so a
 * cancelled dialog leaves them as they were. Button answers count from 1 in the order of
 * buttonCaptions(), which both the request and the Qt box rely on.
 */
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/file_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace rt {

namespace {

QtDialogService& qtService() {
    static QtDialogService service;
    return service;
}

// Borrowed, not owned: whoever installs a service must put the previous one back before destroying
// it. Null stands for the Qt service.
DialogService* current = nullptr;

// "*.XLS" → "*.[xX][lL][sS]": the platform's patterns ignore case, Linux file names do not.
QString caseless(const QString& pattern) {
    QString out;
    for (const QChar c : pattern) {
        // Only letters with two cases become a bracket pair; digits, dots and wildcards pass
        // unchanged, so "*.MP3" gives "*.[mM][pP]3".
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

} // namespace

// The order is part of the contract: the position of a caption is the number answered, and the
// last one is also what Escape answers in the Qt box.
QStringList buttonCaptions(Buttons buttons) {
    switch (buttons) {
    case Buttons::OK:
        return {QStringLiteral("Aceptar")};
    case Buttons::OKCancel:
        return {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
    case Buttons::RetryCancel:
        return {QStringLiteral("Reintentar"), QStringLiteral("Cancelar")};
    case Buttons::AbortRetryIgnore:
        return {QStringLiteral("Anular"), QStringLiteral("Reintentar"), QStringLiteral("Omitir")};
    case Buttons::YesNo:
        return {QStringLiteral("Sí"), QStringLiteral("No")};
    case Buttons::YesNoCancel:
        return {QStringLiteral("Sí"), QStringLiteral("No"), QStringLiteral("Cancelar")};
    }
    // Reached only by a value outside the enum, cast from a number for instance; one button keeps
    // buttonCount() at 1 or more, which the clamps below need.
    return {QStringLiteral("Aceptar")};
}

int buttonCount(Buttons buttons) {
    return int(buttonCaptions(buttons).size());
}

DialogService& dialogs() {
    return current ? *current : qtService();
}

// The answer may be null, meaning that the Qt service was in use; passing it back here restores
// that state.
DialogService* setDialogService(DialogService* service) {
    DialogService* previous = current;
    current = service;
    return previous;
}

int messageBox(const QString& title, const QString& text, Icon icon, Buttons buttons,
               int defaultButton) {
    MessageBoxRequest r;
    r.title = title;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    // An out-of-range default moves to the nearest button: with YesNo, 0 becomes 1 and 5 becomes
    // 2.
    r.defaultButton = std::clamp(defaultButton, 1, buttonCount(buttons));
    return dialogs().messageBox(r);
}

static int fileName(bool save, const QString& title, QString& path, QString& file,
                    const QString& extension, const QString& filter, const QString& initialFolder) {
    FileDialogRequest r;
    r.title = title;
    r.extension = extension;
    r.filter = filter;
    // Without an initial folder the dialog starts from what the caller's path holds on entry.
    r.initialFolder = initialFolder.isEmpty() ? path : initialFolder;
    r.save = save;
    const FileDialogAnswer a = dialogs().fileDialog(r);
    if (a.result == 1) {
        path = a.path;
        // A service may fill in only the full path; the name is then taken from its last
        // component.
        file = a.file.isEmpty() ? QFileInfo(a.path).fileName() : a.file;
    }
    return a.result;
}

int getFileOpenName(const QString& title, QString& path, QString& file, const QString& extension,
                    const QString& filter, const QString& initialFolder) {
    return fileName(false, title, path, file, extension, filter, initialFolder);
}

int getFileSaveName(const QString& title, QString& path, QString& file, const QString& extension,
                    const QString& filter, const QString& initialFolder) {
    return fileName(true, title, path, file, extension, filter, initialFolder);
}

int getFolder(const QString& title, QString& folder) {
    return dialogs().folderDialog(title, folder);
}

int getText(const QString& title, const QString& prompt, QString& text) {
    return dialogs().textInput(title, prompt, text);
}

// Not pure, so a service that does not answer this question still compiles and acts as if the user
// had cancelled.
int DialogService::textInput(const QString&, const QString&, QString&) {
    return 0;
}

QStringList qtNameFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char(','));
    // Descriptions and patterns alternate, hence the step of two; a last description without a
    // pattern is dropped. "Datos,*.xls;*.csv" gives one filter, "Datos (*.[xX][lL][sS]
    // *.[cC][sS][vV])".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << caseless(p.trimmed());
        out << QStringLiteral("%1 (%2)").arg(desc, patterns.join(QLatin1Char(' ')));
    }
    return out;
}

void prepareFileDialog(QFileDialog& dialog, const FileDialogRequest& r) {
    const QStringList filters = qtNameFilters(r.filter);
    // The extension each filter stands for: its first pattern's, when that is one ("*.csv").
    QStringList extensions;
    const QStringList parts = r.filter.split(QLatin1Char(','));
    // Walks the pairs exactly as qtNameFilters() does, so that extensions[i] belongs to
    // filters[i]. Change both loops together.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString first = parts[i + 1].split(QLatin1Char(';')).value(0).trimmed();
        const QString ext = first.startsWith(QLatin1String("*.")) ? first.mid(2) : QString();
        // A wildcard extension such as that of "*.*" is stored as an empty string rather than
        // skipped, which would shift the later indexes.
        extensions << (ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?'))
                           ? QString()
                           : ext.toLower());
    }
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!r.extension.isEmpty()) {
        dialog.setDefaultSuffix(r.extension);
        // Opens on the first filter whose extension is the default one: with
        // "Excel,*.xls,Texto,*.csv" and "CSV", k is 1 and the second filter is selected. With no
        // match the dialog keeps its own choice.
        const qsizetype k = extensions.indexOf(r.extension.toLower());
        if (k >= 0)
            dialog.selectNameFilter(filters.value(k));
    }
    // A name typed without an extension takes that of the kind of file chosen: "Valores
    // separados por comas" saves a .csv, whatever the first kind offered was.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, filters, extensions](const QString& chosen) {
                         // The lists are captured by value because the connection outlives this
                         // function. An unknown filter gives index -1, for which value() answers
                         // an empty string, and the suffix stays as it was.
                         const QString ext = extensions.value(filters.indexOf(chosen));
                         if (!ext.isEmpty())
                             dialog.setDefaultSuffix(ext);
                     });
}

int QtDialogService::messageBox(const MessageBoxRequest& r) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(r.title);
    box.setText(r.text);
    switch (r.icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::StopSign:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    const QStringList captions = buttonCaptions(r.buttons);
    QList<QPushButton*> buttons;
    // All buttons share one role, so the role cannot tell them apart; the answer comes from the
    // position in the list.
    for (const QString& c : captions)
        buttons << box.addButton(c, QMessageBox::AcceptRole);
    // Clamped here as well, since a request can reach the service without passing through the free
    // messageBox().
    const int def = std::clamp(r.defaultButton, 1, int(buttons.size()));
    box.setDefaultButton(buttons.at(def - 1));
    // Escape counts as the last button: "Cancelar" in YesNoCancel (3), "No" in YesNo (2), and the
    // only button in OK (1).
    box.setEscapeButton(buttons.last());
    box.exec();
    const int chosen = int(buttons.indexOf(static_cast<QPushButton*>(box.clickedButton())));
    // The list counts from 0 and the answer from 1. Without a clicked button the answer is the
    // last one, the same as for Escape.
    return chosen < 0 ? int(buttons.size()) : chosen + 1;
}

FileDialogAnswer QtDialogService::fileDialog(const FileDialogRequest& r) {
    QFileDialog dialog(QApplication::activeWindow(), r.title, r.initialFolder);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet; opening must not.
    dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    prepareFileDialog(dialog, r);
    FileDialogAnswer a;
    // The answer still has its initial result of 0 here, which means cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return a;
    a.result = 1;
    a.path = QDir::toNativeSeparators(dialog.selectedFiles().first());
    a.file = QFileInfo(a.path).fileName();
    return a;
}

int QtDialogService::folderDialog(const QString& title, QString& folder) {
    const QString chosen =
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder);
    // Qt answers an empty string when the user cancels, so the caller's folder is kept.
    if (chosen.isEmpty())
        return 0;
    folder = chosen;
    return 1;
}

int QtDialogService::printSetup(QPrinter* printer) {
    if (!printer)
        return -1;
    // The dialog works on the caller's printer object, so accepted settings are found there and
    // only the code is returned.
    QPageSetupDialog dialog(printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int QtDialogService::printDialog(QPrinter* printer) {
    if (!printer)
        return -1;
    QPrintDialog dialog(printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int DialogService::sortDialog(const SortDialogRequest&, QString&) {
    return 0;
}

// Three sort keys, each a column (or none) and its direction, the current order shown first.
int QtDialogService::sortDialog(const SortDialogRequest& request, QString& criteria) {
    // The dialog lives on the stack and is the parent of the widgets created below, which are
    // destroyed with it.
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Ordenar"));
    auto* grid = new QGridLayout(&dialog);
    grid->addWidget(new QLabel(QStringLiteral("Columna"), &dialog), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Orden"), &dialog), 0, 1);
    const QStringList actuales = request.current.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<QPair<QComboBox*, QComboBox*>> claves;
    for (int i = 0; i < 3; ++i) {
        auto* columna = new QComboBox(&dialog);
        // The empty data marks "no column"; the reading loop after exec() depends on it. Being
        // item 0, it is also what a new combo shows.
        columna->addItem(QStringLiteral("(ninguna)"), QString());
        for (const QString& c : request.columns)
            columna->addItem(c, c);
        auto* orden = new QComboBox(&dialog);
        orden->addItem(QStringLiteral("Ascendente"), QStringLiteral("A"));
        orden->addItem(QStringLiteral("Descendente"), QStringLiteral("D"));
        // Shows the first three entries of the current order; rows beyond its length stay at
        // "(ninguna)" and ascending.
        if (i < actuales.size()) {
            const QStringList partes = actuales[i].trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // A column that is not on offer is found at -1, which max() turns into 0, the
            // "(ninguna)" item.
            if (!partes.isEmpty())
                columna->setCurrentIndex(std::max(0, columna->findData(partes[0], Qt::DisplayRole)));
            // Anything that does not begin with D, a missing direction included, stays ascending.
            if (partes.size() > 1 && partes[1].startsWith(QLatin1Char('D'), Qt::CaseInsensitive))
                orden->setCurrentIndex(1);
        }
        grid->addWidget(columna, i + 1, 0);
        grid->addWidget(orden, i + 1, 1);
        claves << qMakePair(columna, orden);
    }
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Row 0 holds the headings and rows 1 to 3 the keys, so the buttons take row 4 across both
    // columns. More keys would need this row moved.
    grid->addWidget(botones, 4, 0, 1, 2);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    QStringList partes;
    for (const auto& [columna, orden] : claves) {
        const QString c = columna->currentData().toString();
        // Rows without a column are skipped wherever they stand: nombre ascending, none, fecha
        // descending gives "nombre A, fecha D". With all three empty the criteria become an empty
        // string and the answer is still 1.
        if (!c.isEmpty())
            partes << c + QLatin1Char(' ') + orden->currentData().toString();
    }
    criteria = partes.join(QStringLiteral(", "));
    return 1;
}

int QtDialogService::textInput(const QString& title, const QString& prompt, QString& text) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    // Widens the dialog to at least 520 pixels and leaves the height at its hint.
    dialog.resize(std::max(dialog.sizeHint().width(), 520), dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    text = dialog.textValue();
    return 1;
}

} // namespace rt
