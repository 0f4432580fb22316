#pragma once

#include <QBasicTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

// A two-channel level meter: a column of lit segments per channel from -60 dBFS at the foot to 0 dBFS at
// the top, green, amber from -18 dB, red from -6 dB. While shown it reads its source ten times a second;
// hidden, it reads nothing. Its accessible name carries the louder channel's level ("Input level -20 dB").
// A mark (a level something waits for) is drawn as a white line across both columns, at the foot for a level
// at -60 dB or below, and named too ("Input level -20 dB, armed at -30 dB").
class TLevelMeter final : public QWidget {
 public:
  static constexpr int kSegments = 12;  // 5 dB each
  static constexpr int kPollMs = 100;

  // The two channels' levels in dBFS; minus infinity for silence.
  using TLevels = std::pair<double, double>;
  using TLevelSource = std::function<TLevels()>;

  explicit TLevelMeter(QWidget* Parent);

  void SetSource(TLevelSource Source) { FSource = std::move(Source); }
  // Shows these levels now.
  void SetLevels(TLevels Levels);
  TLevels Levels() const { return FLevels; }
  // The level to mark in dBFS, or none.
  void SetMark(std::optional<double> Db);
  std::optional<double> Mark() const { return FMark; }
  // Segments lit for a level: 0 at -60 dB and below, kSegments at 0 dB.
  static int LitSegments(double Db);
  // "-20 dB", rounded to whole decibels; "silence" for minus infinity.
  static QString LevelText(double Db);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void timerEvent(QTimerEvent* Event) override;

 private:
  void Rename();

  TLevelSource FSource;
  TLevels FLevels;
  std::optional<double> FMark;
  QString FText;
  QBasicTimer FPoll;
};
