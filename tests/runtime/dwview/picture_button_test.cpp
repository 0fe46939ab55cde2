#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "tests/runtime/dwview/dwview_support.h"

namespace rt {
namespace {

// Picture buttons whose file depends on the row: each row shows its own picture, and a Modify
// of the file name shows the new one.
class PictureButton : public test::ShownDataWindow {
protected:
    void SetUp() override {
        ShownDataWindow::SetUp();
        ASSERT_TRUE(dir.isValid());
        for (const auto& [name, colour] : {std::pair{"rojo.png", kRed}, std::pair{"azul.png", kBlue},
                                           std::pair{"verde.png", kGreen}}) {
            QImage img(16, 16, QImage::Format_ARGB32);
            img.fill(colour);
            ASSERT_TRUE(img.save(dir.filePath(QString::fromLatin1(name))));
        }
        const QString yaml =
            QStringLiteral("style: tabular\n"
                           "columns:\n"
                           "  - {name: n, type: long, x: 5, y: 4, width: 200, height: 64}\n"
                           "objects:\n"
                           "  - {type: button, name: b_foto, band: detail, x: 300, y: 4, "
                           "width: 300, height: 80, filename: \"'x'\\tif(n = 1, '%1', '%2')\"}\n"
                           "bands: {header: 64, detail: 100}\n")
                .arg(dir.filePath("rojo.png"), dir.filePath("azul.png"));
        QString err;
        ASSERT_EQ(dw->create(yaml, &err), 1) << err.toStdString();
        for (int n : {1, 2, 1}) {
            const long r = dw->insertRow(0);
            dw->setItem(r, "n", Value(n));
        }
    }

    // The first line of the surface where the colour shows, -1 when it does not.
    int firstLineOf(const QColor& colour) {
        QWidget* surface = test::surfaceOf(*dw);
        QImage shot(surface->size(), QImage::Format_ARGB32);
        shot.fill(Qt::white);
        surface->render(&shot);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == colour)
                    return y;
        return -1;
    }

    static constexpr QRgb kRed = 0xffff0000, kBlue = 0xff0000ff, kGreen = 0xff00a000;
    QTemporaryDir dir;
};

TEST_F(PictureButton, EachRowShowsItsPictureAndAModifyShowsTheNewOne) {
    const int rojo = firstLineOf(QColor(kRed));
    const int azul = firstLineOf(QColor(kBlue));
    ASSERT_GE(rojo, 0);
    ASSERT_GE(azul, 0);
    EXPECT_LT(rojo, azul); // row 1 is above row 2
    // Painted again, the rows keep their own pictures.
    EXPECT_EQ(firstLineOf(QColor(kRed)), rojo);
    EXPECT_EQ(firstLineOf(QColor(kBlue)), azul);

    EXPECT_EQ(dw->modify(QStringLiteral("b_foto.filename='%1'").arg(dir.filePath("verde.png"))),
              "");
    EXPECT_EQ(firstLineOf(QColor(kRed)), -1);
    EXPECT_EQ(firstLineOf(QColor(kBlue)), -1);
    EXPECT_EQ(firstLineOf(QColor(kGreen)), rojo);
}

} // namespace
} // namespace rt
