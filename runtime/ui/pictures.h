#pragma once

#include <QIcon>
#include <QString>

namespace rt {

// Pictures are named as the windows name them: stock names ending in "!" ("Print!",
// "retrieve!") or files with Windows paths and any case ("graficas\png\find.png"), looked up
// under the pictures folder. A picture that cannot be found gives a null icon, never an error.
QIcon picture(const QString& name);
// The file a picture name resolves to ("" for stock names and missing files).
QString pictureFile(const QString& name);
bool isStockPicture(const QString& name);

// The folder holding graficas/ content; defaults to the program's graficas folder.
void setPictureFolder(const QString& folder);
QString pictureFolder();

} // namespace rt
