#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "widgets/FirstPaint.h"

namespace {

// A picture made only while its control is on screen: drawn before it is painted, dropped when hidden,
// drawn again when it is shown and painted once more.
TEST(FirstPaintTest, DrawWhileShownHoldsThePictureOnlyWhileShown) {
  QWidget window;
  window.resize(120, 80);
  auto* label = new QLabel(&window);
  label->setGeometry(0, 0, 120, 80);
  int draws = 0;
  DrawWhileShown(
      label,
      [label, &draws] {
        ++draws;
        QPixmap picture(120, 80);
        picture.fill(Qt::blue);
        label->setPixmap(picture);
      },
      [label] { label->clear(); });
  EXPECT_EQ(draws, 0);  // nothing is drawn before it is painted

  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  label->repaint();
  EXPECT_EQ(draws, 1);
  EXPECT_FALSE(label->pixmap().isNull());

  label->repaint();  // painted again while shown: the same picture
  EXPECT_EQ(draws, 1);

  label->hide();
  EXPECT_TRUE(label->pixmap().isNull());

  label->show();
  label->repaint();
  EXPECT_EQ(draws, 2);
  EXPECT_FALSE(label->pixmap().isNull());

  window.hide();  // hidden with its window
  EXPECT_TRUE(label->pixmap().isNull());
}

}  // namespace
