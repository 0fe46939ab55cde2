#pragma once

#include <QList>
#include <QString>

// The help topic of each window and report class: the page help/torvenpcv2/topic_<n>.html
// that F1 shows for it.
struct TemaDeAyuda {
    const char* clase;
    int tema;
};

QList<TemaDeAyuda> f_temas_de_ayuda();
// The class's topic; 0 when it has none (F1 shows the index).
int f_tema_de_ayuda(const QString& clase);
// The window's own topic when it sets one, else the class's.
int f_tema_de_ayuda(const QString& clase, long propio);
