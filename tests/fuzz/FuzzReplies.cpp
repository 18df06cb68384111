// Server replies: the reply reader, every reader of a reply, and the rules on
// the positions that the open and poll replies bring, applied as the server
// game applies them.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "FuzzPosition.h"
#include "UnitRequests.h"

namespace {

void Apply(const TServerPosition& p) {
  TGame g;
  g.Status = cnWhite;
  g.SetupStartPosition();
  g.Status = p.Status;
  for (int c = 0; c < 4; ++c) {
    g.State[c] = p.State[c];
    g.VexarMovesLeft[c] = p.VexarMovesLeft[c];
    g.Pawn[c] = p.Pawn[c];
  }
  g.Draw = p.Draw;
  try {
    for (int l = 0; l < 9; ++l)
      if (p.HasLevel[l]) g.DecodeLevel(l, p.Level[l].toStdString());
  } catch (const EConvertError&) {
    // The program reports it and keeps what was read.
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
