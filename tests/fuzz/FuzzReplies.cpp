// Server replies: the reply reader, every reader of a reply, and the rules on
// the positions that the open and poll replies bring, applied as the server
// game applies them.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "FuzzPosition.h"
#include "UnitPosition.h"
#include "UnitRequests.h"

namespace {

void Apply(const TServerPosition& p) {
  TGame g;
  g.Status = cnWhite;
  g.SetupStartPosition();
  try {
    ApplyPosition(g, p);
  } catch (const EConvertError&) {
    // The program reports it and keeps the position it had.
    return;
  }
  fuzz::RunRules(g);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const TReply reply = TReply::Parse(QString::fromUtf8(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size)));
  ReadLogout(reply);
  ReadLogin(reply);
  ReadCaptcha(reply);
  ReadGameList(reply);
  ReadMoveList(reply);
  ReadMessageList(reply);
  ReadMessageText(reply);
  ReadRating(reply);
  ReadPlayerInfo(reply);
  // A reply may carry many records: a few positions are enough to judge.
  int applied = 0;
  for (const TOpenGameRecord& r : ReadOpenGame(reply))
    if (applied++ < 2) Apply(r.Position);
  for (const TServerPosition& p : ReadPollGame(reply))
    if (applied++ < 4) Apply(p);
  return 0;
}
