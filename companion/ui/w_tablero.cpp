/*
 * Provides a tab control that counts its pages from 1 and reports page changes as an event, and
 * the dashboard window built around it. A page change in Qt updates selected_ and then triggers
 * "selectionchanged" with the old and new page. The window places a strip of command buttons over
 * the tab, and each button triggers a named event on the window.
 */
#include "companion/ui/w_tablero.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "runtime/dw/datawindow.h"

u_tab_tablero::u_tab_tablero(QWidget* parent) : rt::Object(parent) {
    setClassName(QStringLiteral("u_tab_tablero"));
    tab_ = new QTabWidget(parent);
    tab_->setObjectName(QStringLiteral("tab_1"));
    // Qt counts from 0 and the event from 1: going from the first page to the third arrives as
    // index 2 and is raised as (1, 3). The old page is copied before selected_ is overwritten.
    QObject::connect(tab_, &QTabWidget::currentChanged, this, [this](int index) {
        const int anterior = selected_;
        selected_ = index + 1;
        rt::runScript([this, anterior] {
            triggerEvent(QStringLiteral("selectionchanged"),
                         {rt::Value(anterior), rt::Value(selected_)});
        });
    });
}

void u_tab_tablero::addPage(QWidget* page, const QString& caption) {
    const bool primera = tab_->count() == 0;
    tab_->addTab(page, caption);
    if (primera)
        selected_ = 1;
}

// Out of range, such as 0 or one past the last page, answers -1 and moves nothing. Choosing the
// page already shown answers 1 without an event, since Qt signals only real changes.
int u_tab_tablero::selectTab(int index) {
    if (index < 1 || index > tab_->count())
        return -1;
    tab_->setCurrentIndex(index - 1);
    return 1;
}

// Answers 0 while there are no pages, as Qt's index is then -1.
int u_tab_tablero::selectedTab() const {
    return tab_->currentIndex() + 1;
}

// Answers 0 when the widget is not one of the pages.
int u_tab_tablero::indexOf(QWidget* page) const {
    return tab_->indexOf(page) + 1;
}

void u_tab_tablero::setPageEnabled(QWidget* page, bool enabled) {
    const int i = tab_->indexOf(page);
    if (i < 0)
        return;
    // Disabling the page shown leaves it shown: only a selection moves the tab, as the
    // dashboards expect (Qt would move to the next page on its own and report it).
    const int actual = tab_->currentIndex();
    if (!enabled && i == actual) {
        // Both the tab widget and its bar are silenced, so neither Qt's own move nor the move back
        // raises selectionchanged, and selected_ keeps its value.
        const QSignalBlocker bloqueo(tab_);
        const QSignalBlocker bloqueoBarra(tab_->tabBar());
        tab_->setTabEnabled(i, false);
        tab_->setCurrentIndex(actual);
        return;
    }
    tab_->setTabEnabled(i, enabled);
}

bool u_tab_tablero::pageEnabled(QWidget* page) const {
    const int i = tab_->indexOf(page);
    return i >= 0 && tab_->isTabEnabled(i);
}

w_tablero::w_tablero() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_tablero"));
    // Opened from the menu with the plain open: in the frame's client area, outside its sheets.
    setSheetOnOpen(true);
    QWidget* surface = widget();
    auto* vertical = new QVBoxLayout(surface);
    vertical->setContentsMargins(4, 4, 4, 4);
    barra = new QWidget(surface);
    barra->setObjectName(QStringLiteral("barra"));
    barraLayout_ = new QHBoxLayout(barra);
    barraLayout_->setContentsMargins(0, 0, 0, 0);
    // The stretch goes in first and stays last: buttons are inserted before it, which keeps them
    // at the left.
    barraLayout_->addStretch(1);
    vertical->addWidget(barra);
    tab_1 = new u_tab_tablero(surface);
    vertical->addWidget(tab_1->widget(), 1);
    tabpage_1 = new QWidget;
    tabpage_1->setObjectName(QStringLiteral("tabpage_1"));
    tab_1->addPage(tabpage_1, QStringLiteral("Comparación interanual"));
    dw_grafica_interanual = new rt::DataWindow(tabpage_1);
    dw_grafica_interanual->setObjectName(QStringLiteral("dw_grafica_interanual"));
    dw_grafica_interanual->widget()->setObjectName(QStringLiteral("dw_grafica_interanual"));

    on(QStringLiteral("open"), [this](const rt::Args&) {
        // Run from the open and not from this constructor, where a virtual call would not reach a
        // descendant's override.
        wf_construir_controles();
        return rt::Value();
    });
}

void w_tablero::wf_construir_controles() {
    dw_grafica_interanual->triggerEvent(QStringLiteral("constructor"));
}

int w_tablero::wf_agregar_opcion(const QString& caption, const QString& evento) {
    auto* boton = new QToolButton(barra);
    boton->setObjectName(QStringLiteral("opcion_%1").arg(opciones_.size() + 1));
    boton->setText(caption.trimmed());
    boton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The number of captions so far is the button's position: the first goes to 0, the third to 2,
    // always before the stretch. The caption must therefore be appended only after this insert.
    barraLayout_->insertWidget(int(opciones_.size()), boton);
    opciones_ << caption;
    QObject::connect(boton, &QToolButton::clicked, this,
                     [this, evento] { rt::runScript([this, evento] { triggerEvent(evento); }); });
    return 1;
}
