/*
 * Reads the datagram as the OSC endpoint does and checks each kind of result against its promise:
 * a command comes from a known address, its line gives a command or a reason, and an answer
 * encodes; a refusal has a reason that encodes; a release is at a known address; a dropped
 * datagram has no address or one under /tavendry/. Returns the first broken promise, or empty.
 */
#include "OscRequestCheck.h"

#include "remote/RemoteCommand.h"
#include "remote/osc/OscMessages.h"
#include "remote/osc/OscRequest.h"

std::string CheckOscDatagram(std::string_view Data) {
  const TOscRequest request = ReadOscRequest(Data.data(), Data.size());
  switch (request.Kind) {
    case TOscRequestKind::Command: {
      if (!OscCommandAddresses().contains(request.Address)) {
        return "a command from an address that is none: " + request.Address.toStdString();
      }
      const TRemoteParse parsed = ParseRemoteCommand(request.Line);
      if (!parsed.Command && parsed.Error.isEmpty()) {
        return "the table read neither a command nor a reason from: " + request.Line.toStdString();
      }
      // The answer carries the address when a command was read and the parse's reason otherwise,
      // so both ways into OscAnswer are tried.
      if (OscAnswer(parsed.Command.has_value(), parsed.Command ? request.Address : parsed.Error).isEmpty()) {
        return "no answer could be encoded for: " + request.Line.toStdString();
      }
      break;
    }
    case TOscRequestKind::Refused:
      if (request.Error.isEmpty() || OscAnswer(false, request.Error).isEmpty()) {
        return "a refusal without a reason that can be sent";
      }
      break;
    case TOscRequestKind::Release:
      if (!OscCommandAddresses().contains(request.Address)) {
        return "a button's release at an address that is none";
      }
      break;
    case TOscRequestKind::Ignored:
      if (!request.Address.isEmpty() && !request.Address.startsWith(QStringLiteral("/tavendry/"))) {
        return "dropped a message that should have been answered: " + request.Address.toStdString();
      }
      break;
  }
  return {};
}
