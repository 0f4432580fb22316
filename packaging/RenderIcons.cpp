// Build-time tool: renders the application icon from the face's own drawing code into a hicolor icon
// tree, PNGs at the usual sizes plus a scalable SVG.
//
//   render-icons OUTPUT_DIR ICON_NAME
//
// writes OUTPUT_DIR/<n>x<n>/apps/ICON_NAME.png and OUTPUT_DIR/scalable/apps/ICON_NAME.svg.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QTextStream>

#include "assets/FacePictures.h"

namespace {

// One PNG is written for each size, each into its own "<n>x<n>" folder. The loop in main stops at
// the first size that fails, so the sizes after it are not written.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kSvgSize = 256;

// mkpath also succeeds when the folder already exists, so a rerun over an existing tree works.
bool MakeParent(const QString& file) {
  return QDir().mkpath(QFileInfo(file).absolutePath());
}

bool RenderPng(const QString& file, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The painter lives only in this block, so it has finished with the image before the image is
    // saved.
    QPainter painter(&image);
    PaintAppIcon(painter, size);
  }
  return MakeParent(file) && image.save(file, "PNG");
}

bool RenderSvg(const QString& file) {
  if (!MakeParent(file)) {
    return false;
  }
  QSvgGenerator svg;
  svg.setFileName(file);
  svg.setSize(QSize(kSvgSize, kSvgSize));
  // The view box matches the size, so the SVG's user units are the same pixels PaintAppIcon draws
  // at kSvgSize.
  svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
  svg.setTitle(QStringLiteral("Tavendry"));
  svg.setDescription(QStringLiteral("The Tavendry clock face"));
  QPainter painter;
  if (!painter.begin(&svg)) {
    return false;
  }
  PaintAppIcon(painter, kSvgSize);
  // end() reports whether the generator finished writing the file, and its result becomes the
  // function's.
  return painter.end();
}

}  // namespace

int main(int argc, char* argv[]) {
  QTextStream err(stderr);
  if (argc != 3) {
    err << "usage: render-icons OUTPUT_DIR ICON_NAME\n";
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  for (const int size : kSizes) {
    // "%2x%2" uses one argument twice, so size 48 gives ROOT/48x48/apps/NAME.png.
    const QString file = QStringLiteral("%1/%2x%2/apps/%3.png").arg(root).arg(size).arg(name);
    if (!RenderPng(file, size)) {
      err << "render-icons: cannot write " << file << '\n';
      return 1;
    }
  }
  const QString svg = QStringLiteral("%1/scalable/apps/%2.svg").arg(root, name);
  if (!RenderSvg(svg)) {
    err << "render-icons: cannot write " << svg << '\n';
    return 1;
  }
  return 0;
}
