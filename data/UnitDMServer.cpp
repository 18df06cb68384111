// The game-server half of the data module: settings, enciphering, the post
// and the reply check.
#include <curl/curl.h>
#include <openssl/err.h>

#include <QCoreApplication>
#include <QLibrary>

#include <algorithm>
#include <type_traits>
#include <optional>

#include "UnitCipher.h"
#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitGame.h"
#include "UnitPaths.h"
#include "UnitRequests.h"
#include "UnitServerConfig.h"

namespace {

// Empty until ServerConfig first needs it or LoadServerConfig runs; every later read shares that
// one copy until LoadServerConfig replaces it.
std::optional<TServerConfig> Config;

// A reply larger than this is no reply of the game server.
constexpr qsizetype MaxReplyBytes = 16 * 1024 * 1024;

// libcurl write callback: each chunk of Size times Count bytes is appended to the QByteArray given
// as write data. The cap is checked before the append, so the buffer never passes MaxReplyBytes.
// Returning 0 instead of the chunk size makes libcurl stop with CURLE_WRITE_ERROR: with 16 MiB
// minus 10 bytes already held, a 20-byte chunk is refused.
size_t CollectReply(char* Data, size_t Size, size_t Count, void* Target) {
  auto* reply = static_cast<QByteArray*>(Target);
  const size_t bytes = Size * Count;
  if (reply->size() + static_cast<qsizetype>(bytes) > MaxReplyBytes) return 0;  // aborts the transfer
  reply->append(Data, static_cast<qsizetype>(bytes));
  return bytes;
}

// The transfer library with its own chain (name services, TLS, Kerberos,
// directory access) is loaded on the first request, not with the program:
// loaded at start it took a good part of the way to the first window.
struct TCurlLibrary {
  CURLcode (*GlobalInit)(long Flags) = nullptr;
  CURL* (*EasyInit)() = nullptr;
  void (*EasyCleanup)(CURL* Handle) = nullptr;
  CURLcode (*EasySetopt)(CURL* Handle, CURLoption Option, ...) = nullptr;
  CURLcode (*EasyPerform)(CURL* Handle) = nullptr;
  const char* (*EasyStrerror)(CURLcode Code) = nullptr;
  curl_slist* (*SlistAppend)(curl_slist* List, const char* Text) = nullptr;
  void (*SlistFreeAll)(curl_slist* List) = nullptr;
  // Why the library could not be used; empty once it is ready.
  QString Error;
};

// The function-local static is built on the first call only, and every later call gets the same
// result. Symbols are resolved in order and the && chain stops at the first missing one, leaving
// Error with the loader's message and curl_global_init uncalled. The pointers stay usable after
// library goes out of scope because destroying a QLibrary does not unload it.
const TCurlLibrary& Curl() {
  static const TCurlLibrary loaded = [] {
    TCurlLibrary l;
    QLibrary library(QStringLiteral("curl"), 4);
    const auto resolve = [&library](auto& Function, const char* Name) {
      // The pointer type comes from the member itself, so one lambda serves every signature.
      Function = reinterpret_cast<std::remove_reference_t<decltype(Function)>>(library.resolve(Name));
      return Function != nullptr;
    };
    const bool complete =
        resolve(l.GlobalInit, "curl_global_init") && resolve(l.EasyInit, "curl_easy_init") &&
        resolve(l.EasyCleanup, "curl_easy_cleanup") && resolve(l.EasySetopt, "curl_easy_setopt") &&
        resolve(l.EasyPerform, "curl_easy_perform") && resolve(l.EasyStrerror, "curl_easy_strerror") &&
        resolve(l.SlistAppend, "curl_slist_append") && resolve(l.SlistFreeAll, "curl_slist_free_all");
    if (!complete) {
      l.Error = library.errorString();
      return l;
    }
    l.GlobalInit(CURL_GLOBAL_DEFAULT);
    return l;
  }();
  return loaded;
}

// Deleter for both handle types; it reaches libcurl through Curl(), and PostRequest checks Error
// before creating any handle.
struct TCurlFree {
  void operator()(CURL* Handle) const { Curl().EasyCleanup(Handle); }
  void operator()(curl_slist* List) const { Curl().SlistFreeAll(List); }
};

// Ends a transfer when its owner asks: libcurl calls it while it waits.
int AbortWhenAsked(void* Flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero return makes libcurl abort; the transfer then ends with CURLE_ABORTED_BY_CALLBACK,
  // which gets the default text in TransportFailureText.
  return static_cast<const std::atomic_bool*>(Flag)->load() ? 1 : 0;
}

void Show(const TMsgRequest& Box) { ShowMessageBox(Box.Text, Box.Caption, Box.Icon, Box.Buttons); }

// The common failures in the interface's language, the transport's own words
// (its text for Code when none are given) after them for whoever has to look
// deeper.
QString TransportFailureText(CURLcode Code, const QString& Own = {}) {
  // QT_TRANSLATE_NOOP only marks the texts for extraction; the translation happens at the end, in
  // the same context. A timeout with an empty Own gives the translated timeout sentence, a line
  // break, then libcurl's text for CURLE_OPERATION_TIMEDOUT in parentheses.
  const char* said = nullptr;
  switch (Code) {
    case CURLE_COULDNT_CONNECT:
      said = QT_TRANSLATE_NOOP("TDataModuleDM", "The server refused the connection or cannot be reached.");
      break;
    case CURLE_OPERATION_TIMEDOUT:
      said = QT_TRANSLATE_NOOP("TDataModuleDM", "The server did not answer in time.");
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      said = QT_TRANSLATE_NOOP("TDataModuleDM", "The server's name was not found.");
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      said = QT_TRANSLATE_NOOP("TDataModuleDM", "The server's certificate could not be verified.");
      break;
    case CURLE_SSL_CONNECT_ERROR:
      said = QT_TRANSLATE_NOOP("TDataModuleDM", "No secure connection to the server could be made.");
      break;
    case CURLE_HTTP_RETURNED_ERROR:
      said = QT_TRANSLATE_NOOP("TDataModuleDM", "The server answered with an error.");
      break;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      said = QT_TRANSLATE_NOOP("TDataModuleDM", "The connection to the server broke off.");
      break;
    default:
      said = QT_TRANSLATE_NOOP("TDataModuleDM", "The request did not reach the server.");
      break;
  }
  const QString own = Own.isEmpty() ? QString::fromUtf8(Curl().EasyStrerror(Code)) : Own;
  return QCoreApplication::translate("TDataModuleDM", said) + QStringLiteral("\n(") + own + u')';
}

}  // namespace

// The settings file is the executable's path with .ini; calling this again replaces the shared
// Config.
void TDataModuleDM::LoadServerConfig() { Config = ReadServerConfig(ProgramFilePath(QStringLiteral(".ini"))); }

const TServerConfig& TDataModuleDM::ServerConfig() {
  if (!Config) LoadServerConfig();
  return *Config;
}

QByteArray TDataModuleDM::UnscrambleText(const QByteArray& Text, const QByteArray& Key) {
  return ::UnscrambleText(Text, Key);
}

bool TDataModuleDM::EncryptField(const QString& Plain, QString& Cipher) {
  return EncipherField(Plain.toUtf8(), ServerConfig(), Cipher);
}

// Reverses the configured token character by character, so abc becomes cba, then enciphers it like
// any other field.
QString TDataModuleDM::CaptchaTokenField() {
  QString token = ServerConfig().CaptchaToken;
  std::reverse(token.begin(), token.end());
  QString cipher;
  EncryptField(token, cipher);
  return cipher;
}

// Shows the first failure of preparing or posting; the reply text is neither parsed nor checked
// here.
bool TDataModuleDM::ServerRequest(const QString& ActionAndParams, QString& Reply) {
  TServerPost post;
  TMsgRequest failure;
  if (PreparePost(ActionAndParams, post, failure) && PostRequest(post, Reply, failure)) return true;
  Show(failure);
  return false;
}

bool TDataModuleDM::PreparePost(const QString& ActionAndParams, TServerPost& Post, TMsgRequest& Failure,
                                int TimeoutMs) {
  const TServerConfig& config = ServerConfig();
  QString email, codeword;
  // Both credentials are enciphered for each request; if either fails, the oldest OpenSSL queued
  // error becomes the message, cut to fit 256 bytes.
  if (!EncryptField(QString::fromStdString(Game->Email), email) ||
      !EncryptField(QString::fromStdString(Game->Codeword), codeword)) {
    char text[256];
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    Failure = {QString::fromLatin1(text), TypeText(cap_error), TMsgIcon::Error};
    return false;
  }
  // ActionAndParams goes into p1 as it stands, so a Build fragment closes and reopens the quotes
  // around its own members from p4 on.
  Post.Body = (QStringLiteral("{\"p1\":\"") + ActionAndParams + QStringLiteral("\",\"p2\":\"") + email +
               QStringLiteral("\",\"p3\":\"") + codeword + QStringLiteral("\"}"))
                  .toUtf8();
  Post.Url = config.Url.toUtf8();
  Post.CaFile = config.CaFile.toLocal8Bit();
  // A positive TimeoutMs overrides the settings; otherwise TimeoutSeconds 30 gives 30000 ms.
  Post.TimeoutMs = TimeoutMs > 0 ? TimeoutMs : config.TimeoutSeconds * 1000L;
  return true;
}

bool TDataModuleDM::PostRequest(const TServerPost& Post, QString& Reply, TMsgRequest& Failure,
                                const std::atomic_bool* Abort) {
  const TCurlLibrary& lib = Curl();
  // A library that could not be loaded is reported as CURLE_FAILED_INIT with the loader's message
  // instead of libcurl's text.
  if (!lib.Error.isEmpty()) {
    Failure = {TransportFailureText(CURLE_FAILED_INIT, lib.Error), TypeText(cap_error), TMsgIcon::Error};
    return false;
  }
  std::unique_ptr<CURL, TCurlFree> curl(lib.EasyInit());
  if (!curl) {
    Failure = {TransportFailureText(CURLE_FAILED_INIT), TypeText(cap_error), TMsgIcon::Error};
    return false;
  }
  std::unique_ptr<curl_slist, TCurlFree> headers;
  // Each append hands the list back to headers, so the unique_ptr owns it at every step. The empty
  // Content-Type: removes the type libcurl would otherwise add to a POST.
  for (const char* h : {"Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
                        "Content-Type:"})  // no content type
    headers.reset(lib.SlistAppend(headers.release(), h));

  QByteArray received;
  // libcurl fills this during the transfer; if it stays empty, TransportFailureText falls back to
  // libcurl's text for the code.
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  lib.EasySetopt(c, CURLOPT_URL, Post.Url.constData());
  lib.EasySetopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  lib.EasySetopt(c, CURLOPT_POST, 1L);
  lib.EasySetopt(c, CURLOPT_POSTFIELDS, Post.Body.constData());
  lib.EasySetopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(Post.Body.size()));
  lib.EasySetopt(c, CURLOPT_HTTPHEADER, headers.get());
  lib.EasySetopt(c, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
  // An empty proxy string turns off any proxy, including one named in the environment.
  lib.EasySetopt(c, CURLOPT_PROXY, "");
  lib.EasySetopt(c, CURLOPT_NOSIGNAL, 1L);
  // FAILONERROR turns an HTTP status of 400 or more into CURLE_HTTP_RETURNED_ERROR instead of a
  // body.
  lib.EasySetopt(c, CURLOPT_FAILONERROR, 1L);
  lib.EasySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, Post.TimeoutMs);
  lib.EasySetopt(c, CURLOPT_TIMEOUT_MS, Post.TimeoutMs);
  lib.EasySetopt(c, CURLOPT_WRITEFUNCTION, CollectReply);
  lib.EasySetopt(c, CURLOPT_WRITEDATA, &received);
  lib.EasySetopt(c, CURLOPT_ERRORBUFFER, errorText);
  if (Abort) {
    lib.EasySetopt(c, CURLOPT_XFERINFOFUNCTION, AbortWhenAsked);
    lib.EasySetopt(c, CURLOPT_XFERINFODATA, Abort);
    // The transfer-info callback is called only while NOPROGRESS is 0.
    lib.EasySetopt(c, CURLOPT_NOPROGRESS, 0L);
  }
  // Certificates are always verified; CaFile only says whom to trust.
  if (!Post.CaFile.isEmpty()) lib.EasySetopt(c, CURLOPT_CAINFO, Post.CaFile.constData());

  const CURLcode result = lib.EasyPerform(c);
  if (result == CURLE_WRITE_ERROR) {  // only CollectReply's cap refuses a write
    Failure = {TypeText(msg_err_reply_size), TypeText(cap_error), TMsgIcon::Error};
    return false;
  }
  if (result != CURLE_OK) {
    Failure = {TransportFailureText(result, QString::fromUtf8(errorText)), TypeText(cap_error), TMsgIcon::Error};
    return false;
  }
  Reply = QString::fromUtf8(received);
  return true;
}

bool TDataModuleDM::PostExchange(const TServerPost& Post, TReply& Reply, TMsgRequest& Failure,
                                 const std::atomic_bool* Abort) {
  // Cleared first so that a successful exchange hands back an empty Failure.
  Failure = TMsgRequest{};
  QString text;
  const bool posted = PostRequest(Post, text, Failure, Abort);
  // An unsent request leaves text empty, which CheckReply refuses; Failure then keeps the
  // transport message, and only a reply actually received may replace it with the server's
  // refusal.
  Reply = TReply::Parse(text);
  TMsgRequest refusal;
  if (CheckReply(Reply, refusal)) return true;
  if (posted) Failure = refusal;
  return false;
}

bool TDataModuleDM::CheckReply(const TReply& Reply) {
  TMsgRequest refusal;
  if (CheckReply(Reply, refusal)) return true;
  // Codes below -7 leave the refusal without text, so they fail without a message box.
  if (!refusal.Text.isEmpty()) Show(refusal);
  return false;
}

bool TDataModuleDM::CheckReply(const TReply& Reply, TMsgRequest& Failure) {
  if (!Reply.IsObject()) {
    Failure = {TypeText(msg_err_request), TypeText(cap_attention), TMsgIcon::Information};
    return false;
  }
  // A reply without re is accepted, as is any positive re. Zero to -7 index Messages by negation,
  // so -6 gives msg_err_captcha; a non-numeric re reads as 0 and gives msg_no_player; below -7,
  // Failure is left as it was.
  if (!Reply.Has("re")) return true;
  const int32_t code = Reply.Int("re");
  if (code > 0) return true;
  static constexpr const char* Messages[8] = {msg_no_player, msg_exist_player, msg_bloked_player, msg_bloked_place,
                                              msg_err_main,  msg_err_message,  msg_err_captcha,   msg_wrong_captcha};
  if (code >= -7) Failure = {TypeText(Messages[-code]), TypeText(cap_attention), TMsgIcon::Information};
  return false;
}

bool TDataModuleDM::ServerExchange(const QString& ActionAndParams, TReply& Reply) {
  QString text;
  // On a failed post ServerRequest has already shown its box and text stays empty, so CheckReply
  // then reports the unreadable reply as well.
  ServerRequest(ActionAndParams, text);
  Reply = TReply::Parse(text);
  return CheckReply(Reply);
}

bool TDataModuleDM::QuietExchange(const QString& ActionAndParams, TReply& Reply, TMsgRequest& Failure,
                                  int TimeoutMs) {
  TServerPost post;
  // Nothing is shown here; a failed preparation leaves its reason in Failure and an empty Reply.
  if (PreparePost(ActionAndParams, post, Failure, TimeoutMs)) return PostExchange(post, Reply, Failure);
  Reply = TReply{};
  return false;
}
