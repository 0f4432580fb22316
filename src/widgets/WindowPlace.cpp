/*
 * Places windows from saved settings and holds a framed window's outer size. PlaceFromSettings
 * passes the [WATCH] left and top values and the screen geometries to ChooseWindowPlace;
 * TOuterSizeKeeper subtracts the measured frame from the outer size.
 */
#include "widgets/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/Settings.h"

void PlaceFromSettings(QWidget* Window, std::string_view LeftKey, std::string_view TopKey, QSize OuterSize,
                       TMissingKey Missing) {
  const TIniFile ini(SettingsFilePath());
  const std::optional<int32_t> left = ini.TryReadInteger("WATCH", LeftKey);
  const std::optional<int32_t> top = ini.TryReadInteger("WATCH", TopKey);
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    screens << screen->geometry();
  }
  const QScreen* primary = QGuiApplication::primaryScreen();
  // With no primary screen, an empty rect is passed.
  Window->move(ChooseWindowPlace(left, top, OuterSize, Missing, screens,
                                 primary == nullptr ? QRect() : primary->geometry()));
}

void TOuterSizeKeeper::Apply(QWidget* Window) {
  // Example: a frame geometry of 200x130 around a 190x100 client gives a frame of 10x30, so an
  // outer size of 400x300 fixes the client at 390x270.
  const QSize frame = Window->frameGeometry().size() - Window->geometry().size();
  if (frame == FLastFrame) {
    return;
  }
  FLastFrame = frame;
  Window->setFixedSize(FOuterSize - frame);
}
