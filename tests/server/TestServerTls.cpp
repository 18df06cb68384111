// The program reaching the server through a TLS terminator in front of it,
// as in production behind a reverse proxy: a test certificate for 127.0.0.1,
// and a relay from a TLS port to the server's plain one.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QSettings>
#include <QThread>

#include "ServerFixture.h"
#include "ServerProcess.h"
#include "UnitRequests.h"

namespace {

// Asks the kernel for a free loopback port: binding to port 0 lets it pick one, getsockname reads
// the choice back, and the socket is closed again so that the relay can bind that port.
int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

// True when a TCP connection to the loopback Port is accepted; the test uses it to wait until the
// relay listens.
bool Accepts(int Port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(Port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

}  // namespace

TEST(ServerTls, LoginThroughAnHttpsEndpointWithAVerifiedCertificate) {
  TServerProcess server;
  ASSERT_GT(server.Port, 0);
  ASSERT_EQ(server.Admin({QStringLiteral("add-account"), QStringLiteral("white@example.org"),
                          QStringLiteral("white-pass"), QStringLiteral("Walter"), QStringLiteral("DEU")}),
            0);
  TClientFixture client;
  const QString cert = client.Folder() + QStringLiteral("/cert.pem"), key = client.Folder() + QStringLiteral("/key.pem");
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), key,
                 QStringLiteral("-out"), cert});
  ASSERT_TRUE(openssl.waitForFinished(30000));
  ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();

  const int port = FreePort();
  QProcess relay;
  // socat takes TLS on the free port, forks a child for each connection, does not ask the client
  // for a certificate (verify=0), and forwards the plain bytes to the server's own port.
  relay.start(QStringLiteral("socat"),
              {QStringLiteral("OPENSSL-LISTEN:%1,bind=127.0.0.1,reuseaddr,fork,cert=%2,key=%3,verify=0")
                   .arg(port)
                   .arg(cert, key),
               QStringLiteral("TCP:127.0.0.1:%1").arg(server.Port)});
  ASSERT_TRUE(relay.waitForStarted(5000));
  // Waits at most 100 × 50 ms = 5 s for the relay to accept; if it never does, the loop simply
  // ends and the test goes on.
  for (int i = 0; i < 100 && !Accepts(port); ++i) QThread::msleep(50);

  const QString url = QStringLiteral("https://127.0.0.1:%1/actionV.php").arg(port);
  client.Configure(url);
  client.LogInAs("white@example.org", "white-pass");
  TReply reply;
  // The test certificate is trusted by nobody yet: the login must fail.
  EXPECT_FALSE(DataModuleDM->ServerExchange(BuildLogin(), reply));
  ASSERT_FALSE(client.Boxes.empty());
  EXPECT_EQ(client.Boxes[0].Caption, QStringLiteral("Error!"));
  EXPECT_TRUE(client.Boxes[0].Text.startsWith(QStringLiteral("The server's certificate could not be verified.\n(")))
      << client.Boxes[0].Text.toStdString();

  {
    // The scope ends the QSettings object, which writes the file before LoadServerConfig reads it.
    QSettings ini(client.Folder() + QStringLiteral("/quorvalint.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Server/CaFile"), cert);
  }
  DataModuleDM->LoadServerConfig();
  // Only the boxes from the second exchange are checked, so those of the failed one are dropped
  // first.
  client.Boxes.clear();
  ASSERT_TRUE(DataModuleDM->ServerExchange(BuildLogin(), reply));
  EXPECT_EQ(ReadLogin(reply).Login, QStringLiteral("Walter"));
  EXPECT_TRUE(client.Boxes.empty());

  // The forked relay outlives the test unless it is stopped here.
  relay.terminate();
  relay.waitForFinished(5000);
}
