// Level strings as a database row or a reply may hold them: up to nine lines,
// one level each, and a tenth of items for the status, the four states, the
// four en-passant records and the option bits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzPosition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::string_view text(reinterpret_cast<const char*>(Data), Size);
  TGame g;
  g.Status = cnWhite;
  g.SetupStartPosition();
  for (int line = 0; line < 10 && !text.empty(); ++line) {
    const size_t end = text.find('\n');
    const std::string_view item = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    try {
      if (line < 9) {
        g.DecodeLevel(line, item);
        continue;
      }
      // The numbers go through the same reader, on a level of a scratch game.
      TGame scratch;
      scratch.DecodeLevel(0, item);
      auto value = [&scratch](int k) { return scratch.GetPiece(0, k % 9, k / 9); };
      g.Status = value(0);
      for (int i = 0; i < 4; ++i) {
        g.State[i] = value(1 + i);
        g.Pawn[i] = value(5 + i);
      }
      const int32_t options = value(9);
      g.OptFreeze = (options & gpFreeze) != 0;
      g.OptCooperative = (options & gpCooperative) != 0;
    } catch (const EConvertError&) {
      // Refused as the program refuses it; what was read stays.
    }
  }
  fuzz::RunRules(g);
  return 0;
}
