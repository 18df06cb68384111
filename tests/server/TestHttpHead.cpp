// The front's judgement of a head as its bytes arrive: what is not yet
// complete must wait, not be refused, and what could be framed two ways is
// refused. The refusals themselves are shown against the real server in
// TestServerLimits.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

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

// Only a connection from this machine may name its client: an IPv6 address
// is not the proxy for its first 64 bits being zero, as its counting key is.
TEST(HttpPeer, OnlyLoopbackMayBeTheProxy) {
  struct Case {
    const char* Address;
    bool Loopback;
  };
  const Case cases[] = {
      {"127.0.0.1", true},        {"127.200.3.4", true},       {"126.255.255.255", false}, {"10.0.0.127", false},
      {"::1", true},              {"::ffff:127.0.0.1", true},  {"::ffff:10.0.0.1", false}, {"::2", false},
      {"::127.0.0.1", false},     {"::1:0:0:1", false},        {"2001:db8::1", false},
  };
  for (const Case& c : cases) {
    sockaddr_storage a{};
    auto* a4 = reinterpret_cast<sockaddr_in*>(&a);
    auto* a6 = reinterpret_cast<sockaddr_in6*>(&a);
    if (inet_pton(AF_INET, c.Address, &a4->sin_addr) == 1) {
      a4->sin_family = AF_INET;
    } else {
      ASSERT_EQ(inet_pton(AF_INET6, c.Address, &a6->sin6_addr), 1) << c.Address;
      a6->sin6_family = AF_INET6;
    }
    EXPECT_EQ(IsLoopback(reinterpret_cast<const sockaddr*>(&a)), c.Loopback) << c.Address;
  }
}
