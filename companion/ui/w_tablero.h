#pragma once

#include <QList>
#include <QString>

#include "runtime/ui/window.h"

class QHBoxLayout;
class QTabWidget;
class QWidget;

namespace rt {
class DataWindow;
} // namespace rt

// The tab control of a dashboard: its pages by index (1 first), each one selectable only while
// enabled. A change of the selected page raises "selectionchanged" (old index, new index).
class u_tab_tablero : public rt::Object {
public:
    explicit u_tab_tablero(QWidget* parent);

    QTabWidget* widget() const { return tab_; }
    void addPage(QWidget* page, const QString& caption);
    // Selects the page at index (1-based); the change raises selectionchanged at once.
    int selectTab(int index);
    int selectedTab() const;
    int indexOf(QWidget* page) const;
    void setPageEnabled(QWidget* page, bool enabled);
    bool pageEnabled(QWidget* page) const;

private:
    QTabWidget* tab_;
    int selected_ = 0;
};

// The dashboards' ancestor: a window of its own (not one of the frame's sheets) with a strip of
// commands at the top and the tab control tab_1, whose first page holds the graph
// dw_grafica_interanual. wf_agregar_opcion puts a caption on the strip as a command that fires
// its event on the window.
class w_tablero : public rt::Window {
public:
    w_tablero();

    int wf_agregar_opcion(const QString& caption, const QString& evento);
    // The captions offered, in order.
    QStringList opciones() const { return opciones_; }

    u_tab_tablero* tab_1 = nullptr;
    QWidget* tabpage_1 = nullptr;
    rt::DataWindow* dw_grafica_interanual = nullptr;

protected:
    // Runs every control's constructor before the open; a descendant runs the ancestor's first.
    virtual void wf_construir_controles();
    QWidget* barra = nullptr;

private:
    QHBoxLayout* barraLayout_ = nullptr;
    QStringList opciones_;
};
