#include <gtest/gtest.h>

#include <QImage>

#include "runtime/ui/pictures.h"

namespace {

// The pictures the login, the profile choice and the splash name, with the size each window
// draws them at: the file must be found and be at least that big, so it is never blown up.
struct PictureCase {
    const char* label;
    const char* name;
    int width;
    int height;
};

class SecurityPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SecurityPictures, ResolveToAFileAtLeastAsBigAsShown) {
    const PictureCase& c = GetParam();
    const QString file = rt::pictureFile(QString::fromLatin1(c.name));
    ASSERT_FALSE(file.isEmpty()) << c.name;
    const QImage image(file);
    ASSERT_FALSE(image.isNull()) << qPrintable(file);
    EXPECT_GE(image.width(), c.width);
    EXPECT_GE(image.height(), c.height);
    EXPECT_FALSE(rt::picture(QString::fromLatin1(c.name)).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Seguridad, SecurityPictures,
    ::testing::Values(PictureCase{"password_texto", "seguridad\\pass_text16.png", 16, 16},
                      PictureCase{"password_asteriscos", "seguridad\\pass_asterisks16.png", 16,
                                  16},
                      PictureCase{"logo", "seguridad\\logo.png", 64, 64},
                      PictureCase{"perfiles", "seguridad\\perfiles.png", 48, 48},
                      PictureCase{"splash", "seguridad\\splash.png", 480, 300}),
    [](const ::testing::TestParamInfo<PictureCase>& info) {
        return std::string(info.param.label);
    });

} // namespace
