// The enciphered field against the command-line cipher tool, the reply check
// with its messages, and the reply reading rules.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "ServerFixture.h"
#include "UnitCipher.h"
#include "UnitRequests.h"
#include "UnitServerConfig.h"
#include "UnitType.h"

namespace {

// The same field made by the openssl tool: XOR first, then AES-128-CBC with
// PKCS#7, Base64 on one line, reversed.
QString ReferenceField(const QByteArray& Plain, const TServerConfig& Config) {
  // Only the first 16 unscrambled bytes form the key, since AES-128 takes a 16-byte key; both key
  // and vector go to openssl as hex, so openssl derives nothing from a password.
  const QByteArray key = UnscrambleText(Config.KeyText, Config.ShiftKey).left(16);
  const QByteArray vector = UnscrambleText(Config.VectorText, Config.ShiftKey);
  QByteArray mixed = Plain;
  // Each byte is XORed with Constant before encryption; XOR keeps the length, so only the padding
  // decides the size of the field.
  for (char& c : mixed) c = static_cast<char>(static_cast<quint8>(c) ^ Config.Constant);
  QProcess openssl;
  // With -base64 -A the output is Base64 on a single line, so one reversal of the whole text
  // matches how the field itself is reversed.
  openssl.start(QStringLiteral("openssl"), {QStringLiteral("enc"), QStringLiteral("-aes-128-cbc"), QStringLiteral("-K"),
                                            QString::fromLatin1(key.toHex()), QStringLiteral("-iv"),
                                            QString::fromLatin1(vector.toHex()), QStringLiteral("-base64"),
                                            QStringLiteral("-A")});
  openssl.write(mixed);
  openssl.closeWriteChannel();
  openssl.waitForFinished();
  // Trimming drops the newline openssl ends its output with; without it the reversed text would
  // start with a newline.
  QByteArray out = openssl.readAllStandardOutput().trimmed();
  std::reverse(out.begin(), out.end());
  return QString::fromLatin1(out);
}

}  // namespace

TEST(Cipher, MatchesTheReferenceToolAndDeciphersBack) {
  const TServerConfig config = DefaultServerConfig();
  struct Case {
    QByteArray Plain;
    int Length;
  };
  // PKCS#7 always pads to a whole 16-byte block, so 0 to 15 plain bytes give 16 cipher bytes and
  // 24 Base64 characters, and 16 to 31 give 32 bytes and 44 characters; the UTF-8 text is 24 bytes
  // and the address 22, so both give 44.
  const Case cases[] = {
      {"", 24},
      {"fifteen-bytes!!", 24},
      {"sixteen-bytes!!!", 44},
      {QStringLiteral("Пароль-ÄÖ-密码").toUtf8(), 44},
      {"player.one@example.org", 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Plain.toStdString());
    QString cipher;
    ASSERT_TRUE(EncipherField(c.Plain, config, cipher));
    EXPECT_EQ(cipher.size(), c.Length);
    EXPECT_EQ(cipher, ReferenceField(c.Plain, config));
    QByteArray back;
    ASSERT_TRUE(DecipherField(cipher, config, back));
    EXPECT_EQ(back, c.Plain);
  }
}

TEST(Cipher, SameTextSameFieldAndOtherMaterialCannotReadIt) {
  const TServerConfig config = DefaultServerConfig();
  QString a, b;
  ASSERT_TRUE(EncipherField("secret", config, a));
  ASSERT_TRUE(EncipherField("secret", config, b));
  // A fixed key and vector make the field deterministic: the same text always gives the same
  // field.
  EXPECT_EQ(a, b);

  TServerConfig other = config;
  other.Constant ^= 0x11;
  other.ShiftKey = "0000";
  QByteArray plain;
  // Other material may fail outright or decipher to other bytes; either passes, as long as it
  // never yields the original text.
  EXPECT_FALSE(DecipherField(a, other, plain) && plain == "secret");
  // An empty text, a non-Base64 text, a short Base64 text and a truncated field must all be
  // refused, rather than deciphered to some plain.
  for (const QString& bad : {QString(), QStringLiteral("not base64 at all!"), QStringLiteral("QUJD"), a.left(20)})
    EXPECT_FALSE(DecipherField(bad, config, plain)) << bad.toStdString();
}

TEST(Cipher, UnscrambleShiftsByTheKeyDigitsAndWrapsBelowZero) {
  // Each byte drops by the key digit at its place, and the digits repeat: d-0, d-1, d-2, d-3 gives
  // dcba, and "01" over five bytes gives dcdcd.
  EXPECT_EQ(UnscrambleText("dddd", "0123"), QByteArray("dcba"));
  EXPECT_EQ(UnscrambleText("ddddd", "01"), QByteArray("dcdcd"));
  // Bytes wrap below zero: 0x03-5 gives 0xFE and 0x00-9 gives 0xF7.
  EXPECT_EQ(UnscrambleText(QByteArray("\x03\x00", 2), "59"), QByteArray("\xFE\xF7", 2));
  EXPECT_EQ(UnscrambleText("", "1234"), QByteArray());
}

// A key too short, a shift with a non-digit and a negative timeout are each refused on their own
// and keep the default, while a hexadecimal constant is read as 33 and the URL is kept.
TEST(ServerConfig, MissingOrBrokenValuesKeepTheSharedDefaults) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("x.ini"));
  const TServerConfig d = DefaultServerConfig();
  {
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(QStringLiteral("Server/Url"), QStringLiteral("http://10.0.0.5:9000/actionV.php"));
    ini.setValue(QStringLiteral("Server/Key"), QStringLiteral("too short"));
    ini.setValue(QStringLiteral("Server/Shift"), QStringLiteral("12a4"));
    ini.setValue(QStringLiteral("Server/Constant"), QStringLiteral("0x21"));
    ini.setValue(QStringLiteral("Server/Timeout"), QStringLiteral("-3"));
  }
  const TServerConfig c = ReadServerConfig(path);
  EXPECT_EQ(c.Url, QStringLiteral("http://10.0.0.5:9000/actionV.php"));
  EXPECT_EQ(c.KeyText, d.KeyText);
  EXPECT_EQ(c.ShiftKey, d.ShiftKey);
  EXPECT_EQ(c.Constant, 0x21);
  EXPECT_EQ(c.TimeoutSeconds, d.TimeoutSeconds);
  // Vector and captcha token are not written to the file, so they keep the default sizes of 16 and
  // 4.
  EXPECT_EQ(c.VectorText.size(), 16);
  EXPECT_EQ(c.CaptchaToken.size(), 4);
}

TEST(CheckReply, EachCodeOfTheTable) {
  TClientFixture f;
  struct Case {
    QString Text;
    bool Accepted;
    const char* Message;  // nullptr: no box
  };
  // A positive or numeric-text re, or no re at all, is accepted silently; 0 through -7 each show
  // their message, -8 is refused without a box, and anything that is not a JSON object shows the
  // request error.
  const Case cases[] = {
      {QStringLiteral("{\"re\":5}"), true, nullptr},
      {QStringLiteral("{\"re\":\"7\"}"), true, nullptr},
      {QStringLiteral("{\"a\":{\"ID\":1}}"), true, nullptr},
      {QStringLiteral("{}"), true, nullptr},
      {QStringLiteral("{\"re\":0}"), false, msg_no_player},
      {QStringLiteral("{\"re\":-1}"), false, msg_exist_player},
      {QStringLiteral("{\"re\":-2}"), false, msg_bloked_player},
      {QStringLiteral("{\"re\":-3}"), false, msg_bloked_place},
      {QStringLiteral("{\"re\":-4}"), false, msg_err_main},
      {QStringLiteral("{\"re\":-5}"), false, msg_err_message},
      {QStringLiteral("{\"re\":-6}"), false, msg_err_captcha},
      {QStringLiteral("{\"re\":-7}"), false, msg_wrong_captcha},
      {QStringLiteral("{\"re\":-8}"), false, nullptr},
      {QStringLiteral("{\"re\":\"x\"}"), false, msg_no_player},  // a text that is no number reads as 0
      {QString(), false, msg_err_request},
      {QStringLiteral("<html>502</html>"), false, msg_err_request},
      {QStringLiteral("[1,2]"), false, msg_err_request},
      {QStringLiteral("42"), false, msg_err_request},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    // Boxes are cleared per case so that each reply is judged on the boxes it alone caused.
    f.Boxes.clear();
    EXPECT_EQ(DataModuleDM->CheckReply(TReply::Parse(c.Text)), c.Accepted);
    if (!c.Message) {
      EXPECT_TRUE(f.Boxes.empty());
      continue;
    }
    ASSERT_EQ(f.Boxes.size(), 1u);
    EXPECT_EQ(f.Boxes[0].Text, QString::fromUtf8(c.Message));
    EXPECT_EQ(f.Boxes[0].Caption, QStringLiteral("Attention!"));
    EXPECT_EQ(f.Boxes[0].Icon, TMsgIcon::Information);
  }
}

TEST(ReplyReader, MissingValuesTextNumbersAndLow32Bits) {
  // 4294967297 is 2^32+1, so its low 32 bits read as 1; an object, a fraction or a malformed text
  // reads as 0, and Text turns the number 7 into "7".
  const TReply r = TReply::Parse(QStringLiteral(
      R"({"n":12,"s":"34","neg":"-5","bad":"3a","big":4294967297,"t":"text","num":7,"o":{"x":1},"f":1.5})"));
  ASSERT_TRUE(r.IsObject());
  EXPECT_EQ(r.Int("n"), 12);
  EXPECT_EQ(r.Int("s"), 34);
  EXPECT_EQ(r.Int("neg"), -5);
  EXPECT_EQ(r.Int("bad"), 0);
  EXPECT_EQ(r.Int("missing"), 0);
  EXPECT_EQ(r.Int("big"), 1);
  EXPECT_EQ(r.Int("o"), 0);
  EXPECT_EQ(r.Int("f"), 0);
  EXPECT_EQ(r.Text("t"), QStringLiteral("text"));
  EXPECT_EQ(r.Text("missing"), QString());
  EXPECT_EQ(r.Text("num"), QStringLiteral("7"));
  EXPECT_EQ(r.Records().size(), 1);
  // An empty object has no records.
  EXPECT_TRUE(TReply::Parse(QStringLiteral("{}")).Records().isEmpty());
}

// A number sent as text: an optional sign, then ASCII digits only.
TEST(ReplyReader, NumberTextsWithSignsAndStrays) {
  // 4294967301 is 2^32+5, so the low 32 bits give 5 and -5; spaces, doubled signs, a non-ASCII
  // digit, hex and exponents all read as 0.
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"+5", 5},  {"-5", -5}, {"+0", 0},  {"007", 7},   {"+", 0},     {"-", 0},        {"+-5", 0},
      {"--5", 0}, {"5+", 0},  {"5-1", 0}, {" 5", 0},    {"5 ", 0},    {"\u0665", 0},   {"0x10", 0},
      {"1e3", 0}, {"", 0},    {"+4294967301", 5},       {"-4294967301", -5},
  };
  for (const auto& c : cases) {
    // The text is wrapped by QJsonDocument, so any escaping comes from Qt and the test checks only
    // how Int reads the text.
    const QJsonObject object{{QStringLiteral("v"), QString::fromUtf8(c.text)}};
    const QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    EXPECT_EQ(TReply::Parse(text).Int("v"), c.value) << '"' << c.text << '"';
  }
}

// Every character below U+0020 goes escaped, so that a text typed with one
// still makes a body the server can read, and reads back as typed.
TEST(Fragments, EveryControlCharacterIsEscaped) {
  // Each control character must vanish from the escaped text and still read back unchanged.
  for (char16_t u = 0; u < 0x20; ++u) {
    const QString typed = QStringLiteral("a") + QChar(u) + QStringLiteral("b");
    const QString escaped = JsonEscape(typed);
    EXPECT_FALSE(escaped.contains(QChar(u))) << "U+" << std::hex << int(u);
    const TReply back = TReply::Parse(QStringLiteral("{\"t\":\"") + escaped + QStringLiteral("\"}"));
    EXPECT_EQ(back.Text("t"), typed) << "U+" << std::hex << int(u);
  }
  EXPECT_EQ(JsonEscape(QStringLiteral("\x1F\x7F\u00E9")), QStringLiteral("\\u001f\x7F\u00E9"));
}

TEST(Fragments, ParametersInOrderAndTextsEscaped) {
  // A fragment starts with the request number and closes p1's quote itself; the body around it
  // adds the opening quote and the final one, as built at 731.
  EXPECT_EQ(BuildLogin(), QStringLiteral("11"));
  EXPECT_EQ(BuildJoinGame(42, 4), QStringLiteral(R"(28","p4":"42","p5":"4)"));
  // The name is trimmed and its quotes and backslashes escaped, true is sent as "2" and false as
  // "1", and 0xC0 as 192.
  EXPECT_EQ(BuildCreateGame(QStringLiteral("  Say \"hi\" \\ now "), true, true, false, true, 0xC0, 7, 3),
            QStringLiteral(R"(27","p4":"Say \"hi\" \\ now","p5":"2","p6":"2","p7":"1","p8":"2","p9":"192","p10":"7","p11":"3)"));
  // The name loses its spaces and newline and the code its spaces.
  EXPECT_EQ(BuildRegistration(QStringLiteral(" Иван\n"), QStringLiteral("RUS"), 9, QStringLiteral(" AB12 ")),
            QStringLiteral(R"(15","p4":"Иван","p5":"RUS","p6":"9","p7":"AB12)"));

  TGame game;
  game.GameId = 7;
  game.Status = 3;
  game.LastMover = 2;
  game.MoveText = "Nw I:b1 - I:c3";
  game.FirstMove = 2;
  const QString body = QStringLiteral("{\"p1\":\"") + BuildSendMove(game) + QStringLiteral("\",\"p2\":\"E\",\"p3\":\"P\"}");
  const TReply parsed = TReply::Parse(body);
  ASSERT_TRUE(parsed.IsObject());
  EXPECT_EQ(parsed.Int("p1"), 34);
  EXPECT_EQ(parsed.Int("p4"), 7);
  EXPECT_EQ(parsed.Int("p5"), 3);
  // The board field p19 carries 81 bar separators.
  EXPECT_EQ(parsed.Text("p19").count(u'|'), 81);
  EXPECT_EQ(parsed.Text("p29"), QStringLiteral("Nw I:b1 - I:c3"));
  int last = 0;
  // p4 to p30 must each appear after the one before, and all before p2, since the credentials
  // follow the fragment.
  for (int n = 4; n <= 30; ++n) {
    const int at = body.indexOf(QStringLiteral("\"p%1\":").arg(n));
    ASSERT_GT(at, last) << n;
    last = at;
  }
  EXPECT_LT(last, body.indexOf(QStringLiteral("\"p2\":")));
}
