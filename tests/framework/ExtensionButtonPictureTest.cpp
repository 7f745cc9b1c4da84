// A document window's menu bar leaves its extension button's picture (read
// from an image file, the first of which loads the image format plug-ins)
// until the button shows, in a window too narrow for its menus.
#include "tests/QtTestApp.h"

#include "platform/framework/ExtensionButtonPicture.h"
#include "platform/framework/LMenuBar.h"

#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(ExtensionButtonPicture, TheMenuBarsExtensionButtonTakesItsPictureWhenFirstShown) {
    qntest::QtApp();
    ExtensionButtonPicture::Install();
    ASSERT_TRUE(ExtensionButtonPicture::IsInstalled());
    LMenuBar bar(128, "menu 129 \"File\"\n  item \"New\" 2 Cmd-N\nmenu 130 \"Edit\"\n  item \"Undo\" 11 Cmd-Z\n"
                      "menu 131 \"Font\"\n  item \"Other\" 12\n");
    QMainWindow window;
    bar.InstallInto(&window);
    auto* button = window.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->icon().isNull());

    // Too narrow for its menus: the button shows, with the style's picture.
    window.resize(40, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(button->isVisible());
    ASSERT_FALSE(button->icon().isNull());
    const QIcon expected =
        window.style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, window.menuBar());
    ASSERT_FALSE(expected.isNull());
    for (int size : {8, 16, 32})
        EXPECT_EQ(button->icon().pixmap(size).toImage(), expected.pixmap(size).toImage()) << size;
}

} // namespace
