#pragma once

#include <QStringList>

namespace rt {
class DataWindow;
}

namespace rt::test {

// What a user would see clipped in a data window, measured with the metrics of the fonts it
// draws with: a text, column or compute shorter than one line of its font, an object reaching
// past the bottom of its band, two objects of one band drawn over each other. Objects that are
// hidden, or shown by an expression (they take turns), may share a place: the definition says
// so. One line per fault, naming the object.
QStringList layoutFaults(DataWindow& dw);

// The texts cut at the edge of their boxes: a text, column or compute narrower than what it shows
// at the first row (lower than it, for a column whose text wraps). One line per object.
QStringList cutTexts(DataWindow& dw);

} // namespace rt::test
