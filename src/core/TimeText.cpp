/*
 * Splits millisecond counts and formats h:m:s text. Reads integers and hh:mm:ss fields by the
 * settings file's number rules, and throws EConvertError where a text is no integer.
 */
#include "core/TimeText.h"

#include "core/Settings.h"

TSplitTime SplitMs(int64_t Count) {
  if (Count <= 0) {
    return {};
  }
  // For example, 3723456 ms gives 62 minutes with 3456 left over, so 1 h, 2 min, 3 s and 456 ms.
  const int64_t totalMinutes = Count / 60000;
  const auto rest = static_cast<int32_t>(Count % 60000);
  return {totalMinutes / 60, static_cast<int32_t>(totalMinutes % 60), rest / 1000, rest % 1000};
}

QString FormatHms(int64_t Hours, int32_t Minutes, int32_t Seconds) {
  return QString::asprintf("%.2lld:%.2d:%.2d", static_cast<long long>(Hours), Minutes, Seconds);
}

int32_t StrToInt(const QString& Text) {
  const QByteArray text = Text.toUtf8();
  if (const std::optional<int32_t> value = ParseIniInteger(std::string_view(text.constData(), text.size()))) {
    return *value;
  }
  throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text).toStdString());
}

THmsFields ReadTimeText(const QString& Text) {
  THmsFields fields;
  fields.Hours = StrToInt(Text.mid(0, 2));
  fields.Minutes = StrToInt(Text.mid(3, 2));
  fields.Seconds = StrToInt(Text.mid(6, 2));
  return fields;
}
