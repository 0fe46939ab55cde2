#include <gtest/gtest.h>

#include <QWidget>

#include "runtime/dw/datawindow.h"
#include "tests/runtime/dwview/dwview_support.h"

namespace rt {
namespace {

// Two shown data windows sharing rows, destroyed in either order (as a window's pages are):
// the one that stays keeps working, and neither destruction reaches a view already gone.
class ShareLifetime : public ::testing::TestWithParam<bool> {};

TEST_P(ShareLifetime, DestroyingEitherSideLeavesTheOtherUsable) {
    test::useViewDataObjects();
    QWidget host;
    host.resize(600, 300);
    auto* source = new DataWindow(&host);
    auto* target = new DataWindow(&host);
    ASSERT_EQ(source->setDataObject("d_vista_edicion"), 1);
    ASSERT_EQ(target->setDataObject("d_vista_edicion"), 1);
    host.show();
    source->setItem(source->insertRow(0), "codigo", Value("A"));
    ASSERT_EQ(source->shareData(target), 1);
    DataWindow* stays = GetParam() ? target : source;
    delete (GetParam() ? source : target);
    EXPECT_EQ(stays->insertRow(0), GetParam() ? 1 : 2);
    host.repaint();
    delete stays;
}

INSTANTIATE_TEST_SUITE_P(Orden, ShareLifetime, ::testing::Values(true, false),
                         [](const auto& info) {
                             return std::string(info.param ? "SourceFirst" : "TargetFirst");
                         });

} // namespace
} // namespace rt

namespace rt {
namespace {

// Describe answers the rows on the page as the view stands now, also right after a scroll
// that nothing has painted yet.
TEST(RowsOnPage, FollowTheScrollAtOnce) {
    test::useViewDataObjects();
    QWidget host;
    host.resize(600, 90);
    auto* dw = new DataWindow(&host);
    ASSERT_EQ(dw->setDataObject("d_vista_edicion"), 1);
    dw->widget()->setGeometry(0, 0, 600, 90);
    for (int i = 0; i < 30; ++i)
        dw->insertRow(0);
    host.show();
    EXPECT_EQ(dw->describe("datawindow.firstrowonpage"), "1");
    dw->scrollToRow(30);
    EXPECT_GT(dw->describe("DataWindow.FirstRowOnPage").toLong(), 1);
    EXPECT_EQ(dw->describe("datawindow.lastrowonpage"), "30");
    delete dw;
}

} // namespace
} // namespace rt
