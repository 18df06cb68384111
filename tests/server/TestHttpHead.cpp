// The front's judgement of a head as its bytes arrive: what is not yet
// complete must wait, not be refused, and what could be framed two ways is
// refused. The refusals themselves are shown against the real server in
// TestServerLimits.
#include <gtest/gtest.h>

#include <string>

#include "UnitHttpFront.h"

TEST(HttpHead, BytesAreJudgedAsTheyArrive) {
  using namespace std::string_literals;
  const std::string line = "POST /actionV.php HTTP/1.1\r\n";
  struct Case {
    std::string Head;
    THeadVerdict Verdict;
  };
  const Case cases[] = {
      // A CRLF split between two reads.
      {"POST /actionV.php HTTP/1.1\r", THeadVerdict::Incomplete},
      {line + "Host: a\r\n\r", THeadVerdict::Incomplete},
      {line + "Host: a", THeadVerdict::Incomplete},
      {line + "Host: a\r\n\r\n", THeadVerdict::Complete},
      {line + "Transfer-Encoding: chunked\r\n\r\n", THeadVerdict::Complete},
      // The same length, however written.
      {line + "Content-Length: 011\r\nContent-Length:11 \r\n\r\n", THeadVerdict::Complete},
      // Refused as soon as seen, complete or not.
      {line + "Host: a\rb", THeadVerdict::Malformed},
      {line + "Host: a\0"s, THeadVerdict::Malformed},
      {"POST /actionV.php HTTP/1.1\n", THeadVerdict::Malformed},
      {line + "Content-Length : 5\r\n\r\n", THeadVerdict::Malformed},
      {line + "Content-Length: 5, 5\r\n\r\n", THeadVerdict::Malformed},
      {line + "Content-Length: -1\r\n\r\n", THeadVerdict::Malformed},
      {line + "Content-Length:\r\n\r\n", THeadVerdict::Malformed},
      {line + "NoColon\r\n\r\n", THeadVerdict::Malformed},
      {"\r\n" + line + "\r\n", THeadVerdict::Malformed},
      {line + "X-Pad: " + std::string(200, 'a'), THeadVerdict::TooLarge},
      {line + "X-Pad: " + std::string(200, 'a') + "\r\n\r\n", THeadVerdict::TooLarge},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckHead(c.Head.data(), c.Head.size(), 128), c.Verdict) << c.Head;
  }
}
