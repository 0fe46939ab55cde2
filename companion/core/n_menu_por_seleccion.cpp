/*
 * Builds a popup from the usable leaves of a menu each time it is asked for. juntar walks down
 * from each visible and enabled top item and files the leaves in a map by group name;
 * of_construir_menu turns each map entry into a submenu whose items pass a click on to the
 * original. of_asignar_menu has to come first, since without a menu the popup stays empty and
 * of_mostrar_menu shows nothing.
 */
#include "companion/core/n_menu_por_seleccion.h"

#include <QMap>

#include "companion/core/globals.h"
#include "runtime/ui/mdi_frame.h"

namespace {

// Drops the shortcut after the tab and the mnemonic marks: "&Abrir\tCtrl+A" becomes "Abrir".
QString sinMarcas(QString text) {
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// A hidden or disabled item takes its whole subtree out with it. grupo passes unchanged through
// nested submenus, so a deep leaf still falls under its top menu.
void juntar(rt::MenuItem* item, const QString& grupo, QMap<QString, QList<rt::MenuItem*>>& grupos) {
    for (rt::MenuItem* hijo : item->items()) {
        if (hijo->isSeparator() || !hijo->visible() || !hijo->enabled())
            continue;
        if (f_valor_de_etiqueta(hijo->tag(), QStringLiteral("SMVISIBLE")).toUpper() ==
            QLatin1String("N"))
            continue;
        if (!hijo->items().isEmpty()) {
            juntar(hijo, grupo, grupos);
            continue;
        }
        QString prefijo = f_valor_de_etiqueta(hijo->tag(), QStringLiteral("SMPREFIJO"));
        grupos[prefijo.isEmpty() ? grupo : prefijo].append(hijo);
    }
}

} // namespace

QString f_valor_de_etiqueta(const QString& tag, const QString& nombre) {
    const QString marca = nombre + QLatin1Char('=');
    const int at = tag.indexOf(marca, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const int start = at + marca.size();
    int end = start;
    // In "Empresa=S;SMPREFIJO=Reportes" the mark is found at 10, start is 20 and end stops at 28,
    // the end of the tag.
    while (end < tag.size() && tag[end] != QLatin1Char(';') && tag[end] != QLatin1Char(','))
        ++end;
    return tag.mid(start, end - start).trimmed();
}

n_menu_por_seleccion::n_menu_por_seleccion() {
    setClassName(QStringLiteral("n_menu_por_seleccion"));
}

n_menu_por_seleccion::~n_menu_por_seleccion() = default;

int n_menu_por_seleccion::of_asignar_menu(rt::Menu* menu) {
    menu_ = menu;
    return 1;
}

std::unique_ptr<rt::Menu> n_menu_por_seleccion::of_construir_menu() const {
    auto popup = std::make_unique<rt::Menu>();
    if (!menu_)
        return popup;
    // QMap iterates in key order, so the groups come out sorted by name, while each list keeps the
    // order of the menu.
    QMap<QString, QList<rt::MenuItem*>> grupos;
    for (rt::MenuItem* top : menu_->items()) {
        if (top->visible() && top->enabled())
            juntar(top, sinMarcas(top->text()), grupos);
    }
    int n = 0;
    for (auto it = grupos.cbegin(); it != grupos.cend(); ++it) {
        auto* grupo = new rt::MenuItem(popup.get(), QStringLiteral("m_grupo_%1").arg(++n));
        grupo->setText(it.key());
        int k = 0;
        for (rt::MenuItem* original : it.value()) {
            auto* item = new rt::MenuItem(grupo, QStringLiteral("m_opcion_%1_%2").arg(n).arg(++k));
            item->setText(sinMarcas(original->text()));
            // The guarded pointer turns a click into nothing if the original item has been
            // destroyed meanwhile.
            QPointer<rt::MenuItem> destino(original);
            item->onClicked([destino] {
                if (destino)
                    destino->choose();
            });
        }
    }
    return popup;
}

int n_menu_por_seleccion::of_mostrar_menu() {
    std::unique_ptr<rt::Menu> popup = of_construir_menu();
    if (popup->items().isEmpty())
        return 1;
    popup->setParentWindow(gw_frame.data());
    const int x = gw_frame ? gw_frame->pointerX() : 0;
    const int y = gw_frame ? gw_frame->pointerY() : 0;
    popup->popMenu(x, y);
    return 1;
}
