// A raw body posted with curl past the data module, for what the program
// never sends or for many clients at once (curl, unlike the data module, may
// run on any thread), optionally from another loopback address (127.0.0.x)
// than the program's own and with one more header.
#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <string>

#include "UnitCipher.h"
#include "UnitServerConfig.h"

inline QString Field(const QByteArray& Plain) {
  QString cipher;
  EncipherField(Plain, DefaultServerConfig(), cipher);
  return cipher;
}

// The captcha token as the program sends it, without an account.
inline QString CaptchaField() {
  QByteArray token = DefaultServerConfig().CaptchaToken.toLatin1();
  std::reverse(token.begin(), token.end());
  return Field(token);
}

// A request body as the program builds it: the fragment of a request and the
// account's enciphered credentials.
inline QByteArray Body(const QString& Fragment, const QByteArray& Email, const QByteArray& Password) {
  return (QStringLiteral("{\"p1\":\"") + Fragment + QStringLiteral("\",\"p2\":\"") + Field(Email) +
          QStringLiteral("\",\"p3\":\"") + Field(Password) + QStringLiteral("\"}"))
      .toUtf8();
}

// A handle that posts Body to Url, optionally from another loopback address,
// and appends the reply to *Reply; alone or on a multi handle. The body is
// copied, so it may go before the request is made.
inline CURL* RawHandle(const QByteArray& Url, const QByteArray& Body, std::string* Reply, const char* From = nullptr,
                       long TimeoutSeconds = 10) {
  CURL* c = curl_easy_init();
  curl_easy_setopt(c, CURLOPT_URL, Url.constData());
  if (From) curl_easy_setopt(c, CURLOPT_INTERFACE, From);
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(Body.size()));
  curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, Body.constData());
  curl_easy_setopt(c, CURLOPT_TIMEOUT, TimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char* d, size_t s, size_t n, void* t) {
    static_cast<std::string*>(t)->append(d, s * n);
    return s * n;
  });
  curl_easy_setopt(c, CURLOPT_WRITEDATA, Reply);
  return c;
}

inline QString PostRaw(const QString& Url, const QByteArray& Body, const char* From = nullptr,
                       const char* Header = nullptr) {
  std::string reply;
  CURL* c = RawHandle(Url.toUtf8(), Body, &reply, From);
  curl_slist* headers = Header ? curl_slist_append(nullptr, Header) : nullptr;
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  curl_easy_perform(c);
  curl_easy_cleanup(c);
  curl_slist_free_all(headers);
  return QString::fromStdString(reply);
}
