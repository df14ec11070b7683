#pragma once
// One mail through the desktop's mail client: its own compose window opens with what is
// given, and the user completes and sends the mail there.

#include <QString>
#include <QStringList>

namespace tav::core {

// The message of the callers when the mail client cannot be started.
inline constexpr const char* mailFailedMessage = "W電子郵件服務程式未安裝完整,請洽硬體資訊人員";

// The arguments of `xdg-email` for a mail: an argument empty or blank is left out; the
// address goes as a mailto: address, so that no text is ever read as an option.
QStringList mailArguments(const QString& address, const QString& subject, const QString& text, const QString& attachment);

// Opens the compose window. Shows no message: false when no mail client could be started
// (the callers show mailFailedMessage). The start goes through the prompt layer (a prompt
// of kind Other titled "電子郵件" with the command line), so tests see it and never start
// a mail client.
bool kvmail(const QString& address, const QString& subject, const QString& text, const QString& attachment);

}  // namespace tav::core
