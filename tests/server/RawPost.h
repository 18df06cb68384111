// A raw body posted with curl past the data module, for what the program
// never sends, optionally from another loopback address (127.0.0.x) than the
// program's own and with one more header.
#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QString>
#include <string>

inline QString PostRaw(const QString& Url, const QByteArray& Body, const char* From = nullptr,
                       const char* Header = nullptr) {
  CURL* c = curl_easy_init();
  curl_slist* headers = Header ? curl_slist_append(nullptr, Header) : nullptr;
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  std::string reply;
  const QByteArray url = Url.toUtf8();
  curl_easy_setopt(c, CURLOPT_URL, url.constData());
  if (From) curl_easy_setopt(c, CURLOPT_INTERFACE, From);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, Body.constData());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(Body.size()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char* d, size_t s, size_t n, void* t) {
    static_cast<std::string*>(t)->append(d, s * n);
    return s * n;
  });
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
  curl_easy_perform(c);
  curl_easy_cleanup(c);
  curl_slist_free_all(headers);
  return QString::fromStdString(reply);
}
