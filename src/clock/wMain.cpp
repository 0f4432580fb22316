#include "clock/wMain.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTime>

#include "app/Settings.h"
#include "components/SVATimer.h"

TFrmMain* FrmMain = nullptr;

TFrmMain::TFrmMain(QWidget* Parent) : QWidget(Parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Tavendry"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);

  TimeDspLbl = new QLabel(QStringLiteral("00:00:00"), this);
  TimeDspLbl->setGeometry(57, 121, 166, 41);
  TimeDspLbl->setAlignment(Qt::AlignCenter);
  TimeDspLbl->setStyleSheet(QStringLiteral("color: white"));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(32);
  TimeDspLbl->setFont(font);

  ClockTimer = new TSVATimer(this);
  ClockTimer->SetInterval(15);
  ClockTimer->SetOnTimer([this](QObject* Sender) { ClockTimerTimer(Sender); });
  StopWTimer = new TSVATimer(this);
  StopWTimer->SetInterval(100);
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::FormCreate() {
  const TIniFile ini(SettingsFilePath());
  const auto left = ini.TryReadInteger("WATCH", "FormMainLeft");
  const auto top = ini.TryReadInteger("WATCH", "FormMainTop");
  // The window opens centred unless the settings file places it.
  move(left && top ? QPoint(*left, *top) : CentredOnPrimaryScreen(kOuterSize));

  ClockTimer->SetEnabled(true);
  resize(kOuterSize);
}

void TFrmMain::FormCloseQuery(bool& CanClose) {
  ClockTimer->SetEnabled(false);
  CanClose = true;
}

void TFrmMain::ClockTimerTimer(QObject* /*Sender*/) {
  ClockTimer->SetEnabled(false);
  TimeDspLbl->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
  ClockTimer->SetEnabled(true);
}

void TFrmMain::closeEvent(QCloseEvent* Event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  Event->setAccepted(canClose);
}

void TFrmMain::moveEvent(QMoveEvent* Event) {
  QWidget::moveEvent(Event);
  FOuterSize.Apply(this);
}

void TFrmMain::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  FOuterSize.Apply(this);
}
