/*
 * Holds the one installed maker, which MakeUpdateTransport calls for each new client; install it
 * before asking for one.
 */
#include "dialogs/UpdateTransport.h"

namespace {
UpdateTransportMaker gMaker = nullptr;
}  // namespace

UpdateTransportMaker SetUpdateTransportMaker(UpdateTransportMaker maker) {
  UpdateTransportMaker previous = gMaker;
  gMaker = maker;
  return previous;
}

std::unique_ptr<CUpdateTransport> MakeUpdateTransport(const CUpdateServer& server) {
  return gMaker != nullptr ? gMaker(server) : nullptr;
}
