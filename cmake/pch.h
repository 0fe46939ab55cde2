#pragma once
// Headers nearly every file includes; compiled once for the whole tree.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtCore>
#include <QtGui>
#include <QtWidgets>
