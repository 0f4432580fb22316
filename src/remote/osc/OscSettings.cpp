/*
 * Reads the [OSC] section. The listener's settings and problems come first; the Feedback list is
 * read only when the listener is on. Each entry of that list becomes a target, or a line in the
 * problems.
 */
#include "remote/osc/OscSettings.h"

#include <QRegularExpression>

#include "core/Settings.h"

std::vector<TOscTarget> ParseFeedbackTargets(const QString& Text, QStringList& Problems) {
  static const QRegularExpression kSeparators(QStringLiteral("[,\\s]+"));
  // Group 2 is an address inside brackets; otherwise group 1 is the whole host. The plain form
  // allows no colon, so an IPv6 address without brackets does not match.
  static const QRegularExpression kTarget(QStringLiteral("^(\\[([^\\]]+)\\]|[^:\\[\\]]+):([0-9]{1,5})$"));
  std::vector<TOscTarget> targets;
  for (const QString& entry : Text.split(kSeparators, Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch match = kTarget.match(entry);
    const QString host = match.captured(2).isEmpty() ? match.captured(1) : match.captured(2);
    const int port = match.captured(3).toInt();
    // QHostAddress reads only numeric addresses, so localhost is mapped here by hand. Any other
    // name leaves the address null, and the entry is reported.
    const QHostAddress address(host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("127.0.0.1")
                                   : host);
    // Port 0 is reported, and so is "99999", which fits five digits but is past 65535.
    if (!match.hasMatch() || address.isNull() || port < 1 || port > 65535) {
      Problems
          << QStringLiteral("Feedback: '%1' is not address:port (192.168.1.20:9001, [::1]:9001)").arg(entry);
      continue;
    }
    targets.push_back({address, static_cast<uint16_t>(port)});
  }
  return targets;
}

TOscSettings ReadOscSettings(const TIniFile& Settings) {
  TOscSettings settings;
  settings.Listener = ReadListenerSettings(Settings, "OSC");
  settings.Problems = settings.Listener.Problems;
  if (!settings.Listener.Enabled()) {
    return settings;
  }
  if (const std::optional<std::string> feedback = Settings.TryReadString("OSC", "Feedback")) {
    settings.Feedback = ParseFeedbackTargets(QString::fromStdString(*feedback), settings.Problems);
  }
  return settings;
}
