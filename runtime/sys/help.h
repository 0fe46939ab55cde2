#pragma once

#include <functional>

#include <QString>

namespace rt {

enum class HelpKind { Index, Topic, Keyword };

// The program's help: HTML pages in the help folder, one folder per help file named as the
// file without its extension ("TorvenPCv2.chm" → help/torvenpcv2/), index.html as the index
// and topic_<n>.html per topic (the index when the topic has no page). 1 shown, -1 no page.
int showHelp(const QString& helpFile, HelpKind kind = HelpKind::Index, int topic = 0);
// The page showHelp would show ("" when none).
QString helpPage(const QString& helpFile, HelpKind kind = HelpKind::Index, int topic = 0);

void setHelpFolder(const QString& folder);
// A file inside the help folder (links of the pages may lead only there).
bool isHelpFile(const QString& path);
// Where the viewer hands the http and https links of a page (the desktop's browser unless set).
void setHelpLinkOpener(std::function<void(const QString&)> opener);
QString helpFolder();

} // namespace rt
